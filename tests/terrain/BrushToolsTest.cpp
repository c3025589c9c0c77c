// The sculpt tools and fall-offs on plain grids: each tool's effect, where
// it may write, saturation, and "Raise / lower" against the original brush.

#include "terrain/BrushTools.h"
#include "terrain/GridRectEdit.h"
#include "terrain/TerrainMath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace kafle;

using namespace BrushTools;

namespace
{
// A width x height grid with guard cells before and after it, which no
// stamp may touch.
class Grid
{
public:
    // The whole vector starts as guard value, and only the middle part is overwritten with the
    // fill height. In the initialisers, width and height are the parameters, so the size does not
    // depend on the members.
    Grid(long width, long height, int16_t fill = 0)
        : width(width), height(height), cells(size_t(width * height + 2 * GUARD), GUARD_VALUE)
    {
        std::fill(begin(), begin() + width * height, uint16_t(fill));
    }

    uint16_t* data() { return begin(); }
    // No bounds check: a column at or past width reads from the next row, so callers must pass
    // coordinates inside the grid. The cast back to int16_t recovers the sign of the stored two's
    // complement value.
    int16_t at(long column, long row) const { return int16_t(cells[size_t(GUARD + column + row * width)]); }
    void set(long column, long row, int16_t h) { cells[size_t(GUARD + column + row * width)] = uint16_t(h); }
    // The function receives column first, then row, the same order as set() and scrambled().
    void fill(const std::function<int16_t(long, long)>& height_)
    {
        for (long r = 0; r < height; ++r)
            for (long c = 0; c < width; ++c)
                set(c, r, height_(c, r));
    }
    // A copy without the guards, so a cell sits at column + row * width. Later stamps do not
    // change it, which lets tests keep it as the "before" state.
    std::vector<uint16_t> samples() const
    {
        return std::vector<uint16_t>(cells.begin() + GUARD, cells.end() - GUARD);
    }
    bool guardsIntact() const
    {
        // One pass checks both ends: k counts up from the front guard and down from the last cell
        // of the back guard.
        for (long k = 0; k < GUARD; ++k)
            if (cells[size_t(k)] != GUARD_VALUE || cells[cells.size() - 1 - size_t(k)] != GUARD_VALUE)
                return false;
        return true;
    }
    // The stamp gets a pointer to the first real cell, not to the vector's start. A write slightly
    // before or after the grid therefore lands in a guard, where guardsIntact() finds it.
    void stampTool(long column, long row, long radius, int strength, Tool tool, Falloff falloff,
                   const Parameters& p = Parameters())
    {
        stamp(data(), width, height, column, row, radius, strength, tool, falloff, p);
    }

