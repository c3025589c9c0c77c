// The flying camera at any frame rate: it comes to rest soon after a key is
// released, travels as far at 2 frames a second as at 60, and stays above the
// ground. The library's own step swings on for many seconds once a frame takes
// more than 0.2 s.

#include "support/HeadlessOgre.h"

#include <cmath>

#include "app/CameraMotion.h"
#include "app/SteadyCameraMan.h"

using namespace kafle;

namespace
{

OgreBites::KeyboardEvent key(OgreBites::Keycode code, bool down)
{
    OgreBites::KeyboardEvent e{};
    e.type = down ? OgreBites::KEYDOWN : OgreBites::KEYUP;
    e.keysym.sym = code;
    return e;
}

class SteadyCamera : public HeadlessOgre
{
protected:
    void SetUp() override
    {
        HeadlessOgre::SetUp();
        node = sceneManager->getRootSceneNode()->createChildSceneNode("cam");
        node->setPosition(0, 500, 0);
        camera.reset(new SteadyCameraMan(node));
        camera->setStyle(OgreBites::CS_FREELOOK);
        camera->setTopSpeed(150);
    }
    void TearDown() override
    {
        camera.reset();
        HeadlessOgre::TearDown();
    }

    // Holds `code` for `held` seconds, then runs on for `after` seconds, in
    // frames of `frame` seconds.
    void fly(OgreBites::Keycode code, float held, float after, float frame)
    {
        camera->keyPressed(key(code, true));
        for (float t = 0; t < held - 1e-4f; t += frame)
            camera->step(frame);
        camera->keyReleased(key(code, false));
        for (float t = 0; t < after - 1e-4f; t += frame)
            camera->step(frame);
    }

