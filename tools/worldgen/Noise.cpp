/*
 * Provides repeatable pseudo-random values: an integer hash, tiling noise built on it, and a small
 * number sequence. The noise functions hash the lattice cells around a point, so a result depends
 * only on the coordinates, seed and period, not on earlier calls. Wrapping cell numbers by the
 * period before hashing makes the pattern tile, and fbm and ridged sum several octaves of
 * gradientNoise. Only Sequence carries state from one call to the next.
 */
#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace worldgen
{

namespace
{

// The % operator keeps the sign of its left side, so negative results are shifted up: -1 with
// period 8 gives 7. A period of 0 or less turns tiling off.
int wrap(int v, int period)
{
    if (period <= 0)
        return v;
    int m = v % period;
    return m < 0 ? m + period : m;
}

// Maps 0, 0.5 and 1 to themselves. The first and second derivatives vanish at both ends, so
// neighbouring cells join without creases.
float fade(float t)
{
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// Dot product of the lattice point's gradient with the offset (dx, dy).
float gradientDot(std::int32_t ix, std::int32_t iy, std::uint32_t seed, float dx, float dy)
{
    // Sixteen evenly spread unit directions; a table keeps this exact.
    static const float dirs[16][2] = {
        {1.0f, 0.0f},          {0.92387953f, 0.38268343f},  {0.70710678f, 0.70710678f},
        {0.38268343f, 0.92387953f}, {0.0f, 1.0f},           {-0.38268343f, 0.92387953f},
        {-0.70710678f, 0.70710678f}, {-0.92387953f, 0.38268343f}, {-1.0f, 0.0f},
        {-0.92387953f, -0.38268343f}, {-0.70710678f, -0.70710678f}, {-0.38268343f, -0.92387953f},
        {0.0f, -1.0f},         {0.38268343f, -0.92387953f}, {0.70710678f, -0.70710678f},
        {0.92387953f, -0.38268343f}};
    const float* g = dirs[hash2(ix, iy, seed) & 15u];
    return g[0] * dx + g[1] * dy;
}

} // namespace

// Unsigned arithmetic wraps by definition, so negative coordinates are fine and results are the
// same on every platform. The rotation between mixing in x and y makes their order matter.
std::uint32_t hash2(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float hashUnit(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    // Dropping 8 bits leaves 24, which a float holds exactly. The largest result is 16777215 /
    // 16777216, so 1 is never reached.
    return static_cast<float>(hash2(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

float gradientNoise(float x, float y, std::uint32_t seed, int period)
{
    return gradientNoise(x, y, seed, period, period);
}

float gradientNoise(float x, float y, std::uint32_t seed, int periodX, int periodY)
{
    // A plain cast would round towards zero; floor puts -0.3 in cell -1 with offset 0.7.
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int x0 = static_cast<int>(fx);
    const int y0 = static_cast<int>(fy);
    const float dx = x - fx;
    const float dy = y - fy;
    // Only the hashed cell numbers wrap, while the offsets stay as they are. With period 4, x =
    // 3.5 blends cells 3 and 0, the same pair that meets at the other edge.
    const int ax = wrap(x0, periodX), bx = wrap(x0 + 1, periodX);
    const int ay = wrap(y0, periodY), by = wrap(y0 + 1, periodY);
    const float n00 = gradientDot(ax, ay, seed, dx, dy);
    const float n10 = gradientDot(bx, ay, seed, dx - 1.0f, dy);
    const float n01 = gradientDot(ax, by, seed, dx, dy - 1.0f);
    const float n11 = gradientDot(bx, by, seed, dx - 1.0f, dy - 1.0f);
    const float u = fade(dx);
    const float v = fade(dy);
    const float a = n00 + (n10 - n00) * u;
    const float b = n01 + (n11 - n01) * u;
    // 2D gradient noise peaks near 0.7; scale to roughly [-1, 1].
    return (a + (b - a) * v) * 1.4142135f;
}

float fbm(float x, float y, int octaves, std::uint32_t seed, int period, float gain)
{
    float sum = 0.0f, amplitude = 1.0f, norm = 0.0f;
    for (int i = 0; i < octaves; ++i)
    {
        // Each octave has its own seed, and its period doubles with the frequency, so the sum
        // still tiles at the original period. At least one octave is needed, or norm stays 0.
        sum += amplitude * gradientNoise(x, y, seed + 1013u * static_cast<std::uint32_t>(i), period);
        norm += amplitude;
        amplitude *= gain;
        x *= 2.0f;
        y *= 2.0f;
        if (period > 0)
            period *= 2;
    }
    return sum / norm;
}

float ridged(float x, float y, int octaves, std::uint32_t seed, int period)
{
    float sum = 0.0f, amplitude = 1.0f, norm = 0.0f;
    for (int i = 0; i < octaves; ++i)
    {
        // Folding at zero puts crests where the noise changes sign, and squaring narrows them:
        // noise 0 gives 1, noise 0.5 gives 0.25.
        const float n = 1.0f - std::fabs(gradientNoise(x, y, seed + 7919u * static_cast<std::uint32_t>(i), period));
        sum += amplitude * n * n;
        norm += amplitude;
        amplitude *= 0.5f;
        x *= 2.0f;
        y *= 2.0f;
        if (period > 0)
            period *= 2;
    }
    return sum / norm;
}

float cellular(float x, float y, std::uint32_t seed, int period, float* secondDistance, std::uint32_t* nearestId)
{
    const int cx = static_cast<int>(std::floor(x));
    const int cy = static_cast<int>(std::floor(y));
    // Distances are squared until the end. A point in the 3 x 3 block is at most 8 away by that
    // measure, so 16 is always replaced.
    float best = 16.0f, second = 16.0f;
    std::uint32_t id = 0;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i)
        {
            const int gx = cx + i, gy = cy + j;
            const int hx = wrap(gx, period), hy = wrap(gy, period);
            // The hash takes the wrapped cell, but the point is placed in the unwrapped one, so
            // distances stay right across the tile edge.
            const float px = static_cast<float>(gx) + hashUnit(hx, hy, seed);
            const float py = static_cast<float>(gy) + hashUnit(hx, hy, seed ^ 0x5bd1e995u);
            const float d = (px - x) * (px - x) + (py - y) * (py - y);
            if (d < best)
            {
                second = best;
                best = d;
                id = hash2(hx, hy, seed + 1u);
            }
            else if (d < second)
                second = d;
        }
    if (secondDistance)
        *secondDistance = std::sqrt(second);
    if (nearestId)
        *nearestId = id;
    return std::sqrt(best);
}

float smoothstep(float edge0, float edge1, float x)
{
    // The edges must differ. With edges 0 and 0.5, x = 0.25 gives t = 0.5 and a result of 0.5.
    float t = (x - edge0) / (edge1 - edge0);
    t = std::min(1.0f, std::max(0.0f, t));
    return t * t * (3.0f - 2.0f * t);
}

std::uint32_t Sequence::next()
{
    // The step is odd, so the state passes through all 2^32 values before it repeats; the lines
    // below only scramble a copy.
    state += 0x9E3779B9u;
    std::uint32_t z = state;
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

float Sequence::uniform(float lo, float hi)
{
    // Uses the top 24 bits as a fraction, as hashUnit does: a fraction of 0.5 between 2 and 6
    // gives 4.
    return lo + (hi - lo) * static_cast<float>(next() >> 8) * (1.0f / 16777216.0f);
}

} // namespace worldgen
