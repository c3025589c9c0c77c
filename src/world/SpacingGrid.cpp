/*
 * Files points by the square cell they lie in, and answers a distance query by walking the cells
 * under the circle's bounding square and testing each point there exactly. Cells are made on the
 * first add and stay when emptied, which the loops take as no points.
 */
#include "world/SpacingGrid.h"

#include <algorithm>
#include <cmath>
#include "Kafle.h"

namespace kafle
{

SpacingGrid::SpacingGrid(float cellSize) : cell(std::max(cellSize, 1.0f))
{
}

int64_t SpacingGrid::cellOf(float v) const
{
    // Floor, not truncation, so that cells keep one width across zero: with cells of 400, -100
    // falls in cell -1 and 100 in cell 0.
    return int64_t(std::floor(double(v) / double(cell)));
}

void SpacingGrid::add(float x, float z, int64_t id)
{
    cells[keyOf(cellOf(x), cellOf(z))].push_back(Point{x, z, id});
    ++count;
}

bool SpacingGrid::remove(float x, float z, int64_t id)
{
    // Only the cell of (x, z) is searched, so the caller passes the position the point was added
    // with.
    auto found = cells.find(keyOf(cellOf(x), cellOf(z)));
    if (found == cells.end())
        return false;
    std::vector<Point>& points = found->second;
    for (size_t k = 0; k < points.size(); ++k)
        if (points[k].id == id)
        {
            // The last point fills the gap, which is why order within a cell is not kept.
            points[k] = points.back();
            points.pop_back();
            --count;
            return true;
        }
    return false;
}

bool SpacingGrid::anyWithin(float x, float z, float distance) const
{
    if (distance <= 0.0f)
        return false;
    const float d2 = distance * distance;
    // With cells of 400, x = 390 and a distance of 20 cover 370 to 410, so cells 0 and 1 are read.
    for (int64_t i = cellOf(x - distance); i <= cellOf(x + distance); ++i)
        for (int64_t j = cellOf(z - distance); j <= cellOf(z + distance); ++j)
        {
            auto found = cells.find(keyOf(i, j));
            if (found == cells.end())
                continue;
            for (const Point& p : found->second)
            {
                const float dx = p.x - x, dz = p.z - z;
                if (dx * dx + dz * dz < d2)
                    return true;
            }
        }
    return false;
}

std::vector<SpacingGrid::Point> SpacingGrid::within(float x, float z, float radius) const
{
    std::vector<Point> out;
    if (radius < 0.0f)
        return out;
    const float r2 = radius * radius;
    for (int64_t i = cellOf(x - radius); i <= cellOf(x + radius); ++i)
        for (int64_t j = cellOf(z - radius); j <= cellOf(z + radius); ++j)
        {
            auto found = cells.find(keyOf(i, j));
            if (found == cells.end())
                continue;
            for (const Point& p : found->second)
            {
                const float dx = p.x - x, dz = p.z - z;
                if (dx * dx + dz * dz <= r2)
                    out.push_back(p);
            }
        }
    return out;
}

} // namespace kafle
