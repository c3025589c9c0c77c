// The brush's outline on the ground: the ground it is draped over (heights
// between samples, the ground before an edit), the rings that show the
// fall-off, the outline on the shipped world's pages (every point on or just
// above the drawn ground, the rim where the stamp ends), and the outline's
// renderables: no target of any ray, no shadow, made again only when the
// stamp or the heights change. Also what lies under the cursor each frame.

#include "support/HeadlessOgre.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "app/BrushCursor.h"
#include "world/EditMode.h"
#include "picking/DynamicLines.h"
#include "picking/RayCaster.h"
#include "terrain/BrushOutline.h"
#include "terrain/BrushTools.h"
#include "terrain/GroundSurface.h"
#include "terrain/OutlineMath.h"
#include "terrain/TerrainPager.h"
#include "terrain/TerrainPage.h"
#include "terrain/Heightmap.h"

using namespace kafle;

namespace
{
using BrushTools::Falloff;

uint16_t raw(int height)
{
    return uint16_t(int16_t(height));
}

// A 100 x 100 map (pages -1 and 0 each way) of heights column + 1000 x row,
// but for one raised sample, (3, 3), that makes a saddle of the lattice cell
// from sample (2, 2) to (3, 3).
struct SmallMap
{
    std::vector<uint16_t> samples;
    GroundSurface ground;
    SmallMap()
    {
        for (int row = 0; row < 100; ++row)
            for (int column = 0; column < 100; ++column)
                samples.push_back(raw(column + 1000 * (row % 30)));
        samples[3 * 100 + 3] = raw(5000);
        ground.grid = samples.data();
        ground.width = ground.height = 100;
    }
    static float at(int column, int row) { return float(column + 1000 * (row % 30)); }
};
}

// The shipped pages: 1000 units, 50 samples, a lattice of one cell a sample
// (20 units) whose vertex k shows sample k of the page; the map's centre is
// world 0, so page -1 starts at x = -1000 with column 0.
TEST(GroundSurface, TheGroundAsThePagesDrawIt)
{
    SmallMap m;
    const float x0 = -1000, s = 20;
    const struct
    {
        float x, z;
        bool on;
        float height;
        const char* why;
    } cases[] = {
        {x0 + 7 * s, x0 + 12 * s, true, SmallMap::at(7, 12), "a vertex shows its own sample"},
        {x0 + 25 * s, x0 + 50 * s, true, SmallMap::at(25, 50), "page -1's middle, page 0's first row"},
        {x0 + 5.5f * s, x0 + 12 * s, true, (SmallMap::at(5, 12) + SmallMap::at(6, 12)) / 2, "half way between two"},
        {x0 + 15.25f * s, x0 + 12.5f * s, true,
         SmallMap::at(15, 12) + (SmallMap::at(16, 12) - SmallMap::at(15, 12)) * 0.25f +
             (SmallMap::at(15, 13) - SmallMap::at(15, 12)) * 0.5f,
         "below the cut: three corners of the cell"},
        {x0 + 2.5f * s, x0 + 2.5f * s, true, (SmallMap::at(3, 2) + SmallMap::at(2, 3)) / 2,
         "the saddle's middle, on the cut"},
        {x0 + 2.75f * s, x0 + 2.75f * s, true,
         5000 + (SmallMap::at(2, 3) - 5000) * 0.25f + (SmallMap::at(3, 2) - 5000) * 0.25f,
         "the saddle beyond the cut: its raised corner"},
        {999.0f, 0, true, SmallMap::at(99, 50) * (1 - (999.0f - 980.0f) / s),
         "the last vertex stands past the map: 0 there"},
        {x0 - 0.01f, 0, false, 0, "just before the first page"},
        {1000.0f, 0, false, 0, "the page beyond the map"},
        {0, NAN, false, 0, "no position"},
    };
    for (const auto& c : cases)
    {
        float y = -1;
        EXPECT_EQ(m.ground.heightAt(c.x, c.z, y), c.on) << c.why;
        if (c.on)
        {
            EXPECT_NEAR(y, c.height, 0.05f) << c.why;
        }
    }
    // every vertex of both pages stands on its own sample
    for (int row = 0; row < 100; ++row)
        for (int column = 0; column < 100; ++column)
        {
            float y = -1;
            ASSERT_TRUE(m.ground.heightAt(x0 + float(column) * s, x0 + float(row) * s, y));
            const float expected = column == 3 && row == 3 ? 5000.0f : SmallMap::at(column, row);
            ASSERT_EQ(y, expected) << "sample " << column << ", " << row;
        }
    EXPECT_EQ(m.ground.spacing(), 20.0f);
    EXPECT_EQ(m.ground.columnOf(-1000), 0.0f);
    EXPECT_EQ(m.ground.xOf(75), 500.0f);
}

