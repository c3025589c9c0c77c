/*
 * Computes the camera's velocity and displacement after one frame in closed form, keeping no state
 * between calls.
 */
#include "app/CameraMotion.h"

#include <cmath>
#include "Kafle.h"

namespace kafle
{

namespace CameraMotion
{

Step advance(const Ogre::Vector3& velocity, const Ogre::Vector3& wish, float topSpeed, float seconds)
{
    Step step{velocity, Ogre::Vector3::ZERO};
    // The negated comparison also catches NaN, which compares false; the velocity then returns
    // unchanged.
    if (!(seconds > 0.0f) || !std::isfinite(seconds))
        return step;
    const Ogre::Vector3 target =
        wish.squaredLength() > 0.0f ? wish.normalisedCopy() * topSpeed : Ogre::Vector3::ZERO;
    // v(t) = target + (v0 - target) e^(-k t); its integral gives the way.
    const float decay = std::exp(-RATE * seconds);
    const Ogre::Vector3 excess = velocity - target;
    step.velocity = target + excess * decay;
    // From rest towards 100 in 0.1 s: decay 0.368, velocity 63.2, way 10 - 6.32 = 3.68.
    step.displacement = target * seconds + excess * ((1.0f - decay) / RATE);
    if (target == Ogre::Vector3::ZERO && step.velocity.length() < REST_SPEED)
        step.velocity = Ogre::Vector3::ZERO;
    return step;
}

}

} // namespace kafle
