#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gui/OverviewMath.h"
#include "terrain/GridRectEdit.h"
#include "Kafle.h"

namespace kafle
{

namespace gui
{

// What the overview map is drawn from, as plain memory: the heightmap's
// samples and the layer image's pixels (either may be absent).
struct ReliefSource
{
    const uint16_t* heights = nullptr;  // columns x rows signed samples, row after row
    long columns = 0;
    long rows = 0;
    float spacing = 20.0f;  // world units between neighbouring samples
    // The layer image, one pixel per sample; an image of another size is
    // stretched over the heightmap, as the pages do. Byte offsets of the
    // red, green and blue weights inside a pixel; null pixels: all dirt.
    const unsigned char* layers = nullptr;
    long layerColumns = 0;
    long layerRows = 0;
    size_t pixelBytes = 3;
    int red = 0, green = 1, blue = 2;
};

// The world seen from above as a shaded-relief picture of at most
// OverviewMath::MAX_SIDE pixels a side: each pixel the mean of its block of
// samples, lit by a fixed sun in the north-west (top left of the map) and
// tinted by the mean layer weights with the ground textures' average colours
// mixed as the terrain shader mixes them. An edit redraws only the pixels its
// samples reach (and their neighbours, whose slopes it changed), and gives
// the same picture as drawing everything again.
class ReliefPicture
{
public:
    explicit ReliefPicture(long maxSide = OverviewMath::MAX_SIDE) : maxSide(maxSide) {}

    // Draws the whole picture; its grid follows the source's size.
    void build(const ReliefSource& source);
    // After the samples in `samples` changed: redraws what they show and
    // returns the pixels whose colour may have changed (empty when nothing
    // was). Before build, or after the source's size changed, draws
    // everything. Costs the area of `samples` (their whole blocks), not the
    // world's.
    CellRect update(const ReliefSource& source, const CellRect& samples);

    bool built() const { return !rgb.empty(); }
    const OverviewMath::MapGrid& grid() const { return mapGrid; }
    // Red, green and blue bytes of each pixel, row after row.
    const std::vector<uint8_t>& pixels() const { return rgb; }

    // The colour a block of ground gets: the mean weights (0..1) mixed as the
    // terrain shader mixes its textures, times the light (1 on flat ground).
    struct Colour
    {
        float r = 0, g = 0, b = 0;
    };
    static Colour groundColour(float red, float green, float blue);
    // The light on ground whose height rises by `east` per world unit
    // eastwards (+x) and `south` southwards (+z): 1 when flat, more facing
    // the sun, less facing away, never below the ambient part.
    static float shade(float east, float south);

private:
    // Means of heights and weights of the pixels in `pixels`.
    void average(const ReliefSource& source, const CellRect& pixels);
    // Colours of the pixels in `pixels` from the means.
    void paint(const CellRect& pixels, float spacing);

    long maxSide;
    OverviewMath::MapGrid mapGrid;
    std::vector<float> meanHeight;  // per pixel
    std::vector<float> meanWeight;  // per pixel: red, green, blue
    std::vector<uint8_t> rgb;
};

} // namespace gui

} // namespace kafle
