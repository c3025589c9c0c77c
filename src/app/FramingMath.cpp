#include "app/FramingMath.h"

#include <algorithm>
#include <cmath>
#include "Kafle.h"

namespace kafle
{

namespace FramingMath
{

float distanceFor(float radius, float halfTan)
{
    // the outline of a sphere seen from distance d has half-angle a with
    // sin a = r / d; it spans FILL of the view when tan a = FILL x halfTan
    const float a = std::atan(FILL * halfTan);
    return radius / std::sin(a);
}

Turn turnTowards(const Ogre::Vector3& direction)
{
    Turn t;
    const float horizontal = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    if (horizontal > 1e-6f)
        t.yaw = std::atan2(-direction.x, -direction.z);
    t.pitch = std::atan2(direction.y, horizontal);
    return t;
}

Framing frame(const Ogre::Vector3& centre, float radius, float fovY, float aspect,
              const Ogre::Vector3& viewDirection, float nearest)
{
    const float r = std::isfinite(radius) ? std::max(radius, 1.0f) : 1.0f;
    const float tanY = std::tan(0.5f * fovY);
    const float tanX = tanY * (aspect > 0.0f ? aspect : 1.0f);
    const float d = std::max(distanceFor(r, std::min(tanX, tanY)), r + std::max(nearest, 0.0f));

    // heading from the view, north when the view has none
    float hx = viewDirection.x, hz = viewDirection.z;
    const float horizontal = std::sqrt(hx * hx + hz * hz);
    if (!(horizontal > 1e-4f * viewDirection.length()))
    {
        hx = 0.0f;
        hz = -1.0f;
    }
    else
    {
        hx /= horizontal;
        hz /= horizontal;
    }
    const float down = horizontal > 0.0f ? std::atan2(-viewDirection.y, horizontal) : MOST_DOWN;
    const float pitch = std::min(std::max(std::isfinite(down) ? down : LEAST_DOWN, LEAST_DOWN), MOST_DOWN);

    Framing f;
    f.direction = Ogre::Vector3(hx * std::cos(pitch), -std::sin(pitch), hz * std::cos(pitch));
    f.eye = centre - f.direction * d;
    return f;
}

}

} // namespace kafle
