#include "characters/RayWalkProbe.h"

#include "characters/WalkQueries.h"
#include "Kafle.h"

namespace kafle
{

RayWalkProbe::RayWalkProbe(Entity* entity, int groundLimit, int obstacleLimit, bool ignoreOwnEntity)
    : half(entityHalfDepth(entity)), groundLimit(groundLimit), obstacleLimit(obstacleLimit),
      self(ignoreOwnEntity ? entity : nullptr)
{
}

bool RayWalkProbe::snapToGround(Vector3& point)
{
    return kafle::snapToGround(point, groundLimit);
}

bool RayWalkProbe::obstacleOnStep(const Vector3& from, const Vector3& to)
{
    return kafle::obstacleOnStep(from, to, half, obstacleLimit, self);
}

bool RayWalkProbe::obstacleAhead(const Vector3& position, const Vector3& direction, const Vector3& walkStart)
{
    return kafle::obstacleAhead(position, direction, walkStart, half, groundLimit, obstacleLimit, self);
}

bool RayWalkProbe::tooSteep(const Vector3& position, const Vector3& direction)
{
    return groundTooSteep(position, direction, half, groundLimit);
}

} // namespace kafle
