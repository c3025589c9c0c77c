#include "app/FlightSpeed.h"

#include <algorithm>
#include <cmath>
#include "Kafle.h"

namespace kafle
{

namespace FlightSpeed
{
float topSpeed(float groundSpeed, float heightAboveGround, bool fast)
{
    const float height = std::isfinite(heightAboveGround) ? std::max(0.0f, heightAboveGround) : 0.0f;
    float speed = std::max(groundSpeed, PER_HEIGHT * height);
    if (fast)
        speed *= FAST_FACTOR;
    return std::min(speed, CEILING);
}
}

} // namespace kafle
