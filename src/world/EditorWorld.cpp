#include "world/EditorWorld.h"

#include "characters/CharacterSpawner.h"
#include "characters/Player.h"
#include "characters/WalkMath.h"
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
#include "world/ScatterStroke.h"
#include "world/WorldEdits.h"
#include "world/WorldLayout.h"
#include "world/WorldSaver.h"

#include <OgreLogManager.h>
#include <OgreCamera.h>
#include <OgreViewport.h>
#include <OgreSceneManager.h>
#include <OgreStringConverter.h>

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

    characters = std::make_unique<CharacterSpawner>();
    sceneReader = std::make_unique<SceneReader>(characters.get());
    sceneReader->parseDotScene(WorldLayout::SCENE, "General", sceneManager, nullptr, "");
    sceneWriter = std::make_unique<SceneWriter>(sceneManager);
    worldEdits = std::make_unique<WorldEdits>(sceneManager, terrain.get(), sceneReader.get());
    // KAFLE_UNDO_MEMORY_MB sets the edit history's memory budget
    if (const char* budget = std::getenv("KAFLE_UNDO_MEMORY_MB"))
    {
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
        const HazeRange range = defaultHazeRange(heightmap->getWidth(), heightmap->getHeight(), ground.spacing());
        haze.mode = FOG_LINEAR;
        // a layer of 30 m: thick along the horizon, thin from above
        haze.colour = ColourValue(0.74f, 0.80f, 0.87f, DEFAULT_HAZE_LAYER);
        haze.start = range.start;
        haze.end = range.end;
    }
    terrain->setHaze(haze);
    sceneWriter->setKeepNoFog(sceneReader->sceneNamesFog() && sceneManager->getFogMode() == FOG_NONE);

    float under = 0.0f;
    if (!ground.heightAt(cameraPosition.x, cameraPosition.z, under))
        under = 0.0f;
    const ViewRange range = viewRange(cameraPosition.x, cameraPosition.y, cameraPosition.z, cameraPosition.y - under,
                                      heightmap->getWidth(), heightmap->getHeight(), ground.spacing());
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

void EditorWorld::select(PickedObject* object)
{
    if (selected && selected != object)
        if (PlacedNode* joint = PickedObject::getJointNode(selected))
            joint->showBoundingBox(false);
    selected = object;
    if (object)
        if (PlacedNode* joint = PickedObject::getJointNode(object))
            joint->showBoundingBox(true);
}

} // namespace kafle
