/*
 * Scales a bounding radius to a drawing distance and clamps it: 10 gives 3000, 50 gives 5000.
 */
#include "scene/ViewDistance.h"

#include <algorithm>
#include <cmath>
#include "Kafle.h"

namespace kafle
{

namespace ViewDistance
{
float forRadius(float radius)
{
    // NaN would pass through both clamps below unchanged.
    if (std::isnan(radius) || radius < 0.0f)
        radius = 0.0f;
    return std::min(std::max(PER_RADIUS * radius, NEAREST), FARTHEST);
}
}

} // namespace kafle
