// Ground under the cursor where no loaded page shows it: the mouse picks
// find it on the heightmap, objects in front of it still win, objects behind
// it are hidden by it, and where a page is hit first the page's point stands
// as before. Also: the march meets the shipped world's loaded pages where the
// ray caster does.

#include "TestMeshes.h"

#include "picking/MousePicking.h"
#include "picking/MeshTriangles.h"
#include "picking/RayCaster.h"
#include "terrain/GroundSurface.h"
#include "terrain/HeightmapRay.h"
#include "terrain/TerrainPage.h"
#include "terrain/TerrainPager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

using namespace kafle;

namespace
{

const Ogre::Vector3 UNTOUCHED(-777, -777, -777);

// One page (a flat grid at y = 0 around the origin, flags 4) is loaded; the
// heightmap (400 x 400 samples, x and z -4000 .. 4000) is flat at 0 but for
// a hill 800 high at (0, -3000), where no page is loaded. The camera at
// (0, 300, 400) looks at (0, 200, -2600): the screen's centre passes over
// the page and meets the hill's near slope.
class FarGround : public PickingScene
{
protected:
    void SetUp() override
    {
        PickingScene::SetUp();
        place(buildGrid("near", 1000, 16), Ogre::Vector3::ZERO, 4);
        samples.resize(400 * 400);
        for (long row = 0; row < 400; ++row)
            for (long column = 0; column < 400; ++column)
            {
                const float x = float(column - 200) * 20, z = float(row - 200) * 20;
                const float d = std::sqrt(x * x + (z + 3000) * (z + 3000));
                samples[size_t(row * 400 + column)] = uint16_t(int16_t(800 * std::max(0.0f, 1 - d / 1000)));
            }
        surface.grid = samples.data();
        surface.width = surface.height = 400;

        Ogre::Camera* cam = sceneManager->createCamera("FarCamera");
        cam->setAspectRatio(800.0f / 600.0f);
        cam->setNearClipDistance(1);
        Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode();
        node->attachObject(cam);
        node->setPosition(0, 300, 400);
        node->lookAt(Ogre::Vector3(0, 200, -2600), Ogre::Node::TS_WORLD);
        picker.camera = cam;
        picker.sceneManager = sceneManager;
        useHeightmap(true);
        updateScene();
    }

    void useHeightmap(bool on)
    {
        if (on)
            picker.ground = [this]() { return surface; };
        else
            picker.ground = nullptr;
    }

    // A crate on the centre ray, this far along it.
    Ogre::Entity* crateAlong(float t, uint32_t flags = 1)
    {
        const Ogre::Vector3 at = picker.getFromCameraRay(centre()).getPoint(t);
        Ogre::Entity* e = place(box("crate" + std::to_string(entityCount), {30, 30, 30}), at, flags);
        updateScene();
        return e;
    }

    // The hill's point on the centre ray, as the march alone finds it.
    Ogre::Vector3 hillPoint()
    {
        HeightmapRay::Hit hit;
        EXPECT_TRUE(HeightmapRay::firstHit(surface, marchRay(picker.getFromCameraRay(centre())), hit));
        return Ogre::Vector3(hit.x, hit.y, hit.z);
    }

    OIS::MouseEvent at(int x, int y)
    {
        state.width = 800;
        state.height = 600;
        state.X.abs = x;
        state.Y.abs = y;
        return OIS::MouseEvent(nullptr, state);
    }
    OIS::MouseEvent centre() { return at(400, 300); }

    std::vector<uint16_t> samples;
    GroundSurface surface;
    MousePicking picker;
    OIS::MouseState state;
};

bool throwsNoObject(MousePicking& picker, const OIS::MouseEvent& e)
{
    Ogre::Vector3 unused;
    try
    {
        picker.getObjectHitObject(e, unused);
    }
    catch (const std::runtime_error&)
    {
        return true;
    }
    return false;
}

} // namespace

