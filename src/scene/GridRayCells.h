#pragma once

#include "scene/SpatialGrid.h"

namespace kafle
{

// The cells of a SpatialGrid a ray crosses, nearest first, within the
// cells and heights the grid's entries lie in (a ray that misses them all
// crosses none). Each comes with the ray parameters where the ray enters
// and leaves it. Engine-free: the ray is origin + t * direction, t >= 0.
class GridRayCells
{
public:
    GridRayCells(const SpatialGrid& grid, const float origin[3], const float direction[3]);

    // The next cell; false once the ray is past the grid's entries.
    bool next(int& cx, int& cz, float& enter, float& leave);

private:
    bool done = true;
    int cx = 0, cz = 0;
    int stepX = 0, stepZ = 0;
    int minCX = 0, minCZ = 0, maxCX = 0, maxCZ = 0;
    float t = 0, end = 0;
    float nextX = 0, nextZ = 0;
    float deltaX = 0, deltaZ = 0;
};

} // namespace kafle
