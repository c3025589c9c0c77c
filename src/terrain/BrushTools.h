#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "Kafle.h"

namespace kafle
{

// The sculpt tools and brush fall-offs. One stamp works on a plain grid of
// 16-bit samples (two's-complement heights, row-major, as Heightmap holds them),
// so tests and benchmarks call it without an engine and the pager only hands
// its grid over.
namespace BrushTools
{
// In the order of the Map sheet's "Tool" combo.
enum class Tool
{
    RaiseLower,  // adds weight x strength (the original brush)
    Smooth,      // toward the mean of the neighbourhood
    Flatten,     // toward the height under the stroke's first point
    SetHeight,   // toward a typed height
    Noise        // adds smooth seeded noise of at most the strength
};

// In the order of the "Fall-off" combo.
enum class Falloff
{
    Linear,    // 1 - d / r (the original brush)
    Smooth,    // smoothstep of the linear value: flat top, soft rim
    Constant   // 1 over the whole disc
};

// Strength the brush's height bar reaches at either end. Tools that move
// samples toward a target move them all the way at this strength (times the
// fall-off) and proportionally less below it.
constexpr int FULL_STRENGTH = 100;
constexpr uint32_t DEFAULT_NOISE_SEED = 19;

// Combo captions: "Raise / lower", "Smooth", "Flatten", "Set height", "Noise";
// "Linear", "Smooth", "Constant".
const std::vector<std::string>& toolNames();
const std::vector<std::string>& falloffNames();
// The tool or fall-off of a combo index; anything else gives the default
// (Raise / lower, Linear).
Tool toolAt(size_t index);
Falloff falloffAt(size_t index);
// Whether the tool needs a typed height (the "Set height" field is shown).
inline bool usesTypedHeight(Tool tool)
{
    return tool == Tool::SetHeight;
}
// Whether the tool's target is the height under the stroke's first point.
inline bool usesStrokeStartHeight(Tool tool)
{
    return tool == Tool::Flatten;
}

// Fall-off at squared distance d2 from the centre of a disc of the radius:
// 1 at the centre; on the rim 0 (Linear, Smooth) or 1 (Constant). Negative
// outside the disc. Radius 0 reaches the centre only, at 1.
float falloffWeight(Falloff falloff, int64_t d2, int64_t radius);
// What sculpting uses: the fall-off clamped to 0..1, except that with Linear
// the outer tenth of the radius is left unchanged, as the original brush does.
float sculptWeight(Falloff falloff, int64_t d2, int64_t radius);
// What painting uses: the fall-off itself (the channel gain is applied by
// TerrainMath::paintChannel; a negative strength removes the layer).
float paintWeight(Falloff falloff, int64_t d2, int64_t radius);

// Half width of the square whose mean Smooth moves a sample toward: 1 (3 x 3)
// up to radius 15, then radius / 8, so big brushes smooth at the same pace.
long smoothReach(long radius);
// Lattice spacing of the noise in samples: the requested one when positive,
// else radius / 4 but at least 2.
long noiseCell(long radius, long requested);
// Smooth value noise in -1..1 at a sample: seeded lattice values, smoothstep
// blended. Depends only on its arguments, so a stamp is repeatable.
float noiseAt(long column, long row, long cell, uint32_t seed);

// What some tools need besides the disc and the strength.
struct Parameters
{
    int16_t target = 0;                  // Flatten and Set height: the height to reach
    uint32_t seed = DEFAULT_NOISE_SEED;  // Noise
    long noiseCell = 0;                  // Noise: lattice spacing, 0 = from the radius
};

// One stamp of the tool on a width x height grid at (column, row). Samples
// outside the grid are neither read nor written (Smooth's mean uses the
// neighbours that exist). Heights saturate at -32768 and 32767. A negative
// radius does nothing. Only cells of the disc change, so the square
// stampRect(column, row, radius) holds every change (for undo).
//  - Raise / lower: h + w * strength truncated toward zero.
//  - Smooth: h + a * (mean - h), Flatten and Set height: h + a * (target - h),
//    with a = w * min(1, |strength| / FULL_STRENGTH), rounded to nearest.
//    Smooth's means come from the heights before the stamp.
//  - Noise: h + trunc(w * strength * noise), so it never moves a sample by
//    more than |strength|.
// w is sculptWeight of the sample.
void stamp(uint16_t* grid, long width, long height, long column, long row, long radius, int strength,
           Tool tool, Falloff falloff, const Parameters& parameters = Parameters());

// One paint stamp on one 8-bit channel of a width x height image of tightly
// packed pixels of pixelBytes bytes, the channel at byte `channel` of each
// pixel: v = paintChannel(v, paintWeight, paintGain(strength)) on every pixel
// of the disc inside the image, with the engine's 8-bit conversions (byte /
// 255 in, 0 / 255 at the ends and floor(v * 256) between out), so that it
// writes what the engine's colour get and set would. The other bytes of the
// pixels are left as they are.
void paintStamp(unsigned char* pixels, long width, long height, size_t pixelBytes, size_t channel, long column,
                long row, long radius, int strength, Falloff falloff);

// Height of a sample (signed), 0 outside the grid: Flatten's target is the
// height under the first stamp of the stroke.
int16_t heightAt(const uint16_t* grid, long width, long height, long column, long row);
}

} // namespace kafle
