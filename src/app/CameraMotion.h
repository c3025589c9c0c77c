#pragma once

#include <OgreVector.h>
#include "Kafle.h"

namespace kafle
{

// Motion of the flying camera, free of the engine's scene graph so that it can
// be checked on its own. The velocity approaches the wished velocity
// exponentially (rate 10 per second), and the step integrates that curve
// exactly, so a frame of 0.5 s moves the camera as far as thirty frames of
// 1/60 s do and never overshoots: the decay stays stable at any frame time.
namespace CameraMotion
{
// Approach rate of the velocity, per second.
constexpr float RATE = 10.0f;
// Below this speed (units per second) with no key held the camera stops.
constexpr float REST_SPEED = 1.0f;

struct Step
{
    Ogre::Vector3 velocity;
    Ogre::Vector3 displacement;
};

// One frame of `seconds`: `wish` is the direction the held keys ask for in
// world space (any length; zero when no key is held), `topSpeed` in units per
// second. A negative or non-finite frame time moves nothing.
Step advance(const Ogre::Vector3& velocity, const Ogre::Vector3& wish, float topSpeed, float seconds);

// Lowest height the camera may have over ground at `groundY`.
inline float lowestHeight(float groundY, float clearance)
{
    return groundY + clearance;
}
}

} // namespace kafle
