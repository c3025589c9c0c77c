#include "CharacterWorld.h"

#include "characters/VillagerListener.h"
#include "characters/Villager.h"

#include <deque>

using namespace kafle;

using namespace Ogre;

class WanderListener : public CharacterWorld
{
protected:
    // A scene character at home (its node's initial position), driven by a
    // listener whose random draws come from `draws`.
    VillagerListener& makeListener(const Vector3& home)
    {
        flatGround();
        entity = place("ninja.mesh", 1);
        SceneNode* node = entity->getParentSceneNode();
        node->setPosition(home);
        node->setInitialState();
        updateScene();
        listener.reset(new VillagerListener(entity));
        listener->setRandomSource([this] {
            ++drawn;
            const int r = draws.front();
            draws.pop_front();
            return r;
        });
        return *listener;
    }
    void TearDown() override
    {
        listener.reset();
        CharacterWorld::TearDown();
    }
    Vector3 position() { return entity->getParentSceneNode()->getPosition(); }

    Entity* entity = nullptr;
    std::unique_ptr<VillagerListener> listener;
    std::deque<int> draws;
    int drawn = 0;
};

TEST_F(WanderListener, CreatesAGearTwoCharacterAndListens)
{
    VillagerListener& l = makeListener(Vector3::ZERO);
    EXPECT_EQ(entity->getListener(), &l);
    ASSERT_NE(l.getNpc(), nullptr);
    EXPECT_EQ(l.getNpc()->entity, entity);
    EXPECT_EQ(l.getNpc()->getGear(), 2);
    EXPECT_TRUE(l.isEnabled());
    EXPECT_FALSE(l.getNpc()->isMoving());
}

// r1 sets x and r2 sets z: 700 * (r / 16383 - 1) around the initial
// position, at height 0; 16383 is the home position itself.
TEST_F(WanderListener, TargetsComeFromTwoDrawsAroundTheInitialPosition)
{
    const struct
    {
        int r1, r2;
        float dx, dz;
    } cases[] = {
        {16383, 16383, 0.0f, 0.0f},
        {0, 32767, -700.0f, 700.0f * 32767.0f / 16383.0f - 700.0f},
        {32767, 0, 700.0f * 32767.0f / 16383.0f - 700.0f, -700.0f},
    };
    const Vector3 home(50, 10, -30);
    VillagerListener& l = makeListener(home);
    // Away from home: the target is relative to the initial position, not the current one.
    entity->getParentSceneNode()->setPosition(Vector3(400, 0, 400));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "r1 " << c.r1 << ", r2 " << c.r2);
        l.getNpc()->stop();
        draws = {c.r1, c.r2};
        l.update(1000);
        const Vector3 target = l.getNpc()->getTarget();
        EXPECT_NEAR(target.x, home.x + c.dx, 1e-3f);
        EXPECT_EQ(target.y, 0.0f);
        EXPECT_NEAR(target.z, home.z + c.dz, 1e-3f);
        EXPECT_TRUE(l.getNpc()->isMoving());
    }
}

// Calls 20 ms apart: a step happens only once more than 30 ms have passed
// since the last one, and it covers the whole time since then.
TEST_F(WanderListener, StepsAreThrottledToMoreThan30Milliseconds)
{
    VillagerListener& l = makeListener(Vector3::ZERO);
    draws = {32766, 16383}; // 700 along +x
    l.update(1000);         // new target, no step
    ASSERT_TRUE(l.getNpc()->isMoving());
    ASSERT_EQ(drawn, 2);

    l.update(1020);
    l.update(1030); // exactly 30: still waiting
    l.update(1040); // first step: places the node at the start, 40 ms travelled
    EXPECT_EQ(position(), Vector3::ZERO);
    l.update(1060);
    EXPECT_EQ(position(), Vector3::ZERO);
    l.update(1080); // second step shows the first one's 40 ms at gear 2
    EXPECT_NEAR(position().x, 0.040f * 2 * 134, 1e-4f);
    EXPECT_EQ(drawn, 2) << "no new target while walking";
}

TEST_F(WanderListener, CallsAcrossTimerWrapStillStep)
{
    VillagerListener& l = makeListener(Vector3::ZERO);
    draws = {32766, 16383};
    l.update(0xFFFFFFF0u);
    l.update(0x10u);        // 32 ms later
    l.update(0x10u + 100u); // shows the 32 ms step
    EXPECT_NEAR(position().x, 0.032f * 2 * 134, 1e-4f);
}

TEST_F(WanderListener, StandingCharacterGetsANewTargetOnTheNextCall)
{
    VillagerListener& l = makeListener(Vector3::ZERO);
    draws = {16383 + 234, 16383, 16383 - 234, 16383}; // 10 along +x, then 10 along -x
    l.update(1000);
    for (uint32_t t = 1100; l.getNpc()->isMoving() && t < 100000; t += 100)
        l.update(t);
    EXPECT_EQ(drawn, 2);
    l.update(200000);
    EXPECT_EQ(drawn, 4);
    EXPECT_TRUE(l.getNpc()->isMoving());
    EXPECT_NEAR(l.getNpc()->getTarget().x, 700.0f * (16383.0f - 234.0f) / 16383.0f - 700.0f, 1e-3f);
}

TEST_F(WanderListener, DisabledListenerLeavesTheCharacterStanding)
{
    VillagerListener& l = makeListener(Vector3(10, 0, 10));
    l.setEnabled(false);
    draws = {0, 0};
    for (uint32_t t = 0; t < 2000; t += 100)
    {
        l.update(t);
        EXPECT_TRUE(l.objectRendering(entity, camera)) << "the entity is still drawn";
    }
    EXPECT_EQ(drawn, 0);
    EXPECT_FALSE(l.getNpc()->isMoving());
    EXPECT_EQ(position(), Vector3(10, 0, 10));
}

// The engine destroys entities on its own schedule: a listener outliving its
// entity must not touch it again.
TEST_F(WanderListener, SurvivesItsEntity)
{
    VillagerListener& l = makeListener(Vector3::ZERO);
    draws = {0, 0};
    sceneManager->destroyEntity(entity);
    EXPECT_EQ(l.getNpc()->entity, nullptr);
    l.update(1000);
    EXPECT_EQ(drawn, 0);
}
