#pragma once

#include <OgreVector.h>
#include "Kafle.h"

namespace kafle
{

// What a walking character asks of the world around it. In the program ray
// queries answer (RayWalkProbe); the tests of the walking rules answer with a
// fake, without an engine.
class WalkProbe
{
public:
    virtual ~WalkProbe() = default;

    // Moves `point` onto the ground below it or up to 1000 above it; false,
    // with the point unchanged, where there is none.
    virtual bool snapToGround(Vector3& point) = 0;
    // Whether an obstacle stands on the path of a step from `from` to `to`.
    virtual bool obstacleOnStep(const Vector3& from, const Vector3& to) = 0;
    // Whether an obstacle stands just ahead of `position` on the walk along
    // `direction` that began at `walkStart`.
    virtual bool obstacleAhead(const Vector3& position, const Vector3& direction, const Vector3& walkStart) = 0;
    // Whether the ground just ahead of `position` along `direction` is too
    // steep to walk.
    virtual bool tooSteep(const Vector3& position, const Vector3& direction) = 0;
};

} // namespace kafle
