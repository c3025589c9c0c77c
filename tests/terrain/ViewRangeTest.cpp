#include "terrain/ViewRange.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kafle;

// From anywhere the far clip reaches the map's farthest corner; near the
// ground the near clip stays where objects are edited up close.
TEST(ViewRange, FarClipReachesTheFarthestCorner)
{
    const struct
    {
        float x, y, z, above;
        long w, h;
    } cases[] = {
        {0, 100, 0, 80, 1000, 1000},   {9000, 300, -9000, 200, 1000, 1000}, {0, 30000, 0, 29000, 8192, 8192},
        {-81000, 500, 81000, 100, 8192, 8192}, {0, 100, 0, 50, 1024, 256}, {NAN, 100, 0, NAN, 1000, 1000},
    };
    for (const auto& c : cases)
    {
        const ViewRange r = viewRange(c.x, c.y, c.z, c.above, c.w, c.h, 20.0f);
        const float x = std::isfinite(c.x) ? c.x : 0.0f;
        for (float cx : {-1.0f, 1.0f})
            for (float cz : {-1.0f, 1.0f})
            {
                const float dx = cx * c.w * 10.0f - x, dz = cz * c.h * 10.0f - c.z;
                EXPECT_GE(r.farClip, std::sqrt(dx * dx + dz * dz + c.y * c.y)) << c.x << ", " << c.z;
            }
        EXPECT_GE(r.farClip, 5000.0f);
        EXPECT_GE(r.nearClip, 25.0f);
        EXPECT_LT(r.nearClip, r.farClip / 100);
        if (!(c.above > 1250))
        {
            EXPECT_EQ(r.nearClip, 25.0f);
        }
    }
}

TEST(ViewRange, DefaultHazeLeavesTheNearMapClear)
{
    const HazeRange small = defaultHazeRange(1000, 1000, 20);
    EXPECT_GE(small.start, 8000.0f);
    EXPECT_GT(small.end, small.start);
    const HazeRange big = defaultHazeRange(8192, 8192, 20);
    EXPECT_GT(big.start, small.start);
    // from high above the middle, the far corners are hazy, not gone
    EXPECT_GT(big.end, 8192 * 20 * 0.71f * 1.2f);
    EXPECT_LT(big.end, 8192 * 20 * 1.42f * 1.5f);
}
