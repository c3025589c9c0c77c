#pragma once

#include <OgreVector.h>
#include "Kafle.h"

namespace kafle
{

// Where the camera goes to frame an object (key F), free of the scene graph
// so that it can be checked on its own. The object is its bounding sphere;
// the camera keeps its heading and looks down at the sphere's centre from far
// enough that the sphere's outline spans FILL of the view's smaller extent.
// Angles in radians; a pitch is negative looking down.
namespace FramingMath
{
// Share of the view's height (or width, in a view taller than wide) the
// framed sphere's outline spans.
constexpr float FILL = 0.6f;
// The view looks down on the object at least this steeply (a level or
// upward view would frame it from inside the ground or from under it) and
// at most this steeply (straight down hides its shape).
constexpr float LEAST_DOWN = 0.3490659f;  // 20 degrees
constexpr float MOST_DOWN = 1.2217305f;  // 70 degrees

struct Framing
{
    Ogre::Vector3 eye;
    Ogre::Vector3 direction;  // unit, from the eye towards the centre
};

// The view of the sphere (`centre`, `radius`) in a perspective view of
// vertical field of view `fovY` and `aspect` = width / height, seen along
// `viewDirection` (the camera's forward) with its pitch kept within
// LEAST_DOWN..MOST_DOWN. The eye stays at least `nearest` beyond the sphere's
// surface (the near clip must not cut it). A radius below 1 frames as 1; a
// view straight up or down keeps heading north (-z).
Framing frame(const Ogre::Vector3& centre, float radius, float fovY, float aspect,
              const Ogre::Vector3& viewDirection, float nearest);

// Distance from the centre at which a sphere of `radius` spans FILL of a view
// whose smaller half-angle has tangent `halfTan`.
float distanceFor(float radius, float halfTan);

// Heading and pitch of a camera looking along `direction`, whose forward is
// its -z and whose yaw turns about the world's y: the camera's orientation is
// the yaw about y, then the pitch about its x.
struct Turn
{
    float yaw = 0.0f;
    float pitch = 0.0f;
};
Turn turnTowards(const Ogre::Vector3& direction);
}

} // namespace kafle
