#pragma once

#include <OgrePrerequisites.h>
#include <OgreString.h>

#include <unordered_map>
#include <vector>

#include "scene/SceneRecords.h"
#include "Kafle.h"

namespace kafle
{

class PlacedNode;

// Writes the placed objects of the scene back as a scene file: the fog, the
// sky box or dome and the ambient colour, every placed node with its
// transform and joint flag, and the entities and lights attached to those
// nodes. The terrain subtree "Kafle" and nodes that are not placed-object
// nodes are left out. A sky's rotation is not kept (the engine bakes it into
// the sky's geometry). The engine is read only while the records are copied
// (the frame thread); the text is printed from the records (ScenePrinter),
// which any thread may do.
class SceneWriter
{
public:
    explicit SceneWriter(SceneManager* sceneManager);
    virtual ~SceneWriter();

    // Writes to the given path (the world's scene file: WorldLayout); false when the file could not be written
    // (the old file, if any, stays).
    bool saveSceneToXML(const String& path);

    // The scene file's text, as saveSceneToXML writes it: the records
    // copied and printed at once.
    String sceneText();

    // Copies what the file holds into `out` (emptied first): plain values
    // with nothing of the engine's, for ScenePrinter on any thread. Reads
    // the engine: the frame thread.
    void recordsInto(SceneRecords& out);
    // The same for these placed nodes only, each with what hangs below it,
    // as if they hung below the root (copies of objects); the environment
    // stays empty.
    void nodeRecordsInto(const std::vector<SceneNode*>& nodes, SceneRecords& out);

    // Writes a fog of mode "none" when the scene has none: the scene said
    // so, and the ground's default haze is not to come back.
    void setKeepNoFog(bool keep) { keepNoFog = keep; }

private:
    bool keepNoFog = false;
    void addNodes(SceneNode* node, uint32_t depth, SceneRecords& out);
    void addNode(PlacedNode* placed, uint32_t depth, SceneRecords& out);
    void addEntity(Entity* entity, SceneRecords& out);
    void addLight(Light* light, SceneRecords& out);
    void addFog(SceneRecords& out);
    void addSkyBox(SceneRecords& out);
    void addSkyDome(SceneRecords& out);
    // The index in out.names of a mesh's or material's name. The names are
    // the resources' own strings, so their address finds a name copied
    // before without comparing text: one copy for each distinct resource.
    uint32_t nameIndex(const String& name, SceneRecords& out);
    void log(const String& message) const;

    SceneManager* sceneMgr;
    std::unordered_map<const String*, uint32_t> nameIndices;
};

} // namespace kafle
