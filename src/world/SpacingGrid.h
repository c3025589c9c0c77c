#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>
#include "Kafle.h"

namespace kafle
{

// Points on the ground plane (world x and z) bucketed in square cells, so
// that "is anything within r of here" and "what lies under this disc" cost
// the few cells the circle touches, not a pass over every object. Each point
// carries the caller's id. No engine types.
class SpacingGrid
{
public:
    struct Point
    {
        float x = 0.0f;
        float z = 0.0f;
        int64_t id = 0;
    };

    // Cells `cellSize` world units square (at least 1).
    explicit SpacingGrid(float cellSize);

    void add(float x, float z, int64_t id);
    // Takes out the point of that id at (x, z); false when none is there.
    bool remove(float x, float z, int64_t id);
    // Whether a point lies closer than `distance` to (x, z).
    bool anyWithin(float x, float z, float distance) const;
    // The points within `radius` of (x, z) (on the circle too), in no
    // particular order.
    std::vector<Point> within(float x, float z, float radius) const;

    size_t size() const { return count; }
    float cellSize() const { return cell; }

private:
    // shifted unsigned: a negative cell index shifted left is undefined
    int64_t keyOf(int64_t i, int64_t j) const
    {
        return int64_t((uint64_t(i) << 32) ^ (uint64_t(j) & 0xffffffffULL));
    }
    int64_t cellOf(float v) const;

    float cell;
    size_t count = 0;
    std::unordered_map<int64_t, std::vector<Point>> cells;
};

} // namespace kafle
