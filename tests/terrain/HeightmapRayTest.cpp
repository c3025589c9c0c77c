// The ray marched over the heightmap: where a click on ground no page shows
// lands. Checked on ground built for each case (flat, a ridge, a hill, map
// edges, maps of odd and unequal sizes) and, on a random heightmap, against a
// brute-force walk along the ray in small steps over GroundSurface::heightAt,
// the surface the pages draw.

#include <gtest/gtest.h>

#include "terrain/GroundSurface.h"
#include "terrain/HeightmapRay.h"
#include "terrain/TerrainMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace kafle;

namespace
{
uint16_t raw(int height)
{
    return uint16_t(int16_t(height));
}

// A width x height heightmap on the shipped pages (1000 units, 50 samples,
// 20 units a sample), every sample given by a function of (column, row).
struct Map
{
    std::vector<uint16_t> samples;
    GroundSurface ground;
    template <class F>
    Map(long width, long height, F heightOf)
    {
        samples.resize(size_t(width * height));
        for (long row = 0; row < height; ++row)
            for (long column = 0; column < width; ++column)
                samples[size_t(row * width + column)] = raw(heightOf(column, row));
        ground.grid = samples.data();
        ground.width = width;
        ground.height = height;
    }
};

HeightmapRay::Ray ray(float ox, float oy, float oz, float dx, float dy, float dz)
{
    HeightmapRay::Ray r;
    r.originX = ox;
    r.originY = oy;
    r.originZ = oz;
    r.directionX = dx;
    r.directionY = dy;
    r.directionZ = dz;
    return r;
}

// Whether a hit lies on the drawn ground: within the heights drawn a few
// float steps of its x and z around it (80 km from the centre one step of x
// is 0.008 units, on a slope of a hundred that is most of a unit of height).
bool onGround(const GroundSurface& g, const HeightmapRay::Hit& hit)
{
    const float ex = 4 * std::max(std::fabs(hit.x), 1.0f) * 1.2e-7f, ez = 4 * std::max(std::fabs(hit.z), 1.0f) * 1.2e-7f;
    float lo = INFINITY, hi = -INFINITY;
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
        {
            float h = 0;
            if (g.heightAt(hit.x + i * ex, hit.z + j * ez, h))
            {
                lo = std::min(lo, h);
                hi = std::max(hi, h);
            }
        }
    return hit.y >= lo - 0.02f && hit.y <= hi + 0.02f;
}

// The first point of the ray, in steps of `step` along it, at which it is
// on or under the drawn ground after being above it: the slow answer the
// march must agree with.
bool bruteForce(const GroundSurface& g, const HeightmapRay::Ray& r, float maxT, float step, float& t)
{
    bool above = false;
    for (float s = 0.0f; s <= maxT; s += step)
    {
        const float x = r.originX + r.directionX * s, y = r.originY + r.directionY * s,
                    z = r.originZ + r.directionZ * s;
        float h = 0;
        if (!g.heightAt(x, z, h))
        {
            above = false;
            continue;
        }
        if (y > h)
            above = true;
        else if (above)
        {
            t = s;
            return true;
        }
    }
    return false;
}
}

// The pages of a map cover whole pages from the first that shows a sample to
// the last, and no ground stands beyond them.
TEST(HeightmapRay, ExtentIsThePagesThatShowASample)
{
    const struct
    {
        long width, height;
        float minX, maxX, minZ, maxZ;
        const char* why;
    } cases[] = {
        {1000, 1000, -10000, 10000, -10000, 10000, "the shipped world: pages -10 .. 9"},
        {1001, 100, -10000, 11000, -1000, 1000, "one sample more needs one page more"},
        {130, 70, -2000, 2000, -1000, 1000, "65 samples each side of the centre: a part page"},
        {1, 1, 0, 1000, 0, 1000, "a single sample: page 0 shows it"},
        {8192, 8192, -82000, 82000, -82000, 82000, "the largest world"},
    };
    for (const auto& c : cases)
    {
        std::vector<uint16_t> none(size_t(c.width * c.height), 0);
        GroundSurface g;
        g.grid = none.data();
        g.width = c.width;
        g.height = c.height;
        float minX, maxX, minZ, maxZ;
        ASSERT_TRUE(HeightmapRay::extent(g, minX, maxX, minZ, maxZ)) << c.why;
        EXPECT_EQ(minX, c.minX) << c.why;
        EXPECT_EQ(maxX, c.maxX) << c.why;
        EXPECT_EQ(minZ, c.minZ) << c.why;
        EXPECT_EQ(maxZ, c.maxZ) << c.why;
        float y;
        EXPECT_TRUE(g.heightAt(c.minX + 1, c.minZ + 1, y)) << c.why;
        EXPECT_TRUE(g.heightAt(c.maxX - 1, c.maxZ - 1, y)) << c.why;
        EXPECT_FALSE(g.heightAt(c.minX - 1, 0.5f * (c.minZ + c.maxZ), y)) << c.why;
        EXPECT_FALSE(g.heightAt(c.maxX + 1, 0.5f * (c.minZ + c.maxZ), y)) << c.why;
    }
    GroundSurface empty;
    float a, b, c, d;
    EXPECT_FALSE(HeightmapRay::extent(empty, a, b, c, d));
}

