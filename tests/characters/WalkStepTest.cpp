// The walking rules the player and the villagers share (WalkStep), on a fake
// world and without an engine: one table over both policies, which differ in
// the unit of the elapsed time and so in the speed of a step.

#include "characters/WalkStep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace kafle;

using Ogre::Vector3;
using kafle::WalkPolicy;
using kafle::WalkStep;

namespace
{

// A world answered by plain functions: flat ground at y 0 everywhere unless a
// test says otherwise; no obstacles, no steep ground.
struct FakeWorld : kafle::WalkProbe
{
    std::function<bool(Vector3&)> ground = [](Vector3& p) {
        p.y = 0;
        return true;
    };
    std::function<bool(const Vector3&, const Vector3&)> onStep = [](const Vector3&, const Vector3&) { return false; };
    std::function<bool(const Vector3&)> ahead = [](const Vector3&) { return false; };
    std::function<bool(const Vector3&)> steep = [](const Vector3&) { return false; };
    std::vector<Vector3> stepFroms;

    bool snapToGround(Vector3& point) override { return ground(point); }
    bool obstacleOnStep(const Vector3& from, const Vector3& to) override
    {
        stepFroms.push_back(from);
        return onStep(from, to);
    }
    bool obstacleAhead(const Vector3& position, const Vector3&, const Vector3&) override { return ahead(position); }
    bool tooSteep(const Vector3& position, const Vector3&) override { return steep(position); }
};

// One kind of character: its policy, a gear, the elapsed time of a frame in
// the policy's unit, and what that frame's step covers and animates.
struct Kind
{
    const char* name;
    WalkPolicy policy;
    int gear;
    float frame;
    float stepLength;
    float animation;
};

const Kind kKinds[] = {
    {"player, gear 5, 0.1 s", kafle::PLAYER_WALK, 5, 0.1f, 67.5f, 0.5f},
    {"villager, gear 2, 100 ms", kafle::VILLAGER_WALK, 2, 100.0f, 26.8f, 0.2f},
};

WalkStep walkerOf(const Kind& kind)
{
    WalkStep walk(kind.policy);
    walk.setGear(kind.gear);
    return walk;
}

// Steps a walk from `position` until it ends (bounded); returns the steps and
// leaves `position` where the character stands.
int walkUntilStopped(WalkStep& walk, const Kind& kind, FakeWorld& world, Vector3& position)
{
    int steps = 0;
    while (walk.isMoving() && steps < 100000)
    {
        const WalkStep::Result r = walk.step(kind.frame, position, world);
        if (r.outcome == WalkStep::Outcome::Moved)
            position = r.position;
        ++steps;
    }
    return steps;
}

} // namespace

// Each step puts the character where the steps before it reached: after 11
// frames it has covered 10 of them. The animation runs gear times as fast as
// the clock.
TEST(WalkStep, EachFrameCoversGearTimesSpeedOfTheTimeBefore)
{
    for (const Kind& kind : kKinds)
    {
        SCOPED_TRACE(kind.name);
        FakeWorld world;
        WalkStep walk = walkerOf(kind);
        Vector3 position = Vector3::ZERO;
        walk.start(position, Vector3(4000, 0, 0), Vector3::UNIT_X);
        for (int i = 0; i < 11; ++i)
        {
            const WalkStep::Result r = walk.step(kind.frame, position, world);
            ASSERT_EQ(r.outcome, WalkStep::Outcome::Moved);
            EXPECT_NEAR(r.animation, kind.animation, 1e-5f);
            position = r.position;
        }
        EXPECT_NEAR(position.x, 10 * kind.stepLength, 1e-3f);
        EXPECT_EQ(walk.getGear(), kind.gear) << "walking never changes the gear";
        EXPECT_TRUE(walk.isMoving());
    }
}

// The walk ends on the first step whose line point is no closer than the one
// before, or that lands on the target: within one step of it, target kept.
TEST(WalkStep, ArrivalEndsWithinOneStepAndKeepsTheTarget)
{
    for (const Kind& kind : kKinds)
    {
        SCOPED_TRACE(kind.name);
        for (float steps : {10.0f, 15.4f, 15.6f, 0.4f})
        {
            SCOPED_TRACE(steps);
            FakeWorld world;
            WalkStep walk = walkerOf(kind);
            Vector3 position = Vector3::ZERO;
            const Vector3 target(steps * kind.stepLength, 0, 0);
            walk.start(position, target, Vector3::UNIT_X);
            walkUntilStopped(walk, kind, world, position);
            EXPECT_FALSE(walk.isMoving());
            EXPECT_LE(std::fabs(position.x - target.x), kind.stepLength + 1e-3f);
            EXPECT_EQ(walk.getTarget(), target);
        }
    }
}

