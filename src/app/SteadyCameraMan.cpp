#include "app/SteadyCameraMan.h"

#include "app/CameraMotion.h"
#include "app/FlightSpeed.h"
#include "app/FramingMath.h"

#include <algorithm>
#include <cmath>
#include "Kafle.h"

namespace kafle
{

namespace
{
// Frames longer than this (a stall, a debugger) are flown as this long.
constexpr float LONGEST_FRAME = 10.0f;
} // namespace

SteadyCameraMan::SteadyCameraMan(Ogre::SceneNode* node) : OgreBites::CameraMan(node)
{
}

void SteadyCameraMan::step(float seconds)
{
    if (mStyle != OgreBites::CS_FREELOOK)
        return;
    if (!(seconds > 0.0f) || !std::isfinite(seconds))
        return;
    seconds = std::min(seconds, LONGEST_FRAME);
    if (gliding)
    {
        if (!movementKeyHeld())
        {
            glide(seconds);
            return;
        }
        gliding = false;
    }
    // the speed is read again as the height changes within a long frame
    const int pieces = int(std::ceil(seconds / MAX_SUBSTEP));
    for (int i = 0; i < pieces; ++i)
        fly(seconds / float(pieces));
}

void SteadyCameraMan::fly(float seconds)
{
    const Ogre::Quaternion& q = mCamera->getOrientation();
    Ogre::Vector3 wish = Ogre::Vector3::ZERO;
    if (mGoingForward) wish += q * Ogre::Vector3::NEGATIVE_UNIT_Z;
    if (mGoingBack) wish -= q * Ogre::Vector3::NEGATIVE_UNIT_Z;
    if (mGoingRight) wish += q * Ogre::Vector3::UNIT_X;
    if (mGoingLeft) wish -= q * Ogre::Vector3::UNIT_X;
    // Page Up and Down climb and sink straight, however the camera looks:
    // from high above, looking down, a climb should not slide over the map.
    if (mGoingUp) wish += Ogre::Vector3::UNIT_Y;
    if (mGoingDown) wish -= Ogre::Vector3::UNIT_Y;
    const CameraMotion::Step s = CameraMotion::advance(mVelocity, wish, currentTopSpeed(), seconds);
    mVelocity = s.velocity;
    if (s.displacement != Ogre::Vector3::ZERO)
        mCamera->translate(s.displacement);
    keepAboveGround();
}

float SteadyCameraMan::currentTopSpeed() const
{
    if (!ground)
        return mFastMove ? mTopSpeed * FlightSpeed::FAST_FACTOR : mTopSpeed;
    const Ogre::Vector3& p = mCamera->getPosition();
    float groundY = 0.0f;
    if (!ground(p.x, p.z, groundY))
        groundY = 0.0f;
    return FlightSpeed::topSpeed(mTopSpeed, p.y - groundY, mFastMove);
}

void SteadyCameraMan::stop()
{
    manualStop();
    mFastMove = false;
    gliding = false;
}

bool SteadyCameraMan::isMoving() const
{
    return gliding || mVelocity != Ogre::Vector3::ZERO || movementKeyHeld();
}

bool SteadyCameraMan::movementKeyHeld() const
{
    return mGoingForward || mGoingBack || mGoingLeft || mGoingRight || mGoingUp || mGoingDown;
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

void SteadyCameraMan::glideTo(const Ogre::Vector3& eye, const Ogre::Vector3& target)
{
    Ogre::Vector3 end = eye;
    float groundY = 0.0f;
    if (ground && ground(end.x, end.z, groundY))
        end.y = std::max(end.y, CameraMotion::lowestHeight(groundY, clearance));
    const FramingMath::Turn turn = FramingMath::turnTowards(target - end);
    glideStart = mCamera->getPosition();
    glideEnd = end;
    turnStart = mCamera->getOrientation();
    turnEnd = Ogre::Quaternion(Ogre::Radian(turn.yaw), Ogre::Vector3::UNIT_Y) *
              Ogre::Quaternion(Ogre::Radian(turn.pitch), Ogre::Vector3::UNIT_X);
    glideTime = 0.0f;
    gliding = true;
    mVelocity = Ogre::Vector3::ZERO;
}

void SteadyCameraMan::glide(float seconds)
{
    glideTime += seconds;
    const float t = std::min(1.0f, glideTime / GLIDE_SECONDS);
    // eased at both ends: no jolt at the start or the end of the move
    const float s = t * t * (3.0f - 2.0f * t);
    mCamera->setPosition(glideStart + (glideEnd - glideStart) * s);
    mCamera->setOrientation(Ogre::Quaternion::Slerp(s, turnStart, turnEnd, true));
    keepAboveGround();
    if (t >= 1.0f)
        gliding = false;
}

bool SteadyCameraMan::mouseMoved(const OgreBites::MouseMotionEvent& evt)
{
    // a look during the glide keeps the camera where the glide has got to
    gliding = false;
    return OgreBites::CameraMan::mouseMoved(evt);
}

} // namespace kafle