// The ceiling is the higher of the cell's two possible cuts: the drawn
// ground where both agree, above it on a saddle.
TEST(GroundSurface, CeilingIsTheHigherCut)
{
    SmallMap m;
    const float x0 = -1000, s = 20;
    const float low = SmallMap::at(2, 2), right = SmallMap::at(3, 2);  // the saddle's (low x, low z), (high x, low z)
    const struct
    {
        float x, z;
        float ceiling;
        const char* why;
    } cases[] = {
        {x0 + 15.25f * s, x0 + 12.5f * s, 0, "a plane cell: both cuts agree"},
        {x0 + 2.5f * s, x0 + 2.5f * s, (low + 5000) / 2.0f, "the saddle's middle: the cut through 2002 and 5000"},
        {x0 + 2.75f * s, x0 + 2.75f * s, low + (right - low) * 0.75f + (5000 - right) * 0.75f,
         "beyond the drawn cut as well: the other cut, 4250.5 against 3751.25"},
    };
    for (const auto& c : cases)
    {
        float ceiling = 0, drawn = 0;
        ASSERT_TRUE(m.ground.ceilingAt(c.x, c.z, ceiling)) << c.why;
        ASSERT_TRUE(m.ground.heightAt(c.x, c.z, drawn)) << c.why;
        EXPECT_GE(ceiling, drawn) << c.why;
        if (c.ceiling != 0)
        {
            EXPECT_NEAR(ceiling, c.ceiling, 0.05f) << c.why;
            EXPECT_GT(ceiling, drawn + 400) << c.why;
        }
        else
        {
            EXPECT_NEAR(ceiling, drawn, 0.05f) << c.why;
        }
    }
}

// The patch stands in for the cells it covers: the ground as it was before
// an edit already made.
TEST(GroundSurface, PatchShowsTheGroundBefore)
{
    SmallMap m;
    const std::vector<uint16_t> before{raw(-50), raw(-60)};  // cells (1, 0) and (2, 0)
    m.ground.patch = before.data();
    m.ground.patchX0 = 1;
    m.ground.patchY0 = 0;
    m.ground.patchX1 = 3;
    m.ground.patchY1 = 1;
    EXPECT_EQ(m.ground.sample(1, 0), -50);
    EXPECT_EQ(m.ground.sample(2, 0), -60);
    EXPECT_EQ(m.ground.sample(0, 0), 0) << "left of the patch";
    EXPECT_EQ(m.ground.sample(1, 1), 1001) << "below the patch";
    EXPECT_EQ(m.ground.sample(100, 0), 0) << "off the grid";
}

// Each ring stands where the fall-off's weight has fallen to its mark,
// checked against the stamp's own weights.
TEST(OutlineMath, RingsStandWhereTheWeightFalls)
{
    const struct
    {
        Falloff falloff;
        std::vector<float> weights;  // at each ring, outermost first
        const char* why;
    } cases[] = {
        {Falloff::Linear, {0.0f, 0.5f}, "rim and half weight"},
        {Falloff::Smooth, {0.0f, 0.5f, 0.9f}, "rim, half weight and the flat top's edge"},
        {Falloff::Constant, {1.0f}, "the rim alone: full weight up to it"},
    };
    const int64_t radius = 1000;
    for (const auto& c : cases)
    {
        const std::vector<float> rings = OutlineMath::ringFractions(c.falloff);
        ASSERT_EQ(rings.size(), c.weights.size()) << c.why;
        EXPECT_EQ(rings[0], 1.0f) << c.why;
        for (size_t k = 0; k < rings.size(); ++k)
        {
            const int64_t d = std::llround(rings[k] * radius);
            EXPECT_NEAR(BrushTools::falloffWeight(c.falloff, d * d, radius), c.weights[k], 2e-3)
                << c.why << ", ring " << k;
            if (k > 0)
            {
                EXPECT_LT(rings[k], rings[k - 1]) << c.why;
            }
        }
    }
    EXPECT_EQ(OutlineMath::reachOfWeight(Falloff::Constant, 0.5f), -1.0f);
    EXPECT_EQ(OutlineMath::ringSegments(0), 24) << "a tiny ring still looks round";
    EXPECT_EQ(OutlineMath::ringSegments(10), 63) << "about one piece per sample of its length";
    EXPECT_EQ(OutlineMath::ringSegments(1000), 512);
}