// Flat ground at height 100 over a 1000 x 600 map (x -10000 .. 10000, z
// -6000 .. 6000).
TEST(HeightmapRay, FlatGround)
{
    Map map(1000, 600, [](long, long) { return 100; });
    const float inf = INFINITY;
    const struct
    {
        HeightmapRay::Ray r;
        float maxT;
        bool hits;
        float x, z, t;
        const char* why;
    } cases[] = {
        {ray(0, 500, 0, 0, -1, 0), inf, true, 0, 0, 400, "straight down at the centre"},
        {ray(-9990, 500, -5990, 0, -2, 0), inf, true, -9990, -5990, 200, "down at the low corner; t in lengths of 2"},
        {ray(0, 1100, 0, 1, -1, 0), inf, true, 1000, 0, 1000, "at 45 degrees"},
        {ray(-9000, 101, 0, 1000, -1, 0), inf, true, -8000, 0, 1, "shallow: a thousand units across a unit down"},
        {ray(0, 500, 0, 0, -1, 0), 399.9f, false, 0, 0, 0, "the ground lies beyond maxT"},
        {ray(0, 500, 0, 0, -1, 0), 400.1f, true, 0, 0, 400, "the ground lies just before maxT"},
        {ray(0, 500, 0, 0, 1, 0), inf, false, 0, 0, 0, "looking up"},
        {ray(0, 500, 0, 1, 0, 0), inf, false, 0, 0, 0, "level above the ground: parallel, never meets it"},
        {ray(0, 100, 0, 1, 0, 0), inf, false, 0, 0, 0, "level on the ground: never comes from above"},
        {ray(0, 50, 0, 0, 1, 0), inf, false, 0, 0, 0, "from under the ground, up through it: a back face"},
        {ray(0, 50, 0, 0, -1, 0), inf, false, 0, 0, 0, "under the ground, looking down"},
        {ray(0, 500, 0, 0, 0, 0), inf, false, 0, 0, 0, "no direction"},
        {ray(0, NAN, 0, 0, -1, 0), inf, false, 0, 0, 0, "not a number"},
        {ray(0, 500, 0, 0, -INFINITY, 0), inf, false, 0, 0, 0, "an infinite direction"},
        {ray(0, 40000, 0, 0, -1, 0), inf, true, 0, 0, 39900, "from above the highest sample"},
        {ray(0, 500, 0, 1e-30f, -1, 1e-30f), inf, true, 0, 0, 400, "almost vertical"},
    };
    for (const auto& c : cases)
    {
        HeightmapRay::Hit hit;
        hit.t = -1;
        ASSERT_EQ(HeightmapRay::firstHit(map.ground, c.r, hit, c.maxT), c.hits) << c.why;
        if (!c.hits)
        {
            EXPECT_EQ(hit.t, -1) << c.why << ": a miss leaves the hit as it was";
            continue;
        }
        EXPECT_NEAR(hit.x, c.x, 0.01f) << c.why;
        EXPECT_NEAR(hit.y, 100, 0.01f) << c.why;
        EXPECT_NEAR(hit.z, c.z, 0.01f) << c.why;
        EXPECT_NEAR(hit.t, c.t, 0.01f) << c.why;
    }
}

