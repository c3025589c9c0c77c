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
