/*
 * Converts between heightmap samples, map pixels, display pixels and world positions. mapGrid()
 * fixes the samples per pixel, and the other conversions work from that grid, so picture, marks
 * and clicks agree. The functions keep no state, and those that divide by a grid or display size
 * return an empty or zero result when it is not positive.
 */
#include "gui/OverviewMath.h"

#include <algorithm>
#include <cmath>
#include "Kafle.h"

namespace kafle
{

namespace gui
{

namespace OverviewMath
{

MapGrid mapGrid(long columns, long rows, long maxSide)
{
    MapGrid grid;
    // The step stays 1 even for an empty map, so dividing by it remains valid.
    if (columns <= 0 || rows <= 0 || maxSide <= 0)
        return MapGrid{1, 0, 0};
    const long longest = std::max(columns, rows);
    // Both divisions round up. For 1025 x 512 samples and a limit of 512 the step is 1536 / 512 =
    // 3 and the grid 342 x 171; the last column of pixels shows just samples 1023 and 1024.
    grid.step = (longest + maxSide - 1) / maxSide;
    grid.width = (columns + grid.step - 1) / grid.step;
    grid.height = (rows + grid.step - 1) / grid.step;
    return grid;
}

CellRect pixelsOfSamples(const MapGrid& grid, const CellRect& samples)
{
    CellRect r;
    if (samples.empty() || grid.width <= 0 || grid.height <= 0)
        return r;
    // a sample left of the map (negative) belongs to no pixel: clip first,
    // then divide, so that -1 does not round towards pixel 0
    const long x0 = std::max(0L, samples.x0), y0 = std::max(0L, samples.y0);
    const long x1 = std::min(grid.width * grid.step, samples.x1), y1 = std::min(grid.height * grid.step, samples.y1);
    if (x1 <= x0 || y1 <= y0)
        return r;
    r.x0 = x0 / grid.step;
    r.y0 = y0 / grid.step;
    // The last sample inside is x1 - 1; its pixel plus one is the open end. With step 2, samples 3
    // to 5 (x0 = 3, x1 = 6) give 1 and 5 / 2 + 1 = 3, so pixels 1 and 2.
    r.x1 = (x1 - 1) / grid.step + 1;
    r.y1 = (y1 - 1) / grid.step + 1;
    return r;
}

MapPoint mapOfWorld(const MapGrid& grid, const GroundSurface& ground, float x, float z)
{
    const float step = float(grid.step);
    return MapPoint{ground.columnOf(x) / step, ground.rowOf(z) / step};
}

void worldOfMap(const MapGrid& grid, const GroundSurface& ground, MapPoint point, float& x, float& z)
{
    const float step = float(grid.step);
    x = ground.xOf(point.u * step);
    z = ground.zOf(point.v * step);
}

Size displaySize(const MapGrid& grid, int boxWidth, int boxHeight)
{
    if (grid.width <= 0 || grid.height <= 0 || boxWidth <= 0 || boxHeight <= 0)
        return Size{};
    // the side that fills its box first sets the scale
    const double scale = std::min(double(boxWidth) / double(grid.width), double(boxHeight) / double(grid.height));
    Size s;
    // A 512 x 256 grid in a 400 x 400 box has scale 0.78125 and becomes 400 x 200. The clamp keeps
    // a very thin map from rounding to 0 pixels.
    s.width = std::clamp(int(std::lround(double(grid.width) * scale)), 1, boxWidth);
    s.height = std::clamp(int(std::lround(double(grid.height) * scale)), 1, boxHeight);
    return s;
}

MapPoint displayOfMap(const MapGrid& grid, Size display, MapPoint point)
{
    if (grid.width <= 0 || grid.height <= 0)
        return MapPoint{};
    return MapPoint{point.u * float(display.width) / float(grid.width),
                    point.v * float(display.height) / float(grid.height)};
}

MapPoint mapOfDisplay(const MapGrid& grid, Size display, float x, float y)
{
    if (display.width <= 0 || display.height <= 0)
        return MapPoint{};
    return MapPoint{x * float(grid.width) / float(display.width), y * float(grid.height) / float(display.height)};
}

// Expects a direction of length one, since the limit below is absolute. On false u and v are left
// as they were. For (0.3, 0.4) the length is 0.5 and the heading (0.6, 0.8).
bool mapHeading(float dx, float dz, float& u, float& v)
{
    const float length = std::sqrt(dx * dx + dz * dz);
    // under a tenth of the direction's length horizontal is within 6 degrees
    // of straight down: its heading would jump about with the smallest turn
    if (!(length > 0.1f))
        return false;
    u = dx / length;
    v = dz / length;
    return true;
}

float cameraHeightAt(const GroundSurface& ground, float cameraX, float cameraY, float cameraZ, float x, float z,
                     float clearance)
{
    float there = 0.0f;
    if (!ground.heightAt(x, z, there))
        return cameraY;
    float here = 0.0f;
    const float altitude = ground.heightAt(cameraX, cameraZ, here) ? cameraY - here : DEFAULT_ALTITUDE;
    // A camera at 130 over ground at 100 goes to 280 where the ground is at 250. One below the
    // ground has a negative altitude, and the clearance takes its place.
    return there + std::max(altitude, clearance);
}

} // namespace OverviewMath

} // namespace gui

} // namespace kafle