// On ground that bends at every sample, each piece of the outline lies in
// one triangle of the lattice: its middle is as far above the drawn ground
// as its ends, whatever the brush's size and place (a piece that spans a
// triangle's edge cuts into the ground or floats over it).
TEST(OutlineMath, EveryPieceLiesInOneTriangle)
{
    std::vector<uint16_t> samples;
    for (int row = 0; row < 100; ++row)
        for (int column = 0; column < 100; ++column)
            samples.push_back(raw(((column * 7 + row * 13) % 11) * 40 - (column * row) % 17 * 25));
    GroundSurface ground;
    ground.grid = samples.data();
    ground.width = ground.height = 100;
    const float lift = 4;
    const struct
    {
        long column, row, radius;
        Falloff falloff;
    } cases[] = {
        {50, 50, 10, Falloff::Smooth},
        {23, 71, 4, Falloff::Linear},
        {49, 3, 1, Falloff::Constant},
        {80, 80, 0, Falloff::Linear},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("stamp at " + std::to_string(c.column) + ", " + std::to_string(c.row));
        const OutlineMath::Outline o = OutlineMath::outline(ground, c.column, c.row, c.radius, c.falloff, lift);
        ASSERT_GE(o.rim.size(), 48u);
        for (const std::vector<OutlineMath::Point>* lines : {&o.rim, &o.marks})
            for (size_t k = 0; k + 1 < lines->size(); k += 2)
            {
                const OutlineMath::Point& a = (*lines)[k];
                const OutlineMath::Point& b = (*lines)[k + 1];
                float y = 0;
                ASSERT_TRUE(ground.heightAt((a.x + b.x) / 2, (a.z + b.z) / 2, y));
                ASSERT_NEAR((a.y + b.y) / 2 - y, lift, 0.01f)
                    << "the piece from " << a.x << ", " << a.z << " to " << b.x << ", " << b.z;
            }
    }
}

namespace
{
// The shipped world's heightmap and pages around the village, with a brush
// outline on the terrain's root.
class OutlineWorld : public HeadlessOgre
{
protected:
    void SetUp() override
    {
        HeadlessOgre::SetUp();
        addWorldLocation("");
        addWorldLocation("materials");
        addWorldLocation("models");
        initialiseGroups();
        kafle = sceneManager->getRootSceneNode()->createChildSceneNode("Kafle");
        pager = std::make_unique<kafle::TerrainPager>(kafle);
        pager->loadTerrain("mapa.bin", 1000, 1000);
        pager->loadLayers("terrain.png");
        pager->followViewer(Ogre::Vector3(100, 0, 350));
        outline = std::make_unique<BrushOutline>(sceneManager, kafle);
    }
    void TearDown() override
    {
        outline.reset();
        pager.reset();
        HeadlessOgre::TearDown();
    }

    // The drawn ground under (x, z): a ray from high above onto the pages.
    bool pageHeight(float x, float z, float& y)
    {
        kafle::RayCaster ray(sceneManager, 8);
        ray.setRayMask(4);
        Ogre::Vector3 hit;
        if (!ray.raycastFromPoint(Ogre::Vector3(x, 30000, z), Ogre::Vector3::NEGATIVE_UNIT_Y, hit))
            return false;
        y = hit.y;
        return true;
    }

    static std::vector<Ogre::Vector3> points(const DynamicLines& lines)
    {
        std::vector<Ogre::Vector3> out;
        for (uint16_t k = 0; k < lines.getNumPoints(); ++k)
            out.push_back(lines.getPoint(k));
        return out;
    }

    Ogre::SceneNode* kafle = nullptr;
    std::unique_ptr<kafle::TerrainPager> pager;
    std::unique_ptr<BrushOutline> outline;
};
}

