#pragma once
#include "Kafle.h"

namespace kafle
{

// How fast the flying camera may go where it is, free of the engine so that it
// can be checked on its own. Near the ground it keeps the slow speed that
// precise edits need; higher up it grows with the height, so that the camera
// crosses about its own height above the ground each second and a big world
// is crossed in seconds from high up. Speeds in world units a second.
namespace FlightSpeed
{
// Units a second per unit of height above the ground.
constexpr float PER_HEIGHT = 1.0f;
// Shift held near the ground: the ground speed times this.
constexpr float FAST_FACTOR = 20.0f;
// Shift held higher up: the height's speed times this. Less than near the
// ground: the speed grows with the height it climbs, and a climb at twenty
// times its height a second would leave the ground behind in a blink.
constexpr float FAST_HEIGHT_FACTOR = 4.0f;
// Top speed at any height, Shift or not: 400 m a second crosses the biggest
// world (163,840 units) in about 4 s.
constexpr float CEILING = 40000.0f;

// Top speed at `heightAboveGround` units over the ground: the larger of
// `groundSpeed` (the speed near the ground) and PER_HEIGHT x the height; when
// `fast`, the larger of FAST_FACTOR x groundSpeed and FAST_HEIGHT_FACTOR x
// PER_HEIGHT x the height; at most CEILING. A height below the ground, or one
// that is not finite, counts as on the ground.
float topSpeed(float groundSpeed, float heightAboveGround, bool fast);
}

} // namespace kafle
