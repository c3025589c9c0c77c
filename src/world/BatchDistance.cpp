#include "world/BatchDistance.h"

#include "scene/ViewDistance.h"

#include <algorithm>
#include <cmath>

namespace kafle
{

BatchDistance BatchDistance::forRadius(float radius, bool hasStandIn, float triangles)
{
    if (!std::isfinite(radius) || radius < 0.0f)
        radius = 0.0f;
    BatchDistance d;
    if (hasStandIn)
    {
        const float costly = triangles > FULL_TRIANGLES ? std::sqrt(FULL_TRIANGLES / triangles) : 1.0f;
        d.full = std::clamp(radius * FULL_PER_RADIUS * costly, FULL_LEAST, FULL_MOST);
        // the stand-in as far as a single entity of the kind is drawn, so a
        // painted forest does not vanish a few metres away
        d.far = std::max(d.full, ViewDistance::forRadius(radius));
    }
    else
        d.full = d.far = ViewDistance::forRadius(radius);
    d.shadow = d.full;
    return d;
}

} // namespace kafle
