#pragma once

#include <OgrePrerequisites.h>
#include <OgreString.h>
#include "Kafle.h"

class TiXmlElement;

namespace kafle
{

// Writes the placed objects of the scene back as a scene file: the fog, the
// sky box or dome and the ambient colour, every placed node with its
// transform and joint flag, and the entities and lights attached to those
// nodes. The terrain subtree "Kafle" and nodes that are not placed-object
// nodes are left out. A sky's rotation is not kept (the engine bakes it into
// the sky's geometry).
class SceneWriter
{
public:
    explicit SceneWriter(SceneManager* sceneManager);
    virtual ~SceneWriter();

    // Writes to the given path (the world's scene file: WorldLayout); false when the file could not be written
    // (the old file, if any, stays).
    bool saveSceneToXML(const String& path);

    // The scene file's text, as saveSceneToXML writes it; empty when it could
    // not be printed.
    String sceneText();

    void getEnvironment(TiXmlElement* parent);
    // Writes a fog of mode "none" when the scene has none: the scene said
    // so, and the ground's default haze is not to come back.
    void setKeepNoFog(bool keep) { keepNoFog = keep; }
    void getNodes(SceneNode* node, int depth, TiXmlElement* parent);
    void getMovableObjects(SceneNode* node, int depth, TiXmlElement* parent);

private:
    bool keepNoFog = false;
    void addEntity(Entity* entity, TiXmlElement* parent);
    void addLight(Light* light, TiXmlElement* parent);
    void addFog(TiXmlElement* parent);
    void addSkyBox(TiXmlElement* parent);
    void addSkyDome(TiXmlElement* parent);
    void log(const String& message) const;

    SceneManager* sceneMgr;
};

} // namespace kafle
