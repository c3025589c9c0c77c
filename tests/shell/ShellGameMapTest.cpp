// World creation over the default world, without a window, as start-up does
// it through the world's owner: the terrain root, its pages, the scene reader
// and writer, the edit path, the player and the camera that follows it.

#include "support/HeadlessOgre.h"

#include "scene/SceneReader.h"
#include "terrain/LayerImage.h"
#include "terrain/TerrainPage.h"
#include "terrain/TerrainPager.h"
#include "world/EditorWorld.h"
#include "world/WorldEdits.h"

#include <memory>

using namespace kafle;

namespace
{

class ShellGameMap : public HeadlessOgre
{
protected:
    void SetUp() override
    {
        HeadlessOgre::SetUp();
        addWorldLocation("");
        addWorldLocation("models");
        addWorldLocation("materials");
        initialiseGroups();
        // What start-up has done before world creation: the camera on its own
        // node, looking at the origin.
        camera = sceneManager->createCamera("FirstCamera");
        Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode("FirstCameraNode");
        node->attachObject(camera);
        node->setPosition(500, 500, 500);
        node->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);
        sceneManager->setAmbientLight(Ogre::ColourValue(0.3f, 0.3f, 0.3f, 1));
        world = std::make_unique<EditorWorld>(sceneManager, camera);
    }

    void TearDown() override
    {
        world.reset();
        HeadlessOgre::TearDown();
    }

    Ogre::Camera* camera = nullptr;
    std::unique_ptr<EditorWorld> world;
};

} // namespace

TEST_F(ShellGameMap, BuildsTheTerrainRootPagesPlayerAndTheEditPath)
{
    EXPECT_EQ(world->pager(), nullptr) << "nothing is built before build()";
    world->build(WorldDescription(), new LayerImage("terrain.png"));
    updateScene();

    Ogre::SceneNode* kafle = sceneManager->getSceneNode("Kafle");
    EXPECT_EQ(kafle, world->tiles());
    EXPECT_EQ(kafle->getParentSceneNode(), sceneManager->getRootSceneNode());
    EXPECT_EQ(kafle->getPosition(), Ogre::Vector3::ZERO);
    EXPECT_EQ(kafle->getOrientation(), Ogre::Quaternion::IDENTITY);

    // The pager, the reader (with the scene read), the writer and the edit path.
    ASSERT_NE(world->pager(), nullptr);
    ASSERT_NE(world->reader(), nullptr);
    EXPECT_EQ(world->reader()->errorCount(), 0u);
    EXPECT_NE(world->writer(), nullptr);
    ASSERT_NE(world->edits(), nullptr);
    EXPECT_FALSE(world->edits()->history().modified());
    EXPECT_EQ(world->pager()->getAmbient(), Ogre::ColourValue(0.3f, 0.3f, 0.3f, 1));
    EXPECT_EQ(world->mode(), EDIT_NONE);

    // The player's node hangs under "Kafle" at the start position, y still 0.
    Ogre::SceneNode* ninja = sceneManager->getSceneNode("ninia1");
    EXPECT_EQ(ninja->getParentSceneNode(), kafle);
    EXPECT_EQ(ninja->getPosition(), Ogre::Vector3(100, 0, 350));

    // The first disc of pages lies around the player's page (0, 0), under "Kafle".
    const auto& pages = world->pager()->getPages();
    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(world->pager()->findPlaneOnList(0, 0));
    for (kafle::TerrainPage* page : pages)
    {
        ASSERT_NE(page->getNode(), nullptr);
        EXPECT_EQ(page->getNode()->getParentSceneNode(), kafle) << page->getNode()->getName();
    }
    // The 3D pointer hangs under the terrain root too.
    EXPECT_EQ(world->pager()->get3dPointer()->getParentSceneNode(), kafle);

    // The camera follows the player: behind and above it, looking at it.
    const Ogre::Vector3 eye = camera->getDerivedPosition();
    EXPECT_NEAR(eye.x, 1300, 1e-3);
    EXPECT_NEAR(eye.y, 700, 1e-3);
    EXPECT_NEAR(eye.z, 350, 1e-3);
    const Ogre::Vector3 toPlayer = (Ogre::Vector3(100, 0, 350) - eye).normalisedCopy();
    EXPECT_GT(camera->getDerivedDirection().dotProduct(toPlayer), 0.9999f);
}