    Ogre::SceneNode* node = nullptr;
    std::unique_ptr<SteadyCameraMan> camera;
};

TEST_F(SteadyCamera, ComesToRestWithinASecondAtAnyFrameTime)
{
    Ogre::Real travelled[2] = {0, 0};
    const float frames[2] = {1.0f / 60.0f, 0.5f};
    for (int i = 0; i < 2; ++i)
    {
        node->setPosition(0, 500, 0);
        fly('w', 1.0f, 1.0f, frames[i]);
        const Ogre::Vector3 stop = node->getPosition();
        EXPECT_FALSE(camera->isMoving()) << "frame " << frames[i];
        for (int k = 0; k < 20; ++k)
            camera->step(frames[i]);
        EXPECT_EQ(node->getPosition(), stop) << "still moving after the release, frame " << frames[i];
        travelled[i] = stop.distance(Ogre::Vector3(0, 500, 0));
        // forward is the camera's -z; nothing else moved
        EXPECT_LT(stop.z, 0.0f);
        EXPECT_NEAR(stop.x, 0.0f, 1e-3);
        EXPECT_NEAR(stop.y, 500.0f, 1e-3);
    }
    // 1 s at 150 units a second, with the speed's rise and fall
    EXPECT_NEAR(travelled[0], 150.0f, 2.0f);
    EXPECT_NEAR(travelled[1], travelled[0], 0.5f) << "the way does not depend on the frame rate";
}

TEST_F(SteadyCamera, StopsAtOnceAndIgnoresBadFrameTimes)
{
    camera->keyPressed(key('d', true));
    camera->step(0.25f);
    EXPECT_TRUE(camera->isMoving());
    camera->stop();
    const Ogre::Vector3 at = node->getPosition();
    camera->step(0.5f);
    EXPECT_EQ(node->getPosition(), at);
    EXPECT_FALSE(camera->isMoving());

    camera->keyPressed(key('d', true));
    for (float bad : {-1.0f, 0.0f, std::nanf(""), INFINITY})
    {
        camera->step(bad);
        EXPECT_EQ(node->getPosition(), at) << bad;
    }
}

// Page Up climbs straight up even with the camera looking down at the map.
TEST_F(SteadyCamera, PageUpClimbsStraightUpWhereverTheCameraLooks)
{
    node->setPosition(0, 500, 0);
    node->setOrientation(Ogre::Quaternion(Ogre::Degree(-80), Ogre::Vector3::UNIT_X) *
                         Ogre::Quaternion(Ogre::Degree(30), Ogre::Vector3::UNIT_Y));
    fly(OgreBites::SDLK_PAGEUP, 1.0f, 1.0f, 0.5f);
    EXPECT_GT(node->getPosition().y, 600.0f);
    EXPECT_NEAR(node->getPosition().x, 0.0f, 1e-3f);
    EXPECT_NEAR(node->getPosition().z, 0.0f, 1e-3f);
}

TEST_F(SteadyCamera, StaysAboveTheGround)
{
    // ground rising to 480 east of x = 100
    camera->setGround([](float x, float, float& y) {
        y = x > 100.0f ? 480.0f : 0.0f;
        return true;
    }, 50.0f);
    fly(OgreBites::SDLK_PAGEDOWN, 10.0f, 1.0f, 0.5f);
    EXPECT_FLOAT_EQ(node->getPosition().y, 50.0f) << "flying down ends above the ground";

    node->setPosition(0, 200, 0);
    fly('d', 2.0f, 1.0f, 0.5f);  // right, over the rise
    EXPECT_GT(node->getPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(node->getPosition().y, 530.0f);

    // no ground there (off the map): height is left alone
    camera->setGround([](float, float, float&) { return false; }, 50.0f);
    node->setPosition(0, -100, 0);
    camera->step(0.1f);
    EXPECT_FLOAT_EQ(node->getPosition().y, -100.0f);
}

// With the ground known the speed follows the height above it: level flight
// high up is fast, a climb speeds up as it rises, and either covers the same
// way at 2 frames a second as at 60.
TEST_F(SteadyCamera, HigherIsFasterAtAnyFrameRate)
{
    camera->setGround([](float, float, float& y) {
        y = 100.0f;
        return true;
    }, 50.0f);
    const struct
    {
        OgreBites::Keycode key;
        float height;  // above the ground at the start
        float held;
        float least, most;  // way flown
        const char* why;
    } cases[] = {
        {'w', 100, 1.0f, 148, 152, "near the ground: 150 a second, as before"},
        {'w', 2000, 1.0f, 1980, 2020, "20 m up: its height a second (the coast makes up for the rise)"},
        // 2 s at the start's 200 a second and the coast would make 420
        {OgreBites::SDLK_PAGEUP, 200, 2.0f, 900, 1200, "a climb from 2 m speeds up as it rises"},
    };
    for (const auto& c : cases)
    {
        Ogre::Real way[2] = {0, 0};
        const float frames[2] = {1.0f / 60.0f, 0.5f};
        for (int i = 0; i < 2; ++i)
        {
            const Ogre::Vector3 start(0, 100 + c.height, 0);
            node->setPosition(start);
            fly(c.key, c.held, 1.0f, frames[i]);
            way[i] = node->getPosition().distance(start);
        }
        EXPECT_GT(way[0], c.least) << c.why;
        EXPECT_LT(way[0], c.most) << c.why;
        EXPECT_NEAR(way[1], way[0], way[0] * 0.01f) << c.why << ": the way does not depend on the frame rate";
    }
    // Shift near the ground
    node->setPosition(0, 150, 0);
    camera->keyPressed(key(OgreBites::SDLK_LSHIFT, true));
    EXPECT_FLOAT_EQ(camera->currentTopSpeed(), 3000.0f);
    node->setPosition(0, 1100, 0);
    EXPECT_FLOAT_EQ(camera->currentTopSpeed(), 4000.0f);
    camera->keyReleased(key(OgreBites::SDLK_LSHIFT, false));
    EXPECT_FLOAT_EQ(camera->currentTopSpeed(), 1000.0f);
    // off the map the height counts from y = 0
    camera->setGround([](float, float, float&) { return false; }, 50.0f);
    EXPECT_FLOAT_EQ(camera->currentTopSpeed(), 1100.0f);
}

// F's glide ends at the framed place looking at the object, in the same
// time at any frame rate; a movement key ends it where it has got to.
TEST_F(SteadyCamera, GlidesToAFramedViewAndAKeyEndsIt)
{
    const Ogre::Vector3 eye(300, 400, 900), target(0, 100, 0);
    for (float frame : {1.0f / 60.0f, 0.5f})
    {
        node->setPosition(0, 500, 0);
        node->setOrientation(Ogre::Quaternion::IDENTITY);
        camera->glideTo(eye, target);
        EXPECT_TRUE(camera->isMoving());
        float t = 0;
        for (; camera->isGliding() && t < 5; t += frame)
            camera->step(frame);
        EXPECT_LE(t, SteadyCameraMan::GLIDE_SECONDS + frame + 1e-4f) << frame;
        EXPECT_TRUE(node->getPosition().positionEquals(eye, 1e-3f)) << frame;
        const Ogre::Vector3 looking = node->getOrientation() * Ogre::Vector3::NEGATIVE_UNIT_Z;
        EXPECT_TRUE(looking.directionEquals((target - eye).normalisedCopy(), Ogre::Radian(1e-3f))) << looking;
        EXPECT_FALSE(camera->isMoving());
    }

    // a framed place under the ground is lifted to the clearance
    camera->setGround([](float, float, float& y) {
        y = 600.0f;
        return true;
    }, 50.0f);
    camera->glideTo(eye, target);
    for (int i = 0; i < 10; ++i)
        camera->step(0.1f);
    EXPECT_FLOAT_EQ(node->getPosition().y, 650.0f);

    camera->setGround(nullptr, 0.0f);
    node->setPosition(0, 500, 0);
    camera->glideTo(eye, target);
    camera->step(0.1f);
    const Ogre::Vector3 midway = node->getPosition();
    EXPECT_FALSE(midway.positionEquals(eye, 1.0f));
    camera->keyPressed(key('s', true));
    camera->step(0.1f);
    EXPECT_FALSE(camera->isGliding()) << "a movement key ends the glide";
    EXPECT_LT(node->getPosition().distance(midway), 20.0f) << "and the camera flies on from where it was";
}

// The motion step against many small steps of the same curve.
TEST(CameraMotion, OneLongStepEqualsManyShortOnes)
{
    const Ogre::Vector3 wish(0, 0, -1);
    for (float v0 : {0.0f, 100.0f, 3000.0f})
    {
        const CameraMotion::Step one = CameraMotion::advance(Ogre::Vector3(0, 0, -v0), wish, 150.0f, 0.5f);
        Ogre::Vector3 v(0, 0, -v0), way = Ogre::Vector3::ZERO;
        for (int i = 0; i < 5000; ++i)
        {
            const CameraMotion::Step s = CameraMotion::advance(v, wish, 150.0f, 0.0001f);
            v = s.velocity;
            way += s.displacement;
        }
        EXPECT_NEAR(one.displacement.z, way.z, 0.05f) << v0;
        EXPECT_NEAR(one.velocity.z, v.z, 0.05f) << v0;
    }
    // released: the speed only falls, never turns back
    const CameraMotion::Step coast = CameraMotion::advance(Ogre::Vector3(0, 0, -150), Ogre::Vector3::ZERO, 150, 5.0f);
    EXPECT_EQ(coast.velocity, Ogre::Vector3::ZERO);
    EXPECT_NEAR(coast.displacement.z, -15.0f, 1e-3);
}

} // namespace
