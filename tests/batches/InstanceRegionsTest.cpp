// The filing of batched instances by kind and region, and the view
// distances of a kind: no engine.

#include "world/BatchDistance.h"
#include "world/InstanceRegions.h"
#include "scene/ViewDistance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

using namespace kafle;

namespace
{

std::vector<float> at(float x, float z, float tag = 0)
{
    // identity turn; the tag in an unused-looking slot tells instances apart
    return {1, 0, 0, x, 0, 1, tag, 0, 0, 0, 1, z};
}

// The tags of the instances filed in a region, sorted.
std::vector<float> tags(const InstanceRegions& regions, const RegionKey& key)
{
    const std::vector<float>& rows = regions.rows(key);
    std::vector<float> out;
    for (size_t i = 0; i + InstanceRegions::FLOATS_PER_INSTANCE <= rows.size(); i += InstanceRegions::FLOATS_PER_INSTANCE)
        out.push_back(rows[i + 6]);
    std::sort(out.begin(), out.end());
    return out;
}

std::set<std::tuple<int, int, int>> keys(const std::vector<RegionKey>& list)
{
    std::set<std::tuple<int, int, int>> out;
    for (const RegionKey& k : list)
        out.insert({k.kind, k.x, k.z});
    return out;
}

} // namespace

TEST(InstanceRegions, RegionsAreSquaresFromTheOriginOnBothSides)
{
    const InstanceRegions regions(1000);
    struct Case
    {
        float x, z;
        int rx, rz;
    } cases[] = {{0, 0, 0, 0},     {999.9f, 0, 0, 0},  {1000, 0, 1, 0},   {-0.1f, 0, -1, 0},
                 {-1000, -1000, -1, -1}, {-1000.1f, 2500, -2, 2}, {1e30f, -1e30f, 1000000000, -1000000000}};
    for (const Case& c : cases)
    {
        const RegionKey k = regions.regionOf(3, c.x, c.z);
        EXPECT_EQ(k.kind, 3);
        EXPECT_EQ(k.x, c.rx) << c.x;
        EXPECT_EQ(k.z, c.rz) << c.z;
    }
}

// Placing, moving within and across regions and removing: each region holds
// exactly the rows of the instances filed there, and an edit touches just
// the regions it changed (the old and the new one for a move across).
TEST(InstanceRegions, EditsTouchOnlyTheRegionsTheyChange)
{
    InstanceRegions regions(1000);
    const RegionKey a{0, 0, 0}, b{0, 1, 0}, c{1, 0, 0};
    for (int i = 1; i <= 5; ++i)
        regions.place(uintptr_t(i), 0, at(100.0f * float(i), 50, float(i)).data());
    regions.place(6, 1, at(100, 50, 6).data()); // another kind, same ground
    EXPECT_EQ(keys(regions.takeTouched()), keys({a, c}));
    EXPECT_TRUE(regions.takeTouched().empty());
    EXPECT_EQ(tags(regions, a), (std::vector<float>{1, 2, 3, 4, 5}));
    EXPECT_EQ(tags(regions, c), (std::vector<float>{6}));

    // within its region: only that one, the row rewritten
    regions.place(2, 0, at(250, 60, 2).data());
    EXPECT_EQ(keys(regions.takeTouched()), keys({a}));
    const std::vector<float>& rows = regions.rows(a);
    bool found = false;
    for (size_t i = 0; i < rows.size(); i += InstanceRegions::FLOATS_PER_INSTANCE)
        if (rows[i + 6] == 2)
            found = rows[i + 3] == 250 && rows[i + 11] == 60;
    EXPECT_TRUE(found);

    // across: the old and the new region; the hole it leaves is filled
    regions.place(1, 0, at(1500, 50, 1).data());
    EXPECT_EQ(keys(regions.takeTouched()), keys({a, b}));
    EXPECT_EQ(tags(regions, a), (std::vector<float>{2, 3, 4, 5}));
    EXPECT_EQ(tags(regions, b), (std::vector<float>{1}));

    // removing the middle, the last and an unknown one
    EXPECT_TRUE(regions.remove(3));
    EXPECT_TRUE(regions.remove(5));
    EXPECT_FALSE(regions.remove(42));
    EXPECT_EQ(keys(regions.takeTouched()), keys({a}));
    EXPECT_EQ(tags(regions, a), (std::vector<float>{2, 4}));
    // the instance that filled a hole can still be moved and removed
    regions.place(4, 0, at(1700, 50, 4).data());
    EXPECT_TRUE(regions.remove(2));
    EXPECT_EQ(keys(regions.takeTouched()), keys({a, b}));
    EXPECT_EQ(regions.count(a), 0u);
    EXPECT_TRUE(regions.rows(a).empty());
    EXPECT_EQ(tags(regions, b), (std::vector<float>{1, 4}));
    EXPECT_EQ(regions.size(), 3u);
    EXPECT_TRUE(regions.contains(6));
    EXPECT_FALSE(regions.contains(2));

    // a kind change of the same instance moves it between batches
    regions.place(6, 2, at(100, 50, 6).data());
    EXPECT_EQ(keys(regions.takeTouched()), keys({c, RegionKey{2, 0, 0}}));
    EXPECT_EQ(regions.count(c), 0u);
}

