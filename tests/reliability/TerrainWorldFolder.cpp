/*
 * Builds the least a terrain pager needs to run without a display, and takes it down in reverse
 * order.
 */
#include "TerrainWorldFolder.h"

#include "DataConnectSing.h"
#include "terrain/Stronicowanie.h"

#include <OgreHighLevelGpuProgramManager.h>

void TerrainWorldFolder::SetUp()
{
    ScratchWorld::SetUp();
    DataConnectSing::getSingleton()->data->sceneManager = sceneManager;
    auto& programs = Ogre::HighLevelGpuProgramManager::getSingleton();
    programs.createProgram("TerrainVP", "General", "glsl", Ogre::GPT_VERTEX_PROGRAM);
    programs.createProgram("TerrainFP", "General", "glsl", Ogre::GPT_FRAGMENT_PROGRAM);
    tiles = sceneManager->getRootSceneNode()->createChildSceneNode("Kafle");
    pager = std::make_unique<Ogre::Stronicowanie>(tiles);
}

void TerrainWorldFolder::TearDown()
{
    // The pager goes first, while the node it was given and the registry's scene manager are still
    // there.
    pager.reset();
    DataConnectSing::getSingleton()->data->sceneManager = nullptr;
    ScratchWorld::TearDown();
}
