// Where the scatter brush places and what it erases, on made-up ground: the
// same seed and stamps give the same instances, the slope limit and the
// spacing (against old objects too) hold, the density comes out as chosen
// however the stamps overlap, and an erase takes only the chosen kinds.

#include "world/ScatterMath.h"
#include "world/SpacingGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <unordered_set>
#include <vector>

using namespace kafle;
using ScatterMath::Placement;

namespace
{

// 400 x 400 samples (80 m square, world -4000..4000), flat at height 100;
// with `steep`, the ground right of x = 0 rises 1 unit per unit (45°).
struct Ground
{
    explicit Ground(bool steep = false) : samples(400 * 400)
    {
        for (long r = 0; r < 400; ++r)
            for (long c = 0; c < 400; ++c)
            {
                const long rise = (steep && c > 200) ? (c - 200) * 20 : 0;
                samples[size_t(r * 400 + c)] = uint16_t(int16_t(100 + rise));
            }
        surface.grid = samples.data();
        surface.width = surface.height = 400;
    }
    std::vector<uint16_t> samples;
    GroundSurface surface;
};

std::vector<Placement> drag(const GroundSurface& ground, const ScatterSettings& settings,
                            const std::vector<std::pair<float, float>>& centres, float radius, int kinds = 3,
                            SpacingGrid* old = nullptr)
{
    SpacingGrid own(400.0f);
    SpacingGrid& grid = old ? *old : own;
    std::unordered_set<uint64_t> offered;
    std::vector<Placement> all;
    for (const auto& c : centres)
        for (const Placement& p : ScatterMath::stamp(ground, settings, kinds, c.first, c.second, radius, grid, offered))
            all.push_back(p);
    return all;
}

const std::vector<std::pair<float, float>> kLine = {{-1000, 0}, {-500, 0}, {0, 0}, {500, 0}, {1000, 0}};

} // namespace

TEST(ScatterMath, SameSeedAndStampsGiveTheSameInstancesAnotherSeedOthers)
{
    Ground flat;
    ScatterSettings settings;
    settings.density = 20;
    const auto a = drag(flat.surface, settings, kLine, 1500);
    const auto b = drag(flat.surface, settings, kLine, 1500);
    ASSERT_GT(a.size(), 20u);
    EXPECT_EQ(a, b);
    settings.seed = 2;
    EXPECT_NE(drag(flat.surface, settings, kLine, 1500), a);
    // every instance within the stamps' discs, standing on the ground
    for (const Placement& p : a)
    {
        EXPECT_NEAR(p.y, 100.0f, 1e-3);
        EXPECT_LE(std::fabs(p.z), 1500.0f);
        EXPECT_GE(p.kind, 0);
        EXPECT_LT(p.kind, 3);
        EXPECT_GE(p.scale, settings.scaleMin);
        EXPECT_LE(p.scale, settings.scaleMax);
        EXPECT_NEAR(p.qw * p.qw + p.qx * p.qx + p.qy * p.qy + p.qz * p.qz, 1.0f, 1e-4);
    }
}

TEST(ScatterMath, OverlappingStampsAndARepeatedDragAddNothingTwice)
{
    Ground flat;
    ScatterSettings settings;
    settings.density = 20;
    settings.minSpacing = 0;
    SpacingGrid grid(400.0f);
    const auto once = drag(flat.surface, settings, {{0, 0}}, 1500, 3, &grid);
    ASSERT_FALSE(once.empty());
    // the same drag again over the same objects: the same candidates, each
    // within 1 unit of its twin, so nothing stacks
    EXPECT_TRUE(drag(flat.surface, settings, {{0, 0}}, 1500, 3, &grid).empty());
    // stamps of one drag over one spot offer each cell once
    EXPECT_EQ(drag(flat.surface, settings, {{0, 0}, {0, 0}, {1, 1}}, 1500), once);
}

TEST(ScatterMath, SlopeLimitKeepsSteepGroundFree)
{
    const struct
    {
        float limit;
        bool onSteep;  // whether the 45° side gets instances
        const char* why;
    } rows[] = {
        {30.0f, false, "45° ground is over a 30° limit"},
        {44.0f, false, "just under the slope"},
        {46.0f, true, "just over the slope"},
        {90.0f, true, "no limit"},
    };
    Ground steep(true);
    for (const auto& row : rows)
    {
        ScatterSettings settings;
        settings.density = 30;
        settings.slopeLimit = row.limit;
        size_t flatSide = 0, steepSide = 0;
        // x = 0 is sample 200: keep a sample's distance from the crease
        for (const Placement& p : drag(steep.surface, settings, {{-1000, 0}, {1000, 0}}, 900))
            (p.x < -40.0f ? flatSide : (p.x > 40.0f ? steepSide : flatSide)) += 1;
        EXPECT_GT(flatSide, 0u) << row.why;
        EXPECT_EQ(steepSide > 0, row.onSteep) << row.why << ": " << steepSide << " on the steep side";
    }
}

