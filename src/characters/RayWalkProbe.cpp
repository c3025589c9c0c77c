/*
 * Binds one scene, entity and walk policy to the shared walk queries, so that the walk need only
 * supply points and directions. The entity's half depth is measured once, at construction.
 */
#include "characters/RayWalkProbe.h"

#include "characters/WalkQueries.h"
#include "Kafle.h"

namespace kafle
{

// `self` stays null unless the policy ignores the walker's own entity.
RayWalkProbe::RayWalkProbe(SceneManager* scene, Entity* entity, const WalkPolicy& policy)
    : scene(scene), half(entityHalfDepth(entity)), groundLimit(policy.groundRayLimit),
      obstacleLimit(policy.obstacleRayLimit), self(policy.ignoresOwnEntity ? entity : nullptr)
{
}

bool RayWalkProbe::snapToGround(Vector3& point)
{
    // The qualified name is needed: inside the class, the plain one would find this method.
    return kafle::snapToGround(scene, point, groundLimit);
}

bool RayWalkProbe::obstacleOnStep(const Vector3& from, const Vector3& to)
{
    return kafle::obstacleOnStep(scene, from, to, half, obstacleLimit, self);
}

bool RayWalkProbe::obstacleAhead(const Vector3& position, const Vector3& direction, const Vector3& walkStart)
{
    return kafle::obstacleAhead(scene, position, direction, walkStart, half, groundLimit, obstacleLimit, self);
}

bool RayWalkProbe::tooSteep(const Vector3& position, const Vector3& direction)
{
    return groundTooSteep(scene, position, direction, half, groundLimit);
}

} // namespace kafle
