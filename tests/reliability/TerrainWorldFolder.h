#pragma once

#include "support/ScratchWorld.h"

#include <memory>

namespace Ogre
{
class SceneNode;
}

namespace kafle
{
class TerrainPager;
}

// A world folder set up as world creation does it for the terrain: the
// stand-ins for the terrain shaders let page
// materials build headless, and a pager hangs below "Kafle".
class TerrainWorldFolder : public ScratchWorld
{
protected:
    void SetUp() override;
    void TearDown() override;

    Ogre::SceneNode* tiles = nullptr;
    std::unique_ptr<kafle::TerrainPager> pager;
};