TEST(WalkStep, ZeroLengthWalkStaysWalkingWithoutMoving)
{
    for (const Kind& kind : kKinds)
    {
        SCOPED_TRACE(kind.name);
        FakeWorld world;
        WalkStep walk = walkerOf(kind);
        walk.start(Vector3(5, 0, 5), Vector3(5, 0, 5), Vector3::ZERO);
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(walk.step(kind.frame, Vector3(5, 0, 5), world).outcome, WalkStep::Outcome::Idle);
        EXPECT_TRUE(walk.isMoving());
    }
}

// A frame that gives no time (the character drawn again for another camera
// within the same clock tick) is no step: it neither ends the walk as arrived
// nor moves or animates, and the next timed frame goes on along the line.
TEST(WalkStep, FrameWithoutTimeNeitherMovesNorEndsTheWalk)
{
    for (const Kind& kind : kKinds)
    {
        SCOPED_TRACE(kind.name);
        FakeWorld world;
        WalkStep walk = walkerOf(kind);
        Vector3 position = Vector3::ZERO;
        walk.start(position, Vector3(4000, 0, 0), Vector3::UNIT_X);
        for (int i = 0; i < 6; ++i)
        {
            SCOPED_TRACE(i);
            const WalkStep::Result timed = walk.step(kind.frame, position, world);
            ASSERT_EQ(timed.outcome, WalkStep::Outcome::Moved);
            position = timed.position;
            const WalkStep::Result untimed = walk.step(0.0f, position, world);
            EXPECT_EQ(untimed.outcome, WalkStep::Outcome::Idle);
            EXPECT_EQ(untimed.animation, 0.0f);
            ASSERT_TRUE(walk.isMoving()) << "a frame without time ended the walk";
        }
        EXPECT_NEAR(position.x, 5 * kind.stepLength, 1e-3f);
    }
}

// The line point is snapped to the ground where there is any, and keeps the
// height of the walk line where there is none.
TEST(WalkStep, StepPointsSnapToGroundWhereThereIsAny)
{
    for (const Kind& kind : kKinds)
    {
        SCOPED_TRACE(kind.name);
        for (bool ground : {true, false})
        {
            FakeWorld world;
            world.ground = [ground](Vector3& p) {
                if (ground)
                    p.y = -20;
                return ground;
            };
            WalkStep walk = walkerOf(kind);
            walk.start(Vector3(0, 50, 0), Vector3(0, 50, 500), Vector3::UNIT_Z);
            const WalkStep::Result r = walk.step(kind.frame, Vector3(0, 50, 0), world);
            ASSERT_EQ(r.outcome, WalkStep::Outcome::Moved);
            EXPECT_EQ(r.position, Vector3(0, ground ? -20.0f : 50.0f, 0));
        }
    }
}

// Each thing that refuses a step stops the walk on the spot: the character
// stays, the refused step point becomes the target. The step's path is
// checked from where the character stands.
TEST(WalkStep, ObstaclesAndSteepGroundRefuseTheStep)
{
    const float wall = 300;
    const struct
    {
        const char* why;
        void (*set)(FakeWorld&, float);
    } refusals[] = {
        {"obstacle on the step's path",
         [](FakeWorld& w, float at) { w.onStep = [at](const Vector3&, const Vector3& to) { return to.x >= at; }; }},
        {"obstacle just ahead", [](FakeWorld& w, float at) { w.ahead = [at](const Vector3& p) { return p.x >= at; }; }},
        {"steep ground ahead", [](FakeWorld& w, float at) { w.steep = [at](const Vector3& p) { return p.x >= at; }; }},
    };
    for (const Kind& kind : kKinds)
        for (const auto& refusal : refusals)
        {
            SCOPED_TRACE(std::string(kind.name) + ": " + refusal.why);
            FakeWorld world;
            refusal.set(world, wall);
            WalkStep walk = walkerOf(kind);
            Vector3 position = Vector3::ZERO;
            walk.start(position, Vector3(1000, 0, 0), Vector3::UNIT_X);
            walkUntilStopped(walk, kind, world, position);
            EXPECT_LT(position.x, wall);
            EXPECT_GE(position.x, wall - kind.stepLength);
            EXPECT_GE(walk.getTarget().x, wall) << "the target is the refused step point";
            EXPECT_LT(walk.getTarget().x, wall + kind.stepLength);
            EXPECT_EQ(world.stepFroms.back(), position) << "the path starts where the character stands";
        }
}
