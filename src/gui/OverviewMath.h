#pragma once

#include "terrain/GridRectEdit.h"
#include "terrain/GroundSurface.h"
#include "Kafle.h"

namespace kafle
{

// The overview map's arithmetic: how many heightmap samples one map pixel
// shows, which pixels a changed rectangle of samples touches, and where a
// world point lies on the map and back. No engine types, so tests call it
// directly.
namespace gui
{

namespace OverviewMath
{
// The map's longest side in pixels: a 1000² world is drawn 500 x 500, an
// 8192² one 512 x 512.
constexpr long MAX_SIDE = 512;

// The map's pixel grid over the heightmap: map pixel (u, v) shows the block
// of samples columns u * step .. (u + 1) * step - 1, rows v * step .. alike,
// cut at the heightmap's edge (the last column and row of pixels may show a
// narrower block). Map x runs with world x, map y with world z.
struct MapGrid
{
    long step = 1;    // samples per map pixel, each way (the same both ways: squares stay squares)
    long width = 0;   // map pixels
    long height = 0;
    bool operator==(const MapGrid& o) const { return step == o.step && width == o.width && height == o.height; }
};

// The grid of a columns x rows heightmap: the smallest whole step that keeps
// both sides at most maxSide pixels. An empty heightmap gives an empty map.
MapGrid mapGrid(long columns, long rows, long maxSide = MAX_SIDE);

// The map pixels that show any sample of `samples` (columns x0 <= c < x1,
// rows y0 <= r < y1), clipped to the map; empty when none does.
CellRect pixelsOfSamples(const MapGrid& grid, const CellRect& samples);

// A place on the map in map pixels: (0, 0) is the top-left corner of the
// first pixel, (width, height) the bottom-right corner of the last.
struct MapPoint
{
    float u = 0.0f;
    float v = 0.0f;
};

// World (x, z) on the map, and back, through the ground's sample spacing
// (GroundSurface::columnOf and xOf): sample column c lies at u = c / step.
// Points off the world give points off the map; nothing is clamped.
MapPoint mapOfWorld(const MapGrid& grid, const GroundSurface& ground, float x, float z);
void worldOfMap(const MapGrid& grid, const GroundSurface& ground, MapPoint point, float& x, float& z);

// The map drawn into a box of widget pixels: the largest size of the map's
// aspect that fits the box (whole pixels, at least 1 each way for a non-empty
// map).
struct Size
{
    int width = 0;
    int height = 0;
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
};
Size displaySize(const MapGrid& grid, int boxWidth, int boxHeight);

// A map point drawn at a display of the given size, in its pixels, and back.
MapPoint displayOfMap(const MapGrid& grid, Size display, MapPoint point);
MapPoint mapOfDisplay(const MapGrid& grid, Size display, float x, float y);

// The view direction drawn on the map: the horizontal part of the world
// direction (dx, dz), made one long. False when the view is (nearly)
// straight up or down and so has no heading to draw.
bool mapHeading(float dx, float dz, float& u, float& v);

// The height of the edit camera moved over world point (x, z): as high above
// the ground there as it was above the ground under it, and at least
// `clearance` above it. A camera over no ground (off the world) comes down
// to DEFAULT_ALTITUDE above the ground; a point over no ground keeps the
// camera's height.
constexpr float DEFAULT_ALTITUDE = 500.0f;
float cameraHeightAt(const GroundSurface& ground, float cameraX, float cameraY, float cameraZ, float x, float z,
                     float clearance);
} // namespace OverviewMath

} // namespace gui

} // namespace kafle
