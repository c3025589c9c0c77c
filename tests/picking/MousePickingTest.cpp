#include "TestMeshes.h"

#include "picking/MousePicking.h"

#include <stdexcept>

using namespace kafle;

namespace
{

const Ogre::Vector3 UNTOUCHED(-777, -777, -777);

// Cursor pixel -> viewport coordinates.
TEST(CursorToViewport, DividesByTheWindowSize)
{
    struct Case
    {
        int x, y, width, height;
        float vx, vy;
    };
    const Case cases[] = {
        {0, 0, 800, 600, 0, 0},          // top-left pixel
        {800, 600, 800, 600, 1, 1},      // bottom-right corner
        {400, 150, 800, 600, 0.5f, 0.25f},
        {3, 1, 7, 3, 3.0f / 7, 1.0f / 3}, // not integer division
        {10, 10, 0, 0, 0, 0},            // no window yet: no division by zero
    };
    for (const Case& c : cases)
    {
        const Ogre::Vector2 v = kafle::cursorToViewport(c.x, c.y, c.width, c.height);
        EXPECT_FLOAT_EQ(v.x, c.vx) << c.x << "," << c.y << " in " << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(v.y, c.vy) << c.x << "," << c.y << " in " << c.width << "x" << c.height;
    }
}

// A fixed camera at (0, 100, 400) looking at the origin over a terrain grid
// (flags 4) with a crate standing at the origin. The screen centre looks at
// the crate, the bottom centre at bare terrain, the top centre at the sky.
class MousePickingTest : public PickingScene
{
protected:
    void SetUp() override
    {
        PickingScene::SetUp();
        terrain = place(buildGrid("ground", 1000, 16), Ogre::Vector3::ZERO, 4);
        Ogre::Camera* cam = sceneManager->createCamera("FirstCamera");
        cam->setAspectRatio(800.0f / 600.0f);
        Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode();
        node->attachObject(cam);
        node->setPosition(0, 100, 400);
        node->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);
        picker.camera = cam;
        picker.sceneManager = sceneManager;
        updateScene();
    }

    Ogre::Entity* addCrate(uint32_t flags)
    {
        Ogre::Entity* e =
            place(box("crate" + std::to_string(flags), {30, 30, 30}), {0, 30, 0}, flags);
        updateScene();
        return e;
    }

    // The mouse state must outlive the event, which only refers to it.
    OIS::MouseEvent at(int x, int y, int width = 800, int height = 600)
    {
        state.width = width;
        state.height = height;
        state.X.abs = x;
        state.Y.abs = y;
        return OIS::MouseEvent(nullptr, state);
    }

    kafle::MousePicking picker;
    Ogre::Entity* terrain = nullptr;
    OIS::MouseState state;
};

} // namespace

// Ray from (0,100,400) to the origin; it meets the crate's front face (z = 30)
// at y = 100 - 370 / 4.
const Ogre::Vector3 CRATE_FRONT(0, 7.5f, 30);

