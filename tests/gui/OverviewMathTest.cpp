// The overview map's arithmetic: the picture's size for square and
// non-square worlds, which pixels a changed rectangle touches, world points
// on the map and back, the drawn size, the heading and the camera's height
// after a jump. Boundaries on both sides.

#include <gtest/gtest.h>

#include <vector>

#include "gui/OverviewMath.h"

using namespace kafle;
using namespace kafle::gui::OverviewMath;

namespace
{

// Each row is checked twice: against its exact grid, and against the rules that make that grid the
// right one, so a wrong table entry shows up too.
TEST(OverviewGrid, LongSideAtMost512WithTheWorldsAspect)
{
    const struct
    {
        long columns, rows;
        // Given as step, width, height. The step is the longer side over 512, rounded up, and both
        // sides are then divided by it, rounding up: 1025 x 10 gives step 3, then 342 x 4.
        MapGrid grid;
        const char* why;
    } cases[] = {
        {1000, 1000, {2, 500, 500}, "the default world"},
        {8192, 8192, {16, 512, 512}, "the largest world"},
        {4096, 2048, {8, 512, 256}, "twice as wide as deep"},
        {2048, 4096, {8, 256, 512}, "twice as deep as wide"},
        {512, 512, {1, 512, 512}, "exactly the limit: one sample a pixel"},
        {513, 513, {2, 257, 257}, "one over: two a pixel, the last block half"},
        {1025, 10, {3, 342, 4}, "a sliver: the short side rounds up, never to 0"},
        {1, 1, {1, 1, 1}, "one sample"},
        {0, 100, {1, 0, 0}, "no heightmap: no map"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(mapGrid(c.columns, c.rows), c.grid) << c.why;
        const MapGrid g = mapGrid(c.columns, c.rows);
        // An empty grid has no last pixel for the checks below to speak about.
        if (g.width == 0)
            continue;
        // every sample in exactly one pixel, and no step smaller would do
        EXPECT_GE(g.width * g.step, c.columns) << c.why;
        // The last column must start inside the world, or it would show no samples: for 513
        // samples at step 2, 256 * 2 = 512 is still below 513.
        EXPECT_LT((g.width - 1) * g.step, c.columns) << c.why;
        EXPECT_LE(std::max(g.width, g.height), MAX_SIDE) << c.why;
        // At step 1 there is no smaller step to try, and the division below would be by zero.
        if (g.step > 1)
        {
            // The integer form of rounding up the longer side over step - 1. For 8192 at step 16
            // it is (8192 + 14) / 15 = 547, above 512, so step 15 would not have fitted.
            EXPECT_GT((std::max(c.columns, c.rows) + g.step - 2) / (g.step - 1), MAX_SIDE) << c.why;
        }
    }
}

TEST(OverviewGrid, PixelsOfChangedSamples)
{
    const MapGrid grid = mapGrid(1025, 700);  // step 3, 342 x 234, partial last blocks
    // The table below is worked out for step 3, so a different grid ends the test here instead of
    // failing row by row.
    ASSERT_EQ(grid, (MapGrid{3, 342, 234}));
    const struct
    {
        CellRect samples;
        // Both rectangles are half-open: x1 and y1 lie one past the end. The start is divided by
        // the step rounding down and the end rounding up, then cut to the grid: samples 29 to 33
        // give 29 / 3 = 9 and 33 / 3 = 11.
        CellRect pixels;
        const char* why;
    } cases[] = {
        {{30, 60, 33, 63}, {10, 20, 11, 21}, "one whole block"},
        {{30, 60, 34, 63}, {10, 20, 12, 21}, "one sample into the next block"},
        {{29, 60, 33, 63}, {9, 20, 11, 21}, "one sample into the block before"},
        {{-5, -5, 1, 1}, {0, 0, 1, 1}, "a stamp over the top-left edge"},
        {{-5, -5, 0, 0}, {}, "wholly off the top-left: nothing"},
        {{1020, 690, 1100, 800}, {340, 230, 342, 234}, "over the far edge, into the half block"},
        {{1024, 699, 1025, 700}, {341, 233, 342, 234}, "the last sample: the last pixel"},
        {{1026, 0, 1200, 10}, {}, "beyond the last block: nothing"},
        {{0, 0, 1025, 700}, {0, 0, 342, 234}, "everything (an import)"},
        {{5, 5, 5, 9}, {}, "an empty rectangle"},
    };
    for (const auto& c : cases)
    {
        const CellRect r = pixelsOfSamples(grid, c.samples);
        // For an empty result only the emptiness counts; its coordinates are not compared.
        EXPECT_EQ(r.empty(), c.pixels.empty()) << c.why;
        if (!c.pixels.empty())
        {
            EXPECT_TRUE(r.x0 == c.pixels.x0 && r.y0 == c.pixels.y0 && r.x1 == c.pixels.x1 && r.y1 == c.pixels.y1)
                << c.why << ": got " << r.x0 << "," << r.y0 << " .. " << r.x1 << "," << r.y1;
        }
    }
}

// Ground with a size but no heights, which is enough for tests that only convert positions.
GroundSurface surface(long columns, long rows)
{
    GroundSurface g;
    g.width = columns;
    g.height = rows;
    return g;  // pages of 1000 units, 50 samples: 20 units apart
}

TEST(OverviewMapping, WorldPointsOnTheMapAndBack)
{
    const struct
    {
        long columns, rows;
        float x, z;
        // Expected pixel position, with fractions. The sample is x / 20 plus half the columns in
        // integer division, and u is that sample over the step: 81900 / 20 + 4096 = 8191, and 8191
        // / 16 = 511.9375.
        float u, v;
        const char* why;
    } cases[] = {
        {1000, 1000, -10000, -10000, 0, 0, "sample (0, 0): the map's top-left corner"},
        {1000, 1000, 0, 0, 250, 250, "the world's origin: the middle"},
        {1000, 1000, 9980, 9980, 499.5f, 499.5f, "the last sample: inside the last pixel"},
        {1000, 1000, 10000, 0, 500, 250, "the east edge: the map's right edge"},
        {1000, 1000, -10020, 0, -0.5f, 250, "a sample west of the world: off the map, not clamped"},
        {1000, 600, 0, -6000, 250, 0, "not square: rows from the north edge"},
        {1000, 600, 0, 5980, 250, 299.5f, "not square: the south edge's sample"},
        {999, 999, 0, 0, 249.5f, 249.5f, "odd size: the origin stands at sample 499 (integer half)"},
        {8192, 4096, 0, 0, 256, 128, "8192 x 4096: 16 a pixel"},
        {8192, 4096, 81900, 40940, 511.9375f, 255.9375f, "its far corner"},
    };
    for (const auto& c : cases)
    {
        const MapGrid grid = mapGrid(c.columns, c.rows);
        const GroundSurface g = surface(c.columns, c.rows);
        const MapPoint m = mapOfWorld(grid, g, c.x, c.z);
        EXPECT_NEAR(m.u, c.u, 1e-3) << c.why;
        EXPECT_NEAR(m.v, c.v, 1e-3) << c.why;
        float x = 0, z = 0;
        // The unrounded point goes back, so only the error of the two conversions is measured.
        // Rounding to whole pixels would lose far more than the 0.05 allowed, since a pixel spans
        // 40 units at step 2.
        worldOfMap(grid, g, m, x, z);
        EXPECT_NEAR(x, c.x, 0.05) << c.why << " (back)";
        EXPECT_NEAR(z, c.z, 0.05) << c.why << " (back)";
    }
}

TEST(OverviewMapping, DrawnSizeAndClicks)
{
    const struct
    {
        long columns, rows;
        int boxWidth, boxHeight;
        // The grid is scaled by one factor until it meets the box on one side, and the other side
        // becomes whole pixels: 300 x 1000 has a 150 x 500 grid, so 384 high gives 150 * 384 / 500
        // = 115.2, drawn as 115.
        Size display;
        const char* why;
    } cases[] = {
        {1000, 1000, 384, 384, {384, 384}, "square into square"},
        {4096, 2048, 384, 384, {384, 192}, "wide: the width fills"},
        {300, 1000, 384, 384, {115, 384}, "deep: the height fills"},
        {1, 1, 384, 384, {384, 384}, "one sample, drawn large"},
        {1025, 10, 384, 384, {384, 4}, "a sliver keeps a row"},
        {8192, 8192, 200, 100, {100, 100}, "a box wider than deep"},
        {0, 0, 384, 384, {0, 0}, "no map"},
    };
    for (const auto& c : cases)
    {
        const MapGrid grid = mapGrid(c.columns, c.rows);
        const Size d = displaySize(grid, c.boxWidth, c.boxHeight);
        EXPECT_EQ(d, c.display) << c.why;
        // Nothing is drawn, so there is no scale to convert a click with.
        if (d.width == 0)
            continue;
        // a click where a point is drawn gives the point back
        for (MapPoint p : {MapPoint{0, 0}, MapPoint{float(grid.width) / 3, float(grid.height) / 2},
                           MapPoint{float(grid.width), float(grid.height)}})
        {
            const MapPoint drawn = displayOfMap(grid, d, p);
            const MapPoint back = mapOfDisplay(grid, d, drawn.u, drawn.v);
            EXPECT_NEAR(back.u, p.u, 1e-3) << c.why;
            EXPECT_NEAR(back.v, p.v, 1e-3) << c.why;
        }
        // the far corner of the drawing is the map's far corner
        const MapPoint corner = mapOfDisplay(grid, d, float(d.width), float(d.height));
        // Because the drawn size is rounded, each axis needs its own scale. With the 150 x 500
        // grid drawn 115 x 384, using the height's 500 / 384 across the width would put the corner
        // at about 149.7, not 150.
        EXPECT_NEAR(corner.u, float(grid.width), 1e-3) << c.why;
        EXPECT_NEAR(corner.v, float(grid.height), 1e-3) << c.why;
    }
}

TEST(OverviewMapping, HeadingOnlyWhenTheViewHasOne)
{
    const struct
    {
        float dx, dz;
        bool drawn;
        float u, v;
        const char* why;
    } cases[] = {
        {0, 0, false, 0, 0, "straight down"},
        {0.099f, 0, false, 0, 0, "within 6 degrees of straight down"},
        {0.101f, 0, true, 1, 0, "just beyond: east"},
        {-0.5f, 0, true, -1, 0, "west"},
        {0, -0.8f, true, 0, -1, "north: up the map"},
        {0.3f, 0.4f, true, 0.6f, 0.8f, "south-east, made one long"},
    };
    for (const auto& c : cases)
    {
        float u = 9, v = 9;
        EXPECT_EQ(mapHeading(c.dx, c.dz, u, v), c.drawn) << c.why;
        // Without a heading the test asks nothing of u and v.
        if (!c.drawn)
            continue;
        EXPECT_NEAR(u, c.u, 1e-5) << c.why;
        EXPECT_NEAR(v, c.v, 1e-5) << c.why;
    }
}

TEST(OverviewMapping, CameraKeepsItsHeightAboveTheGround)
{
    // a 100 x 100 world, flat at 0 in its west half and at 300 in its east
    std::vector<uint16_t> heights(100 * 100, 0);
    for (long r = 0; r < 100; ++r)
        for (long c = 50; c < 100; ++c)
            heights[size_t(r * 100 + c)] = 300;
    // The surface is handed a raw pointer into the vector, so heights has to outlive it and must
    // not be resized from here on.
    GroundSurface g = surface(100, 100);
    g.grid = heights.data();
    // With samples 20 units apart and sample 50 at the origin, these are columns 20 and 80, far
    // from the step between columns 49 and 50.
    const float west = -600, east = 600;  // well inside each half
    const struct
    {
        float cameraX, cameraY, x;
        // The camera's height above its old ground, but at least 50, is added to the new ground:
        // 500 - 0 + 300 = 800, while 10 is raised to 50 and gives 350. An x of 5000 would be
        // column 300, off this world, so one of the two grounds is missing there.
        float y;
        const char* why;
    } cases[] = {
        {west, 500, west, 500, "same ground: same height"},
        {west, 500, east, 800, "onto the plateau: 500 above it still"},
        {east, 800, west, 500, "down from it: 500 above the low ground"},
        {west, 10, east, 350, "too low to fly: the clearance of 50"},
        {west, -40, west, 50, "under the ground: up to the clearance"},
        {5000, 2000, east, 300 + DEFAULT_ALTITUDE, "from off the world: the default height"},
        {west, 500, 5000, 500, "to a point off the world: the height kept"},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(cameraHeightAt(g, c.cameraX, c.cameraY, 0, c.x, 0, 50), c.y, 1e-3) << c.why;
}

} // namespace
