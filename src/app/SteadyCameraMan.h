#pragma once

#include <OgreCameraMan.h>

#include <functional>
#include "Kafle.h"

namespace kafle
{

// The free-look camera controller with a motion step of our own. The
// library's step damps the velocity by velocity x 10 x frame time, which
// overshoots once a frame takes more than 0.2 s (common on a software
// renderer): the camera then swings on for many seconds after a key is
// released. Keys and mouse look stay the library's; step() replaces
// frameRendered() for the flying. With a ground probe the top speed grows
// with the height above the ground (FlightSpeed).
class SteadyCameraMan : public OgreBites::CameraMan
{
public:
    // Height of the ground under world (x, z); false where there is none.
    using GroundProbe = std::function<bool(float x, float z, float& groundY)>;

    // Longest piece of a frame flown with one top speed: the speed follows
    // the height within a frame, so a climb or a descent covers the same way
    // at 2 frames a second as at 60.
    static constexpr float MAX_SUBSTEP = 1.0f / 60.0f;
    // How long a glide to a framed view takes, in seconds.
    static constexpr float GLIDE_SECONDS = 0.4f;

    explicit SteadyCameraMan(Ogre::SceneNode* node);

    // Moves the camera node for one frame of `seconds` by the held keys, or
    // on along a glide.
    void step(float seconds);
    // Forgets held keys, speed and a glide: the camera stands still at once.
    void stop();
    bool isMoving() const;

    // The camera stays `clearance` units above the ground the probe reports.
    // Without a probe it flies at its top speed at any height; where the
    // probe finds no ground (off the map) the height counts from y = 0.
    void setGround(GroundProbe probe, float clearance);
    // Lifts the node to the clearance when it is below it.
    void keepAboveGround();
    // Top speed at the camera's place, with Shift held or not.
    float currentTopSpeed() const;

    // Glides the camera to `eye` (lifted to the clearance when that is below
    // it), turning it to look at `target`. A movement key or a mouse look
    // ends the glide where it is.
    void glideTo(const Ogre::Vector3& eye, const Ogre::Vector3& target);
    bool isGliding() const { return gliding; }

    bool mouseMoved(const OgreBites::MouseMotionEvent& evt) override;

private:
    // One piece of a frame, at most MAX_SUBSTEP long.
    void fly(float seconds);
    void glide(float seconds);
    bool movementKeyHeld() const;

    GroundProbe ground;
    float clearance = 0.0f;

    bool gliding = false;
    float glideTime = 0.0f;
    Ogre::Vector3 glideStart, glideEnd;
    Ogre::Quaternion turnStart, turnEnd;
};

} // namespace kafle