// Over an object on the terrain. Flags 5 share the terrain bit but are not
// terrain: the whole flag value is compared. The ground query's mask is a bit
// mask, though, so such an object does block the ground point.
TEST_F(MousePickingTest, OverAnObjectStandingOnTerrain)
{
    struct Case
    {
        uint32_t flags;
        Ogre::Vector3 ground;
    };
    const Case cases[] = {{1, Ogre::Vector3::ZERO}, {5, CRATE_FRONT}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("object flags " + std::to_string(c.flags));
        Ogre::Entity* crate = addCrate(c.flags);
        const OIS::MouseEvent centre = at(400, 300);

        Ogre::Vector3 ground = UNTOUCHED;
        ASSERT_TRUE(picker.getMouseHitPointGround(centre, ground));
        EXPECT_TRUE(ground.positionEquals(c.ground, 1e-2f)) << ground;

        Ogre::Vector3 any = UNTOUCHED;
        ASSERT_TRUE(picker.getMouseHitPoint(centre, any));
        EXPECT_TRUE(any.positionEquals(CRATE_FRONT, 1e-2f)) << any;
        EXPECT_TRUE(picker.getMouseHitPoint(centre));

        Ogre::Vector3 over = UNTOUCHED;
        EXPECT_FALSE(picker.mouseOverGround(centre, over));
        EXPECT_TRUE(over.positionEquals(CRATE_FRONT, 1e-2f)) << over;

        Ogre::Vector3 objectPoint = UNTOUCHED;
        EXPECT_EQ(picker.getObjectHitObject(centre, objectPoint), crate);
        EXPECT_TRUE(objectPoint.positionEquals(CRATE_FRONT, 1e-2f)) << objectPoint;

        Ogre::Vector3 unused = UNTOUCHED;
        EXPECT_EQ(picker.getObjectHitBox(centre, unused), crate);
        EXPECT_EQ(unused, UNTOUCHED);

        sceneManager->destroyEntity(crate);
    }
}

// Over bare terrain: the ground is under the cursor, and asking for an object
// raises, with the terrain point already written.
TEST_F(MousePickingTest, OverBareTerrain)
{
    addCrate(1);
    const OIS::MouseEvent bottom = at(400, 600);

    Ogre::Vector3 ground = UNTOUCHED;
    ASSERT_TRUE(picker.getMouseHitPointGround(bottom, ground));
    EXPECT_NEAR(ground.y, 0, 1e-3);
    EXPECT_GT(ground.z, 100); // well in front of the crate

    Ogre::Vector3 over = UNTOUCHED;
    EXPECT_TRUE(picker.mouseOverGround(bottom, over));
    EXPECT_TRUE(over.positionEquals(ground, 1e-2f));

    Ogre::Vector3 objectPoint = UNTOUCHED;
    try
    {
        picker.getObjectHitObject(bottom, objectPoint);
        FAIL() << "terrain is not an object";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Thers no object to return");
    }
    EXPECT_TRUE(objectPoint.positionEquals(ground, 1e-2f)) << objectPoint;

    Ogre::Vector3 unused;
    EXPECT_EQ(picker.getObjectHitBox(bottom, unused), nullptr);
}

// Over the sky every question misses and leaves the point alone.
TEST_F(MousePickingTest, OverTheSky)
{
    addCrate(1);
    const OIS::MouseEvent top = at(400, 0);
    Ogre::Vector3 point = UNTOUCHED;
    EXPECT_FALSE(picker.getMouseHitPointGround(top, point));
    EXPECT_FALSE(picker.getMouseHitPoint(top, point));
    EXPECT_FALSE(picker.getMouseHitPoint(top));
    EXPECT_FALSE(picker.mouseOverGround(top, point));
    EXPECT_THROW(picker.getObjectHitObject(top, point), std::runtime_error);
    EXPECT_EQ(picker.getObjectHitBox(top, point), nullptr);
    EXPECT_EQ(point, UNTOUCHED);
}

// The same place on screen picks the same point whatever the window size.
TEST_F(MousePickingTest, PicksTheSameSpotAfterAResize)
{
    Ogre::Vector3 reference = UNTOUCHED;
    ASSERT_TRUE(picker.getMouseHitPointGround(at(200, 450), reference));
    const int sizes[][2] = {{1600, 1200}, {400, 300}, {1200, 900}};
    for (const auto& s : sizes)
    {
        Ogre::Vector3 p = UNTOUCHED;
        ASSERT_TRUE(picker.getMouseHitPointGround(at(s[0] / 4, s[1] * 3 / 4, s[0], s[1]), p));
        EXPECT_TRUE(p.positionEquals(reference, 1e-2f)) << s[0] << "x" << s[1] << ": " << p;
    }
    // Left of centre and below it: negative x, in front of the origin.
    EXPECT_LT(reference.x, 0);
    EXPECT_GT(reference.z, 0);
}
