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
// frameRendered() for the flying.
class SteadyCameraMan : public OgreBites::CameraMan
{
public:
    // Height of the ground under world (x, z); false where there is none.
    using GroundProbe = std::function<bool(float x, float z, float& groundY)>;

    explicit SteadyCameraMan(Ogre::SceneNode* node);

    // Moves the camera node for one frame of `seconds` by the held keys.
    void step(float seconds);
    // Forgets held keys and speed: the camera stands still at once.
    void stop();
    bool isMoving() const;

    // The camera stays `clearance` units above the ground the probe reports.
    void setGround(GroundProbe probe, float clearance);
    // Lifts the node to the clearance when it is below it.
    void keepAboveGround();

private:
    GroundProbe ground;
    float clearance = 0.0f;
};

} // namespace kafle