// On the shipped world's uneven ground (a ridge and a slope beside the
// village): every point of the outline, and the middle of every piece, lies
// LIFT above the ground the pages draw, as a ray down onto the pages finds
// it; the rim is the stamp's radius from the centre sample, and the
// half-weight ring half of it.
TEST_F(OutlineWorld, OutlineLiesOnTheDrawnGroundAtTheStampsSize)
{
    const struct
    {
        long column, row, radius;
        Falloff falloff;
    } cases[] = {
        {505, 517, 10, Falloff::Linear},   // the village
        {470, 540, 24, Falloff::Smooth},   // towards the valley
        {530, 480, 3, Falloff::Constant},  // a small brush
        {498, 502, 0, Falloff::Linear},    // one sample
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("stamp at " + std::to_string(c.column) + ", " + std::to_string(c.row));
        BrushOutline::Stamp stamp;
        stamp.column = c.column;
        stamp.row = c.row;
        stamp.radius = c.radius;
        stamp.falloff = c.falloff;
        outline->show(pager->getGround(), stamp, pager->getHeightsRevision());
        updateScene();
        const std::vector<Ogre::Vector3> rim = points(outline->rim());
        const std::vector<Ogre::Vector3> marks = points(outline->marks());
        ASSERT_GE(rim.size(), 48u);
        const float cx = float(c.column - 500) * 20, cz = float(c.row - 500) * 20;
        const float rimRadius = std::max(float(c.radius), 0.5f) * 20;
        for (const Ogre::Vector3& p : rim)
        {
            // (the pieces are chords of the circle, cut at the triangles' edges)
            EXPECT_LE(std::hypot(p.x - cx, p.z - cz), rimRadius + 0.01f);
            EXPECT_GE(std::hypot(p.x - cx, p.z - cz), rimRadius * 0.99f);
            float drawn = 0;
            ASSERT_TRUE(pageHeight(p.x, p.z, drawn)) << p;
            EXPECT_NEAR(p.y - drawn, BrushOutline::LIFT, 0.05f) << "not on the drawn ground at " << p;
        }
        for (const Ogre::Vector3& p : marks)
        {
            float drawn = 0;
            ASSERT_TRUE(pageHeight(p.x, p.z, drawn)) << p;
            EXPECT_NEAR(p.y - drawn, BrushOutline::LIFT, 0.05f) << "a mark not on the drawn ground at " << p;
        }
        // every piece lies in one flat triangle: its middle is on the ground too
        for (size_t k = 0; k + 1 < rim.size(); k += 2)
        {
            const Ogre::Vector3 middle = (rim[k] + rim[k + 1]) * 0.5f;
            float drawn = 0;
            ASSERT_TRUE(pageHeight(middle.x, middle.z, drawn));
            EXPECT_NEAR(middle.y - drawn, BrushOutline::LIFT, 0.05f) << "a piece cuts the ground at " << middle;
        }
        if (c.falloff != Falloff::Constant)
        {
            const float half = std::hypot(marks[0].x - cx, marks[0].z - cz);
            EXPECT_NEAR(half, rimRadius * OutlineMath::reachOfWeight(c.falloff, 0.5f), 0.02f * rimRadius + 0.01f);
        }
    }
}

// Rays never stop at the outline (no query flags): a ray down through it
// reaches the page; and it casts no shadow.
TEST_F(OutlineWorld, OutlineIsNoTargetAndCastsNoShadow)
{
    BrushOutline::Stamp stamp;
    stamp.column = 505;
    stamp.row = 517;
    stamp.radius = 10;
    outline->show(pager->getGround(), stamp, pager->getHeightsRevision());
    updateScene();
    for (const DynamicLines* lines : {&outline->rim(), &outline->marks()})
    {
        EXPECT_EQ(lines->getQueryFlags(), 0u);
        EXPECT_FALSE(lines->getCastShadows());
        EXPECT_EQ(lines->getMaterial()->getName(),
                  lines == &outline->rim() ? "Kafle/BrushOutline" : "Kafle/BrushMarks");
    }
    const Ogre::Vector3 onRim = outline->rim().getPoint(0);
    kafle::RayCaster any(sceneManager, 8);
    Ogre::Vector3 hit;
    Ogre::Entity* entity = nullptr;
    ASSERT_TRUE(any.raycastFromPoint(Ogre::Ray(onRim + Ogre::Vector3(0, 500, 0), Ogre::Vector3::NEGATIVE_UNIT_Y),
                                     hit, entity));
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->getQueryFlags(), 4u) << "the ray stopped at " << entity->getName();
    Ogre::RaySceneQuery* query =
        sceneManager->createRayQuery(Ogre::Ray(onRim + Ogre::Vector3(0, 500, 0), Ogre::Vector3::NEGATIVE_UNIT_Y));
    for (const Ogre::RaySceneQueryResultEntry& e : query->execute())
        EXPECT_TRUE(e.movable == nullptr || (e.movable != &outline->rim() && e.movable != &outline->marks()))
            << "the scene query found the outline";
    sceneManager->destroyQuery(query);
}

