#include "TestMeshes.h"

#include "picking/RayCaster.h"

using namespace kafle;

namespace
{

const Ogre::Vector3 UNTOUCHED(-777, -777, -777);

class RayCasterTest : public PickingScene
{
protected:
    // A triangle across the +X axis at x, facing the origin, whose bounding
    // box spans boxFromX .. boxToX (it need not be tight).
    Ogre::MeshPtr wall(const std::string& name, float x, float boxFromX, float boxToX)
    {
        const Ogre::AxisAlignedBox bounds(boxFromX, -5, -5, boxToX, 20, 20);
        return buildMesh(name, {}, {{{{x, -5, -5}, {x, -5, 20}, {x, 20, -5}}, {0, 1, 2}}}, false,
                         &bounds);
    }

    struct Hit
    {
        bool found;
        Ogre::Vector3 point;
        Ogre::Entity* entity;
    };
    Hit cast(int limit, int mask, const Ogre::Ray& ray)
    {
        updateScene();
        kafle::RayCaster raycast(sceneManager, limit);
        if (mask != 0)
            raycast.setRayMask(mask);
        Hit hit{false, UNTOUCHED, nullptr};
        hit.found = raycast.raycastFromPoint(ray, hit.point, hit.entity);
        return hit;
    }
};

const Ogre::Ray ALONG_MINUS_Z(Ogre::Vector3::ZERO, Ogre::Vector3::NEGATIVE_UNIT_Z);

} // namespace

// The limit bounds the candidates examined: position 0 .. limit, unsigned.
// An empty bounding box in front hides what lies behind it at limit 0.
TEST_F(RayCasterTest, LimitBoundsTheCandidatesExamined)
{
    // A triangle off to the side inside a box the ray crosses.
    const Ogre::AxisAlignedBox hollowBounds(-6, -6, -1, 6, 6, 1);
    Ogre::MeshPtr hollow =
        buildMesh("hollow", {}, {{{{5, 5, 0}, {6, 5, 0}, {5, 6, 0}}, {0, 1, 2}}}, false,
                  &hollowBounds);
    place(hollow, {0, 0, -50}, 1);
    Ogre::Entity* solid = place(box("solid", {5, 5, 5}), {0, 0, -100}, 1);

    struct Case
    {
        int limit;
        bool found;
        const char* why;
    };
    const Case cases[] = {
        {0, false, "only the hollow box is examined"},
        {1, true, "the solid box behind is examined too"},
        {-1, true, "a negative limit compared unsigned examines everything"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        Hit hit = cast(c.limit, 0, ALONG_MINUS_Z);
        ASSERT_EQ(hit.found, c.found);
        if (c.found)
        {
            EXPECT_TRUE(hit.point.positionEquals({0, 0, -95}, 1e-3f)) << hit.point;
            EXPECT_EQ(hit.entity, solid);
        }
        else
        {
            EXPECT_EQ(hit.point, UNTOUCHED);
            EXPECT_EQ(hit.entity, nullptr);
        }
    }
}

// The mask filters candidates by query flags: a ground query passes through
// an object standing on the terrain.
TEST_F(RayCasterTest, MaskSelectsCandidatesByQueryFlags)
{
    Ogre::Entity* terrain = place(buildGrid("ground", 1000, 16), Ogre::Vector3::ZERO, 4);
    Ogre::Entity* tree = place(box("tree", {5, 20, 5}), {0, 20, 0}, 1);
    const Ogre::Ray down({3, 100, 2}, Ogre::Vector3::NEGATIVE_UNIT_Y);

    struct Case
    {
        int mask;
        bool found;
        Ogre::Vector3 point;
        Ogre::Entity* entity;
    };
    const Case cases[] = {
        {4, true, {3, 0, 2}, terrain},
        {0, true, {3, 40, 2}, tree},
        {1, true, {3, 40, 2}, tree},
        {2, false, UNTOUCHED, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("mask " + std::to_string(c.mask));
        Hit hit = cast(2, c.mask, down);
        ASSERT_EQ(hit.found, c.found);
        EXPECT_TRUE(hit.point.positionEquals(c.point, 1e-3f)) << hit.point;
        EXPECT_EQ(hit.entity, c.entity);
    }
}

// Only front faces count: terrain is not hit from below and a box is not hit
// from inside. A miss leaves the outputs alone.
TEST_F(RayCasterTest, OnlyFrontFacesAreHit)
{
    place(buildGrid("ground", 1000, 16), Ogre::Vector3::ZERO, 4);
    place(box("crate", {10, 10, 10}), {200, 50, 200}, 1);

    struct Case
    {
        const char* why;
        Ogre::Ray ray;
        bool found;
        Ogre::Vector3 point;
    };
    const Case cases[] = {
        {"terrain from above", {{10, 10, 10}, Ogre::Vector3::NEGATIVE_UNIT_Y}, true, {10, 0, 10}},
        {"terrain from below", {{10, -10, 10}, Ogre::Vector3::UNIT_Y}, false, UNTOUCHED},
        {"box from outside", {{200, 50, 100}, Ogre::Vector3::UNIT_Z}, true, {200, 50, 190}},
        {"box from inside", {{200, 50, 200}, Ogre::Vector3::UNIT_Z}, false, UNTOUCHED},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        Hit hit = cast(5, 0, c.ray);
        ASSERT_EQ(hit.found, c.found);
        EXPECT_TRUE(hit.point.positionEquals(c.point, 1e-3f)) << hit.point;
    }
}

// Overlapping candidates: boxes from 10 and 12 with triangles at 15 and 13.
// The second is examined because its box starts before the first hit and
// wins; a box starting at 16 lies behind the hit and is skipped, even though
// its triangle (at 13) would be nearer.
TEST_F(RayCasterTest, StopsAtCandidatesBehindTheNearestHit)
{
    const Ogre::Ray alongX(Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_X);
    struct Case
    {
        float secondBoxFrom;
        float expectedX;
        bool secondWins;
    };
    const Case cases[] = {{12, 13, true}, {16, 15, false}};
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE("second box from " + std::to_string(c.secondBoxFrom));
        Ogre::Entity* first = place(wall("first" + std::to_string(n), 15, 10, 20), {0, 0, 0}, 1);
        Ogre::Entity* second =
            place(wall("second" + std::to_string(n), 13, c.secondBoxFrom, 20), {0, 0, 0}, 1);
        ++n;
        Hit hit = cast(5, 0, alongX);
        ASSERT_TRUE(hit.found);
        EXPECT_FLOAT_EQ(hit.point.x, c.expectedX);
        EXPECT_EQ(hit.entity, c.secondWins ? second : first);
        sceneManager->destroyAllEntities();
        sceneManager->getRootSceneNode()->removeAndDestroyAllChildren();
    }
}

// Triangles are tested where the node puts them: scaled, then rotated, then moved.
TEST_F(RayCasterTest, HitsTrianglesOfScaledAndRotatedNodes)
{
    // Long local X axis turned onto the world Z axis: front face at z = -20 + 3.
    place(box("beam", {1, 1, 1}), {0, 0, -20}, 1, {3, 1, 1},
          Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y));
    Hit hit = cast(0, 0, ALONG_MINUS_Z);
    ASSERT_TRUE(hit.found);
    EXPECT_TRUE(hit.point.positionEquals({0, 0, -17}, 1e-3f)) << hit.point;
}

