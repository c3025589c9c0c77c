/*
 * Checks the arithmetic under the terrain code without a scene: mapping between world, pages and
 * samples, the set of pages to load, the 16-bit sample format, the brush formulas and the triangle
 * indices of a page. The functions are called directly and the tests share no state, so they can
 * run in any order. Most work through tables of edge cases, where rounding direction, half values
 * and 16-bit limits matter.
 */
#include <gtest/gtest.h>

#include "terrain/PageGrid.h"
#include "terrain/TerrainMath.h"

#include <algorithm>
#include <cmath>
#include <set>

using namespace kafle;

using namespace TerrainMath;

// Three steps in order: drop the fraction, divide by the page size, round to nearest with halves
// away from zero. For 1500.2 that is 1500, 1.5 and page 2; for 499.9 it is 499, 0.499 and page 0,
// although the point is within a tenth of the half.
TEST(TerrainMath, CentrePageRoundsTruncatedCoordinatesHalfAwayFromZero)
{
    const struct
    {
        float x, z;
        Cell page;
        const char* why;
    } cases[] = {
        {100, 350, {0, 0}, "inside page (0, 0)"},
        {499, 0, {0, 0}, "just under half a page"},
        {500, 0, {1, 0}, "half a page rounds away from zero"},
        {-500, 0, {-1, 0}, "negative half rounds away from zero"},
        {-499.9f, 0, {0, 0}, "truncated to -499 before dividing"},
        {499.9f, 1500.2f, {0, 2}, "truncated to 499; 1500 is a half"},
        {0, -1500, {0, -2}, "negative half in z"},
        {2999, -2499, {3, -2}, "nearest low corner, not the containing page"},
    };
    for (const auto& c : cases)
    {
        const Cell got = centrePage(c.x, c.z, 1000);
        EXPECT_EQ(got.a, c.page.a) << c.why;
        EXPECT_EQ(got.b, c.page.b) << c.why;
    }
}

TEST(TerrainMath, PageNameIsRowThenColumn)
{
    EXPECT_EQ(pageName(500, 500), "x:500y:500");
    EXPECT_EQ(pageName(550, 500), "x:500y:550");
    // The first argument is the column, yet it is printed last, after "y:".
    EXPECT_EQ(pageName(0, 1000), "x:1000y:0");
    EXPECT_EQ(pageName(-50, 7), "x:7y:-50");
}

// The result is size / 2 + page * samples, so page -10 starts at 500 - 500 = 0. Pages off the map
// are not rejected: -11 gives -50 and 10 gives 1000, one past the last sample, and range checks
// are left to the caller.
TEST(TerrainMath, FirstSampleUsesIntegerHalves)
{
    const struct
    {
        int page, samples, size, first;
    } cases[] = {
        {0, 50, 1000, 500}, {1, 50, 1000, 550}, {-10, 50, 1000, 0},
        {-11, 50, 1000, -50}, {9, 50, 1000, 950}, {10, 50, 1000, 1000},
        {0, 50, 1001, 500}, // odd size: half truncated
    };
    for (const auto& c : cases)
        EXPECT_EQ(firstSample(c.page, c.samples, c.size), c.first) << "page " << c.page;
}

// One sample covers 1000 / 50 = 20 units. -20.5 / 20 is -1.025, floored to -2, hence 498;
// truncating would make the samples either side of zero share an index.
TEST(TerrainMath, WorldToSampleFloorsBySampleSpacing)
{
    const struct
    {
        float v;
        float sample;
    } cases[] = {
        {0, 500}, {-1, 499}, {19.9f, 500}, {20, 501}, {-20, 499}, {-20.5f, 498}, {9990, 999},
    };
    for (const auto& c : cases)
        EXPECT_EQ(worldToSample(c.v, 1000, 50, 1000), c.sample) << "v = " << c.v;
}

