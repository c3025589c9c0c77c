/*
 * Answers a walking character's questions about the scene with rays, turns its node and runs its
 * "Walk" animation. beginWalk prepares a walk and hands back the direction; stepAnimated then
 * takes each step, during which the probe is asked about ground, obstacles and slope. Both
 * obstacle tests go through obstacleHit, which hides the character's own entity, when given one,
 * for the length of a single query.
 */
#include "characters/WalkQueries.h"

#include "QueryFlags.h"
#include "characters/WalkMath.h"
#include "picking/RayCaster.h"

#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>
#include "Kafle.h"

namespace kafle
{

namespace
{

// Takes an entity out of every ray query while in scope.
class QueryFlagsOff
{
public:
    explicit QueryFlagsOff(Ogre::Entity* entity) : entity(entity)
    {
        if (entity != nullptr)
        {
            saved = entity->getQueryFlags();
            // Ogre skips an object whose flags share no bit with the query mask, so 0 hides it
            // from every mask.
            entity->setQueryFlags(0);
        }
    }
    ~QueryFlagsOff()
    {
        if (entity != nullptr)
            entity->setQueryFlags(saved);
    }
    // A copy would write the saved flags back a second time, when its own scope ends.
    QueryFlagsOff(const QueryFlagsOff&) = delete;
    QueryFlagsOff& operator=(const QueryFlagsOff&) = delete;

private:
    Ogre::Entity* entity;
    Ogre::uint32 saved = 0;
};

// The nearest entity with the obstacle flag along a ray, other than `self`.
// The character's own geometry is not an obstacle; taking it out of the query
// also lets an obstacle right behind it be seen. Engine errors count as no
// hit.
bool obstacleHit(Ogre::SceneManager* scene, const Ogre::Vector3& origin, const Ogre::Vector3& direction,
                 int obstacleLimit, Ogre::Entity* self, Ogre::Vector3& hit)
{
    Ogre::Entity* hitEntity = nullptr;
    try
    {
        // Declared inside the try block so that the flags are restored on every way out, including
        // an exception thrown during the query.
        QueryFlagsOff hidden(self);
        RayCaster ray(scene, obstacleLimit);
        ray.setRayMask(OBSTACLE_QUERY_FLAG);
        if (!ray.raycastFromPoint(Ogre::Ray(origin, direction), hit, hitEntity))
            return false;
    }
    catch (const Ogre::Exception&)
    {
        return false;
    }
    // With a null `self` every entity hit counts, the character's own included.
    return self == nullptr || hitEntity != self;
}

} // namespace

bool snapToGround(Ogre::SceneManager* scene, Ogre::Vector3& point, int resultLimit)
{
    RayCaster ray(scene, resultLimit);
    ray.setRayMask(TERRAIN_QUERY_FLAG);
    // From above the highest ground a sample can hold, and at least 1000 units
    // above the point: a character the ground has risen over (an import, a
    // big sculpt) finds the surface again instead of staying under it.
    const float top = std::max(point.y, float(std::numeric_limits<int16_t>::max()));
    // A point at height 200 is searched from 33767, one at 40000 from 41000.
    const Ogre::Vector3 from(point.x, top + 1000.0f, point.z);
    return ray.raycastFromPoint(from, Ogre::Vector3::NEGATIVE_UNIT_Y, point);
}

float entityHalfDepth(const Ogre::Entity* entity)
{
    if (entity == nullptr)
        return 0.0f;
    const Ogre::AxisAlignedBox& box = entity->getBoundingBox();
    return halfDepth(box.getMinimum().z, box.getMaximum().z, box.isNull(), box.isInfinite());
}

bool groundTooSteep(Ogre::SceneManager* scene, const Ogre::Vector3& position, const Ogre::Vector3& direction,
                    float half, int resultLimit)
{
    // An unbounded entity would sample for ever.
    if (!std::isfinite(half))
        return false;
    std::vector<float> heights;
    // A half depth of 30 samples at 0, 12 and 24; a half depth of 0 takes no samples and so counts
    // as not steep.
    for (float s = 0.0f; s < half; s += SLOPE_SAMPLE_STEP)
    {
        Ogre::Vector3 sample = position + direction * s;
        // The result is ignored: where no ground is found, the sample keeps the height of the walk
        // line at that distance.
        snapToGround(scene, sample, resultLimit);
        heights.push_back(sample.y);
    }
    return slopeTooSteep(position.y, heights);
}

bool obstacleAhead(Ogre::SceneManager* scene, const Ogre::Vector3& position, const Ogre::Vector3& direction,
                   const Ogre::Vector3& walkStart, float half, int groundLimit,
                   int obstacleLimit, Ogre::Entity* self)
{
    if (!std::isfinite(half))
        return false;

    Ogre::Vector3 a = walkStart;
    snapToGround(scene, a, groundLimit);
    Ogre::Vector3 b = walkStart + direction * half;
    snapToGround(scene, b, groundLimit);
    // The chord between the two ground points gives the ray the slope of the ground at the start
    // of the walk, not at `position`.
    Ogre::Vector3 along = b - a;
    const float length = along.length();
    if (length > 0.0f)
        along /= length;

    const Ogre::Vector3 origin(position.x, position.y + 2.0f * half, position.z);
    const Ogre::Vector3 lookAhead = origin + along * 10.0f;
    Ogre::Vector3 hit;
    if (!obstacleHit(scene, origin, along, obstacleLimit, self, hit))
        return false;
    // With half 8 the ray starts 16 units up, and hits from 6 to 14 units along it count. One at 3
    // units is 7 from the look-ahead point, more than the 4 allowed; such near hits are left to
    // obstacleOnStep.
    return lookAhead.distance(hit) <= half * 0.5f;
}

bool obstacleOnStep(Ogre::SceneManager* scene, const Ogre::Vector3& from, const Ogre::Vector3& to, float half,
                    int obstacleLimit, Ogre::Entity* self)
{
    if (!std::isfinite(half))
        return false;
    // Height is dropped to keep the ray level; a step that changes only height has no length here
    // and meets no obstacle.
    Ogre::Vector3 along(to.x - from.x, 0.0f, to.z - from.z);
    const float length = along.length();
    if (length <= 0.0f)
        return false;
    along /= length;

    // With half 8 and a step of 5 units, the ray starts 16 above `from`, and a hit up to 5 + 10 +
    // 4 = 19 units away refuses the step.
    const Ogre::Vector3 origin(from.x, from.y + 2.0f * half, from.z);
    Ogre::Vector3 hit;
    if (!obstacleHit(scene, origin, along, obstacleLimit, self, hit))
        return false;
    // the same reach past the step's end as obstacleAhead gives
    return origin.distance(hit) <= length + 10.0f + half * 0.5f;
}

Ogre::AnimationState* walkAnimation(Ogre::Entity* entity)
{
    if (entity == nullptr || !entity->hasAnimationState("Walk"))
        return nullptr;
    return entity->getAnimationState("Walk");
}

void enableWalkAnimation(Ogre::Entity* entity, bool enabled)
{
    if (Ogre::AnimationState* walk = walkAnimation(entity))
        walk->setEnabled(enabled);
}

void advanceWalkAnimation(Ogre::Entity* entity, float time)
{
    if (Ogre::AnimationState* walk = walkAnimation(entity))
        walk->addTime(time);
}

WalkStep::Result stepAnimated(WalkStep& walk, float elapsed, const Ogre::Vector3& position, WalkProbe& probe,
                              Ogre::Entity* entity)
{
    const WalkStep::Result step = walk.step(elapsed, position, probe);
    // The outcome is not tested, because a blocked step, or one that ends the walk for want of
    // progress, also carries animation time.
    if (step.animation != 0.0f)
        advanceWalkAnimation(entity, step.animation);
    return step;
}

Ogre::Vector3 beginWalk(Ogre::SceneNode* node, Ogre::Entity* entity, const Ogre::Vector3& from,
                        const Ogre::Vector3& target)
{
    Ogre::Vector3 direction = Ogre::Vector3::ZERO;
    const Ogre::Vector3 line = target - from;
    const float length = line.length();
    if (length > 0.0f)
        direction = line / length;

    // Facing leaves out height so that the node stays upright, while the returned direction keeps
    // it. A target straight above or below gives no facing, and the node keeps its orientation.
    const Ogre::Vector3 facing(target.x - from.x, 0.0f, target.z - from.z);
    if (facing != Ogre::Vector3::ZERO)
        node->setDirection(facing, Ogre::Node::TS_WORLD, Ogre::Vector3::NEGATIVE_UNIT_Z);

    enableWalkAnimation(entity, true);
    return direction;
}

} // namespace kafle
