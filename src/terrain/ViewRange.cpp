/*
 * Derives camera clip distances from the camera's position and the map's size, and the default
 * haze from the size alone.
 */
#include "terrain/ViewRange.h"

#include <algorithm>
#include <cmath>
#include "Kafle.h"

namespace kafle
{

ViewRange viewRange(float x, float y, float z, float heightAbove, long width, long height, float spacing)
{
    ViewRange range;
    const float halfX = float(width) * spacing * 0.5f, halfZ = float(height) * spacing * 0.5f;
    // A NaN or infinite coordinate drops out here, leaving just the half side.
    const float dx = std::isfinite(x) ? std::fabs(x) + halfX : halfX;
    const float dz = std::isfinite(z) ? std::fabs(z) + halfZ : halfZ;
    const float dy = std::isfinite(y) ? std::fabs(y) + 2000.0f : 2000.0f;
    range.farClip = std::max(5000.0f, std::sqrt(dx * dx + dz * dz + dy * dy) * 1.05f);
    const float above = std::isfinite(heightAbove) ? heightAbove : 0.0f;
    // 25 holds up to 1250 units above ground and 1000 is reached at 50000; 2500 gives 50.
    range.nearClip = std::clamp(above * 0.02f, 25.0f, 1000.0f);
    return range;
}

HazeRange defaultHazeRange(long width, long height, float spacing)
{
    const float diagonal = std::sqrt(float(width) * float(width) + float(height) * float(height)) * spacing;
    HazeRange haze;
    haze.start = std::max(8000.0f, 0.1f * diagonal);
    haze.end = std::max(40000.0f, 1.2f * diagonal);
    return haze;
}

} // namespace kafle