    const long width, height;

private:
    // Counted in samples, not rows: beside a 120-wide grid this covers about 34 rows on either
    // side. A stray write farther off than that would miss the guards.
    static constexpr long GUARD = 4096;
    static constexpr uint16_t GUARD_VALUE = 0xA5A5;
    // The vector is never resized after construction, so pointers handed out by data() stay valid
    // for the life of the grid.
    uint16_t* begin() { return cells.data() + GUARD; }
    std::vector<uint16_t> cells;
};

// The brush as it was before the tools: the oracle "Raise / lower" must match
// byte for byte.
void originalBrush(uint16_t* grid, long width, long height, long cx, long cy, long r, int strength)
{
    if (r < 0)
        return;
    for (long y = cy - r; y <= cy + r; ++y)
        for (long x = cx - r; x <= cx + r; ++x)
        {
            const long dx = x - cx, dy = y - cy;
            // The bounds test must come before the sample is read, because the square around the
            // centre may reach outside the grid.
            if (!TerrainMath::inDisc(dx, dy, r) || !TerrainMath::insideGrid(x, y, width, height))
                continue;
            // With radius 0 this is 1 - 0 / 0, which is not a number. The next line tests r == 0
            // first, so that value is never used.
            const float f = 1.0f - std::sqrt(float(dx * dx + dy * dy)) / float(r);
            // Weights under a tenth become 0: at radius 20, a cell 19 away has 1 - 19 / 20 = 0.05
            // and stays unchanged, while one 10 away gets 0.5.
            const float w = r == 0 ? 1.0f : f >= 0.1f ? f : 0.0f;
            const int16_t h = int16_t(grid[x + y * width]);
            // Truncation goes towards zero, not down: 7 + 0.5 * -73 = -29.5 becomes -29. Rounding
            // or flooring here would break the byte-for-byte comparison.
            const float sum = std::trunc(float(h) + w * float(strength));
            // The clamp has to happen while the value is still a float, since converting an
            // out-of-range float to int16_t is undefined. A height of 30000 raised by 70000 ends
            // at 32767.
            grid[x + y * width] = uint16_t(int16_t(std::clamp(sum, -32768.0f, 32767.0f)));
        }
}

// Heights all over the 16-bit range, the same on every run.
int16_t scrambled(long c, long r)
{
    // The arithmetic is unsigned, so overflow wraps in a defined way and gives the same heights on
    // every platform. The shifts mix high bits into the low 16, the only ones kept.
    uint32_t v = uint32_t(c) * 2654435761u ^ uint32_t(r) * 2246822519u;
    v ^= v >> 13;
    v *= 3266489917u;
    v ^= v >> 16;
    return int16_t(v & 0xFFFF);
}

// The order matters here and in ALL_TOOLS: ComboIndicesNameTheToolsInOrder compares these arrays
// index by index with falloffAt() and toolAt().
const Falloff ALL_FALLOFFS[] = {Falloff::Linear, Falloff::Smooth, Falloff::Constant};
const Tool ALL_TOOLS[] = {Tool::RaiseLower, Tool::Smooth, Tool::Flatten, Tool::SetHeight, Tool::Noise};
}

TEST(BrushFalloff, WeightsAtCentreMidRadiusAndEdge)
{
    // Distances are squared, so d2 = 100 at radius 20 means 10 cells out, half the radius. The
    // smooth values follow 3t² - 2t³ with t = 1 - distance / radius: a quarter in, t = 0.75 gives
    // 1.6875 - 0.84375 = 0.84375.
    const struct
    {
        Falloff falloff;
        int64_t d2, radius;
        float weight, sculpt;
        const char* why;
    } cases[] = {
        {Falloff::Linear, 0, 20, 1.0f, 1.0f, "linear: centre"},
        {Falloff::Linear, 100, 20, 0.5f, 0.5f, "linear: mid-radius"},
        {Falloff::Linear, 361, 20, 0.05f, 0.0f, "linear: the outer tenth sculpts nothing, as the original brush"},
        {Falloff::Linear, 400, 20, 0.0f, 0.0f, "linear: edge"},
        {Falloff::Smooth, 0, 20, 1.0f, 1.0f, "smooth: centre"},
        {Falloff::Smooth, 25, 20, 0.84375f, 0.84375f, "smooth: a quarter in, above linear's 0.75"},
        {Falloff::Smooth, 100, 20, 0.5f, 0.5f, "smooth: mid-radius"},
        {Falloff::Smooth, 225, 20, 0.15625f, 0.15625f, "smooth: three quarters out, below linear's 0.25"},
        {Falloff::Smooth, 361, 20, 0.00725f, 0.00725f, "smooth: no outer-tenth cut"},
        {Falloff::Smooth, 400, 20, 0.0f, 0.0f, "smooth: edge"},
        {Falloff::Constant, 0, 20, 1.0f, 1.0f, "constant: centre"},
        {Falloff::Constant, 100, 20, 1.0f, 1.0f, "constant: mid-radius"},
        {Falloff::Constant, 400, 20, 1.0f, 1.0f, "constant: edge, still inside the disc"},
        {Falloff::Linear, 0, 0, 1.0f, 1.0f, "radius 0: the centre at full weight"},
        {Falloff::Smooth, 0, 0, 1.0f, 1.0f, "radius 0: the centre at full weight"},
        {Falloff::Constant, 0, 0, 1.0f, 1.0f, "radius 0: the centre at full weight"},
    };
    for (const auto& c : cases)
    {
        // Painting and the plain fall-off share one expected weight. Sculpting has its own column
        // because it differs in linear's outer tenth, where 0.05 becomes 0.
        EXPECT_NEAR(falloffWeight(c.falloff, c.d2, c.radius), c.weight, 1e-5f) << c.why;
        EXPECT_NEAR(paintWeight(c.falloff, c.d2, c.radius), c.weight, 1e-5f) << c.why;
        EXPECT_NEAR(sculptWeight(c.falloff, c.d2, c.radius), c.sculpt, 1e-5f) << c.why;
    }
    for (Falloff f : ALL_FALLOFFS)
    {
        // A negative weight marks "outside the disc", which keeps it distinct from the 0 that
        // linear and smooth give on the rim. sculptWeight() turns it into a plain 0, so adding
        // weight times strength out there changes nothing.
        EXPECT_LT(falloffWeight(f, 401, 20), 0.0f) << "just outside the disc";
        EXPECT_LT(falloffWeight(f, 1, 0), 0.0f) << "radius 0 reaches only the centre";
        EXPECT_EQ(sculptWeight(f, 401, 20), 0.0f);
    }
}

