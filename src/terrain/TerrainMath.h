#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>
#include "Kafle.h"

namespace kafle
{

// Arithmetic of the terrain: sample addressing, page indices and names, the
// world-to-sample mapping and the brush. No engine types, so tests call it
// directly and the engine-facing classes stay thin.
namespace TerrainMath
{
// Integer pair: a page index (i, j) or a sample (column, row).
struct Cell
{
    int32_t a = 0;
    int32_t b = 0;
    bool operator==(const Cell& o) const { return a == o.a && b == o.b; }
};

// --- heightmap samples -----------------------------------------------------

// Grid element of (column, row); rows are stored one after another.
inline int64_t sampleIndex(int64_t column, int64_t row, int64_t width)
{
    return column + row * width;
}

inline bool insideGrid(int64_t column, int64_t row, int64_t width, int64_t height)
{
    return column >= 0 && row >= 0 && column < width && row < height;
}

// A stored sample is a two's-complement height.
inline int16_t sampleHeight(uint16_t raw)
{
    return static_cast<int16_t>(raw);
}

// Decodes little-endian 16-bit samples from file bytes into out (count samples;
// bytes beyond the end of data are taken as 0). Returns the number of samples
// that came from the data.
size_t decodeSamples(const unsigned char* data, size_t byteCount, uint16_t* out, size_t count);

// Encodes samples as little-endian bytes (2 per sample) into out.
void encodeSamples(const uint16_t* samples, size_t count, unsigned char* out);

// --- pages -----------------------------------------------------------------

// First heightmap column (or row) of page index i: i * samples + size / 2.
inline int32_t firstSample(int32_t pageIndex, int32_t samplesPerPage, int32_t gridSize)
{
    return pageIndex * samplesPerPage + gridSize / 2;
}

// Whether a page whose first column (or row) is `first` shows any of the
// grid's samples [0, gridSize). A map that is not a whole number of pages wide
// has edge pages that reach past it.
inline bool pageOnGrid(int32_t first, int32_t samplesPerPage, int32_t gridSize)
{
    return int64_t(first) + samplesPerPage > 0 && first < gridSize;
}

// "x:" + first row + "y:" + first column; the engine objects of a page are
// named from it.
std::string pageName(int32_t firstColumn, int32_t firstRow);

// The page whose low corner is nearest to world (x, z): coordinates truncated
// to whole units, divided in floating point and rounded half away from zero.
Cell centrePage(float x, float z, int32_t pageSize);

// roundf(v / pageSize) for an integer world coordinate.
int32_t pageOfCoordinate(int32_t v, int32_t pageSize);

// Distance in page units between two page indices, as the pager measures it.
float pageDistance(float ci, float cj, int32_t i, int32_t j);

// Page indices (i, j) that a disc of the given radius around centre (b, c)
// loads: i from b - radius to b + radius outer, j inner, kept when the centre
// distance is strictly less than the radius.
std::vector<Cell> pagesInDisc(int32_t b, int32_t c, int32_t radius);

// Half width of the block of pages refreshed after a brush stroke:
// radius / 3.5 rounded half away from zero.
int32_t refreshHalfWidth(int32_t pageRadius);

// Heightmap column (or row) of a world coordinate: floor(v / step) + size / 2,
// step = pageSize / samplesPerPage in integers.
float worldToSample(float v, int32_t pageSize, int32_t samplesPerPage, int32_t gridSize);

// Cells along a page's edge: one a sample.
inline int32_t pageSegments(int32_t samplesPerPage)
{
    return samplesPerPage < 1 ? 1 : samplesPerPage;
}

// Sample offset of a page vertex at local coordinate v (the page is centred
// on its node): (half + v) / pageSize * samples, truncated towards zero.
inline int32_t vertexSampleOffset(float v, int32_t pageSize, int32_t samplesPerPage)
{
    const float half = static_cast<float>(pageSize / 2);
    // A vertex on a sample lands a rounding error either side of it; the
    // small lift keeps it on its own sample, not the one before.
    return static_cast<int32_t>((half + v) / static_cast<float>(pageSize) * static_cast<float>(samplesPerPage) +
                                1e-3f);
}

// Vertical extent of a page: both 0 means a flat page, which gets 0..2 so its
// box is never empty.
struct HeightRange
{
    float min = 0.0f;
    float max = 0.0f;
};
HeightRange pageHeightRange(float min, float max);

// --- brush -----------------------------------------------------------------

// Linear fall-off at squared distance d2 from the centre of a brush of the
// given radius: 1 at the centre, 0 on the rim. Radius 0 stamps only the centre,
// at full strength. Negative outside the disc.
// (Inline, with the others below, so that a brush stamp's loop over
// thousands of samples does not call into another file for each.)
inline float brushFalloff(int64_t d2, int64_t radius)
{
    if (radius == 0)
        return d2 == 0 ? 1.0f : -1.0f;
    const float d = std::sqrt(static_cast<float>(d2));
    return 1.0f - d / static_cast<float>(radius);
}

// Whether (dx, dy) from the centre lies in the disc of the radius.
inline bool inDisc(int64_t dx, int64_t dy, int64_t radius)
{
    return dx * dx + dy * dy <= radius * radius;
}

// The outer tenth of the radius leaves heights unchanged.
inline float sculptWeight(float falloff)
{
    return falloff >= 0.1f ? falloff : 0.0f;
}

// New height of a sculpted sample: h + weight * strength truncated towards
// zero, saturated to the 16-bit range instead of wrapping.
inline int16_t sculptHeight(int16_t h, float weight, int32_t strength)
{
    // Clamping to whole bounds first and then converting (which truncates
    // towards zero) gives the same as truncating first, without a call to
    // trunc.
    const float sum = static_cast<float>(h) + weight * static_cast<float>(strength);
    const float lo = std::numeric_limits<int16_t>::min();
    const float hi = std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(std::clamp(sum, lo, hi));
}

// Paint gain of a brush strength: strength / 150 * 0.5 (so 150 gives half of
// full scale at the centre).
float paintGain(int32_t strength);

// Channel value after one paint dab, clamped to 0..1.
inline float paintChannel(float value, float falloff, float gain)
{
    return std::clamp(value + falloff * gain, 0.0f, 1.0f);
}
}

} // namespace kafle