TEST(TerrainMath, DiscOfRadiusFiveHoldsSixtyNinePagesStrictlyInside)
{
    const std::vector<Cell> pages = pagesInDisc(0, 0, 5);
    EXPECT_EQ(pages.size(), 69u);
    std::set<std::pair<int, int>> seen;
    for (const Cell& p : pages)
    {
        EXPECT_LT(std::sqrt(float(p.a * p.a + p.b * p.b)), 5.0f);
        // The set drops repeats, so its size equals the list's only if each page occurs once.
        seen.insert({p.a, p.b});
    }
    EXPECT_EQ(seen.size(), pages.size()) << "no page twice";
    EXPECT_TRUE(seen.count({4, 0}));
    EXPECT_TRUE(seen.count({3, 3}));
    EXPECT_FALSE(seen.count({5, 0})) << "distance exactly 5 is not inside";
    EXPECT_FALSE(seen.count({3, 4})) << "distance exactly 5 is not inside";
    // i outer, j inner, both ascending.
    EXPECT_EQ(pages.front().a, -4);
    // In column -4 the row can reach only -2: 16 + 4 = 20 is under 25, while 16 + 9 is exactly 25
    // and excluded.
    EXPECT_EQ(pages.front().b, -2);
    EXPECT_EQ(pages.back().a, 4);
    EXPECT_EQ(pages.back().b, 2);

    const std::vector<Cell> shifted = pagesInDisc(7, -3, 5);
    ASSERT_EQ(shifted.size(), 69u);
    // The same disc moved by (7, -3), so the first page (-4, -2) becomes (3, -5).
    EXPECT_EQ(shifted.front().a, 3);
    EXPECT_EQ(shifted.front().b, -5);
}

// The cases fit the argument divided by 3.5 and rounded to nearest: 5 gives 1.43 and so 1, 2 gives
// 0.57 and so 1.
TEST(TerrainMath, RefreshBlockHalfWidth)
{
    EXPECT_EQ(refreshHalfWidth(5), 1);
    EXPECT_EQ(refreshHalfWidth(7), 2);  // exactly 2
    EXPECT_EQ(refreshHalfWidth(2), 1);  // 0.57
    EXPECT_EQ(refreshHalfWidth(1), 0);  // 0.29
}

// The offset is (v + 500) / 20 with the fraction dropped: -437.5 gives 62.5 / 20 = 3.125 and so 3.
// The far edge gives 50, one past the page's own samples 0 to 49, so neighbouring pages read the
// same sample along their seam.
TEST(TerrainMath, VertexSampleOffsetTruncates)
{
    EXPECT_EQ(vertexSampleOffset(-500, 1000, 50), 0);
    EXPECT_EQ(vertexSampleOffset(-437.5f, 1000, 50), 3);  // 3.125
    EXPECT_EQ(vertexSampleOffset(0, 1000, 50), 25);
    EXPECT_EQ(vertexSampleOffset(437.5f, 1000, 50), 46);  // 46.875
    EXPECT_EQ(vertexSampleOffset(500, 1000, 50), 50);     // neighbour's first sample
}

TEST(TerrainMath, PageHeightRangeAlwaysHoldsZeroAndIsNeverFlat)
{
    // Equal limits of 0 are widened to a maximum of 2, so a level page still has a box with some
    // height.
    EXPECT_EQ(pageHeightRange(0, 0).max, 2.0f);
    EXPECT_EQ(pageHeightRange(0, 0).min, 0.0f);
    EXPECT_EQ(pageHeightRange(-7, 0).max, 0.0f);
    EXPECT_EQ(pageHeightRange(-7, 0).min, -7.0f);
    EXPECT_EQ(pageHeightRange(0, 9).max, 9.0f);
}

