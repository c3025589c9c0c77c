/*
 * Computes the terrain height at a world position, samples it into a 16-bit grid, and derives from
 * such a grid the weights of the ground layers. The order of steps in terrainHeight() matters:
 * hills, mountains and ridges add to the height, then plateau, valley and village blend it towards
 * levels of their own, the village last. generateLayerImage() reads finished samples, not the
 * height function, so a flat grid works too. Both grid loops centre the samples on the world
 * origin in the same way and have to stay in step.
 */
#include "Heightfield.h"

#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace worldgen
{

namespace
{

using Segment = RidgeLine;

// Steep ridges the walker cannot cross: their flanks rise 420 units over
// 400, up to 1.6 units per unit, twice the walk's slope limit.
const std::vector<Segment> ridges = {
    {1400.0f, -2300.0f, 3000.0f, -4200.0f},
    {-1700.0f, 1900.0f, -800.0f, 2800.0f},
    {4200.0f, 900.0f, 5200.0f, 2600.0f},
    {-5500.0f, -3500.0f, -4200.0f, -5200.0f},
};
// smoothstep is steepest halfway, at 1.5 times the average rise: 1.5 * 420 / 400 = 1.575. Changing
// the height or the half width therefore changes whether a ridge still stops the walker.
constexpr float ridgeHeight = 420.0f;
constexpr float ridgeHalfWidth = 400.0f;

constexpr float plateauX = -3400.0f, plateauZ = -600.0f;
constexpr float plateauRadius = 1400.0f;
constexpr float plateauTop = 420.0f;
constexpr float plateauCliff = 160.0f; // cliff width; a ramp on the east side is wider
constexpr float plateauRamp = 2000.0f;
// Must stay a unit vector (0.36 + 0.64 = 1): terrainHeight() takes its dot product as a cosine,
// and plateauRampLine() measures distances along it.
constexpr float rampDirX = 0.6f, rampDirZ = -0.8f;

// Lies below -190, the height at which layerWeights() removes the last grass, with room for the
// small floor noise.
constexpr float valleyFloor = -220.0f;
constexpr float valleyFloorHalfWidth = 150.0f;
constexpr float valleyWall = 900.0f;

constexpr float villageFlat = 1100.0f;
constexpr float villageFade = 2000.0f;

float distanceToSegment(float x, float z, const Segment& s, float& along)
{
    const float dx = s.x2 - s.x1, dz = s.z2 - s.z1;
    // Projects the point onto the line as a fraction of its length. The squared length is the
    // divisor, so the two ends must differ. For the ridge from (-1700, 1900) to (-800, 2800), the
    // point (-800, 1900) gives t = 0.5 and a distance of about 636.
    float t = ((x - s.x1) * dx + (z - s.z1) * dz) / (dx * dx + dz * dz);
    // Past either end the nearest point is the end itself, which gives the ridges rounded ends.
    t = std::min(1.0f, std::max(0.0f, t));
    along = t;
    const float px = s.x1 + t * dx - x, pz = s.z1 + t * dz - z;
    return std::sqrt(px * px + pz * pz);
}

float mix(float a, float b, float t)
{
    return a + (b - a) * t;
}

} // namespace

const std::vector<RidgeLine>& ridgeLines()
{
    return ridges;
}

RidgeLine plateauRampLine()
{
    // The foot is where the ramp's blend reaches 0, 3400 from the centre; the top lies 200 inside
    // the rim. The line runs from (-1360, -3320) to (-2680, -1560).
    const float foot = plateauRadius + plateauRamp, top = plateauRadius - 200.0f;
    return {plateauX + rampDirX * foot, plateauZ + rampDirZ * foot, plateauX + rampDirX * top,
            plateauZ + rampDirZ * top};
}

float terrainHeight(float x, float z, float northEdge)
{
    // Rolling hills: broad swells plus smaller hills.
    float h = fbm(x / 3600.0f, z / 3600.0f, 5, 11u, 0, 0.45f) * 300.0f;
    h += gradientNoise(x / 11000.0f, z / 11000.0f, 12u) * 320.0f;

    // Mountains along the far north edge, for the skyline: from 3500 inside
    // the edge (never nearer the village than in the shipped world).
    const float mountainsFrom = std::min(-6500.0f, northEdge + 3500.0f);
    // z falls towards the north, so the edges run downwards. With the default edge of -10000 the
    // mountains begin at -6500 and are full at -9500; a map of 500 rows ends at -5000 and gets
    // none.
    const float north = smoothstep(mountainsFrom, mountainsFrom - 3000.0f, z);
    if (north > 0.0f)
        h += north * (ridged(x / 2500.0f, z / 2500.0f, 4, 13u) * 1400.0f + 200.0f);

    for (const Segment& s : ridges)
    {
        float along = 0.0f;
        const float d = distanceToSegment(x, z, s, along);
        if (d < ridgeHalfWidth)
        {
            // The ridges share one seed and the fixed 0.5, so their crests follow the same profile
            // from first end to second.
            const float crest = 1.0f + 0.2f * gradientNoise(along * 3.0f, 0.5f, 14u);
            // Rounded crest and foot: sharp creases alias on the coarse page mesh.
            h += ridgeHeight * crest * smoothstep(ridgeHalfWidth, 0.0f, d);
        }
    }

    // Plateau: a flat top with cliffs, reached by one long ramp.
    {
        const float dx = x - plateauX, dz = z - plateauZ;
        const float d = std::sqrt(dx * dx + dz * dz);
        // 1 towards the ramp, which faces north-east, away from the village.
        const float facing = d > 0.0f ? (dx * rampDirX + dz * rampDirZ) / d : 0.0f;
        // facing is the cosine of the angle to the ramp's axis: within about 18 degrees the slope
        // is 2000 wide, beyond about 37 it is the 160 cliff. Rising 420 from level ground, the
        // ramp is at most about 0.32 steep and the cliff about 3.9.
        const float edge = mix(plateauCliff, plateauRamp, smoothstep(0.80f, 0.95f, facing));
        const float w = smoothstep(plateauRadius + edge, plateauRadius, d);
        if (w > 0.0f)
            h = mix(h, plateauTop + fbm(x / 900.0f, z / 900.0f, 3, 15u) * 25.0f, w);
    }

    // A winding valley south of the village.
    {
        const float centre = 3800.0f + 600.0f * std::sin(x / 1700.0f);
        const float d = std::fabs(z - centre);
        // Full depth reaches 150 to each side of the centre line, which swings between z 3200 and
        // 4400; the earlier ground is back at 1050.
        const float w = smoothstep(valleyFloorHalfWidth + valleyWall, valleyFloorHalfWidth, d);
        if (w > 0.0f)
            h = mix(h, valleyFloor + gradientNoise(x / 700.0f, z / 700.0f, 16u) * 12.0f, w);
    }

    // The village: nearly level ground at height 0 around the start.
    {
        const float dx = x - startX, dz = z - startZ;
        const float d = std::sqrt(dx * dx + dz * dz);
        // Full within 1100 of the start and gone at 2000. Running last, it also levels whatever
        // the earlier steps pushed into that circle.
        const float w = smoothstep(villageFade, villageFlat, d);
        if (w > 0.0f)
            h = mix(h, gradientNoise(x / 500.0f, z / 500.0f, 17u) * 4.0f, w);
    }
    return h;
}

std::vector<std::int16_t> generateHeightmap(int width, int height)
{
    std::vector<std::int16_t> out(static_cast<std::size_t>(width) * height);
    // Uses the same integer halving as z below, so row 0 lies exactly on the north edge: 1000 rows
    // run from -10000 to 9980.
    const float northEdge = -static_cast<float>(height / 2) * sampleSpacing;
    for (int r = 0; r < height; ++r)
    {
        const float z = static_cast<float>(r - height / 2) * sampleSpacing;
        for (int c = 0; c < width; ++c)
        {
            const float x = static_cast<float>(c - width / 2) * sampleSpacing;
            const float h = std::round(terrainHeight(x, z, northEdge));
            // The clamp must come before the cast, since converting an out-of-range float to an
            // integer is undefined in C++.
            out[static_cast<std::size_t>(r) * width + c] =
                static_cast<std::int16_t>(std::min(32767.0f, std::max(-32768.0f, h)));
        }
    }
    return out;
}

std::vector<std::int16_t> flatHeightmap(int width, int height)
{
    return std::vector<std::int16_t>(static_cast<std::size_t>(width) * height, 0);
}

std::vector<std::uint8_t> encodeHeightmap(const std::vector<std::int16_t>& samples)
{
    std::vector<std::uint8_t> bytes(samples.size() * 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        // The unsigned type gives the two's complement bits of negative heights: -220 becomes
        // 0xFF24, written as 0x24 then 0xFF whatever the host's byte order.
        const auto u = static_cast<std::uint16_t>(samples[i]);
        bytes[2 * i] = static_cast<std::uint8_t>(u & 0xFFu);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(u >> 8);
    }
    return bytes;
}

float slopeAt(const std::vector<std::int16_t>& s, int width, int height, int c, int r)
{
    const int c0 = std::max(0, c - 1), c1 = std::min(width - 1, c + 1);
    const int r0 = std::max(0, r - 1), r1 = std::min(height - 1, r + 1);
    auto at = [&](int cc, int rr) { return static_cast<float>(s[static_cast<std::size_t>(rr) * width + cc]); };
    // Dividing by the real span covers the border, where it is one step instead of two. Inside,
    // neighbours 18 apart in height give 18 / 40 = 0.45, where rock begins. A grid one sample wide
    // counts as level along that axis.
    const float gx = c1 > c0 ? (at(c1, r) - at(c0, r)) / (static_cast<float>(c1 - c0) * sampleSpacing) : 0.0f;
    const float gz = r1 > r0 ? (at(c, r1) - at(c, r0)) / (static_cast<float>(r1 - r0) * sampleSpacing) : 0.0f;
    return std::sqrt(gx * gx + gz * gz);
}

LayerWeights layerWeights(float height, float slope, float patch, float path)
{
    LayerWeights w;
    // Rock from about 25 degrees, full by about 40.
    w.rock = smoothstep(0.45f, 0.85f, slope);
    // Low ground (the valley floor) is bare, wet dirt.
    const float low = smoothstep(-120.0f, -190.0f, height);
    // The factors multiply, so one alone can remove the grass: patch at -0.45 or less, height at
    // -190 or less, or a path of 1.
    const float grassy = smoothstep(-0.45f, -0.15f, patch) * (1.0f - low) * (1.0f - path);
    // Rock takes its share first and grass gets part of the rest, so the two never sum above 1. At
    // slope 0.65 rock is 0.5 and grass at most 0.5.
    w.grass = (1.0f - w.rock) * grassy;
    w.dark = std::min(1.0f, 0.15f + 0.35f * low + 0.25f * smoothstep(0.2f, 0.7f, patch));
    return w;
}

std::vector<std::uint8_t> generateLayerImage(const std::vector<std::int16_t>& samples, int width, int height)
{
    // samples must hold width * height entries in the row order of generateHeightmap().
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    auto toByte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::min(1.0f, std::max(0.0f, v)) * 255.0f));
    };
    for (int r = 0; r < height; ++r)
    {
        const float z = static_cast<float>(r - height / 2) * sampleSpacing;
        for (int c = 0; c < width; ++c)
        {
            const float x = static_cast<float>(c - width / 2) * sampleSpacing;
            const float patch = fbm(x / 1500.0f, z / 1500.0f, 4, 21u);
            // A worn square in the middle of the village.
            const float dx = x - startX + 250.0f, dz = z - startZ;
            // This is a disc centred 250 west of the start, full out to 230 and gone at 330.
            const float square = smoothstep(330.0f, 230.0f, std::sqrt(dx * dx + dz * dz));
            // The lane runs east-west through the village.
            const float laneZ = startZ + 120.0f * std::sin(x / 900.0f);
            const float lane = smoothstep(70.0f, 35.0f, std::fabs(z - laneZ)) * smoothstep(-2600.0f, -2200.0f, x) *
                               smoothstep(2600.0f, 2200.0f, x);
            // Taking the larger value avoids doubling the wear where lane and square overlap; 0.85
            // leaves some grass even on the most worn ground.
            const float path = std::max(square, lane) * 0.85f;
            const std::size_t i = static_cast<std::size_t>(r) * width + c;
            const LayerWeights w = layerWeights(samples[i], slopeAt(samples, width, height, c, r), patch, path);
            rgb[3 * i] = toByte(w.dark);
            rgb[3 * i + 1] = toByte(w.grass);
            rgb[3 * i + 2] = toByte(w.rock);
        }
    }
    return rgb;
}

} // namespace worldgen
