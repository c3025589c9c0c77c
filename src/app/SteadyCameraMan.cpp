#include "app/SteadyCameraMan.h"

#include "app/CameraMotion.h"
#include "Kafle.h"

namespace kafle
{

SteadyCameraMan::SteadyCameraMan(Ogre::SceneNode* node) : OgreBites::CameraMan(node)
{
}

void SteadyCameraMan::step(float seconds)
{
    if (mStyle != OgreBites::CS_FREELOOK)
        return;
    const Ogre::Quaternion& q = mCamera->getOrientation();
    Ogre::Vector3 wish = Ogre::Vector3::ZERO;
    if (mGoingForward) wish += q * Ogre::Vector3::NEGATIVE_UNIT_Z;
    if (mGoingBack) wish -= q * Ogre::Vector3::NEGATIVE_UNIT_Z;
    if (mGoingRight) wish += q * Ogre::Vector3::UNIT_X;
    if (mGoingLeft) wish -= q * Ogre::Vector3::UNIT_X;
    if (mGoingUp) wish += q * Ogre::Vector3::UNIT_Y;
    if (mGoingDown) wish -= q * Ogre::Vector3::UNIT_Y;
    const float top = mFastMove ? mTopSpeed * CameraMotion::FAST_FACTOR : mTopSpeed;
    const CameraMotion::Step s = CameraMotion::advance(mVelocity, wish, top, seconds);
    mVelocity = s.velocity;
    if (s.displacement != Ogre::Vector3::ZERO)
        mCamera->translate(s.displacement);
    keepAboveGround();
}

void SteadyCameraMan::stop()
{
    manualStop();
    mFastMove = false;
}

bool SteadyCameraMan::isMoving() const
{
    return mVelocity != Ogre::Vector3::ZERO || mGoingForward || mGoingBack || mGoingLeft || mGoingRight ||
           mGoingUp || mGoingDown;
}

void SteadyCameraMan::setGround(GroundProbe probe, float height)
{
    ground = std::move(probe);
    clearance = height;
}

void SteadyCameraMan::keepAboveGround()
{
    if (!ground)
        return;
    Ogre::Vector3 p = mCamera->getPosition();
    float groundY = 0.0f;
    if (!ground(p.x, p.z, groundY))
        return;
    const float lowest = CameraMotion::lowestHeight(groundY, clearance);
    if (p.y >= lowest)
        return;
    p.y = lowest;
    mCamera->setPosition(p);
    // flying into the ground: the downward part of the speed is spent
    if (mVelocity.y < 0.0f)
        mVelocity.y = 0.0f;
}

} // namespace kafle
