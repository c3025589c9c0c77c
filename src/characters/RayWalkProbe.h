#pragma once

#include "characters/WalkProbe.h"
#include "characters/WalkStep.h"
#include "Kafle.h"

namespace Ogre
{
class Entity;
class SceneManager;
}

namespace kafle
{

// The walk probe of a character in the scene: ray queries against terrain
// pages (query flag 4) and obstacles (query flag 2), sized by the half depth
// of the character's entity (WalkQueries).
class RayWalkProbe : public WalkProbe
{
public:
    // Rays go into `scene` with the ray limits of the kind of character, and
    // leave its own entity out of the obstacle queries when the kind says so.
    // `entity` may be null (a character whose entity is gone): no depth.
    RayWalkProbe(SceneManager* scene, Entity* entity, const WalkPolicy& policy);

    bool snapToGround(Vector3& point) override;
    bool obstacleOnStep(const Vector3& from, const Vector3& to) override;
    bool obstacleAhead(const Vector3& position, const Vector3& direction, const Vector3& walkStart) override;
    bool tooSteep(const Vector3& position, const Vector3& direction) override;

private:
    SceneManager* scene;
    float half;
    int groundLimit;
    int obstacleLimit;
    Entity* self;
};

} // namespace kafle