// Many instances placed, moved at random and removed: the filing agrees with
// a plain map of where each one is.
TEST(InstanceRegions, AgreesWithAPlainMapOverManyEdits)
{
    InstanceRegions regions(500);
    std::map<uintptr_t, std::pair<float, float>> where;
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int step = 0; step < 5000; ++step)
    {
        const uintptr_t id = 1 + next() % 300;
        if (next() % 5 == 0)
        {
            EXPECT_EQ(regions.remove(id), where.erase(id) == 1);
            continue;
        }
        const float x = float(int(next() % 4000) - 2000), z = float(int(next() % 4000) - 2000);
        regions.place(id, 0, at(x, z, float(id)).data());
        where[id] = {x, z};
    }
    std::map<std::pair<int, int>, std::vector<float>> expected;
    for (const auto& [id, xz] : where)
    {
        const RegionKey k = regions.regionOf(0, xz.first, xz.second);
        expected[{k.x, k.z}].push_back(float(id));
    }
    size_t total = 0;
    for (auto& [cell, ids] : expected)
    {
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(tags(regions, RegionKey{0, cell.first, cell.second}), ids);
        total += ids.size();
    }
    EXPECT_EQ(regions.size(), total);
}

TEST(BatchDistance, FullMeshByRadiusShorterForCostlyMeshesWithinBoundsAndEveryKindAsFarAsAnEntity)
{
    struct Case
    {
        float radius;
        bool standIn;
        float full, far;
        float triangles;
    } cases[] = {
        // the stand-in as far as an entity of that size is drawn
        {1000, true, 1500, ViewDistance::forRadius(1000), 0}, // by its radius
        {1000, true, 1500, ViewDistance::forRadius(1000), 800}, // no more than the budget: not shortened
        {2000, true, 1500, ViewDistance::forRadius(2000), 3200}, // four times the budget: half as far
        {1000, true, BatchDistance::FULL_LEAST, ViewDistance::forRadius(1000), 1e9f},
        {10, true, BatchDistance::FULL_LEAST, ViewDistance::forRadius(10), 0},
        {1e6f, true, BatchDistance::FULL_MOST, ViewDistance::forRadius(1e6f), 0},
        {-1, true, BatchDistance::FULL_LEAST, ViewDistance::forRadius(0), 0},
        {500, false, ViewDistance::forRadius(500), ViewDistance::forRadius(500), 5000},
    };
    for (const Case& c : cases)
    {
        const BatchDistance d = BatchDistance::forRadius(c.radius, c.standIn, c.triangles);
        EXPECT_FLOAT_EQ(d.full, c.full) << c.radius;
        EXPECT_FLOAT_EQ(d.far, c.far) << c.radius;
        EXPECT_LE(d.full, d.far);
        EXPECT_FLOAT_EQ(d.shadow, d.full);
    }
}
