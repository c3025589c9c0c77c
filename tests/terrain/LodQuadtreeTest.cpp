#include "terrain/LodQuadtree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

using namespace kafle;

namespace
{
struct World
{
    int32_t firstI, firstJ, pagesX, pagesY;
    const char* name;
};

// The shipped world (pages -10..9), 4096² and 8192² (pages reaching past the
// map at both ends), and a narrow one.
const World WORLDS[] = {
    {-10, -10, 20, 20, "1000 x 1000"},
    {-41, -41, 82, 82, "4096 x 4096"},
    {-82, -82, 164, 164, "8192 x 8192"},
    {-11, -3, 21, 6, "1024 x 256"},
};

struct Viewer
{
    float x, h, z;
    const char* name;
};

const Viewer VIEWERS[] = {
    {120, 150, 340, "on the ground in the middle"},
    {500, 150, 500, "on a page corner"},
    {-9990, 100, -9990, "at the map's corner"},
    {0, 30000, 0, "300 m above the middle"},
    {70000, 2000, -70000, "high over a far corner"},
    {500000, 100, 0, "far outside the map"},
};

// Every page of the map, counted by each tile that covers it.
std::map<std::pair<int32_t, int32_t>, int> coverage(const LodQuadtree& tree, const std::vector<LodTile>& tiles)
{
    std::map<std::pair<int32_t, int32_t>, int> pages;
    for (const LodTile& t : tiles)
        for (int32_t a = t.a << t.level; a < (t.a + 1) << t.level; ++a)
            for (int32_t b = t.b << t.level; b < (t.b + 1) << t.level; ++b)
                ++pages[{tree.firstPageI() + a, tree.firstPageJ() + b}];
    return pages;
}
}

// Whatever the map and wherever the viewer, the tiles cover every page of
// the map exactly once (no gap, no ground drawn twice) and nothing wholly
// past it; their number stays small whatever the map's size.
TEST(LodQuadtree, TilesCoverTheMapOnceWithABoundedCount)
{
    for (const World& w : WORLDS)
        for (const Viewer& v : VIEWERS)
        {
            LodQuadtree tree(w.firstI, w.firstJ, w.pagesX, w.pagesY);
            const std::vector<LodTile> tiles = tree.select(v.x, v.h, v.z);
            const auto pages = coverage(tree, tiles);
            int inside = 0;
            for (const auto& [page, count] : pages)
            {
                const bool onMap = page.first < w.firstI + w.pagesX && page.second < w.firstJ + w.pagesY;
                if (onMap)
                {
                    EXPECT_EQ(count, 1) << w.name << ", " << v.name << ": page " << page.first << ", " << page.second;
                    ++inside;
                }
            }
            EXPECT_EQ(inside, w.pagesX * w.pagesY) << w.name << ", " << v.name;
            for (const LodTile& t : tiles)
            {
                EXPECT_LT(int64_t(t.a) << t.level, w.pagesX) << w.name << ", " << v.name;
                EXPECT_LT(int64_t(t.b) << t.level, w.pagesY) << w.name << ", " << v.name;
                EXPECT_TRUE(!t.page || t.level == 0);
            }
            EXPECT_LE(tiles.size(), 90u) << w.name << ", " << v.name;
        }
}

// Near the ground the pages under and beside the viewer are drawn with every
// sample, no others; high above or far away, none.
TEST(LodQuadtree, PagesWithEverySampleOnlyNearTheViewer)
{
    LodQuadtree tree(-82, -82, 164, 164);
    const auto pagesShown = [&](float x, float h, float z) {
        std::vector<std::pair<int32_t, int32_t>> pages;
        for (const LodTile& t : tree.select(x, h, z))
            if (t.page)
                pages.push_back({tree.firstPageI() + t.a, tree.firstPageJ() + t.b});
        return pages;
    };
    const auto middle = pagesShown(320, 100, 640);
    ASSERT_FALSE(middle.empty());
    EXPECT_LE(middle.size(), 4u);
    bool under = false;
    for (const auto& p : middle)
    {
        under = under || (p.first == 0 && p.second == 0);
        // within the page factor of the viewer
        const float dx = std::max({p.first * 1000.0f - 320, 0.0f, 320 - (p.first + 1) * 1000.0f});
        const float dz = std::max({p.second * 1000.0f - 640, 0.0f, 640 - (p.second + 1) * 1000.0f});
        EXPECT_LT(std::sqrt(dx * dx + dz * dz), 1000.0f);
    }
    EXPECT_TRUE(under) << "the page under the viewer";
    EXPECT_TRUE(pagesShown(320, 30000, 640).empty());
    EXPECT_TRUE(pagesShown(900000, 100, 640).empty());
}

// Detail falls with distance: no tile nearer the viewer is coarser than
// one farther away by more than a level's step (the viewer's own page is
// the finest).
TEST(LodQuadtree, DetailFallsWithDistance)
{
    LodQuadtree tree(-82, -82, 164, 164);
    const std::vector<LodTile> tiles = tree.select(5000, 200, 5000);
    for (const LodTile& t : tiles)
    {
        const float edge = tree.nodeEdge(t.level);
        const float x0 = tree.nodeX(t.level, t.a), z0 = tree.nodeZ(t.level, t.b);
        const float dx = std::max({x0 - 5000, 0.0f, 5000 - (x0 + edge)});
        const float dz = std::max({z0 - 5000, 0.0f, 5000 - (z0 + edge)});
        const float d = std::sqrt(dx * dx + dz * dz + 200 * 200);
        // a tile is no larger than the distance allows (it would have split)
        if (t.level > 0)
        {
            EXPECT_GE(d, 0.6f * edge) << t.level;
        }
        // nor smaller than needed (its parent would not have split)
        if (t.level < tree.topLevel())
        {
            EXPECT_LT(d, 0.6f * 2 * edge * 1.25f + 2 * edge) << t.level;
        }
    }
}

// Moving to and fro across a boundary does not switch detail each time: a
// tile split near the boundary stays split until the viewer is a quarter
// farther away.
TEST(LodQuadtree, HysteresisKeepsDetailAtABoundary)
{
    LodQuadtree tree(-82, -82, 164, 164);
    // level-1 node (a = 41, b = 41) covers x, z 0..2000; it splits nearer
    // than 0.6 * 2000 = 1200
    auto split = [&](float x) {
        for (const LodTile& t : tree.select(x, 10, 1000))
            if (t.level == 1 && t.a == 41 && t.b == 41)
                return false;
        return true;
    };
    EXPECT_FALSE(split(2000 + 1250));
    EXPECT_TRUE(split(2000 + 1150));
    EXPECT_TRUE(split(2000 + 1250)) << "stays split within the hysteresis";
    EXPECT_TRUE(split(2000 + 1450));
    EXPECT_FALSE(split(2000 + 1550)) << "merges beyond 1.25 x 1200";
    EXPECT_FALSE(split(2000 + 1250)) << "and stays merged until nearer than 1200";
}

TEST(LodQuadtree, NoPositionGivesTheCoarsestCover)
{
    LodQuadtree tree(-10, -10, 20, 20);
    const std::vector<LodTile> tiles = tree.select(NAN, 10, 0);
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(tiles[0].level, tree.topLevel());
}