// The far hill is ground for every ground question; without the heightmap
// the cursor is over nothing, as before.
TEST_F(FarGround, FarHillIsGroundUnderTheCursor)
{
    const Ogre::Vector3 hill = hillPoint();
    EXPECT_LT(hill.z, -2000) << hill;
    float drawn = 0;
    ASSERT_TRUE(surface.heightAt(hill.x, hill.z, drawn));
    EXPECT_GT(drawn, 100) << "on the hill's slope, not the plain: " << hill;
    EXPECT_NEAR(hill.y, drawn, 0.05f);

    Ogre::Vector3 ground = UNTOUCHED, over = UNTOUCHED;
    ASSERT_TRUE(picker.getMouseHitPointGround(centre(), ground));
    EXPECT_TRUE(ground.positionEquals(hill, 1e-3f)) << ground;
    ASSERT_TRUE(picker.mouseOverGround(centre(), over));
    EXPECT_TRUE(over.positionEquals(hill, 1e-3f)) << over;
    EXPECT_TRUE(throwsNoObject(picker, centre()));

    useHeightmap(false);
    ground = over = UNTOUCHED;
    EXPECT_FALSE(picker.getMouseHitPointGround(centre(), ground));
    EXPECT_FALSE(picker.mouseOverGround(centre(), over));
    EXPECT_EQ(ground, UNTOUCHED);
    EXPECT_EQ(over, UNTOUCHED);

    // the centre ray is the view's axis: past a far clip closer than the hill
    // the hill is not drawn and not under the cursor
    useHeightmap(true);
    const float depth = picker.getFromCameraRay(centre()).getOrigin().distance(hill);
    picker.camera->setFarClipDistance(depth - 5);
    EXPECT_FALSE(picker.getMouseHitPointGround(centre(), ground));
    EXPECT_FALSE(picker.mouseOverGround(centre(), over));
    picker.camera->setFarClipDistance(depth + 5);
    EXPECT_TRUE(picker.getMouseHitPointGround(centre(), ground));
    ground = over = UNTOUCHED;

    // over the hill's top the sky: nothing, whether or not the heightmap is asked
    EXPECT_FALSE(picker.getMouseHitPointGround(at(400, 0), ground));
    EXPECT_FALSE(picker.mouseOverGround(at(400, 0), over));
    EXPECT_EQ(ground, UNTOUCHED);
}

