#include "terrain/GroundSurface.h"

#include <algorithm>
#include <cmath>

namespace
{
// Corner samples of a cell and the position inside it (0..1 along each axis).
struct CellPoint
{
    float h00, h10, h01, h11;  // (column, row), (column + 1, row), ...
    float fx, fz;
};

bool cellPoint(const GroundSurface& g, float x, float z, CellPoint& p)
{
    long column = 0, row = 0;
    if (!g.cellAt(x, z, column, row))
        return false;
    p.fx = std::clamp(g.columnOf(x) - float(column), 0.0f, 1.0f);
    p.fz = std::clamp(g.rowOf(z) - float(row), 0.0f, 1.0f);
    p.h00 = g.sample(column, row);
    p.h10 = g.sample(column + 1, row);
    p.h01 = g.sample(column, row + 1);
    p.h11 = g.sample(column + 1, row + 1);
    return true;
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

bool GroundSurface::cellAt(float x, float z, long& column, long& row) const
{
    if (grid == nullptr || width < 2 || height < 2 || !std::isfinite(x) || !std::isfinite(z))
        return false;
    const float c = columnOf(x), r = rowOf(z);
    if (c < 0.0f || r < 0.0f || c > float(width - 1) || r > float(height - 1))
        return false;
    // the last sample belongs to the cell before it
    column = std::min(long(c), width - 2);
    row = std::min(long(r), height - 2);
    return true;
}

bool GroundSurface::heightAt(float x, float z, float& y) const
{
    CellPoint p;
    if (!cellPoint(*this, x, z, p))
        return false;
    const float near = p.h00 + (p.h10 - p.h00) * p.fx;
    const float far = p.h01 + (p.h11 - p.h01) * p.fx;
    y = near + (far - near) * p.fz;
    return true;
}

bool GroundSurface::ceilingAt(float x, float z, float& y) const
{
    CellPoint p;
    if (!cellPoint(*this, x, z, p))
        return false;
    // Diagonal from (0, 0) to (1, 1): the triangle below it (fx >= fz) has
    // corners 00, 10, 11; above it 00, 01, 11.
    const float along = p.fx >= p.fz ? p.h00 + (p.h10 - p.h00) * p.fx + (p.h11 - p.h10) * p.fz
                                     : p.h00 + (p.h01 - p.h00) * p.fz + (p.h11 - p.h01) * p.fx;
    // Diagonal from (1, 0) to (0, 1): below it (fx + fz <= 1) corners 00, 10,
    // 01; above it 10, 01, 11.
    const float across = p.fx + p.fz <= 1.0f
                             ? p.h00 + (p.h10 - p.h00) * p.fx + (p.h01 - p.h00) * p.fz
                             : p.h11 + (p.h01 - p.h11) * (1.0f - p.fx) + (p.h10 - p.h11) * (1.0f - p.fz);
    y = std::max(along, across);
    return true;
}
