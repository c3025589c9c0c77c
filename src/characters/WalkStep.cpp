#include "characters/WalkStep.h"

#include "characters/WalkMath.h"
#include "Kafle.h"

namespace kafle
{

const WalkPolicy PLAYER_WALK{WalkPolicy::TimeUnit::Seconds, 2, 3, true};
const WalkPolicy VILLAGER_WALK{WalkPolicy::TimeUnit::Milliseconds, 1, 1, false};

WalkStep::WalkStep(const WalkPolicy& policy) : policy(policy) {}

void WalkStep::start(const Vector3& from, const Vector3& walkTarget, const Vector3& walkDirection)
{
    walkStart = from;
    travelled = 0.0f;
    target = walkTarget;
    direction = walkDirection;
    moving = true;
    firstStep = true;
    previousDistance = 0.0f;
}

float WalkStep::stepLength(float elapsed) const
{
    if (policy.timeUnit == WalkPolicy::TimeUnit::Seconds)
        return playerStepLength(static_cast<uint16_t>(gear), elapsed);
    return npcStepTime(gear, elapsed) * NPC_SPEED;
}

float WalkStep::animationTime(float elapsed) const
{
    // Gear scales the animation as it scales the step: gear 5 and 0.02 seconds give 0.1.
    if (policy.timeUnit == WalkPolicy::TimeUnit::Seconds)
        return static_cast<float>(gear) * elapsed;
    return npcStepTime(gear, elapsed);
}

WalkStep::Result WalkStep::step(float elapsed, const Vector3& position, WalkProbe& probe)
{
    Result result;
    if (direction == Vector3::ZERO || !moving)
        return result;

    const Vector3 onLine = walkStart + direction * travelled;
    if (onLine == target || travelled < 0.0f)
    {
        stop();
        result.outcome = Outcome::Arrived;
        return result;
    }
    // No time has passed: the character is drawn more than once in a frame
    // (a shadow camera, then the view), and the later calls can fall in the
    // same clock tick. That is no step at all, not an arrival: the line point
    // must not be judged "no closer" for want of time.
    if (!(elapsed > 0.0f))
        return result;
    result.animation = animationTime(elapsed);

    // The first step always goes; later ones only while the target comes closer.
    const float distance = onLine.distance(target);
    if (!firstStep && !(previousDistance > distance))
    {
        stop();
        result.outcome = Outcome::Arrived;
        return result;
    }
    firstStep = false;
    previousDistance = distance;
    travelled += stepLength(elapsed);

    Vector3 stepPoint = onLine;
    probe.snapToGround(stepPoint);
    // A long step (a slow frame) must not carry the character through a wall
    // that the look-ahead from its end no longer sees.
    if (probe.obstacleOnStep(position, stepPoint) || probe.obstacleAhead(stepPoint, direction, walkStart) ||
        probe.tooSteep(stepPoint, direction))
    {
        stop(stepPoint);
        result.outcome = Outcome::Blocked;
        result.position = stepPoint;
        return result;
    }
    result.outcome = Outcome::Moved;
    result.position = stepPoint;
    return result;
}

void WalkStep::stop()
{
    moving = false;
}

void WalkStep::stop(const Vector3& point)
{
    moving = false;
    target = point;
}

} // namespace kafle