// The map's edges: no ground past the pages, the pages past the last sample
// drawn at height 0, rays that come onto the map from outside it.
TEST(HeightmapRay, MapEdges)
{
    // 130 x 70 samples of 300 at x -1300 .. 1280, z -700 .. 680; the pages
    // cover x -2000 .. 2000, z -1000 .. 1000 and show 0 beyond the samples.
    Map map(130, 70, [](long, long) { return 300; });
    const struct
    {
        HeightmapRay::Ray r;
        bool hits;
        float x, y, z;
        const char* why;
    } cases[] = {
        {ray(0, 1000, 0, 0, -1, 0), true, 0, 300, 0, "on the samples"},
        {ray(-1999, 1000, 0, 0, -1, 0), true, -1999, 0, 0, "just inside the low x edge, past the samples"},
        {ray(-2001, 1000, 0, 0, -1, 0), false, 0, 0, 0, "just outside it: no page stands there"},
        {ray(1999, 1000, 999, 0, -1, 0), true, 1999, 0, 999, "the high corner of the last page"},
        {ray(2001, 1000, 0, 0, -1, 0), false, 0, 0, 0, "past the high x edge"},
        {ray(0, 1000, 1001, 0, -1, 0), false, 0, 0, 0, "past the high z edge"},
        {ray(0, 1000, -1001, 0, -1, 0), false, 0, 0, 0, "past the low z edge"},
        {ray(-3000, 1500, -2000, 1, -1, 1), true, -1500, 0, -500, "from outside, in through the corner"},
        {ray(-3000, 1500, -1000, 1, -1, -1), false, 0, 0, 0, "from the corner's side, going away from it"},
        {ray(-50000, 1000, 0, -1000, -1, 0), false, 0, 0, 0, "from outside, looking away"},
        {ray(0, 1000, 0, 10, -1, 0), false, 0, 0, 0, "from over the map, landing beyond it"},
        {ray(5000, 1000, 0, -5, -1, 0), true, 0, 0, 0, "from outside the high edge, onto the rising edge"},
    };
    for (const auto& c : cases)
    {
        HeightmapRay::Hit hit;
        ASSERT_EQ(HeightmapRay::firstHit(map.ground, c.r, hit), c.hits) << c.why;
        float t = 0;
        ASSERT_EQ(bruteForce(map.ground, c.r, 20000, 0.01f, t), c.hits) << c.why << ": the reference agrees";
        if (!c.hits)
            continue;
        float drawn = 0;
        ASSERT_TRUE(map.ground.heightAt(hit.x, hit.z, drawn)) << c.why;
        EXPECT_NEAR(hit.y, drawn, 0.01f) << c.why << ": on the drawn ground";
        EXPECT_NEAR(hit.t, t, 0.02f) << c.why << ": where the reference meets the ground";
        if (c.x != 0 || c.y != 0 || c.z != 0)
        {
            EXPECT_NEAR(hit.x, c.x, 0.05f) << c.why;
            EXPECT_NEAR(hit.y, c.y, 0.05f) << c.why;
            EXPECT_NEAR(hit.z, c.z, 0.05f) << c.why;
        }
    }
}

// Ground that rises in front of a ray must stop it there, not on the ground
// behind: a thin ridge grazed from above and from just over its top, and a
// cliff met by a ray that comes up from under the plain before it.
TEST(HeightmapRay, RisingGroundStopsTheRay)
{
    // The pages' lattice: a vertex at x = 2000 shows column 600, one at
    // x = 4000 column 700.
    const float cell = 1000.0f / float(TerrainMath::pageSegments(50));
    // Flat at 0, but for column 600 at 500: the pages draw a tent from one
    // lattice cell before x = 2000 up to it and one cell after down again.
    Map ridge(1000, 1000, [](long column, long) { return column == 600 ? 500 : 0; });
    // Flat at 0 up to x 4000 (column 700), a plateau of 2000 from there.
    Map cliff(1000, 1000, [](long column, long) { return column >= 700 ? 2000 : 0; });
    const struct
    {
        const Map& map;
        HeightmapRay::Ray r;
        bool hits;
        float minX, maxX;  // where the hit must lie
        float y;
        const char* why;
    } cases[] = {
        {ridge, ray(1000, 600, 0, 1, -0.3f, 0), true, 2000 - cell, 2000, NAN, "down onto the ridge's near slope"},
        {ridge, ray(1000, 600, 0, 1, -0.101f, 0), true, 2000 - cell / 4, 2000, NAN, "one unit under its top: the ridge"},
        {ridge, ray(1000, 600, 0, 1, -0.099f, 0), true, 7060, 7061, 0, "one unit over its top: the plain behind"},
        {ridge, ray(3000, 600, 500, -1, -0.101f, 0.2f), true, 2000, 2000 + cell / 4, NAN, "the same from the far side, askew"},
        {cliff, ray(0, -100, 0, 1, 0.1f, 0), true, 4000 - cell, 4000, NAN,
         "from under the plain, up through it (no hit), then into the cliff"},
        {cliff, ray(0, 10, 0, 1, 0, 0), true, 4000 - cell, 4000, 10, "level over the plain, into the cliff"},
        {cliff, ray(6000, 1999, 0, -1, 0, 0), false, 0, 0, NAN,
         "level a unit inside the plateau, out of its edge: never comes down onto ground"},
        {cliff, ray(6000, 2001, 0, -1, 0, 0), false, 0, 0, NAN, "level a unit over the plateau and on over the edge"},
    };
    for (const auto& c : cases)
    {
        HeightmapRay::Hit hit;
        ASSERT_EQ(HeightmapRay::firstHit(c.map.ground, c.r, hit), c.hits) << c.why;
        if (!c.hits)
            continue;
        EXPECT_GE(hit.x, c.minX) << c.why;
        EXPECT_LE(hit.x, c.maxX) << c.why;
        float drawn = 0;
        ASSERT_TRUE(c.map.ground.heightAt(hit.x, hit.z, drawn)) << c.why;
        EXPECT_NEAR(hit.y, drawn, 0.01f) << c.why << ": on the drawn ground";
        if (!std::isnan(c.y))
        {
            EXPECT_NEAR(hit.y, c.y, 0.01f) << c.why;
        }
        float t = 0;
        ASSERT_TRUE(bruteForce(c.map.ground, c.r, 10000, 0.01f, t)) << c.why;
        EXPECT_NEAR(hit.t, t, 0.02f) << c.why << ": where the reference meets the ground";
    }
}