TEST(BrushFalloff, LinearIsTheOriginalBrushShape)
{
    // Every whole squared distance up to the rim is tried, even ones no cell can have, such as 3.
    // The comparison is exact, without a tolerance, because a tiny difference in weight could
    // change a truncated height.
    for (int64_t radius : {1, 7, 20, 63})
        for (int64_t d2 = 0; d2 <= radius * radius; ++d2)
        {
            ASSERT_EQ(falloffWeight(Falloff::Linear, d2, radius), TerrainMath::brushFalloff(d2, radius));
            ASSERT_EQ(sculptWeight(Falloff::Linear, d2, radius),
                      TerrainMath::sculptWeight(TerrainMath::brushFalloff(d2, radius)));
        }
}

TEST(BrushTools, ComboIndicesNameTheToolsInOrder)
{
    ASSERT_EQ(toolNames(), (std::vector<std::string>{"Raise / lower", "Smooth", "Flatten", "Set height", "Noise"}));
    ASSERT_EQ(falloffNames(), (std::vector<std::string>{"Linear", "Smooth", "Constant"}));
    for (size_t i = 0; i < toolNames().size(); ++i)
        EXPECT_EQ(toolAt(i), ALL_TOOLS[i]);
    for (size_t i = 0; i < falloffNames().size(); ++i)
        EXPECT_EQ(falloffAt(i), ALL_FALLOFFS[i]);
    // Index 5 is the first past the last tool. size_t(-1) below is the largest possible index, so
    // the fallback must hold for both ends of the invalid range.
    EXPECT_EQ(toolAt(5), Tool::RaiseLower) << "no selection falls back to the original brush";
    EXPECT_EQ(toolAt(size_t(-1)), Tool::RaiseLower);
    EXPECT_EQ(falloffAt(3), Falloff::Linear);
}

// --- Raise / lower ----------------------------------------------------------

