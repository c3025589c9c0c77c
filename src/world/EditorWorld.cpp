/*
 * Owns the parts of an edited world, keeps them in step with the camera and player, and tracks
 * which objects are selected. The constructor sets up the node events and indexes, build then
 * creates the terrain, scene, edits, saver and player, and update relies on build having run.
 * update moves the player with the ground and passes on to updateView, which sets haze, clip
 * distances and background. The selection lives in two places: group holds node keys, selected
 * points to the primary's object. takePrimaryFromKeys brings the two back in line when the primary
 * goes.
 */
#include "world/EditorWorld.h"

#include "characters/CharacterSpawner.h"
#include "characters/Player.h"
#include "characters/WalkMath.h"
#include "scene/NodeLookup.h"
#include "scene/PickedObject.h"
#include "scene/PlacedIndex.h"
#include "scene/PlacedNode.h"
#include "scene/PlacedNodeEvents.h"
#include "scene/PlacedNodeIndex.h"
#include "scene/SceneReader.h"
#include "scene/SceneWriter.h"
#include "terrain/GroundMaterial.h"
#include "terrain/Heightmap.h"
#include "terrain/LayerImage.h"
#include "terrain/ViewRange.h"
#include "terrain/TerrainPager.h"
#include "world/InstancedBatches.h"
#include "world/ScatterStroke.h"
#include "world/WorldEdits.h"
#include "world/WorldLayout.h"
#include "world/WorldSaver.h"

#include <OgreLogManager.h>
#include <OgreCamera.h>
#include <OgreViewport.h>
#include <OgreSceneManager.h>
#include <OgreStringConverter.h>

#include <algorithm>
#include <cstdlib>
#include "Kafle.h"

