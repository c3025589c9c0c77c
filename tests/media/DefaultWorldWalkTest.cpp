// The player walking over the default world: real terrain pages built from
// the generated heightmap, the scene's objects, the generated player mesh.
// Catches media that make walking fail (a character box that trips the slope
// test on gentle ground, obstacles too low to stop the walker, ridges that
// can be climbed).

#include "support/HeadlessOgre.h"

#include "characters/Player.h"
#include "terrain/LayerImage.h"
#include "terrain/TerrainPager.h"
#include "world/EditorWorld.h"

#include "Heightfield.h"

#include <cmath>
#include <memory>

using namespace kafle;

namespace
{

class DefaultWorldWalk : public HeadlessOgre
{
protected:
    void SetUp() override
    {
        HeadlessOgre::SetUp();
        addWorldLocation("");
        addWorldLocation("models");
        addWorldLocation("materials");
        initialiseGroups();
        camera = sceneManager->createCamera("FirstCamera");
        sceneManager->getRootSceneNode()->createChildSceneNode()->attachObject(camera);

        // the world as start-up builds it: pages, the scene's objects, the player
        world = std::make_unique<kafle::EditorWorld>(sceneManager, camera);
        world->build(kafle::WorldDescription(), new kafle::LayerImage("terrain.png"));
        pager = world->pager();
        player = world->player();
    }

    void TearDown() override
    {
        world.reset();
        HeadlessOgre::TearDown();
    }

    // Places the player, loads the pages around it and walks until it stops.
    Ogre::Vector3 walk(const Ogre::Vector3& from, const Ogre::Vector3& to)
    {
        player->setStartPosition(from);
        pager->followViewer(from);
        player->moveToPoint(to);
        for (int step = 0; step < 5000 && player->isWalking(); ++step)
        {
            updateScene();
            player->advance(0.02f);
        }
        EXPECT_FALSE(player->isWalking()) << "still walking";
        return player->getPlayerPosition();
    }

    Ogre::Camera* camera = nullptr;
    std::unique_ptr<kafle::EditorWorld> world;
    kafle::TerrainPager* pager = nullptr;
    kafle::Player* player = nullptr;
};

float flatDistance(const Ogre::Vector3& a, const Ogre::Vector3& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

TEST_F(DefaultWorldWalk, CrossesOpenGroundToTheClickedPoint)
{
    const worldgen::RidgeLine ramp = worldgen::plateauRampLine();
    const struct
    {
        const char* why;
        Ogre::Vector3 from, to;
    } walks[] = {
        {"along the lane out of the village", {100, 0, 350}, {1400, 0, 420}},
        {"over the meadow south-east", {100, 0, 350}, {900, 0, 1300}},
        {"up the plateau's ramp", {ramp.x1, 0, ramp.z1}, {ramp.x2, 0, ramp.z2}},
    };
    for (const auto& w : walks)
    {
        SCOPED_TRACE(w.why);
        const Ogre::Vector3 end = walk(w.from, w.to);
        // Arrival stops within one step (13.5 units at gear 5, 20 ms steps).
        EXPECT_LT(flatDistance(end, w.to), 20.0f);
        EXPECT_NEAR(end.y, worldgen::terrainHeight(end.x, end.z), 25.0f) << "not on the ground";
    }
}

TEST_F(DefaultWorldWalk, StopsAtAHouse)
{
    // From the start straight at the middle of the first house.
    const Ogre::Vector3 house(-650, 0, -150);
    const Ogre::Vector3 start(100, 0, 350);
    const Ogre::Vector3 end = walk(start, house);
    EXPECT_GT(flatDistance(end, house), 150.0f) << "walked into the house";
    EXPECT_GT(flatDistance(end, start), 300.0f) << "stopped too early";
}

TEST_F(DefaultWorldWalk, StopsAtTheFootOfARidge)
{
    const worldgen::RidgeLine ridge = worldgen::ridgeLines()[1]; // the one near the village
    const float mx = 0.5f * (ridge.x1 + ridge.x2), mz = 0.5f * (ridge.z1 + ridge.z2);
    float nx = ridge.z1 - ridge.z2, nz = ridge.x2 - ridge.x1;
    const float len = std::hypot(nx, nz);
    nx /= len;
    nz /= len;
    const Ogre::Vector3 from(mx + nx * 800.0f, 0, mz + nz * 800.0f);
    const Ogre::Vector3 crest(mx, 0, mz);
    const Ogre::Vector3 end = walk(from, crest);
    EXPECT_GT(flatDistance(end, crest), 100.0f) << "climbed the ridge";
    EXPECT_GT(flatDistance(end, from), 200.0f) << "stopped before the ridge";
}

} // namespace
