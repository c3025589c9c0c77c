/*
 * Works out what one stamp of the brush does to a grid of heights or to one channel of an image.
 * Both kinds of stamp clip the disc to the grid, walk it row by row and take each sample's weight
 * from a table built for that call. Sculpting then applies the tool's rule, with a summed-area
 * table giving the means for Smooth and a hashed lattice giving the offsets for Noise. Results are
 * written in place, and no brush state is kept between calls.
 */
#include "terrain/BrushTools.h"

#include "terrain/TerrainMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>
#include "Kafle.h"

namespace kafle
{

namespace BrushTools
{
namespace
{
const int32_t LOWEST = std::numeric_limits<int16_t>::min();
const int32_t HIGHEST = std::numeric_limits<int16_t>::max();

// Takes 64 bits so that a sum can leave the 16-bit range before it is cut back: 32700 + 100 gives
// 32767 and does not wrap to a negative height.
int16_t saturate(int64_t h)
{
    return static_cast<int16_t>(std::clamp<int64_t>(h, LOWEST, HIGHEST));
}

float smoothstep(float t)
{
    // The clamp makes negative input 0 and input above 1 exactly 1; in between, 0.25 gives 0.0625
    // * 2.5 = 0.15625.
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Largest dx with dx * dx + dy * dy <= radius * radius (-1 when none).
long discHalfWidth(long radius, long dy)
{
    const int64_t rest = int64_t(radius) * radius - int64_t(dy) * dy;
    if (rest < 0)
        return -1;
    // The root is taken in floating point and may be off by one for large values, so the two loops
    // settle it in integers. For radius 10 and dy 6 the rest is 64 and the half width 8.
    int64_t h = static_cast<int64_t>(std::sqrt(static_cast<double>(rest)));
    while (h * h > rest)
        --h;
    while ((h + 1) * (h + 1) <= rest)
        ++h;
    return long(h);
}

// A brush's weights by squared distance from the centre. A weight depends
// only on that distance, so one square root per distance serves the disc's
// samples (about three per distinct distance). Beyond any slider's reach the
// table would outgrow its use and the weights are worked out as asked.
template <typename Weight>
class WeightTable
{
public:
    WeightTable(long radius, Weight weight) : weight(weight)
    {
        if (radius <= 1024)
        {
            // One entry for each squared distance from 0 to radius * radius, the rim included:
            // radius 10 needs 101. The radius must not be negative here; both stamps return early
            // on one.
            table.resize(size_t(radius) * size_t(radius) + 1);
            for (size_t d2 = 0; d2 < table.size(); ++d2)
                table[d2] = this->weight(int64_t(d2));
        }
    }
    float operator()(int64_t d2) const { return d2 < int64_t(table.size()) ? table[size_t(d2)] : weight(d2); }

private:
    Weight weight;
    std::vector<float> table;
};

// Fraction of the way toward a target that a sample of weight 1 moves.
double pull(int strength)
{
    // The sign of the strength is dropped, so -50 pulls toward the target by half just as 50 does.
    // The cap at 1 keeps a sample from overshooting.
    return std::min(1.0, std::abs(static_cast<double>(strength)) / FULL_STRENGTH);
}

// Moves h toward target by the fraction, rounded to the nearest height.
int16_t toward(int16_t h, double target, double fraction)
{
    // From 100 toward 200 by 0.25 gives 125. A step that rounds to zero leaves the sample alone:
    // from 100 toward 102 by 0.2 is 0.4, so it stays at 100.
    return saturate(h + std::llround(fraction * (target - h)));
}

// Integer hash of a lattice point (a 32-bit finaliser over the mixed inputs):
// the same on every machine, unlike std::hash.
uint32_t latticeHash(int64_t x, int64_t y, uint32_t seed)
{
    // Unsigned arithmetic wraps by definition, and the casts wrap negative coordinates the same
    // way, so no step depends on the platform.
    uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float latticeValue(int64_t x, int64_t y, uint32_t seed)
{
    // The low 16 bits, 0 to 65535, are spread over -1 to 1 with both ends included.
    return static_cast<float>(latticeHash(x, y, seed) & 0xFFFFu) / 32767.5f - 1.0f;
}

int64_t floorDiv(int64_t a, int64_t b)
{
    // Division in C++ rounds toward zero, so a negative inexact quotient is one too high: -1 / 4
    // gives 0 and is corrected to -1. Lattice cells left of or above zero thus keep their full
    // width.
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Sums of heights over the rectangle x0 <= x < x1, y0 <= y < y1 of the grid
// (already clipped), as a summed-area table, so that each sample's mean costs
// four reads whatever the reach.
class AreaSums
{
public:
    // The table has one more row and column than the rectangle. They stay zero, so sums that start
    // at the rectangle's edge need no special case.
    AreaSums(const uint16_t* grid, long width, long x0, long y0, long x1, long y1)
        : x0(x0), y0(y0), stride(x1 - x0 + 1), sums(size_t(stride) * size_t(y1 - y0 + 1), 0)
    {
        for (long y = y0; y < y1; ++y)
        {
            int64_t row = 0;
            for (long x = x0; x < x1; ++x)
            {
                row += TerrainMath::sampleHeight(grid[TerrainMath::sampleIndex(x, y, width)]);
                // `row` is the sum of this row up to x; adding the entry above it gives the sum of
                // the whole block up to (x, y).
                at(x + 1, y + 1) = at(x + 1, y) + row;
            }
        }
    }

    // Sum over ax <= x < bx, ay <= y < by (inside the table's rectangle).
    int64_t sum(long ax, long ay, long bx, long by) const
    {
        // The strips left of and below the wanted block are taken off the big block; their shared
        // corner went twice and is added back once.
        return get(bx, by) - get(ax, by) - get(bx, ay) + get(ax, ay);
    }

private:
    int64_t& at(long x, long y) { return sums[size_t(y - y0) * size_t(stride) + size_t(x - x0)]; }
    int64_t get(long x, long y) const { return sums[size_t(y - y0) * size_t(stride) + size_t(x - x0)]; }

    // `stride` has to stay declared before `sums`: members are initialised in declaration order,
    // and the size of `sums` is computed from it.
    long x0, y0, stride;
    std::vector<int64_t> sums;
};
}

const std::vector<std::string>& toolNames()
{
    static const std::vector<std::string> names{"Raise / lower", "Smooth", "Flatten", "Set height", "Noise"};
    return names;
}

const std::vector<std::string>& falloffNames()
{
    static const std::vector<std::string> names{"Linear", "Smooth", "Constant"};
    return names;
}

Tool toolAt(size_t index)
{
    // The names stand in the order of the enum, so the index converts directly. A new tool needs
    // its name at the same place in the list.
    return index < toolNames().size() ? static_cast<Tool>(index) : Tool::RaiseLower;
}

Falloff falloffAt(size_t index)
{
    return index < falloffNames().size() ? static_cast<Falloff>(index) : Falloff::Linear;
}

float falloffWeight(Falloff falloff, int64_t d2, int64_t radius)
{
    const float linear = TerrainMath::brushFalloff(d2, radius);
    // Outside the disc the value is at most -1 for any fall-off, even just past the rim; this test
    // also keeps Constant from giving 1 there.
    if (d2 > radius * radius)
        return std::min(linear, -1.0f);
    switch (falloff)
    {
    case Falloff::Smooth:
        return smoothstep(linear);
    case Falloff::Constant:
        return 1.0f;
    case Falloff::Linear:
    default:
        return linear;
    }
}

float sculptWeight(Falloff falloff, int64_t d2, int64_t radius)
{
    const float f = falloffWeight(falloff, d2, radius);
    // Linear has its own rule in TerrainMath, so the plain clamp serves Smooth and Constant only.
    if (falloff == Falloff::Linear)
        return TerrainMath::sculptWeight(f);
    return std::clamp(f, 0.0f, 1.0f);
}

float paintWeight(Falloff falloff, int64_t d2, int64_t radius)
{
    return falloffWeight(falloff, d2, radius);
}

long smoothReach(long radius)
{
    return std::max(1L, radius / 8);
}

long noiseCell(long radius, long requested)
{
    // Integer division: radius 20 gives 5, and radii up to 11 give 2.
    return requested > 0 ? requested : std::max(2L, radius / 4);
}

float noiseAt(long column, long row, long cell, uint32_t seed)
{
    cell = std::max(1L, cell);
    const int64_t ix = floorDiv(column, cell);
    const int64_t iy = floorDiv(row, cell);
    // floorDiv keeps the offset within the cell from 0 to cell - 1. Column 7 with cell 4 lies in
    // lattice cell 1 at offset 3, so t is 0.75 and the blend 0.84375. Adjoining cells share their
    // lattice values and smoothstep is level at both ends, so no crease shows between them.
    const float fx = smoothstep(static_cast<float>(column - ix * cell) / static_cast<float>(cell));
    const float fy = smoothstep(static_cast<float>(row - iy * cell) / static_cast<float>(cell));
    const float top = latticeValue(ix, iy, seed) + fx * (latticeValue(ix + 1, iy, seed) - latticeValue(ix, iy, seed));
    const float bottom =
        latticeValue(ix, iy + 1, seed) + fx * (latticeValue(ix + 1, iy + 1, seed) - latticeValue(ix, iy + 1, seed));
    return std::clamp(top + fy * (bottom - top), -1.0f, 1.0f);
}

int16_t heightAt(const uint16_t* grid, long width, long height, long column, long row)
{
    if (grid == nullptr || !TerrainMath::insideGrid(column, row, width, height))
        return 0;
    return TerrainMath::sampleHeight(grid[TerrainMath::sampleIndex(column, row, width)]);
}

void stamp(uint16_t* grid, long width, long height, long column, long row, long radius, int strength, Tool tool,
           Falloff falloff, const Parameters& parameters)
{
    if (grid == nullptr || radius < 0 || width <= 0 || height <= 0)
        return;

    // The disc clipped to the grid.
    const long x0 = std::max(column - radius, 0L), x1 = std::min(column + radius + 1, width);
    // The ends are exclusive: centre 5 with radius 10 covers 0 to 15, so the range is 0 to 16. A
    // disc wholly off the grid gives an empty range and returns below.
    const long y0 = std::max(row - radius, 0L), y1 = std::min(row + radius + 1, height);
    if (x0 >= x1 || y0 >= y1)
        return;

    const double fraction = pull(strength);
    const long reach = smoothReach(radius);
    // Smooth's means read the heights as they were before this stamp.
    std::optional<AreaSums> sums;
    // The table reaches beyond the clipped disc by the smoothing reach, cut at the grid's edges,
    // so each window asked for below lies inside it.
    if (tool == Tool::Smooth)
        sums.emplace(grid, width, std::max(x0 - reach, 0L), std::max(y0 - reach, 0L), std::min(x1 + reach, width),
                     std::min(y1 + reach, height));
    const long cell = noiseCell(radius, parameters.noiseCell);
    const WeightTable weights(radius, [falloff, radius](int64_t d2) { return sculptWeight(falloff, d2, radius); });

    // Each tool's rule in its own loop, so that the loop over the disc's
    // samples carries no choice per sample.
    auto eachSample = [&](auto&& rule) {
        for (long y = y0; y < y1; ++y)
        {
            // the row's part of the disc
            const long dy = y - row;
            const long half = discHalfWidth(radius, dy);
            const long xs = std::max(x0, column - half), xe = std::min(x1, column + half + 1);
            for (long x = xs; x < xe; ++x)
            {
                const long dx = x - column;
                uint16_t& sample = grid[TerrainMath::sampleIndex(x, y, width)];
                const float w = weights(int64_t(dx) * dx + int64_t(dy) * dy);
                // Writing in place is fine for the rules that look at their own sample only;
                // Smooth also needs its neighbours and takes them from the sums.
                sample = static_cast<uint16_t>(rule(x, y, TerrainMath::sampleHeight(sample), w));
            }
        }
    };
    switch (tool)
    {
    case Tool::RaiseLower:
        eachSample([strength](long, long, int16_t h, float w) { return TerrainMath::sculptHeight(h, w, strength); });
        break;
    case Tool::Smooth:
        eachSample([&](long x, long y, int16_t h, float w) {
            // At the grid's edge the window shrinks and the divisor with it: at sample (0, 0) with
            // reach 1 the mean is over 4 samples, not 9.
            const long ax = std::max(x - reach, 0L), bx = std::min(x + reach + 1, width);
            const long ay = std::max(y - reach, 0L), by = std::min(y + reach + 1, height);
            const double mean =
                static_cast<double>(sums->sum(ax, ay, bx, by)) / static_cast<double>((bx - ax) * (by - ay));
            return toward(h, mean, w * fraction);
        });
        break;
    case Tool::Flatten:
    case Tool::SetHeight:
        // The two tools differ only in where the target comes from. Flatten's start height is not
        // looked up here; the caller has to put it in the parameters.
        eachSample([&](long, long, int16_t h, float w) { return toward(h, parameters.target, w * fraction); });
        break;
    case Tool::Noise:
        eachSample([&](long x, long y, int16_t h, float w) {
            // Weight 0.5, strength 50 and noise -0.33 give -8.25, cut to -8. A negative strength
            // turns hills into hollows.
            const float n = noiseAt(x, y, cell, parameters.seed);
            return saturate(h + static_cast<int64_t>(std::trunc(w * static_cast<float>(strength) * n)));
        });
        break;
    }
}

void paintStamp(unsigned char* pixels, long width, long height, size_t pixelBytes, size_t channel, long column,
                long row, long radius, int strength, Falloff falloff)
{
    if (pixels == nullptr || radius < 0 || width <= 0 || height <= 0 || channel >= pixelBytes)
        return;
    const long x0 = std::max(column - radius, 0L), x1 = std::min(column + radius + 1, width);
    const long y0 = std::max(row - radius, 0L), y1 = std::min(row + radius + 1, height);
    const float gain = TerrainMath::paintGain(strength);
    const WeightTable weights(radius, [falloff, radius](int64_t d2) { return paintWeight(falloff, d2, radius); });
    for (long y = y0; y < y1; ++y)
    {
        const long dy = y - row;
        const long half = discHalfWidth(radius, dy);
        const long xs = std::max(x0, column - half), xe = std::min(x1, column + half + 1);
        // Rows that miss the image are skipped before a pixel address is formed from xs, which may
        // lie past the row's end.
        if (xs >= xe)
            continue;
        unsigned char* p = pixels + (size_t(y) * size_t(width) + size_t(xs)) * pixelBytes + channel;
        for (long x = xs; x < xe; ++x, p += pixelBytes)
        {
            const long dx = x - column;
            // Reading divides by 255 and writing multiplies by 256 and cuts, yet an unchanged
            // value keeps its byte: 128 becomes 0.50196, then 128.5, and is stored as 128.
            const float v = TerrainMath::paintChannel(float(*p) / 255.0f, weights(int64_t(dx) * dx + int64_t(dy) * dy),
                                                      gain);
            *p = v <= 0.0f ? 0 : v >= 1.0f ? 255 : static_cast<unsigned char>(v * 256.0f);
        }
    }
}
}

} // namespace kafle