TEST(TerrainMath, SamplesAreLittleEndianTwosComplement)
{
    const unsigned char bytes[] = {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80, 0x34, 0x12, 0x7F};
    // Filled with 9 so that the zeros expected at the end prove that the decoder wrote them.
    uint16_t out[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(decodeSamples(bytes, sizeof bytes, out, 6), 4u) << "a trailing odd byte is not a sample";
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(sampleHeight(out[1]), -1);
    EXPECT_EQ(sampleHeight(out[2]), -32768);
    EXPECT_EQ(out[3], 0x1234);
    EXPECT_EQ(out[4], 0) << "samples beyond the data are zero";
    EXPECT_EQ(out[5], 0);

    unsigned char back[8] = {};
    encodeSamples(out, 4, back);
    EXPECT_TRUE(std::equal(back, back + 8, bytes));
}

// The first column is the squared distance: 361 is 19 squared, so the fall-off is 1 - 19 / 20 =
// 0.05. The sculpt weight cuts that to 0 but passes 0.5 through without rescaling.
TEST(TerrainMath, BrushFalloffAndSculptWeight)
{
    const struct
    {
        int64_t d2, radius;
        float falloff, weight;
        const char* why;
    } cases[] = {
        {0, 20, 1.0f, 1.0f, "centre"},
        {100, 20, 0.5f, 0.5f, "half the radius"},
        {361, 20, 0.05f, 0.0f, "outer tenth is left alone"},
        {400, 20, 0.0f, 0.0f, "rim"},
        {0, 0, 1.0f, 1.0f, "radius 0: the centre at full strength"},
    };
    for (const auto& c : cases)
    {
        EXPECT_NEAR(brushFalloff(c.d2, c.radius), c.falloff, 1e-6f) << c.why;
        EXPECT_NEAR(sculptWeight(brushFalloff(c.d2, c.radius)), c.weight, 1e-6f) << c.why;
    }
    // A negative result marks a point outside the disc, and radius 0 must give one without
    // dividing by zero.
    EXPECT_LT(brushFalloff(1, 0), 0.0f) << "radius 0 reaches nothing but the centre";
}

// The change is weight times strength with the fraction dropped, so raising and lowering by the
// same strength cancel out; flooring -20.5 to -21 would make terrain sink over repeated strokes.
// The sum needs more than 16 bits before it is clamped, as 32760 + 40 shows.
TEST(TerrainMath, SculptHeightTruncatesTowardZeroAndSaturates)
{
    const struct
    {
        int16_t h;
        float weight;
        int strength;
        int16_t result;
        const char* why;
    } cases[] = {
        {0, 1.0f, 40, 40, "full strength"},
        {0, 0.5f, 40, 20, "half"},
        {0, 0.5f, 41, 20, "20.5 truncates down"},
        {0, 0.5f, -41, -20, "-20.5 truncates towards zero"},
        {-5, 1.0f, -40, -45, "negative heights stay signed"},
        {0, 0.0f, 40, 0, "zero weight"},
        {32760, 1.0f, 40, 32767, "saturates at the top"},
        {-32760, 1.0f, -40, -32768, "saturates at the bottom"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sculptHeight(c.h, c.weight, c.strength), c.result) << c.why;
}

// The gain is strength / 300, and the channel becomes old + fall-off * gain, held within 0 to 1:
// 0.2 + 0.5 * 0.5 = 0.45, while 0.1 - 0.5 stops at 0.
TEST(TerrainMath, PaintGainAndChannelClamp)
{
    EXPECT_FLOAT_EQ(paintGain(150), 0.5f);
    EXPECT_FLOAT_EQ(paintGain(30), 0.1f);
    EXPECT_FLOAT_EQ(paintGain(-150), -0.5f);
    EXPECT_FLOAT_EQ(paintChannel(0.2f, 1.0f, 0.5f), 0.7f);
    EXPECT_FLOAT_EQ(paintChannel(0.2f, 0.5f, 0.5f), 0.45f);
    EXPECT_FLOAT_EQ(paintChannel(1.0f, 1.0f, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(paintChannel(0.1f, 1.0f, -0.5f), 0.0f);
}

TEST(PlaneGrid, CellsWindCounterClockwiseAndDoubleSidedReversesThem)
{
    // Vertices are numbered along a row, so 0 and 1 are the first row and 2 and 3 the second. The
    // back faces repeat the cell with its two rows swapped, which turns the winding round.
    EXPECT_EQ(pageGridIndices(2, 2, false), (std::vector<uint16_t>{2, 0, 3, 3, 0, 1}));
    EXPECT_EQ(pageGridIndices(2, 2, true),
              (std::vector<uint16_t>{2, 0, 3, 3, 0, 1, 0, 2, 1, 1, 2, 3}));

    const std::vector<uint16_t> page = pageGridIndices(17, 17, false);
    // 16 x 16 cells with two triangles each make 256 * 6 = 1536 indices, and the last of the 17 x
    // 17 vertices is number 288.
    ASSERT_EQ(page.size(), 1536u);
    EXPECT_EQ(std::vector<uint16_t>(page.begin(), page.begin() + 6),
              (std::vector<uint16_t>{17, 0, 18, 18, 0, 1}));
    EXPECT_EQ(*std::max_element(page.begin(), page.end()), 288);
    EXPECT_EQ(pageGridIndices(3, 4, true).size(), 2u * 3u * 6u * 2u);
    // A single line of vertices encloses no cell, so there is nothing to index.
    EXPECT_TRUE(pageGridIndices(1, 5, false).empty());
}
