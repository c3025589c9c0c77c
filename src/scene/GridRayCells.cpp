/*
 * Walks a ray through the grid cell by cell in the XZ plane. The constructor finds the start cell
 * and, for each axis, the ray parameter of the next cell border; next() reports the current cell
 * and steps over whichever border comes first. With an empty grid or a ray that misses, done keeps
 * its initial true and next() gives nothing.
 */
#include "scene/GridRayCells.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kafle
{

GridRayCells::GridRayCells(const SpatialGrid& grid, const float origin[3], const float direction[3])
{
    float low = 0, high = 0;
    if (!grid.extent(minCX, minCZ, maxCX, maxCZ, low, high))
        return;
    const float size = grid.cellSize();
    // Cell indices are inclusive, so the far side is the border after the last cell.
    const SpatialGrid::Box all{{float(minCX) * size, low, float(minCZ) * size},
                               {float(maxCX + 1) * size, high, float(maxCZ + 1) * size}};
    if (!SpatialGrid::rayEntersBox(all, origin, direction, t))
        return;
    // where the ray leaves the occupied space
    const float inf = std::numeric_limits<float>::infinity();
    end = inf;
    for (int axis = 0; axis < 3; ++axis)
        if (direction[axis] != 0.0f)
            end = std::min(end, ((direction[axis] > 0 ? all.max[axis] : all.min[axis]) - origin[axis]) / direction[axis]);

    const float x = origin[0] + t * direction[0], z = origin[2] + t * direction[2];
    // Rounding at the box's edge can put the entry point one cell outside, which would end the
    // walk before it began.
    cx = std::max(minCX, std::min(maxCX, grid.cellOf(x)));
    cz = std::max(minCZ, std::min(maxCZ, grid.cellOf(z)));
    auto axisSetUp = [&](float o, float d, int c, int& step, float& next, float& delta) {
        if (d > 0)
        {
            step = 1;
            // With size 10, origin 3, direction 2 and cell 0, the first border is at (10 - 3) / 2
            // = 3.5 and the later ones follow every 10 / 2 = 5.
            next = (float(c + 1) * size - o) / d;
            delta = size / d;
        }
        else if (d < 0)
        {
            step = -1;
            next = (float(c) * size - o) / d;
            delta = -size / d;
        }
        else
        {
            step = 0;
            next = inf;
            delta = inf;
        }
    };
    axisSetUp(origin[0], direction[0], cx, stepX, nextX, deltaX);
    axisSetUp(origin[2], direction[2], cz, stepZ, nextZ, deltaZ);
    done = false;
}

bool GridRayCells::next(int& cellX, int& cellZ, float& enter, float& leave)
{
    if (done || t > end || cx < minCX || cx > maxCX || cz < minCZ || cz > maxCZ)
    {
        done = true;
        return false;
    }
    cellX = cx;
    cellZ = cz;
    enter = t;
    leave = std::min(end, std::min(nextX, nextZ));
    if (nextX < nextZ)
    {
        t = nextX;
        nextX += deltaX;
        cx += stepX;
    }
    else
    {
        t = nextZ;
        nextZ += deltaZ;
        cz += stepZ;
    }
    // A ray that moves along neither axis stays in its one cell, which must not be reported twice.
    if (stepX == 0 && stepZ == 0)
        done = true;
    // Keeps the parameters from running backwards when rounding puts a border just before the
    // entry point.
    t = std::max(t, enter);
    return true;
}

} // namespace kafle
