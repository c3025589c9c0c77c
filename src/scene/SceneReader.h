#pragma once

#include "scene/SceneValueReader.h"
#include "scene/NodeProperty.h"

#include <OgrePrerequisites.h>
#include <OgreColourValue.h>
#include <OgreQuaternion.h>
#include <OgreString.h>
#include <OgreVector.h>

#include <functional>
#include <unordered_set>
#include <vector>
#include "Kafle.h"

class TiXmlDocument;
class TiXmlElement;

namespace kafle
{

class VillagerListener;
class PlacedNode;

// Reads scene files ("scene.xml") and object files (".oxml") into the scene:
// placed-object nodes, entities, non-player characters, lights, cameras,
// particle systems, fog, sky and ambient light. Bad input is logged with a
// "[DotSceneLoader] " line and skipped; loading goes on with the next element.
class SceneReader
{
public:
    SceneReader();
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
    size_t errorCount() const { return errors; }
    const String& firstError() const { return firstErrorText; }

    // Places an object file at the point (x, y, z): the file's position is
    // taken relative to it and kept in whole units. The object's node always
    // goes below the scene root.
    void parseDotNode(const String& fileName, const String& groupName,
                      SceneManager* sceneManager, Real x, Real y, Real z,
                      SceneNode* attachNode = nullptr, const String& namePrefix = "");

    // Value of the first node property with both names equal, else "".
    String getProperty(const String& nodeName, const String& propertyName) const;

    // Names of all nodes below `node`, depth first.
    std::vector<String> getAllNodes(Node* node) const;
    void getAllNodes(Node* node, std::vector<String>& names) const;
    // Names of all lights the scene manager holds.
    std::vector<String> getAllLights() const;
    static bool nameExists(const std::vector<String>& names, const String& name);

    // Names that count as taken though no node below the root has them
    // (objects a delete keeps for undo).
    void setReservedNames(std::function<bool(const String&)> reserved);

    // Milliseconds appended to clashing names; the engine root's timer unless
    // replaced (tests make it fixed).
    void setClock(std::function<unsigned long()> source);

    // Element handlers.
    void processScene(TiXmlElement* element);
    void processNodes(TiXmlElement* element);
    void processExternals(TiXmlElement* element);
    void processEnvironment(TiXmlElement* element);
    void processTerrain(TiXmlElement* element);
    void processUserDataReference(TiXmlElement* element, SceneNode* parent);
    void processUserDataReference(TiXmlElement* element, Entity* entity);
    void processOctree(TiXmlElement* element);
    Light* processLight(TiXmlElement* element, SceneNode* parent = nullptr);
    Camera* processCamera(TiXmlElement* element, SceneNode* parent = nullptr);
    PlacedNode* processNode(TiXmlElement* element, SceneNode* parent);
    void processLookTarget(TiXmlElement* element, SceneNode* parent);
    void processTrackTarget(TiXmlElement* element, SceneNode* parent);
    Entity* processEntity(TiXmlElement* element, SceneNode* parent);
    // Takes a `subentities` element: its `subentity` children in order.
    void processSubentity(TiXmlElement* element, Entity* entity);
    void processParticleSystem(TiXmlElement* element, SceneNode* parent);
    void processBillboardSet(TiXmlElement* element, SceneNode* parent);
    void processPlane(TiXmlElement* element, SceneNode* parent);
    void processFog(TiXmlElement* element);
    void processSkyBox(TiXmlElement* element);
    void processSkyDome(TiXmlElement* element);
    void processSkyPlane(TiXmlElement* element);
    // In `environment` the clip distances have no effect; with a camera they
    // become its clip distances.
    void processClipping(TiXmlElement* element, Camera* camera = nullptr);
    void processLightRange(TiXmlElement* element, Light* light);
    void processLightAttenuation(TiXmlElement* element, Light* light);

    // Value readers (SceneValueReader). Attributes: the default when absent.
    String getAttrib(TiXmlElement* element, const String& attrib, const String& defaultValue = "");
    Real getAttribReal(TiXmlElement* element, const String& attrib, Real defaultValue = 0);
    uint32 getAttribUint(TiXmlElement* element, const String& attrib, uint32 defaultValue = 0);
    bool getAttribBool(TiXmlElement* element, const String& attrib, bool defaultValue = false);

    // Element readers. A missing required attribute reads as 0 and is logged.
    Vector3 parseVector3(TiXmlElement* element);
    Quaternion parseQuaternion(TiXmlElement* element);
    ColourValue parseColour(TiXmlElement* element);

    // Deepest element nesting accepted in a file; deeper documents are
    // refused before parsing, since the parser and the loader both recurse.
    static constexpr int MAX_NESTING = 256;
    // Files no scene comes near, refused before parsing with a logged line:
    // longer than this many bytes, with more elements, or with more attributes
    // on one element. The element count holds 250,000 placed objects of eight
    // elements each; an element of the format has at most 8 attributes.
    static constexpr uint64_t MAX_FILE_BYTES = uint64_t(64) << 20;
    static constexpr uint64_t MAX_ELEMENTS = 2000000;
    static constexpr uint64_t MAX_ATTRIBUTES = 64;

    std::vector<NodeProperty> nodeProperties;

protected:
    SceneManager* sceneMgr = nullptr;
    SceneNode* attachTo = nullptr;
    String resourceGroup;
    String prefix;

private:
    // Takes the call's group, scene manager and name prefix and reads the
    // file; false, logged, without a scene manager or a readable document.
    bool begin(const String& fileName, const String& groupName, SceneManager* sceneManager,
               const String& namePrefix, TiXmlDocument& document);
    // Takes the call's group, scene manager and prefix and clears the errors;
    // false without a scene manager.
    bool takeCall(const String& sourceName, const String& groupName, SceneManager* sceneManager,
                  const String& namePrefix);
    bool openDocument(const String& fileName, TiXmlDocument& document);
    bool parseDocument(String text, const String& sourceName, TiXmlDocument& document);
    void readScene(TiXmlDocument& document, SceneNode* attachNode);
    void log(const String& message) const;
    // Logs a part that could not be made, and counts it; `what` says it
    // in words for the user.
    void error(const String& message, const String& what = "");
    String millisecondsText() const;
    // Position, rotation and scale children of `element` to `node`; a
    // transform out of range is reset to identity and `resetMessage` logged.
    void readTransform(TiXmlElement* element, SceneNode* node, const String& resetMessage);

    bool nodeNameTaken(const String& name) const;
    void beginNameCache();
    void endNameCache();

    // The wiring of a non-player character to its entity; undone by
    // releaseNonPlayerCharacter when the entity cannot be finished.
    void makeNonPlayerCharacter(Entity* entity);
    void releaseNonPlayerCharacter(Entity* entity);

    SceneValueReader values;
    std::function<unsigned long()> clock;
    std::function<bool(const String&)> reserved;
    // The render listeners of the characters this loader made; each owns its
    // Villager. They live as long as the loader, which lives for the whole run.
    std::vector<VillagerListener*> characters;
    // Names of all nodes below the scene root while an entry call runs, so
    // that each new node's clash test does not walk the whole graph.
    std::unordered_set<String> nodeNames;
    bool nameCacheActive = false;
    size_t errors = 0;
    String firstErrorText;
};

} // namespace kafle
