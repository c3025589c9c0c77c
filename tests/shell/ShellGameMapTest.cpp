// World creation of the application over the default world, without a
// window: the terrain root, its pages and the player, the registry slots and
// the camera that follows the player.

#include "support/HeadlessOgre.h"

#include "app/Application.h"
#include "DataConnectSing.h"
#include "terrain/TerrainPage.h"
#include "terrain/TerrainPager.h"

using namespace kafle;

namespace
{

// Opens world creation to the test; engine start-up itself needs a window.
class GameMapProbe : public kafle::Application
{
public:
    using Application::createGameMap;
    using Application::pager;
    using Application::player;
    using Application::tilesNode;
};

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
        // node, looking at the origin, and both published.
        camera = sceneManager->createCamera("FirstCamera");
        Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode("FirstCameraNode");
        node->attachObject(camera);
        node->setPosition(500, 500, 500);
        node->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);
        sceneManager->setAmbientLight(Ogre::ColourValue(0.3f, 0.3f, 0.3f, 1));
        DataConnector* registry = DataConnectSing::getSingleton()->data;
        registry->camera = camera;
        registry->sceneManager = sceneManager;
        app.camera = camera;
        app.sceneManager = sceneManager;
    }

    void TearDown() override
    {
        DataConnector* registry = DataConnectSing::getSingleton()->data;
        registry->camera = nullptr;
        registry->sceneManager = nullptr;
        registry->pager = nullptr;
        registry->sceneLoader = nullptr;
        registry->sceneSaver = nullptr;
        HeadlessOgre::TearDown();
    }

    Ogre::Camera* camera = nullptr;
    GameMapProbe app;
};

} // namespace

TEST_F(ShellGameMap, BuildsTheTerrainRootPagesPlayerAndRegistry)
{
    DataConnector* registry = DataConnectSing::getSingleton()->data;
    registry->pager = nullptr;
    registry->sceneLoader = nullptr;
    registry->sceneSaver = nullptr;

    app.createGameMap();
    updateScene();

    Ogre::SceneNode* kafle = sceneManager->getSceneNode("Kafle");
    EXPECT_EQ(kafle, app.tilesNode);
    EXPECT_EQ(kafle->getParentSceneNode(), sceneManager->getRootSceneNode());
    EXPECT_EQ(kafle->getPosition(), Ogre::Vector3::ZERO);
    EXPECT_EQ(kafle->getOrientation(), Ogre::Quaternion::IDENTITY);

    // The pager, the reader and the writer are published.
    ASSERT_NE(app.pager, nullptr);
    EXPECT_EQ(registry->pager, app.pager);
    EXPECT_NE(registry->sceneLoader, nullptr);
    EXPECT_NE(registry->sceneSaver, nullptr);
    EXPECT_EQ(app.pager->getAmbient(), Ogre::ColourValue(0.3f, 0.3f, 0.3f, 1));

    // The player's node hangs under "Kafle" at the start position, y still 0.
    Ogre::SceneNode* ninja = sceneManager->getSceneNode("ninia1");
    EXPECT_EQ(ninja->getParentSceneNode(), kafle);
    EXPECT_EQ(ninja->getPosition(), Ogre::Vector3(100, 0, 350));

    // The first disc of pages lies around the player's page (0, 0), under "Kafle".
    const auto& pages = app.pager->getPages();
    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(app.pager->findPlaneOnList(0, 0));
    for (kafle::TerrainPage* page : pages)
    {
        ASSERT_NE(page->getNode(), nullptr);
        EXPECT_EQ(page->getNode()->getParentSceneNode(), kafle) << page->getNode()->getName();
    }
    // The 3D pointer hangs under the terrain root too.
    EXPECT_EQ(app.pager->get3dPointer()->getParentSceneNode(), kafle);

    // The camera follows the player: behind and above it, looking at it.
    const Ogre::Vector3 eye = camera->getDerivedPosition();
    EXPECT_NEAR(eye.x, 1300, 1e-3);
    EXPECT_NEAR(eye.y, 700, 1e-3);
    EXPECT_NEAR(eye.z, 350, 1e-3);
    const Ogre::Vector3 toPlayer = (Ogre::Vector3(100, 0, 350) - eye).normalisedCopy();
    EXPECT_GT(camera->getDerivedDirection().dotProduct(toPlayer), 0.9999f);
}
