#pragma once

#include "characters/WalkProbe.h"

#include <OgreVector.h>
#include "Kafle.h"

namespace kafle
{

// How one kind of character walks; the player and the villagers differ only
// in this. (The player's camera follows it besides: Player does that.)
struct WalkPolicy
{
    enum class TimeUnit
    {
        // seconds; gear * 135 units per second (playerStepLength)
        Seconds,
        // milliseconds; gear * 134 units per second (npcStepTime * NPC_SPEED)
        Milliseconds
    };
    TimeUnit timeUnit;
    // Result limits of the ground and obstacle ray casters.
    int groundRayLimit;
    int obstacleRayLimit;
    // Whether the character's own entity is left out of its obstacle rays.
    bool ignoresOwnEntity;
};

// The player: seconds, rays of 2 and 3 results, its own entity no obstacle.
extern const WalkPolicy PLAYER_WALK;
// A villager: milliseconds, every ray 1 result, its own entity an obstacle.
extern const WalkPolicy VILLAGER_WALK;

// The walk of one character along a straight line, one step per frame: the
// rules the player and the villagers share. A value: it holds the walk, the
// caller moves the node, runs the animation and asks the world through a
// WalkProbe.
class WalkStep
{
public:
    explicit WalkStep(const WalkPolicy& policy);

    // Starts a walk from `from` to `target` along the unit `direction` (zero
    // for a walk of no length, which stays walking without moving).
    void start(const Vector3& from, const Vector3& target, const Vector3& direction);

    enum class Outcome
    {
        // No walk, or a walk of no length: nothing happens.
        Idle,
        // The walk has ended: its line point reached the target, or no longer
        // came closer to it. The character stays where it is.
        Arrived,
        // The character moves to `position`, its line point snapped to the
        // ground.
        Moved,
        // An obstacle or steep ground refused the step: the character stays,
        // and the refused step point becomes the target.
        Blocked
    };
    struct Result
    {
        Outcome outcome = Outcome::Idle;
        Vector3 position = Vector3::ZERO;
        // Time to add to the walk animation (seconds of animation); 0 when
        // the step did not get that far.
        float animation = 0.0f;
    };

    // One step for `elapsed` time (in the policy's unit) from the character's
    // current `position`. The first step of a walk puts the character on the
    // walk's starting point; each later one advances it by the length the
    // previous step's time allowed, as long as the target comes closer.
    Result step(float elapsed, const Vector3& position, WalkProbe& probe);

    // Ends the walk where the character is; with a point, that point becomes
    // the target.
    void stop();
    void stop(const Vector3& point);

    bool isMoving() const { return moving; }
    const Vector3& getTarget() const { return target; }
    // Where the walk is going: the target when it began (after a refused
    // step, the refused point).
    void setTarget(const Vector3& point) { target = point; }
    const Vector3& getWalkStart() const { return walkStart; }
    int getGear() const { return gear; }
    void setGear(int newGear) { gear = newGear; }
    const WalkPolicy& getPolicy() const { return policy; }

private:
    float stepLength(float elapsed) const;
    float animationTime(float elapsed) const;

    WalkPolicy policy;
    int gear = 5;
    bool moving = false;
    bool firstStep = true;
    float previousDistance = 0.0f;
    float travelled = 0.0f;
    Vector3 walkStart = Vector3::ZERO;
    Vector3 direction = Vector3::ZERO;
    Vector3 target = Vector3::ZERO;
};

} // namespace kafle