TEST(RaiseLower, MatchesTheOriginalBrushTable)
{
    Grid grid(1000, 1000);
    // This cell is 13 columns and 16 rows from the centre: 169 + 256 = 425, just over 20² = 400.
    // The rim case at (512, 516) gives 144 + 256 = 400 exactly, inside the disc but with weight 0.
    grid.set(513, 516, 7);
    grid.stampTool(500, 500, 20, 40, Tool::RaiseLower, Falloff::Linear);
    const struct
    {
        long column, row;
        int16_t height;
        const char* why;
    } cases[] = {
        {500, 500, 40, "centre at full strength"}, {510, 500, 20, "half the radius"},
        {490, 500, 20, "symmetric in -X"},         {500, 510, 20, "symmetric in +Z"},
        {519, 500, 0, "outer tenth unchanged"},    {512, 516, 0, "on the rim"},
        {513, 516, 7, "outside the disc"},         {521, 500, 0, "beyond the radius"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(grid.at(c.column, c.row), c.height) << c.why;
}

TEST(RaiseLower, IsTheOriginalBrushByteForByte)
{
    const struct
    {
        long column, row, radius;
        int strength;
        const char* why;
    } cases[] = {
        {60, 40, 20, 40, "inside"},
        {60, 40, 20, -73, "lowering, odd strength"},
        {3, 40, 10, 40, "over the left edge"},
        {119, 79, 10, 99, "over the bottom-right corner"},
        {-5, -5, 9, 50, "centre outside the grid"},
        {60, 40, 0, 25, "radius 0"},
        {60, 40, 1, -100, "radius 1"},
        {60, 40, 63, 100, "larger than the grid"},
        {60, 40, -1, 100, "negative radius"},
        {60, 40, 40, 70000, "saturating"},
        {60, 40, 40, -70000, "saturating downwards"},
        {60, -1000, 1100, 90, "wider than any slider reaches"},
    };
    for (const auto& c : cases)
    {
        // Both grids start from the same scrambled heights, so negative values, odd values and
        // ones close to the limits all pass through rounding and clamping.
        Grid tools(120, 80), oracle(120, 80);
        tools.fill(scrambled);
        oracle.fill(scrambled);
        tools.stampTool(c.column, c.row, c.radius, c.strength, Tool::RaiseLower, Falloff::Linear);
        // The oracle works on a bare copy without guards and relies on its own insideGrid() test
        // to stay within it.
        std::vector<uint16_t> expected = oracle.samples();
        originalBrush(expected.data(), 120, 80, c.column, c.row, c.radius, c.strength);
        EXPECT_EQ(tools.samples(), expected) << c.why;
        EXPECT_TRUE(tools.guardsIntact()) << c.why;
    }
}

// --- Smooth -----------------------------------------------------------------

TEST(SmoothTool, LowersASpikeAndSpreadsIt)
{
    Grid grid(41, 41);
    grid.set(20, 20, 1000);
    // Each mean has to come from the heights before the stamp. If already smoothed cells fed into
    // their neighbours, the results would depend on the order of the walk and the exact values
    // below would not hold.
    grid.stampTool(20, 20, 5, 100, Tool::Smooth, Falloff::Linear);
    EXPECT_EQ(grid.at(20, 20), 111) << "the 3 x 3 mean: 1000 / 9";
    // The mean 111.1 times 0.8 is 88.9, and the expected 89 shows that smoothing rounds to
    // nearest, unlike "Raise / lower", which truncates.
    EXPECT_EQ(grid.at(21, 20), 89) << "0.8 of the way to its mean";
    EXPECT_EQ(grid.at(19, 19), 80) << "diagonal: weight 1 - sqrt(2) / 5";
    EXPECT_EQ(grid.at(22, 20), 0) << "its neighbourhood missed the spike";
    long total = 0;
    // The cast to int16_t restores the sign; without it a height of -1 would add 65535 to the
    // total. Here the nine changed cells sum to 111 + 4 * 89 + 4 * 80 = 787.
    for (uint16_t s : grid.samples())
        total += int16_t(s);
    EXPECT_LE(total, 1000) << "smoothing spreads, it does not add ground";
}

TEST(SmoothTool, KeepsPlanesAndEvenGroundAtTheEdges)
{
    // Disc and neighbourhood together stay inside each grid: 50 + 40 + 5 = 95 of 101 in the widest
    // case. A neighbourhood cut off by the edge would be lopsided, and the mean of a slope would
    // shift; hence the level ground for the edge check further down.
    const struct
    {
        long size, column, row, radius;
        Falloff falloff;
        const char* why;
    } cases[] = {
        {41, 20, 20, 10, Falloff::Linear, "3 x 3 neighbourhood"},
        {101, 50, 50, 40, Falloff::Constant, "11 x 11 neighbourhood at radius 40"},
        {101, 50, 50, 24, Falloff::Smooth, "7 x 7 neighbourhood"},
    };
    for (const auto& c : cases)
    {
        Grid plane(c.size, c.size);
        plane.fill([](long x, long y) { return int16_t(3 * x - 2 * y + 100); });
        const std::vector<uint16_t> before = plane.samples();
        plane.stampTool(c.column, c.row, c.radius, 100, Tool::Smooth, c.falloff);
        EXPECT_EQ(plane.samples(), before) << "a plane is its own mean: " << c.why;
    }

    // Neighbours beyond the edge are not counted as ground at 0.
    Grid even(30, 30, 500);
    // The stamps sit on two opposite corners, where most of the disc is off the grid. With missing
    // neighbours counted as 0, a 3 x 3 mean at a corner would fall to 500 * 4 / 9, about 222.
    for (long corner : {0L, 29L})
        even.stampTool(corner, corner, 12, 100, Tool::Smooth, Falloff::Constant);
    EXPECT_EQ(even.samples(), std::vector<uint16_t>(900, 500));
}

TEST(SmoothTool, StrengthSetsHowFarAndItsSignDoesNotMatter)
{
    const struct
    {
        int strength;
        int16_t centre;
        const char* why;
    } cases[] = {
        {100, 111, "all the way to the mean"},
        {-100, 111, "a negative strength smooths as well"},
        {50, 556, "half way: 1000 + 0.5 * (111.1 - 1000)"},
        {250, 111, "beyond full strength it is full strength"},
        {0, 1000, "no strength, no change"},
    };
    // A new grid for each strength, because smoothing an already smoothed spike would start from a
    // lower centre.
    for (const auto& c : cases)
    {
        Grid grid(21, 21);
        grid.set(10, 10, 1000);
        grid.stampTool(10, 10, 4, c.strength, Tool::Smooth, Falloff::Constant);
        EXPECT_EQ(grid.at(10, 10), c.centre) << c.why;
    }
}

// --- Flatten and Set height -------------------------------------------------

TEST(FlattenTool, BringsTheDiscToTheFirstPointsHeight)
{
    // A slope rising 10 per column; the stroke starts at column 20.
    const struct
    {
        Falloff falloff;
        int strength;
        long column;
        int16_t expected;
        const char* why;
    } cases[] = {
        {Falloff::Constant, 100, 20, 200, "centre"},
        {Falloff::Constant, 100, 25, 200, "rim, constant fall-off"},
        {Falloff::Constant, 100, 15, 200, "other rim"},
        {Falloff::Linear, 100, 20, 200, "centre"},
        {Falloff::Linear, 100, 23, 218, "230 + 0.4 * (200 - 230)"},
        {Falloff::Linear, 100, 25, 250, "rim unchanged"},
        {Falloff::Linear, 50, 23, 224, "230 + 0.2 * (200 - 230)"},
        {Falloff::Smooth, 100, 22, 207, "220 + 0.648 * (200 - 220), rounded"},
        {Falloff::Constant, 100, 26, 260, "outside the disc"},
    };
    for (const auto& c : cases)
    {
        Grid grid(41, 41);
        grid.fill([](long x, long) { return int16_t(10 * x); });
        Parameters p;
        // The target is read before the stamp, while the slope is untouched: column 20 holds 10 *
        // 20 = 200. The stamp itself only sees the number in the parameters.
        p.target = heightAt(grid.data(), grid.width, grid.height, 20, 20);
        ASSERT_EQ(p.target, 200);
        grid.stampTool(20, 20, 5, c.strength, Tool::Flatten, c.falloff, p);
        // The weight sets the share of the way to the target. Smooth at column 22 has t = 1 - 2 /
        // 5 = 0.6, so 1.08 - 0.432 = 0.648, and 220 - 12.96 = 207.04 gives 207.
        EXPECT_EQ(grid.at(c.column, 20), c.expected) << c.why;
    }
}

TEST(SetHeightTool, ReachesTheTypedHeight)
{
    // Going from -32768 to 32767 is a difference of 65535, too large for 16 bits, so these rows
    // fail if the step is computed in int16_t. Half strength from 300 to -500 is 300 + 0.5 * -800
    // = -100.
    const struct
    {
        int16_t start, target;
        int strength;
        Falloff falloff;
        int16_t centre;
        const char* why;
    } cases[] = {
        {300, -500, 100, Falloff::Linear, -500, "down to it"},
        {-300, 700, 100, Falloff::Smooth, 700, "up to it"},
        {300, -500, 50, Falloff::Constant, -100, "half strength: half way"},
        {-32768, 32767, 100, Falloff::Constant, 32767, "across the whole range"},
        {32767, -32768, 100, Falloff::Constant, -32768, "back again"},
    };
    for (const auto& c : cases)
    {
        Grid grid(31, 31, c.start);
        Parameters p;
        p.target = c.target;
        grid.stampTool(15, 15, 6, c.strength, Tool::SetHeight, c.falloff, p);
        EXPECT_EQ(grid.at(15, 15), c.centre) << c.why;
        // Column 22 is 7 from the centre with a radius of 6, the first one outside the disc.
        EXPECT_EQ(grid.at(22, 15), c.start) << "outside the disc: " << c.why;
    }
}

// --- Noise ------------------------------------------------------------------

TEST(NoiseTool, SameClickSameResultAndWithinTheStrength)
{
    const int strengths[] = {100, -37, 5};
    for (Falloff falloff : ALL_FALLOFFS)
        for (int strength : strengths)
        {
            // Two separate grids with equal ground get one stamp each. Stamping one grid twice
            // would add the noise twice and prove nothing about repeatability.
            Grid a(80, 80, 1000), b(80, 80, 1000);
            a.stampTool(40, 40, 20, strength, Tool::Noise, falloff);
            b.stampTool(40, 40, 20, strength, Tool::Noise, falloff);
            ASSERT_EQ(a.samples(), b.samples()) << "deterministic";
            for (long r = 0; r < 80; ++r)
                for (long c = 0; c < 80; ++c)
                {
                    const int delta = a.at(c, r) - 1000;
                    // The bound uses the absolute strength, so it also holds for the negative one.
                    ASSERT_LE(std::abs(delta), std::abs(strength)) << c << ", " << r;
                    if (!TerrainMath::inDisc(c - 40, r - 40, 20))
                    {
                        ASSERT_EQ(delta, 0) << c << ", " << r;
                    }
                }
        }

    // Noise belongs to the ground, not to the click: overlapping stamps at
    // different centres give the same change where both reach fully.
    Grid here(80, 80), there(80, 80);
    // The constant fall-off gives both stamps full weight at the compared cells, so a difference
    // could only come from noise that depends on the centre. Cell (30, 45) is within 20 of both:
    // 100 + 25 and 196 + 25 are under 400.
    here.stampTool(40, 40, 20, 100, Tool::Noise, Falloff::Constant);
    there.stampTool(44, 40, 20, 100, Tool::Noise, Falloff::Constant);
    EXPECT_EQ(here.at(42, 40), there.at(42, 40));
    EXPECT_EQ(here.at(30, 45), there.at(30, 45));

    Parameters other;
    other.seed = DEFAULT_NOISE_SEED + 1;
    Grid reseeded(80, 80);
    reseeded.stampTool(40, 40, 20, 100, Tool::Noise, Falloff::Constant, other);
    // Whole grids are compared because two seeds may well agree at a single cell.
    EXPECT_NE(reseeded.samples(), here.samples()) << "another seed, other noise";
}

TEST(NoiseTool, IsSmoothHillsNotGrain)
{
    Grid grid(120, 120);
    Parameters p;
    p.noiseCell = 8;
    grid.stampTool(60, 60, 50, 100, Tool::Noise, Falloff::Constant, p);
    double magnitude = 0, step = 0;
    int n = 0, ups = 0, downs = 0;
    // Columns stop at 98 since each sample is compared with its right neighbour. The corners of
    // this window lie outside the disc (40² + 40² = 3200 against 50² = 2500); they hold 0 and
    // still count in n.
    for (long r = 20; r < 100; ++r)
        for (long c = 20; c < 99; ++c)
        {
            magnitude += std::abs(grid.at(c, r));
            step += std::abs(grid.at(c + 1, r) - grid.at(c, r));
            ups += grid.at(c, r) > 20;
            downs += grid.at(c, r) < -20;
            ++n;
        }
    EXPECT_GT(magnitude / n, 15.0) << "it does change the ground";
    EXPECT_GT(ups, 0);
    EXPECT_GT(downs, 0) << "both up and down";
    // The ratio tells hills from grain whatever the noise's amplitude. Independent values spread
    // evenly over -100 to 100 would average 50 in size and about 67 in step, a ratio of 1.33, far
    // above 0.3.
    EXPECT_LT(step / n, 0.3 * magnitude / n) << "neighbours change alike: smooth, not random per sample";
    // Negative coordinates are included, where a careless division or remainder would behave
    // differently. Values within -1 to 1 are what keeps the change within the strength.
    for (long c = -1000; c < 1000; c += 7)
    {
        const float v = noiseAt(c, 3 * c, 5, 1);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
    }
}

// --- every tool -------------------------------------------------------------

TEST(BrushTools, HeightsSaturateAtBothEnds)
{
    // The centre column is compared only for "Raise / lower": 32760 + 40 = 32800 stops at 32767.
    // The 0 in the noise rows is a filler, as those are judged by the size of the change alone.
    const struct
    {
        Tool tool;
        int16_t start;
        int strength;
        int16_t centre;
        const char* why;
    } cases[] = {
        {Tool::RaiseLower, 32760, 40, 32767, "raise stops at the top"},
        {Tool::RaiseLower, -32760, -40, -32768, "lower stops at the bottom"},
        {Tool::Noise, 32767, 100, 0, "noise never wraps past the top"},
        {Tool::Noise, -32768, 100, 0, "noise never wraps past the bottom"},
        {Tool::Noise, 32767, -100, 0, "inverted noise at the top"},
    };
    for (const auto& c : cases)
    {
        Grid grid(41, 41, c.start);
        grid.stampTool(20, 20, 15, c.strength, c.tool, Falloff::Constant);
        if (c.tool == Tool::RaiseLower)
        {
            EXPECT_EQ(grid.at(20, 20), c.centre) << c.why;
        }
        for (long r = 0; r < 41; ++r)
            for (long col = 0; col < 41; ++col)
                ASSERT_LE(std::abs(grid.at(col, r) - c.start), std::abs(c.strength)) << c.why;
    }
}

TEST(BrushTools, StampsStayInTheGridAndInTheirSquare)
{
    const struct
    {
        long column, row, radius;
        const char* why;
    } cases[] = {
        {0, 0, 6, "top-left corner"},      {69, 49, 6, "bottom-right corner"},
        {-3, 20, 6, "centre left of the grid"}, {35, 60, 14, "centre below the grid"},
        {35, 25, 80, "larger than the grid"},   {-50, -50, 5, "nowhere near"},
    };
    for (Tool tool : ALL_TOOLS)
        for (Falloff falloff : ALL_FALLOFFS)
            for (const auto& c : cases)
            {
                Grid grid(70, 50);
                grid.fill(scrambled);
                const std::vector<uint16_t> before = grid.samples();
                Parameters p;
                // A height for Flatten and "Set height" to pull towards, which differs from nearly
                // all the scrambled ground, so a misplaced write is visible.
                p.target = 1234;
                grid.stampTool(c.column, c.row, c.radius, 77, tool, falloff, p);
                ASSERT_TRUE(grid.guardsIntact()) << c.why;
                const CellRect square = stampRect(c.column, c.row, c.radius);
                const std::vector<uint16_t> after = grid.samples();
                for (long r = 0; r < 50; ++r)
                    for (long col = 0; col < 70; ++col)
                    {
                        // The square is half open: x0 and y0 belong to it, x1 and y1 do not. The
                        // test asks only for changes to stay in the square, not in the disc,
                        // because that is the area undo has to cover.
                        const bool outside = col < square.x0 || col >= square.x1 || r < square.y0 || r >= square.y1;
                        ASSERT_TRUE(!outside || after[size_t(col + r * 70)] == before[size_t(col + r * 70)])
                            << "changed outside the undo square at " << col << ", " << r << ": " << c.why;
                    }
            }

    Grid grid(20, 20, 9);
    // All tools run on the same grid without a reset, so a single write by one of them is still
    // there for the final comparison.
    for (Tool tool : ALL_TOOLS)
        grid.stampTool(10, 10, -1, 100, tool, Falloff::Constant);
    EXPECT_EQ(grid.samples(), std::vector<uint16_t>(400, 9)) << "a negative radius does nothing";
}
