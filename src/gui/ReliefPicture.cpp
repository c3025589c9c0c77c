/*
 * Turns a heightmap and its layer weights into the RGB bytes of a small shaded map. The work has
 * two stages: average reduces each square block of samples to one mean height and three mean
 * weights, and paint derives colour and light from those stored means alone. build runs both over
 * the whole grid, while update runs them over the changed blocks and falls back to build when the
 * grid no longer fits. Means must be complete before painting starts, because a pixel's slope
 * reads its neighbours' heights.
 */
#include "gui/ReliefPicture.h"

#include "terrain/TerrainMath.h"

#include <algorithm>
#include <cmath>
#include "Kafle.h"

namespace kafle
{

namespace gui
{

namespace
{
// The average colours of the generated ground textures (Dirt.jpg,
// grass_1024.jpg, terr_rock6.jpg), 0..1.
constexpr ReliefPicture::Colour DIRT{94 / 255.0f, 69 / 255.0f, 45 / 255.0f};
constexpr ReliefPicture::Colour GRASS{63 / 255.0f, 99 / 255.0f, 27 / 255.0f};
constexpr ReliefPicture::Colour ROCK{108 / 255.0f, 104 / 255.0f, 97 / 255.0f};
// The textures' averages are dark for a small picture read at a glance.
constexpr float BRIGHTNESS = 1.35f;
// Gentle hills are a few units high over hundreds: the slopes are
// exaggerated so that they read, as the terrain shader does.
constexpr float RELIEF = 4.0f;
constexpr float AMBIENT = 0.45f;

// Linear blend: a at t = 0, b at t = 1. t is not clamped, so the weights passed in must already
// lie in 0..1.
float mix(float a, float b, float t)
{
    return a + (b - a) * t;
}

// Rounds to the nearest byte and clamps, so a value outside 0..1 saturates instead of wrapping
// round in the cast.
uint8_t toByte(float v)
{
    return uint8_t(std::clamp(std::lround(v * 255.0f), 0L, 255L));
}
} // namespace

ReliefPicture::Colour ReliefPicture::groundColour(float red, float green, float blue)
{
    // as Media/materials/TerrainFP.glsl: dirt, darkened by red, grass over
    // it by green, rock over both by blue
    Colour c = DIRT;
    // Each step works on the result of the one before, so the order matters: full red leaves 30%
    // of the dirt (94 becomes about 28), full green then hides that, and full blue hides both.
    c = Colour{mix(c.r, c.r * 0.3f, red), mix(c.g, c.g * 0.3f, red), mix(c.b, c.b * 0.3f, red)};
    c = Colour{mix(c.r, GRASS.r, green), mix(c.g, GRASS.g, green), mix(c.b, GRASS.b, green)};
    c = Colour{mix(c.r, ROCK.r, blue), mix(c.g, ROCK.g, blue), mix(c.b, ROCK.b, blue)};
    return c;
}

float ReliefPicture::shade(float east, float south)
{
    // the sun from the north-west (-x, -z), 45 degrees up
    const float lx = -0.5f, ly = 0.70710678f, lz = -0.5f;
    // normal of the surface y = h(x, z): (-dh/dx, 1, -dh/dz), steepened
    const float nx = -east * RELIEF, nz = -south * RELIEF;
    // The 1 is the normal's y part, so the length is at least 1 and the division below cannot be
    // by zero.
    const float length = std::sqrt(nx * nx + 1.0f + nz * nz);
    // The sun vector has length 1 (0.25 + 0.5 + 0.25), so this is the cosine of the angle to the
    // sun, cut at 0 for ground turned away. With east = 0.1 and south = 0, nx is -0.4, length
    // 1.077 and lit 0.842, which gives a shade of about 1.105.
    const float lit = std::max(0.0f, (nx * lx + ly + nz * lz) / length);
    // flat ground (lit == ly) gives exactly 1
    return AMBIENT + (1.0f - AMBIENT) * lit / ly;
}

void ReliefPicture::build(const ReliefSource& source)
{
    // The grid comes first: the buffer sizes here and the indexing in average and paint all depend
    // on it.
    mapGrid = OverviewMath::mapGrid(source.columns, source.rows, maxSide);
    const size_t count = size_t(mapGrid.width) * size_t(mapGrid.height);
    meanHeight.assign(count, 0.0f);
    meanWeight.assign(count * 3, 0.0f);
    rgb.assign(count * 3, 0);
    const CellRect all{0, 0, mapGrid.width, mapGrid.height};
    average(source, all);
    paint(all, source.spacing);
}

CellRect ReliefPicture::update(const ReliefSource& source, const CellRect& samples)
{
    // Compares grids because the stored means are laid out for mapGrid; with another grid their
    // indices would point at other ground.
    if (!built() || !(OverviewMath::mapGrid(source.columns, source.rows, maxSide) == mapGrid))
    {
        build(source);
        return CellRect{0, 0, mapGrid.width, mapGrid.height};
    }
    const CellRect blocks = OverviewMath::pixelsOfSamples(mapGrid, samples);
    if (blocks.empty())
        return CellRect{};
    average(source, blocks);
    // a pixel's slope comes from its neighbours' means: one pixel around the
    // blocks changes its light too
    const CellRect lit =
        clipRect(CellRect{blocks.x0 - 1, blocks.y0 - 1, blocks.x1 + 1, blocks.y1 + 1}, mapGrid.width, mapGrid.height);
    // Only the means inside `blocks` are new; the ring around them is repainted from means kept
    // since earlier calls.
    paint(lit, source.spacing);
    return lit;
}

// Sums whole blocks in integers and divides once at the end, so a pixel gets the same mean whether
// build or update asked for it.
void ReliefPicture::average(const ReliefSource& source, const CellRect& pixels)
{
    const long step = mapGrid.step;
    // Every byte offset must fall inside a pixel, or the image is ignored. The weight sums then
    // stay 0, and groundColour gives plain dirt.
    const bool layered = source.layers != nullptr && source.layerColumns > 0 && source.layerRows > 0 &&
                         source.red >= 0 && source.green >= 0 && source.blue >= 0 &&
                         size_t(std::max({source.red, source.green, source.blue})) < source.pixelBytes;
    // one layer pixel per sample, or the image stretched over the samples
    const bool sameSize = source.layerColumns == source.columns && source.layerRows == source.rows;
    // One row of map pixels is summed at a time. A 32-bit weight sum has room for 16,843,009 bytes
    // of 255, which covers blocks up to a step of 4104.
    std::vector<int64_t> heightSum(size_t(pixels.width()));
    std::vector<uint32_t> weightSum(size_t(pixels.width()) * 3);
    // Maps a sample column, counted from c0, to its image column, so the scaling division is not
    // repeated for each sample row. It is filled only when the image is stretched.
    std::vector<long> layerColumn(size_t((pixels.x1 - pixels.x0) * step));
    for (long v = pixels.y0; v < pixels.y1; ++v)
    {
        std::fill(heightSum.begin(), heightSum.end(), 0);
        std::fill(weightSum.begin(), weightSum.end(), 0);
        // Blocks at the bottom and right edges may be cut short by the end of the samples.
        const long r0 = v * step, r1 = std::min(source.rows, r0 + step);
        const long c0 = pixels.x0 * step, c1 = std::min(source.columns, pixels.x1 * step);
        if (layered && !sameSize)
            for (long c = c0; c < c1; ++c)
                layerColumn[size_t(c - c0)] = c * source.layerColumns / source.columns;
        for (long r = r0; r < r1; ++r)
        {
            // Without heights the sums stay 0 and the ground is drawn flat.
            const uint16_t* row = source.heights ? source.heights + r * source.columns : nullptr;
            // Integer scaling rounds down and stays below layerRows, since r is below rows: with
            // 513 rows and 1024 image rows, r = 512 gives 1022.
            const long layerRow = sameSize ? r : r * source.layerRows / source.rows;
            const unsigned char* layerLine =
                layered ? source.layers + size_t(layerRow) * size_t(source.layerColumns) * source.pixelBytes : nullptr;
            for (long u = pixels.x0; u < pixels.x1; ++u)
            {
                const size_t k = size_t(u - pixels.x0);
                const long b0 = u * step, b1 = std::min(c1, b0 + step);
                if (row != nullptr)
                {
                    int64_t h = 0;
                    for (long c = b0; c < b1; ++c)
                        h += TerrainMath::sampleHeight(row[c]);
                    heightSum[k] += h;
                }
                if (!layered)
                    continue;
                uint32_t red = 0, green = 0, blue = 0;
                for (long c = b0; c < b1; ++c)
                {
                    const long lc = sameSize ? c : layerColumn[size_t(c - c0)];
                    const unsigned char* p = layerLine + size_t(lc) * source.pixelBytes;
                    red += p[source.red];
                    green += p[source.green];
                    blue += p[source.blue];
                }
                weightSum[k * 3] += red;
                weightSum[k * 3 + 1] += green;
                weightSum[k * 3 + 2] += blue;
            }
        }
        for (long u = pixels.x0; u < pixels.x1; ++u)
        {
            const size_t k = size_t(u - pixels.x0);
            const size_t at = size_t(v) * size_t(mapGrid.width) + size_t(u);
            // Counts the samples really summed, so a cut block is not darkened or lowered by
            // missing ones: with 513 columns and a step of 2, pixel 256 is one column wide.
            const long count = (std::min(source.columns, (u + 1) * step) - u * step) * (r1 - r0);
            meanHeight[at] = count > 0 ? float(double(heightSum[k]) / double(count)) : 0.0f;
            // Dividing by 255 as well brings the byte weights to the 0..1 that groundColour
            // expects.
            for (int ch = 0; ch < 3; ++ch)
                meanWeight[at * 3 + size_t(ch)] =
                    count > 0 ? float(double(weightSum[k * 3 + size_t(ch)]) / (255.0 * double(count))) : 0.0f;
        }
    }
}

void ReliefPicture::paint(const CellRect& pixels, float spacing)
{
    const long w = mapGrid.width, h = mapGrid.height;
    const float pixelSize = float(mapGrid.step) * spacing;  // world units across a pixel
    auto height = [&](long u, long v) { return meanHeight[size_t(v) * size_t(w) + size_t(u)]; };
    for (long v = pixels.y0; v < pixels.y1; ++v)
    {
        // Rows are clamped to the map, not to `pixels`, so a partial repaint sees the same
        // neighbours as a full one.
        const long up = std::max(0L, v - 1), down = std::min(h - 1, v + 1);
        for (long u = pixels.x0; u < pixels.x1; ++u)
        {
            // central differences, one-sided at the map's edge
            const long left = std::max(0L, u - 1), right = std::min(w - 1, u + 1);
            // The distance is two pixels inside the map, one at an edge, and none on a map one
            // pixel wide, where the slope is taken as 0. With a pixelSize of 40, heights of 10 and
            // 26 either side give 16 / 80 = 0.2.
            const float east = right > left ? (height(right, v) - height(left, v)) / (float(right - left) * pixelSize) : 0.0f;
            const float south = down > up ? (height(u, down) - height(u, up)) / (float(down - up) * pixelSize) : 0.0f;
            const size_t at = size_t(v) * size_t(w) + size_t(u);
            const Colour c =
                groundColour(meanWeight[at * 3], meanWeight[at * 3 + 1], meanWeight[at * 3 + 2]);
            // The strongest light is 0.45 + 0.55 / 0.7071, about 1.228; times BRIGHTNESS it lifts
            // ROCK's red from 108 to about 179, still within a byte.
            const float light = shade(east, south) * BRIGHTNESS;
            rgb[at * 3] = toByte(c.r * light);
            rgb[at * 3 + 1] = toByte(c.g * light);
            rgb[at * 3 + 2] = toByte(c.b * light);
        }
    }
}

} // namespace gui

} // namespace kafle
