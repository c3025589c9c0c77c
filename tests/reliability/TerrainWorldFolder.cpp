/*
 * Adds two GLSL programs and a pager to the scratch world; the base must be set up first because
 * the pager's node comes from its sceneManager, and the pager goes before the base is torn down.
 */
#include "TerrainWorldFolder.h"

#include "terrain/TerrainPager.h"

#include <OgreHighLevelGpuProgramManager.h>

using namespace kafle;

void TerrainWorldFolder::SetUp()
{
    ScratchWorld::SetUp();
    auto& programs = Ogre::HighLevelGpuProgramManager::getSingleton();
    programs.createProgram("TerrainVP", "General", "glsl", Ogre::GPT_VERTEX_PROGRAM);
    programs.createProgram("TerrainFP", "General", "glsl", Ogre::GPT_FRAGMENT_PROGRAM);
    tiles = sceneManager->getRootSceneNode()->createChildSceneNode("Kafle");
    pager = std::make_unique<kafle::TerrainPager>(tiles);
}

void TerrainWorldFolder::TearDown()
{
    pager.reset();
    ScratchWorld::TearDown();
}
