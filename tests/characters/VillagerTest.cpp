#include "CharacterWorld.h"

#include "characters/Villager.h"

#include <OgreAnimationState.h>

using namespace kafle;

using namespace Ogre;

class NpcWalk : public CharacterWorld
{
protected:
    // A character at start whose entity carries queryFlags; gear 2 as the
    // scene reader makes them.
    Villager& makeNpc(const Vector3& start, uint32_t queryFlags)
    {
        Entity* entity = place("ninja.mesh", queryFlags);
        entity->getParentSceneNode()->setPosition(start);
        npc.entity = entity;
        npc.setGear(2);
        updateScene();
        return npc;
    }
    Vector3 position() { return npc.entity->getParentSceneNode()->getPosition(); }
    bool walkEnabled() { return npc.entity->getAnimationState("Walk")->getEnabled(); }

    Villager npc;
};

TEST_F(NpcWalk, GearTwoCovers268UnitsPerSecond)
{
    flatGround();
    Villager& n = makeNpc(Vector3(0, 40, 0), 1);
    n.startMove(Vector3(0, 0, -3000));
    EXPECT_TRUE(walkEnabled());
    // As with the player, the first step places the node where the walk began.
    for (int i = 0; i < 11; ++i)
        n.move(100.0f);
    // The line dips from y 40 to 0 over 3000: 268 along it is a little less along z.
    EXPECT_NEAR(position().z, -268.0f * 3000.0f / std::sqrt(3000.0f * 3000.0f + 40.0f * 40.0f),
                1e-2f);
    EXPECT_NEAR(position().y, 0.0f, 1e-3f) << "feet on the ground";
    EXPECT_NEAR(n.entity->getAnimationState("Walk")->getTimePosition(), 11 * 0.2f, 1e-4f);
    EXPECT_EQ(n.getGear(), 2);
}

TEST_F(NpcWalk, ArrivalKeepsTheTargetAndEndsWithinOneStep)
{
    flatGround();
    Villager& n = makeNpc(Vector3::ZERO, 1);
    const Vector3 target(300, 0, 400);
    n.startMove(target);
    walkUntilStopped(n, 100.0f); // 26.8 per step
    EXPECT_FALSE(n.isMoving());
    EXPECT_FALSE(walkEnabled());
    EXPECT_EQ(n.getTarget(), target);
    EXPECT_LE(position().distance(target), 26.8f);
}

TEST_F(NpcWalk, SteepGroundStopsTheWalk)
{
    makeGround("ridge.mesh", {-5000, 300, 324, 5000}, {0, 0, 100, 100});
    place("ridge.mesh", 4);
    Villager& n = makeNpc(Vector3::ZERO, 1);
    n.startMove(Vector3(1000, 0, 0));
    walkUntilStopped(n, 100.0f);
    EXPECT_FALSE(walkEnabled());
    EXPECT_LT(position().x, 300.0f);
    EXPECT_GT(position().x, 250.0f);
    EXPECT_NEAR(n.getTarget().x, position().x + 26.8f, 1e-3f) << "target is the refused step point";
}

// Obstacle rule as for the player, except that the character's own entity
// counts: with query flag 2 its inner panel, 20 ahead of it, stops it at once.
TEST_F(NpcWalk, ObstaclesIncludingItsOwnEntity)
{
    flatGround();
    makeBox("wall.mesh", Vector3(1000, -10, -200), Vector3(1040, 400, 200));
    const struct
    {
        const char* why;
        uint32_t ownFlags;
        uint32_t wallFlags;
        float expectedX;
    } cases[] = {
        {"wall with the obstacle flag", 1, 2, 975.0f},
        {"wall without it", 1, 1, 1500.0f},
        {"own entity with the obstacle flag", 2, 1, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        Entity* wall = place("wall.mesh", c.wallFlags);
        Villager& n = makeNpc(Vector3::ZERO, c.ownFlags);
        n.startMove(Vector3(1500, 0, 0));
        const int steps = walkUntilStopped(n, 20.0f); // 5.36 per step
        EXPECT_NEAR(position().x, c.expectedX, 5.36f);
        EXPECT_FALSE(walkEnabled());
        if (c.ownFlags == 2)
        {
            EXPECT_EQ(steps, 1);
            EXPECT_EQ(n.getTarget(), Vector3::ZERO) << "stopped on its first step point";
        }
        sceneManager->destroySceneNode(wall->getParentSceneNode());
        sceneManager->destroySceneNode(n.entity->getParentSceneNode());
        sceneManager->destroyEntity(wall);
        sceneManager->destroyEntity(n.entity);
    }
}

// An entity without bounds would have an endless slope sampling; the step
// must still end.
TEST_F(NpcWalk, UnboundedEntityStillSteps)
{
    flatGround();
    MeshPtr mesh = makeBox("unbounded.mesh", Vector3(-1, 0, -1), Vector3(1, 1, 1));
    mesh->_setBounds(AxisAlignedBox::BOX_INFINITE, false);
    Entity* entity = place("unbounded.mesh", 1);
    npc.entity = entity;
    npc.startMove(Vector3(0, 0, 100));
    npc.move(100.0f);
    npc.move(100.0f);
    EXPECT_NEAR(entity->getParentSceneNode()->getPosition().z, 67.0f, 1e-3f);
}