// The outline is made again only when what it shows changes: the stamp
// (place, size, fall-off) or the heights under it; hidden and shown again
// it keeps its lines.
TEST_F(OutlineWorld, OutlineIsMadeOnlyWhenItsStampOrTheHeightsChange)
{
    BrushOutline::Stamp stamp;
    stamp.column = 505;
    stamp.row = 517;
    stamp.radius = 10;
    const GroundSurface ground = pager->getGround();
    const struct
    {
        const char* step;
        std::function<void()> change;
        bool remade;
    } steps[] = {
        {"first show", [] {}, true},
        {"the same again", [] {}, false},
        {"hidden and shown", [&] { outline->hide(); }, false},
        {"moved a sample", [&] { stamp.column += 1; }, true},
        {"bigger", [&] { stamp.radius = 11; }, true},
        {"another fall-off", [&] { stamp.falloff = Falloff::Smooth; }, true},
        {"the heights refreshed", [&] { pager->refreshSamples(0, 0, 1, 1, true); }, true},
        {"a paint refresh", [&] { pager->refreshSamples(0, 0, 1, 1, false); }, false},
    };
    for (const auto& s : steps)
    {
        const unsigned before = outline->builds();
        s.change();
        outline->show(ground, stamp, pager->getHeightsRevision());
        EXPECT_TRUE(outline->isVisible()) << s.step;
        EXPECT_EQ(outline->builds() - before, s.remade ? 1u : 0u) << s.step;
    }
}

// What lies under the cursor, frame by frame: the ground is picked again only
// when the cursor, the camera or the heights moved; the outline shows in Map
// and Paint and, with the scatter tool on, in Objects mode, never over a
// widget; walk mode has no cursor point.
TEST_F(OutlineWorld, CursorPicksOnlyWhenSomethingMoved)
{
    Ogre::Vector3 ground(100, 7, 350);
    bool onGround = true;
    BrushCursor cursor(pager.get(), outline.get(), [&](int, int, Ogre::Vector3& p) {
        if (onGround)
            p = ground;
        return onGround;
    });
    BrushCursor::View view;
    view.mode = EDIT_MAP;
    view.x = 600;
    view.y = 560;
    const struct
    {
        const char* step;
        std::function<void()> change;
        bool picked, point, outlined;
    } steps[] = {
        {"first frame in Map", [] {}, true, true, true},
        {"nothing moved", [] {}, false, true, true},
        {"the cursor moved", [&] { view.x = 610; }, true, true, true},
        {"the camera moved", [&] { view.cameraPosition.x += 5; }, true, true, true},
        {"the camera turned",
         [&] { view.cameraOrientation = Ogre::Quaternion(Ogre::Degree(3), Ogre::Vector3::UNIT_Y); }, true, true,
         true},
        {"the ground was sculpted", [&] { pager->refreshSamples(0, 0, 1, 1, true); }, true, true, true},
        {"over a widget", [&] { view.blocked = true; }, false, false, false},
        {"back over the world", [&] { view.blocked = false; }, true, true, true},
        {"Objects mode: a point, no outline", [&] { view.mode = EDIT_OBJECTS; }, true, true, false},
        {"the scatter tool on: its disc", [&] { view.scatter = true; }, true, true, true},
        {"the scatter tool off again", [&] { view.scatter = false; }, true, true, false},
        {"Paint mode", [&] { view.mode = EDIT_TEXTURE; }, true, true, true},
        {"the sky", [&] { onGround = false; view.y = 10; }, true, false, false},
        {"walk mode", [&] { view.mode = EDIT_WALK; onGround = true; }, false, false, false},
    };
    for (const auto& s : steps)
    {
        const unsigned before = cursor.picks();
        s.change();
        cursor.update(view, kafle::Brush());
        Ogre::Vector3 p;
        EXPECT_EQ(cursor.picks() - before, s.picked ? 1u : 0u) << s.step;
        EXPECT_EQ(cursor.groundPoint(p), s.point) << s.step;
        if (s.point)
        {
            EXPECT_EQ(p, ground) << s.step;
        }
        EXPECT_EQ(outline->isVisible(), s.outlined) << s.step;
    }
}
