/*
 * Calculations behind walking: step lengths and animation time, bounding box depth, ground
 * steepness, timer differences and random wander targets. The functions work on their arguments
 * alone, except wanderRandom, which draws from the standard generator. A wander target takes one
 * such draw per axis, and wanderOffset turns each into a distance from home.
 */
#include "characters/WalkMath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include "Kafle.h"

namespace kafle
{

float playerStepLength(uint16_t gear, float seconds)
{
    return static_cast<float>(gear) * PLAYER_SPEED * seconds;
}

float npcStepTime(int32_t gear, float milliseconds)
{
    // Gear 2 over 32 ms gives 0.064, which at NPC_SPEED is about 8.6 units.
    return milliseconds / 1000.0f * static_cast<float>(gear);
}

float startHeight(float given, bool overGround, float ground)
{
    return overGround && ground > given ? ground : given;
}

float halfDepth(float minZ, float maxZ, bool isNull, bool isInfinite)
{
    if (isNull)
        return 0.0f;
    if (isInfinite)
        return INFINITY;
    return (maxZ - minZ) * 0.5f;
}

bool slopeTooSteep(float positionY, const std::vector<float>& groundHeights)
{
    if (groundHeights.empty())
        return false;
    double lowest = std::floor(std::fabs(static_cast<double>(positionY) + groundHeights[0]));
    double highest = lowest;
    for (float ground : groundHeights)
    {
        // With positionY 10, grounds of 12 and 55.5 count as 22 and 65; the spread of 43 is over
        // the limit.
        const double h = std::floor(std::fabs(static_cast<double>(positionY) + ground));
        lowest = std::min(lowest, h);
        highest = std::max(highest, h);
    }
    return highest - lowest > SLOPE_LIMIT;
}

uint32_t elapsedMilliseconds(uint32_t now, uint32_t last)
{
    // Unsigned subtraction wraps: from 4294967290 to 10 gives 16.
    return now - last;
}

float wanderOffset(int r)
{
    return static_cast<float>(700.0 * (static_cast<double>(r) / 16383.0 - 1.0));
}

int wanderRandom()
{
    // RAND_MAX + 1 is a power of two on the platforms we build for (2^15 with
    // the Windows runtime, 2^31 with glibc), so a division keeps the draw
    // uniform and uses the generator's high bits.
    constexpr unsigned long long span = static_cast<unsigned long long>(RAND_MAX) + 1ULL;
    static_assert(span % 32768ULL == 0, "rand() range must be a multiple of 32768");
    return static_cast<int>(static_cast<unsigned long long>(std::rand()) / (span / 32768ULL));
}

} // namespace kafle
