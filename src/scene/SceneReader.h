#pragma once

#include "scene/NameClash.h"
#include "scene/SceneDocument.h"
#include "scene/SceneReadLog.h"
#include "scene/SceneValueReader.h"

#include <OgrePrerequisites.h>
#include <OgreColourValue.h>
#include <OgreQuaternion.h>
#include <OgreString.h>
#include <OgreVector.h>

#include <functional>
#include <vector>
#include "Kafle.h"

class TiXmlDocument;
class TiXmlElement;

namespace kafle
{

class PlacedNode;
class SceneSink;

// Reads scene files ("scene.xml") and object files (".oxml") into the scene:
// placed-object nodes, entities, lights, cameras, particle systems, fog, sky
// and ambient light. Entities the file marks as characters are reported to
// the sink, which makes the characters. Bad input is logged with a
// "[DotSceneLoader] " line and skipped; loading goes on with the next element.
// Elements of the format the editor has no use for (externals, terrain,
// octree, billboard sets, planes, a scene's user data) are not read.
class SceneReader
{
public:
    // `sink` hears of the character entities made; none are made without one.
    // It must outlive the reader's entry calls.
    explicit SceneReader(SceneSink* sink = nullptr);
    virtual ~SceneReader();
    SceneReader(const SceneReader&) = delete;
    SceneReader& operator=(const SceneReader&) = delete;

    // Reads a whole scene; its top-level nodes go below `attachNode`, or the
    // scene root when that is null. Node names get `namePrefix` in front.
    void parseDotScene(const String& sceneName, const String& groupName,
                       SceneManager* sceneManager, SceneNode* attachNode = nullptr,
                       const String& namePrefix = "");

    // Reads a whole scene from its text, for a file outside the resource
    // groups (a recovery copy); meshes and materials still come from
    // `groupName`. `sourceName` names the text in log lines.
    void parseDotSceneText(const String& text, const String& sourceName, const String& groupName,
                           SceneManager* sceneManager, SceneNode* attachNode = nullptr,
                           const String& namePrefix = "");

    // The errors of the last entry call: parts of the file that could not be
    // made (an entity whose mesh does not load, say), or a file that could
    // not be read at all. The first one in words, for a message to the user
    // ("the mesh well.mesh does not load").
    size_t errorCount() const { return report.count(); }
    // Whether the last scene read named a fog (of any mode, "none" too):
    // without one the ground takes its default haze.
    bool sceneNamesFog() const { return namesFog; }
    const String& firstError() const { return report.first(); }

    // Places an object file at the point (x, y, z): the file's position is
    // taken relative to it and kept in whole units. The object's node always
    // goes below the scene root; it is returned, or null when the file gave
    // none.
    PlacedNode* parseDotNode(const String& fileName, const String& groupName,
                      SceneManager* sceneManager, Real x, Real y, Real z,
                      SceneNode* attachNode = nullptr, const String& namePrefix = "");

    // Reads placed nodes from a text of a `<nodes>` element (copies of
    // objects, say), each below the scene root and named by the name-clash
    // rule as any node read is; the nodes made at the top, in text order.
    // The scene's environment and fog are not touched.
    std::vector<PlacedNode*> parseNodesText(const String& text, const String& sourceName, const String& groupName,
                                            SceneManager* sceneManager);

    // Names that count as taken though no node below the root has them
    // (objects a delete keeps for undo).
    void setReservedNames(std::function<bool(const String&)> reserved);

    // Milliseconds appended to clashing names; the engine root's timer unless
    // replaced (tests make it fixed).
    void setClock(std::function<unsigned long()> source);

    // Files no scene comes near are refused before parsing (SceneDocument).
    static constexpr int MAX_NESTING = SceneDocument::MAX_NESTING;
    static constexpr uint64_t MAX_FILE_BYTES = SceneDocument::MAX_FILE_BYTES;
    static constexpr uint64_t MAX_ELEMENTS = SceneDocument::MAX_ELEMENTS;
    static constexpr uint64_t MAX_ATTRIBUTES = SceneDocument::MAX_ATTRIBUTES;

private:
    bool namesFog = false;
    // Takes the call's group, scene manager and name prefix and reads the
    // file; false, logged, without a scene manager or a readable document.
    bool begin(const String& fileName, const String& groupName, SceneManager* sceneManager,
               const String& namePrefix, TiXmlDocument& document);
    // Takes the call's group, scene manager and prefix and clears the errors;
    // false without a scene manager.
    bool takeCall(const String& sourceName, const String& groupName, SceneManager* sceneManager,
                  const String& namePrefix);
    void readScene(TiXmlDocument& document, SceneNode* attachNode);
    // Starts the name-clash rule's read with the scene's node names.
    void beginNames();
    String millisecondsText() const;
    // The entities the call made get the drawing distance of their size.
    void giveViewDistances();
    // Position, rotation and scale children of `element` to `node`; a
    // transform out of range is reset to identity and `resetMessage` logged.
    void readTransform(TiXmlElement* element, SceneNode* node, const String& resetMessage);

    // Element handlers, one per element of the format read.
    void processScene(TiXmlElement* element);
    void processNodes(TiXmlElement* element);
    void processUserDataReference(TiXmlElement* element, Entity* entity);
    Light* readLight(TiXmlElement* element, SceneNode* parent);
    Camera* processCamera(TiXmlElement* element, SceneNode* parent = nullptr);
    PlacedNode* processNode(TiXmlElement* element, SceneNode* parent);
    void processLookTarget(TiXmlElement* element, SceneNode* parent);
    void processTrackTarget(TiXmlElement* element, SceneNode* parent);
    Entity* processEntity(TiXmlElement* element, SceneNode* parent);
    // Takes a `subentities` element: its `subentity` children in order.
    void processSubentity(TiXmlElement* element, Entity* entity);
    void processParticleSystem(TiXmlElement* element, SceneNode* parent);
    // The clip distances of a camera.
    void processClipping(TiXmlElement* element, Camera* camera);

    SceneSink* sink;
    SceneManager* sceneMgr = nullptr;
    SceneNode* attachTo = nullptr;
    String resourceGroup;
    String prefix;
    SceneValueReader values;
    std::function<unsigned long()> clock;
    NameClash names;
    NameSuffixes entityNames;
    SceneReadLog report;
    // Entities made by the current entry call.
    std::vector<Entity*> made;
};

} // namespace kafle