// Random ground and random rays against the brute-force walk, on maps of
// unequal sides, one of them the largest world's width (rays 80 km from the
// centre keep their accuracy): the march meets the ground where the walk
// does, to within the walk's step, and nowhere else but on the drawn ground.
TEST(HeightmapRay, AgreesWithABruteForceWalkOverRandomGround)
{
    const struct
    {
        long width, height;
        int rays;
    } maps[] = {{257, 131, 150}, {60, 200, 150}, {8192, 60, 100}};
    std::mt19937 random(20270101);
    const float step = 0.1f;
    for (const auto& m : maps)
    {
        // smooth hills and valleys with a rough sample here and there
        std::uniform_int_distribution<int> rough(-3000, 6000);
        std::uniform_int_distribution<int> chance(0, 19);
        Map map(m.width, m.height, [&](long column, long row) {
            const double s = 300 * std::sin(column * 0.21) * std::cos(row * 0.17) + 800 * std::sin(column * 0.037 + row * 0.05);
            return chance(random) == 0 ? rough(random) : int(s);
        });
        float minX, maxX, minZ, maxZ;
        ASSERT_TRUE(HeightmapRay::extent(map.ground, minX, maxX, minZ, maxZ));
        std::uniform_real_distribution<float> ux(minX - 1500, maxX + 1500), uz(minZ - 1500, maxZ + 1500),
            uy(-1000, 7000), angle(0, 6.2831853f), down(-1.0f, 0.3f);
        for (int k = 0; k < m.rays; ++k)
        {
            // rays of 4 km, across a small map and over part of the big one
            const float a = angle(random), dy = down(random);
            const float across = std::sqrt(1 - dy * dy);
            HeightmapRay::Ray r = ray(ux(random), uy(random), uz(random), across * std::cos(a), dy, across * std::sin(a));
            if (m.width > 1000)
                r.originX = (k % 2 ? maxX : minX) + (k % 2 ? -1 : 1) * std::fabs(r.originX) * 0.01f;
            const float length = 4000;
            float tb = 0;
            const bool reference = bruteForce(map.ground, r, length, step, tb);
            HeightmapRay::Hit hit;
            const bool got = HeightmapRay::firstHit(map.ground, r, hit, length);
            const std::string what = "map " + std::to_string(m.width) + "x" + std::to_string(m.height) + ", ray " +
                                     std::to_string(k);
            if (reference)
            {
                ASSERT_TRUE(got) << what;
            }
            if (!got)
                continue;
            EXPECT_TRUE(onGround(map.ground, hit)) << what << ": " << hit.x << ", " << hit.y << ", " << hit.z;
            if (reference && hit.t >= tb - step)
            {
                EXPECT_NEAR(hit.t, tb, step + 0.01f) << what;
            }
            // else the ray dips under the ground for less than the walk's
            // step, which the walk steps over: the march's point is on the
            // ground, which is all there is to check
        }
    }
}
