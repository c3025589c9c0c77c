#include "terrain/GroundSurface.h"

#include "terrain/TerrainMath.h"

#include <algorithm>
#include <cmath>
#include "Kafle.h"

namespace kafle
{

namespace
{
// The lattice cell under a point: its four corner heights and the place
// inside it (0..1 along x and z).
struct Cell
{
    float h00 = 0, h10 = 0, h01 = 0, h11 = 0;  // (low x, low z), (high x, low z), ...
    float fx = 0, fz = 0;
};

int segmentsOf(const GroundSurface& g)
{
    // as the page mesh builder makes them
    return TerrainMath::pageSegments(g.samplesPerPage);
}

bool cellUnder(const GroundSurface& g, float x, float z, Cell& cell)
{
    if (g.grid == nullptr || g.width < 1 || g.height < 1 || g.pageSize <= 0 || g.samplesPerPage <= 0 ||
        !std::isfinite(x) || !std::isfinite(z))
        return false;
    const float size = float(g.pageSize);
    const long i = long(std::floor(x / size)), j = long(std::floor(z / size));
    const int32_t firstColumn = TerrainMath::firstSample(int32_t(i), g.samplesPerPage, int32_t(g.width));
    const int32_t firstRow = TerrainMath::firstSample(int32_t(j), g.samplesPerPage, int32_t(g.height));
    if (!TerrainMath::pageOnGrid(firstColumn, g.samplesPerPage, int32_t(g.width)) ||
        !TerrainMath::pageOnGrid(firstRow, g.samplesPerPage, int32_t(g.height)))
        return false;

    const int segments = segmentsOf(g);
    const float step = size / float(segments);
    const float half = float(g.pageSize / 2);
    const float u = (x - float(i) * size) / step, v = (z - float(j) * size) / step;
    const int u0 = std::clamp(int(std::floor(u)), 0, segments - 1);
    const int v0 = std::clamp(int(std::floor(v)), 0, segments - 1);
    cell.fx = std::clamp(u - float(u0), 0.0f, 1.0f);
    cell.fz = std::clamp(v - float(v0), 0.0f, 1.0f);

    // a vertex shows the sample of its place on the page (local coordinates
    // from the page's centre), 0 past the map's edge
    auto vertex = [&](int a, int b) {
        const long column = firstColumn + TerrainMath::vertexSampleOffset(float(a) * step - half, g.pageSize,
                                                                          g.samplesPerPage);
        const long row =
            firstRow + TerrainMath::vertexSampleOffset(float(b) * step - half, g.pageSize, g.samplesPerPage);
        return g.sample(column, row);
    };
    cell.h00 = vertex(u0, v0);
    cell.h10 = vertex(u0 + 1, v0);
    cell.h01 = vertex(u0, v0 + 1);
    cell.h11 = vertex(u0 + 1, v0 + 1);
    return true;
}

// The cut from (high x, low z) to (low x, high z), as the pages cut: below
// it (fx + fz <= 1) the corners 00, 10, 01, above it 10, 01, 11.
float drawnCut(const Cell& c)
{
    if (c.fx + c.fz <= 1.0f)
        return c.h00 + (c.h10 - c.h00) * c.fx + (c.h01 - c.h00) * c.fz;
    return c.h11 + (c.h01 - c.h11) * (1.0f - c.fx) + (c.h10 - c.h11) * (1.0f - c.fz);
}

// The other cut, from (low x, low z) to (high x, high z): below it
// (fx >= fz) the corners 00, 10, 11, above it 00, 01, 11.
float otherCut(const Cell& c)
{
    if (c.fx >= c.fz)
        return c.h00 + (c.h10 - c.h00) * c.fx + (c.h11 - c.h10) * c.fz;
    return c.h00 + (c.h01 - c.h00) * c.fz + (c.h11 - c.h01) * c.fx;
}
}

float GroundSurface::sample(long column, long row) const
{
    if (grid == nullptr || column < 0 || row < 0 || column >= width || row >= height)
        return 0.0f;
    uint16_t raw;
    if (patch != nullptr && column >= patchX0 && column < patchX1 && row >= patchY0 && row < patchY1)
        raw = patch[(row - patchY0) * (patchX1 - patchX0) + (column - patchX0)];
    else
        raw = grid[row * width + column];
    return float(int16_t(raw));
}

bool GroundSurface::heightAt(float x, float z, float& y) const
{
    Cell cell;
    if (!cellUnder(*this, x, z, cell))
        return false;
    y = drawnCut(cell);
    return true;
}

bool GroundSurface::ceilingAt(float x, float z, float& y) const
{
    Cell cell;
    if (!cellUnder(*this, x, z, cell))
        return false;
    y = std::max(drawnCut(cell), otherCut(cell));
    return true;
}

long GroundSurface::reach() const
{
    // a lattice cell spans samplesPerPage / segments samples, and a vertex
    // shows the sample at or before it
    const int segments = segmentsOf(*this);
    return long(std::ceil(float(samplesPerPage) / float(segments))) + 1;
}

} // namespace kafle