TEST(ScatterMath, LeanFollowsTheNormalAndNoTurnKeepsTheFilesFacing)
{
    Ground steep(true);
    ScatterSettings settings;
    settings.density = 30;
    settings.slopeLimit = 90;
    settings.leanWithSlope = true;
    settings.randomTurn = false;
    for (const Placement& p : drag(steep.surface, settings, {{1500, 0}}, 800))
    {
        // up (0, 1, 0) turned by q: the ground's normal (-1, 1, 0) / sqrt 2
        const float ux = 2 * (p.qx * p.qy - p.qw * p.qz), uy = 1 - 2 * (p.qx * p.qx + p.qz * p.qz),
                    uz = 2 * (p.qy * p.qz + p.qw * p.qx);
        EXPECT_NEAR(ux, -std::sqrt(0.5f), 1e-3);
        EXPECT_NEAR(uy, std::sqrt(0.5f), 1e-3);
        EXPECT_NEAR(uz, 0.0f, 1e-3);
    }
    settings.leanWithSlope = false;
    for (const Placement& p : drag(steep.surface, settings, {{1500, 0}}, 800))
        EXPECT_EQ(p.qw, 1.0f) << "upright and unturned";
}

TEST(ScatterMath, SpacingHoldsBetweenNewAndAgainstOldObjects)
{
    Ground flat;
    ScatterSettings settings;
    settings.density = 200;  // far denser than a 3 m spacing allows
    settings.minSpacing = 300;
    SpacingGrid grid(400.0f);
    grid.add(0, 0, 7);  // an old object at the centre
    const auto placed = drag(flat.surface, settings, kLine, 1500, 3, &grid);
    ASSERT_GT(placed.size(), 10u);
    for (size_t i = 0; i < placed.size(); ++i)
    {
        EXPECT_GE(std::hypot(placed[i].x, placed[i].z), 300.0f) << "too near the old object";
        for (size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_GE(std::hypot(placed[i].x - placed[j].x, placed[i].z - placed[j].z), 300.0f);
    }
}

TEST(ScatterMath, DensityComesOutAsChosenOverManyStamps)
{
    Ground flat;
    for (double density : {0.5, 3.0, 10.0, 60.0})
    {
        ScatterSettings settings;
        settings.density = density;
        settings.minSpacing = 0;
        // a drag back and forth over a 60 m square, stamps a quarter radius apart
        std::vector<std::pair<float, float>> centres;
        for (float z = -3000; z <= 3000; z += 500)
            for (float x = -3000; x <= 3000; x += 500)
                centres.emplace_back(x, z);
        size_t inside = 0;
        for (const Placement& p : drag(flat.surface, settings, centres, 2000))
            if (std::fabs(p.x) <= 2500 && std::fabs(p.z) <= 2500)
                ++inside;
        const double expected = density * 25.0;  // 50 m x 50 m = 25 x 100 m²
        EXPECT_NEAR(double(inside), expected, 0.1 * expected + 3) << density << " per 100 m²";
    }
}

TEST(ScatterMath, NothingOffTheMapOrWithoutKinds)
{
    Ground flat;
    ScatterSettings settings;
    settings.density = 50;
    EXPECT_TRUE(drag(flat.surface, settings, {{9000, 9000}}, 1500).empty()) << "no ground there";
    EXPECT_TRUE(drag(flat.surface, settings, {{0, 0}}, 1500, 0).empty()) << "no kinds";
    EXPECT_TRUE(drag(flat.surface, settings, {{0, 0}}, 0).empty()) << "no disc";
}

TEST(ScatterMath, EraseTakesOnlyTheChosenKindsUnderTheDisc)
{
    SpacingGrid grid(400.0f);
    // id: x, kind
    const struct
    {
        float x;
        int kind;
    } objects[] = {{0, 0}, {100, 1}, {200, 2}, {999, 0}, {1001, 0}, {50, -1}, {300, 2}};
    std::vector<int> kindOf;
    for (size_t id = 0; id < sizeof(objects) / sizeof(objects[0]); ++id)
    {
        grid.add(objects[id].x, 0, int64_t(id));
        kindOf.push_back(objects[id].kind);
    }
    grid.add(10, 0, -1);  // placed by this drag: never erased by id
    const std::vector<bool> chosen = {true, false, true};
    // radius 1000: the object at 999 is under, 1001 is not; kind 1 and the
    // unknown kind stay
    EXPECT_EQ(ScatterMath::eraseUnder(grid, kindOf, chosen, 0, 0, 1000), (std::vector<int64_t>{0, 2, 3, 6}));
    EXPECT_TRUE(ScatterMath::eraseUnder(grid, kindOf, {false, false, false}, 0, 0, 1000).empty());
    ASSERT_TRUE(grid.remove(0, 0, 0));
    EXPECT_FALSE(grid.remove(0, 0, 0)) << "taken out once";
    EXPECT_EQ(ScatterMath::eraseUnder(grid, kindOf, chosen, 0, 0, 1000), (std::vector<int64_t>{2, 3, 6}));
}