// The three forms answer alike; the point-and-direction form takes any
// direction length, and the point is where the ray meets the triangle.
TEST_F(RayCasterTest, AllFormsAgree)
{
    place(box("crate", {5, 5, 5}), {0, 0, -30}, 1);
    updateScene();

    Ogre::Vector3 viaRay = UNTOUCHED, viaEntity = UNTOUCHED, viaPoint = UNTOUCHED;
    Ogre::Entity* entity = nullptr;
    kafle::RayCaster a(sceneManager), b(sceneManager), c(sceneManager);
    ASSERT_TRUE(a.raycastFromPoint(ALONG_MINUS_Z, viaRay));
    ASSERT_TRUE(b.raycastFromPoint(ALONG_MINUS_Z, viaEntity, entity));
    ASSERT_TRUE(c.raycastFromPoint(Ogre::Vector3(1, 2, 0), Ogre::Vector3(0, 0, -4), viaPoint));
    EXPECT_TRUE(viaRay.positionEquals({0, 0, -25}, 1e-3f)) << viaRay;
    EXPECT_EQ(viaEntity, viaRay);
    EXPECT_NE(entity, nullptr);
    EXPECT_TRUE(viaPoint.positionEquals({1, 2, -25}, 1e-3f)) << viaPoint;

    // Nothing along +Z: all forms miss and keep their outputs.
    Ogre::Vector3 kept = UNTOUCHED;
    Ogre::Entity* keptEntity = entity;
    EXPECT_FALSE(a.raycastFromPoint(Ogre::Ray(Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_Z), kept,
                                    keptEntity));
    EXPECT_FALSE(a.raycastFromPoint(Ogre::Vector3::ZERO, Ogre::Vector3::UNIT_Z, kept));
    EXPECT_EQ(kept, UNTOUCHED);
    EXPECT_EQ(keptEntity, entity);
}
