/*
 * Picks the flying camera's speed limit from its height and the fast flag, keeping no state.
 */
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
    // Ground speed 100 at height 1000 gives 1000, or 4000 when fast.
    const float speed = fast ? std::max(FAST_FACTOR * groundSpeed, FAST_HEIGHT_FACTOR * PER_HEIGHT * height)
                             : std::max(groundSpeed, PER_HEIGHT * height);
    return std::min(speed, CEILING);
}
}

} // namespace kafle