namespace kafle
{

EditorWorld::EditorWorld(SceneManager* scene, Camera* camera)
    : sceneManager(scene), viewer(camera), nodeEvents(scene != nullptr ? std::make_unique<PlacedNodeEvents>(scene) : nullptr)
{
    if (nodeEvents)
    {
        nodeIndex = std::make_unique<PlacedNodeIndex>(scene, *nodeEvents);
        objectIndex = std::make_unique<PlacedIndex>(scene, *nodeEvents);
    }
}

// Users go before what they were given: the saver has a pointer to the history inside worldEdits,
// the stroke one to worldEdits, worldEdits those to the terrain and the reader, and the reader one
// to characters. A new member that borrows one of these must be reset ahead of it.
EditorWorld::~EditorWorld()
{
    worldSaver.reset();
    scatterStroke.reset();
    worldEdits.reset();
    walker.reset();
    sceneWriter.reset();
    sceneReader.reset();
    characters.reset();
    terrain.reset();
    instanced.reset();
}

void EditorWorld::build(const WorldDescription& description, LayerImage* layers)
{
    world = description;
    tilesNode = sceneManager->getRootSceneNode()->createChildSceneNode("Kafle", Vector3::ZERO, Quaternion::IDENTITY);
    terrain = std::make_unique<TerrainPager>(tilesNode);
    terrain->setAmbient(sceneManager->getAmbientLight());
    terrain->loadTerrain(WorldLayout::HEIGHTMAP, world.width, world.height);
    terrain->loadLayers(layers);
    terrain->createPointer();

    // Batching is on unless the variable is exactly "0"; unset, empty or "00" leaves it on.
    const char* batching = std::getenv("KAFLE_BATCHES");
    if (batching == nullptr || std::string(batching) != "0")
        instanced = std::make_unique<InstancedBatches>(sceneManager, nodeEvents.get());
    characters = std::make_unique<CharacterSpawner>();
    sceneReader = std::make_unique<SceneReader>(characters.get());
    sceneReader->parseDotScene(WorldLayout::SCENE, "General", sceneManager, nullptr, "");
    sceneWriter = std::make_unique<SceneWriter>(sceneManager);
    worldEdits = std::make_unique<WorldEdits>(sceneManager, terrain.get(), sceneReader.get());
    // KAFLE_UNDO_MEMORY_MB sets the edit history's memory budget
    if (const char* budget = std::getenv("KAFLE_UNDO_MEMORY_MB"))
    {
        // atol gives 0 for text without a leading number, so that lands in the warning branch; 64
        // becomes 64 << 20 = 67,108,864 bytes.
        const long megabytes = std::atol(budget);
        if (megabytes > 0)
            worldEdits->history().setBudget(size_t(megabytes) << 20);
        else
            LogManager::getSingleton().logMessage("KAFLE_UNDO_MEMORY_MB is not a positive number; the budget stays " +
                                                  std::to_string(EditHistory::DEFAULT_BUDGET >> 20) + " MiB");
    }

    scatterStroke = std::make_unique<ScatterStroke>(sceneManager, terrain.get(), worldEdits.get());

    EditHistory* history = &worldEdits->history();
    worldSaver =
        std::make_unique<WorldSaver>(WorldSaver::worldSource(terrain.get(), sceneWriter.get(), history), history);

    walker = std::make_unique<Player>(tilesNode, viewer);
    walker->preparePlayerNode();
    Vector3 start(100, 0, 350);
    float ground = 0.0f;
    const bool overGround = terrain->getGround().heightAt(start.x, start.z, ground);
    start.y = startHeight(start.y, overGround, ground);
    if (start.y != 0.0f)
        LogManager::getSingleton().logMessage("Player: starts on the ground at height " +
                                              StringConverter::toString(start.y));
    walker->setStartPosition(start);
    terrain->followViewer(walker->getPlayerPosition());
}

void EditorWorld::update(const Vector3& cameraPosition)
{
    // A ground edit, an import or their undo may have moved the ground under
    // the player; the edit camera is the user's, only in walk mode does it
    // follow the player.
    float ground = 0.0f;
    const Vector3 standing = walker->getPlayerPosition();
    if (terrain->getGround().heightAt(standing.x, standing.z, ground))
        walker->followGround(ground, editMode == EDIT_WALK);
    // one line for each edit that moved the ground under the player (a
    // stroke's at its end)
    if (!worldEdits->stroking() && walker->takeFollowed())
        LogManager::getSingleton().logMessage("Player: follows the ground to height " +
                                              StringConverter::toString(walker->getPlayerPosition().y));
    terrain->followViewer(editMode == EDIT_WALK ? walker->getPlayerPosition() : cameraPosition);
    updateView(cameraPosition);
}

// Runs on each update, so fog changed in the scene manager shows at the next one. Three cases:
// active fog is copied, a scene that names no fog gets the default haze, and one that names "none"
// keeps haze as constructed. Without a heightmap nothing is set.
void EditorWorld::updateView(const Vector3& cameraPosition)
{
    Heightmap* heightmap = terrain->getHeightmap();
    if (heightmap == nullptr)
        return;
    // The ground's haze: the scene's fog when it names one ("none" too),
    // else the default haze over the far part of the map.
    GroundHaze haze;
    const GroundSurface ground = terrain->getGround();
    if (sceneManager->getFogMode() != FOG_NONE)
    {
        haze.mode = sceneManager->getFogMode();
        haze.colour = sceneManager->getFogColour();
        haze.colour.a = 0.0f;  // a plain fog, as the objects have it
        haze.density = sceneManager->getFogDensity();
        haze.start = sceneManager->getFogStart();
        haze.end = sceneManager->getFogEnd();
    }
    else if (!sceneReader->sceneNamesFog())
    {
        // A 1000 x 1000 map at spacing 20 has a diagonal of about 28,284, so both minimums win:
        // the haze runs from 8000 to 40000.
        const HazeRange range = defaultHazeRange(heightmap->getWidth(), heightmap->getHeight(), ground.spacing());
        haze.mode = FOG_LINEAR;
        // a layer of 30 m: thick along the horizon, thin from above
        haze.colour = ColourValue(0.74f, 0.80f, 0.87f, DEFAULT_HAZE_LAYER);
        haze.start = range.start;
        haze.end = range.end;
    }
    terrain->setHaze(haze);
    // The fog mode alone cannot tell a scene that asks for no fog from one that says nothing; the
    // flag is true for the first only.
    sceneWriter->setKeepNoFog(sceneReader->sceneNamesFog() && sceneManager->getFogMode() == FOG_NONE);

    float under = 0.0f;
    if (!ground.heightAt(cameraPosition.x, cameraPosition.z, under))
        under = 0.0f;
    // Off the map the ground counts as height 0. A camera at 3000 over ground at 500 is 2500 above
    // it, so the near clip is 50.
    const ViewRange range = viewRange(cameraPosition.x, cameraPosition.y, cameraPosition.z, cameraPosition.y - under,
                                      heightmap->getWidth(), heightmap->getHeight(), ground.spacing());
    // The default haze keeps its layer thickness in the colour's alpha, so the background below
    // takes red, green and blue alone.
    if (viewer != nullptr)
    {
        viewer->setFarClipDistance(range.farClip);
        viewer->setNearClipDistance(range.nearClip);
        // past the map's edge, under the sky: the haze rather than black
        if (Viewport* viewport = viewer->getViewport())
            viewport->setBackgroundColour(haze.mode == FOG_NONE ? ColourValue::Black
                                                                : ColourValue(haze.colour.r, haze.colour.g, haze.colour.b));
    }
    terrain->updateView(cameraPosition);
}

void EditorWorld::showBox(const std::string& key, bool shown) const
{
    if (sceneManager == nullptr)
        return;
    if (SceneNode* node = NodeLookup::find(sceneManager, key))
        node->showBoundingBox(shown);
}

// Finds the object under a joint by a depth-first walk that stops at the first node with something
// attached. Children are pushed in reverse so that the first child is popped first.
PickedObject* EditorWorld::objectOf(PlacedNode* joint)
{
    if (joint == nullptr)
        return nullptr;
    std::vector<SceneNode*> pending{joint};
    while (!pending.empty())
    {
        SceneNode* node = pending.back();
        pending.pop_back();
        if (node->numAttachedObjects() > 0)
            return PickedObject::from(node->getAttachedObject(0));
        const auto& children = node->getChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back(static_cast<SceneNode*>(*it));
    }
    return nullptr;
}

void EditorWorld::select(PickedObject* object)
{
    // The boxes are found through the keys, so they must be hidden before group is cleared.
    for (const std::string& key : group.keys())
        showBox(key, false);
    group.clear();
    selected = nullptr;
    PlacedNode* joint = PickedObject::getJointNode(object);
    if (joint == nullptr)
        return;
    selected = object;
    group.only(NodeLookup::keyOf(joint));
    joint->showBoundingBox(true);
}

void EditorWorld::toggleSelected(PickedObject* object)
{
    PlacedNode* joint = PickedObject::getJointNode(object);
    if (joint == nullptr)
        return;
    const std::string key = NodeLookup::keyOf(joint);
    // Read before the toggle, which may remove the key and change the primary.
    const bool wasPrimary = key == group.primary();
    const bool nowSelected = group.toggle(key);
    joint->showBoundingBox(nowSelected);
    if (nowSelected && selected == nullptr)
        selected = object;
    else if (!nowSelected && wasPrimary)
        takePrimaryFromKeys();
}

void EditorWorld::selectJoints(const std::vector<SceneNode*>& joints, bool add)
{
    if (!add)
        select(nullptr);
    for (SceneNode* node : joints)
    {
        if (node == nullptr || !group.add(NodeLookup::keyOf(node)))
            continue;
        node->showBoundingBox(true);
    }
    // With add set, an existing primary stays; a new one is sought when there is none.
    if (selected == nullptr)
        takePrimaryFromKeys();
}

// Each pass either returns or drops the key it tried, so the group may come out smaller or empty.
// If the primary's node has been deleted, its key is dropped and the next primary is tried.
void EditorWorld::takePrimaryFromKeys()
{
    selected = nullptr;
    // a key that finds no node (or an empty one) cannot be the primary
    while (!group.empty())
    {
        SceneNode* node = sceneManager ? NodeLookup::find(sceneManager, group.primary()) : nullptr;
        PickedObject* object = objectOf(dynamic_cast<PlacedNode*>(node));
        if (object != nullptr)
        {
            selected = object;
            return;
        }
        group.remove(group.primary());
    }
}

std::vector<PlacedNode*> EditorWorld::selectedJoints() const
{
    std::vector<PlacedNode*> joints;
    if (sceneManager == nullptr)
        return joints;
    joints.reserve(group.size());
    // Keys whose node is missing or not a PlacedNode are passed over, so the result can be shorter
    // than group.
    for (const std::string& key : group.keys())
        if (auto* joint = dynamic_cast<PlacedNode*>(NodeLookup::find(sceneManager, key)))
            joints.push_back(joint);
    return joints;
}

// Call it while the children still hang below node, as the walk finds selected joints through
// them.
void EditorWorld::forgetLeaving(SceneNode* node)
{
    if (node == nullptr || group.empty())
        return;
    // the leaving node itself, or a joint below it
    std::vector<std::string> gone;
    std::vector<SceneNode*> pending{node};
    while (!pending.empty())
    {
        SceneNode* n = pending.back();
        pending.pop_back();
        const std::string key = NodeLookup::keyOf(n);
        if (group.contains(key))
        {
            gone.push_back(key);
            n->showBoundingBox(false);
        }
        for (Node* child : n->getChildren())
            pending.push_back(static_cast<SceneNode*>(child));
    }
    if (gone.empty())
        return;
    // Must be worked out before the keys are removed, because removal can change the primary. The
    // keys then go before takePrimaryFromKeys looks nodes up, or it could pick a leaving object
    // again.
    const bool primaryGone = std::find(gone.begin(), gone.end(), group.primary()) != gone.end();
    for (const std::string& key : gone)
        group.remove(key);
    if (primaryGone)
        takePrimaryFromKeys();
}

} // namespace kafle
