#include <gtest/gtest.h>

#include "characters/WalkMath.h"

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace kafle;

// Wander offsets are 700 * (r / 16383 - 1); they stay within about 700 of
// home only if the random integers stay within 0..32767 (glibc's rand()
// itself goes up to 2^31 - 1). The draws must also cover that range evenly.
TEST(WanderRandom, UniformOverZeroTo32767)
{
    constexpr int buckets = 64;
    constexpr int perBucket = 4096;
    std::vector<int> counts(buckets, 0);
    int lowest = 32767, highest = 0;
    for (int i = 0; i < buckets * perBucket; ++i)
    {
        const int r = wanderRandom();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
        // Each bucket is 32768 / 64 = 512 values wide, so 32767 lands in bucket 63. The range
        // assertions must come first: 32768 would index past the end of counts.
        ++counts[r / (32768 / buckets)];
    }
    // With 262144 draws, each value is expected 8 times, so an even source practically never
    // misses all 16 values at either end.
    EXPECT_LT(lowest, 16);
    EXPECT_GT(highest, 32767 - 16);
    double chiSquare = 0.0;
    for (int c : counts)
        chiSquare += double(c - perBucket) * (c - perBucket) / perBucket;
    // 63 degrees of freedom: 103.4 is exceeded with probability 0.001.
    EXPECT_LT(chiSquare, 103.4);
}

TEST(WanderOffset, SpansAbout700EitherSide)
{
    const struct
    {
        int r;
        float offset;
    } cases[] = {
        {0, -700.0f},
        {16383, 0.0f},
        {16384, 700.0f / 16383.0f},
        {32766, 700.0f},
        {32767, 700.0f + 700.0f / 16383.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(wanderOffset(c.r), c.offset, 1e-4f) << "r = " << c.r;
}

// Samples count as floor(|position y + ground y|); more than 40 apart is too steep.
TEST(SlopeTooSteep, SpreadOfFlooredSamples)
{
    // The magnitude is taken before the spread: -20 and 21 give 20 and 21, only 1 apart, while -50
    // and -5 give 45.
    const struct
    {
        const char* why;
        float positionY;
        std::vector<float> ground;
        bool steep;
    } cases[] = {
        {"no samples", 0.0f, {}, false},
        {"one sample", 0.0f, {500.0f}, false},
        {"spread exactly 40", 0.0f, {0.0f, 40.0f}, false},
        {"spread 41", 0.0f, {0.0f, 41.0f}, true},
        {"40.9 floors to 40", 0.0f, {0.0f, 40.9f}, false},
        {"floors apart by 41 though 40.2 apart", 0.0f, {0.9f, 41.1f}, true},
        {"order does not matter", 0.0f, {41.0f, 20.0f, 0.0f}, true},
        {"the position height shifts every sample", 1000.0f, {0.0f, 30.0f}, false},
        {"magnitudes: -20 and +21 count as 20 and 21", 0.0f, {-20.0f, 21.0f}, false},
        {"magnitudes: -50 and -5 count as 50 and 5", 0.0f, {-50.0f, -5.0f}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(slopeTooSteep(c.positionY, c.ground), c.steep) << c.why;
}

// The start position's height holds (the default world's ground there is a
// little below it) unless the ground stands over it: a saved world whose
// imported ground rose 1300 units there started the player, and the walk
// camera, under the ground, showing nothing of the world.
TEST(StartHeight, OnTheGroundOnlyWhereTheGroundIsAbove)
{
    const struct
    {
        const char* why;
        float given;
        bool overGround;
        float ground;
        float expected;
    } cases[] = {
        {"ground a little below: as given", 0.0f, true, -1.8f, 0.0f},
        {"ground far below: as given", 0.0f, true, -500.0f, 0.0f},
        {"ground at the point", 0.0f, true, 0.0f, 0.0f},
        {"ground above", 0.0f, true, 1321.0f, 1321.0f},
        {"ground just above", 0.0f, true, 0.25f, 0.25f},
        {"no ground there", 0.0f, false, 1321.0f, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(startHeight(c.given, c.overGround, c.ground), c.expected) << c.why;
}

TEST(HalfDepth, BoxKinds)
{
    EXPECT_EQ(halfDepth(-30.0f, 30.0f, false, false), 30.0f);
    EXPECT_EQ(halfDepth(10.0f, 14.0f, false, false), 2.0f);
    EXPECT_EQ(halfDepth(0.0f, 0.0f, true, false), 0.0f);
    EXPECT_TRUE(std::isinf(halfDepth(0.0f, 0.0f, false, true)));
}

TEST(ElapsedMilliseconds, WrapsWithTheTimer)
{
    EXPECT_EQ(elapsedMilliseconds(1040u, 1000u), 40u);
    // Unsigned subtraction wraps modulo 2^32: 16 ticks up to the wrap plus 16 after it make 0x20.
    EXPECT_EQ(elapsedMilliseconds(0x10u, 0xFFFFFFF0u), 0x20u);
}