// Objects and far ground on one ray: whichever comes first is under the
// cursor; the ground point itself is never blocked by an object.
TEST_F(FarGround, TheNearerOfAnObjectAndFarGroundWins)
{
    const Ogre::Vector3 hill = hillPoint();
    const float hillT = picker.getFromCameraRay(centre()).getOrigin().distance(hill);
    const struct
    {
        float along;  // where the crate stands on the centre ray
        bool objectFirst;
        const char* why;
    } cases[] = {
        {hillT * 0.5f, true, "a crate half way to the hill, in the air"},
        {hillT - 100, true, "a crate just before the hill"},
        {hillT + 300, false, "a crate behind the hill's slope, hidden by it"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        Ogre::Entity* crate = crateAlong(c.along);
        Ogre::Vector3 ground = UNTOUCHED, over = UNTOUCHED;
        ASSERT_TRUE(picker.getMouseHitPointGround(centre(), ground));
        EXPECT_TRUE(ground.positionEquals(hill, 1e-3f)) << ground;
        EXPECT_EQ(picker.mouseOverGround(centre(), over), !c.objectFirst);
        if (c.objectFirst)
        {
            EXPECT_LT(picker.getFromCameraRay(centre()).getOrigin().distance(over), hillT) << over;
            Ogre::Vector3 point;
            EXPECT_EQ(picker.getObjectHitObject(centre(), point), crate);
        }
        else
        {
            EXPECT_TRUE(over.positionEquals(hill, 1e-3f)) << over;
            EXPECT_TRUE(throwsNoObject(picker, centre()));
        }
        sceneManager->destroyEntity(crate);
        updateScene();
    }
}

// A click onto the loaded page gives the page's own point, as before; a page
// hit behind far ground (here a page loaded beyond the hill) gives way to it.
TEST_F(FarGround, PagesStandUnlessFarGroundComesFirst)
{
    const OIS::MouseEvent onPage = at(400, 590);
    useHeightmap(false);
    Ogre::Vector3 before = UNTOUCHED;
    ASSERT_TRUE(picker.getMouseHitPointGround(onPage, before));
    EXPECT_GT(before.z, -500) << "on the near page: " << before;
    useHeightmap(true);
    Ogre::Vector3 now = UNTOUCHED, over = UNTOUCHED;
    ASSERT_TRUE(picker.getMouseHitPointGround(onPage, now));
    EXPECT_EQ(now, before) << "the page's point, not the march's";
    ASSERT_TRUE(picker.mouseOverGround(onPage, over));
    EXPECT_EQ(over, before);

    // the centre ray would come down onto y = 0 at z = -8600
    place(buildGrid("beyond", 1000, 16), Ogre::Vector3(0, 0, -8600), 4);
    updateScene();
    useHeightmap(false);
    ASSERT_TRUE(picker.getMouseHitPointGround(centre(), before));
    EXPECT_LT(before.z, -8000) << "without the heightmap, the page beyond: " << before;
    useHeightmap(true);
    ASSERT_TRUE(picker.getMouseHitPointGround(centre(), now));
    EXPECT_TRUE(now.positionEquals(hillPoint(), 1e-3f)) << now;
    ASSERT_TRUE(picker.mouseOverGround(centre(), over));
    EXPECT_TRUE(over.positionEquals(hillPoint(), 1e-3f)) << over;
}

namespace
{
// The shipped world's heightmap with the disc of pages around the village.
class ShippedPages : public HeadlessOgre
{
protected:
    void SetUp() override
    {
        HeadlessOgre::SetUp();
        addWorldLocation("");
        addWorldLocation("materials");
        addWorldLocation("models");
        initialiseGroups();
        Ogre::SceneNode* top = sceneManager->getRootSceneNode()->createChildSceneNode("Kafle");
        pager = std::make_unique<TerrainPager>(top);
        pager->loadTerrain("mapa.bin", 1000, 1000);
        pager->loadLayers("terrain.png");
        pager->followViewer(Ogre::Vector3(100, 0, 350));
        updateScene();
    }
    void TearDown() override
    {
        pager.reset();
        HeadlessOgre::TearDown();
    }
    std::unique_ptr<TerrainPager> pager;
};
}

// Rays from over the village in every direction, steep to grazing, onto the
// loaded pages: the ray caster (which meets pages through the heightmap),
// the march over the whole heightmap and the pages' own triangles meet the
// ground at the same point, far within a sample.
TEST_F(ShippedPages, MarchMeetsThePagesWhereTheRayCasterDoes)
{
    const GroundSurface ground = pager->getGround();
    std::mt19937 random(11);
    std::uniform_real_distribution<float> angle(0, 6.2831853f), down(0.05f, 1.4f), height(50, 1500);
    int compared = 0;
    for (int k = 0; k < 200; ++k)
    {
        const float a = angle(random), d = down(random);
        float base = 0;
        ASSERT_TRUE(ground.heightAt(100, 350, base));
        const Ogre::Vector3 origin(100, base + height(random), 350);
        const Ogre::Vector3 direction(std::cos(a) * std::cos(d), -std::sin(d), std::sin(a) * std::cos(d));
        const Ogre::Ray ray(origin, direction);
        RayCaster caster(sceneManager, 2);
        caster.setRayMask(4);
        Ogre::Vector3 page;
        if (!caster.raycastFromPoint(ray, page))
            continue;  // past the loaded disc
        HeightmapRay::Hit hit;
        ASSERT_TRUE(HeightmapRay::firstHit(ground, marchRay(ray), hit)) << "ray " << k;
        EXPECT_LT(Ogre::Vector3(hit.x, hit.y, hit.z).distance(page), 0.05f)
            << "ray " << k << ": page " << page << ", march " << hit.x << " " << hit.y << " " << hit.z;
        // the ray caster meets pages through the heightmap; their own
        // triangles (the lattice, not the skirt below it) agree
        float nearest = -1;
        for (const TerrainPage* p : pager->getPages())
        {
            uint32_t vertexCount = 0, indexCount = 0;
            Ogre::Vector3* vertices = nullptr;
            uint32_t* indices = nullptr;
            Ogre::SceneNode* node = p->getNode();
            MeshTriangles::getMeshInformation(p->getEntity()->getMesh(), vertexCount, vertices, indexCount, indices,
                                              node->_getDerivedPosition(), node->_getDerivedOrientation(),
                                              node->_getDerivedScale());
            const uint32_t latticeIndices = 50 * 50 * 6;
            for (uint32_t j = 0; j + 2 < std::min(indexCount, latticeIndices); j += 3)
            {
                const Ogre::RayTestResult t =
                    intersectsFrontFace(ray, vertices[indices[j]], vertices[indices[j + 1]], vertices[indices[j + 2]]);
                if (t.first && (nearest < 0 || t.second < nearest))
                    nearest = t.second;
            }
            delete[] vertices;
            delete[] indices;
        }
        ASSERT_GE(nearest, 0.0f) << "ray " << k << " from " << origin << " along " << direction << ": ray caster " << page;
        EXPECT_LT(ray.getPoint(nearest).distance(page), 0.05f) << "ray " << k << ": triangles " << ray.getPoint(nearest)
                                                               << ", ray caster " << page;
        ++compared;
    }
    EXPECT_GT(compared, 150) << "most rays land on the loaded pages";
}
