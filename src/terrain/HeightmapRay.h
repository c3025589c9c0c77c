#pragma once

#include "terrain/GroundSurface.h"

#include <limits>
#include "Kafle.h"

namespace kafle
{

// Where a ray first meets the ground as the pages draw it, found from the
// heightmap alone: it answers the same for ground whose pages are loaded and
// for ground no page shows (far land, drawn coarsely or not at all). No
// engine types, so tests and benchmarks call it directly.
namespace HeightmapRay
{
// The ray origin + t * direction, t >= 0, in world units; the direction need
// not be of unit length.
struct Ray
{
    float originX = 0, originY = 0, originZ = 0;
    float directionX = 0, directionY = 0, directionZ = 0;
};

struct Hit
{
    float t = 0;            // along the ray, in lengths of its direction
    float x = 0, y = 0, z = 0;  // the ray's point at t
};

// The first point at which the ray, at most maxT along it, passes from above
// the drawn ground (GroundSurface::heightAt: the pages' lattice, two
// triangles a cell) to on or under it: the front faces only, as the ray
// caster counts them, so a ray that starts under the ground is hit only
// where it comes down onto ground again. Nothing is hit where no page of
// the map stands. The lattice is walked cell by cell in the ray's order and
// a cell whose highest corner lies under the ray is skipped unopened, so a
// miss across the whole map costs one look at each cell it crosses. False
// on a miss, an empty ground, a zero or non-finite ray (hit is then
// unchanged).
bool firstHit(const GroundSurface& ground, const Ray& ray, Hit& hit,
              float maxT = std::numeric_limits<float>::infinity());

// The world x (or z) range the map's pages cover: from the low edge of the
// first page that shows a sample to the high edge of the last. False for an
// empty ground.
bool extent(const GroundSurface& ground, float& minX, float& maxX, float& minZ, float& maxZ);
}

} // namespace kafle
