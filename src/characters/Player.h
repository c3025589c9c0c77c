#pragma once

#include "characters/RayWalkProbe.h"
#include "characters/WalkStep.h"

#include <OgreMovableObject.h>
#include <OgreVector.h>

#include <cstdint>
#include "Kafle.h"

namespace Ogre
{
class Camera;
class Entity;
class SceneNode;
class Timer;
}

namespace kafle
{

// The character walked over the terrain in walk mode. It is its own entity's
// render listener: each time the entity is rendered it takes one step sized
// by the real time since the previous call.
class Player : public MovableObject::Listener
{
public:
    // The player's node will hang under parentNode (the terrain root "Kafle").
    // The camera (may be null) is the one that follows the player in walk mode.
    Player(SceneNode* parentNode, Camera* camera);
    virtual ~Player();

    // Creates the node "ninia1" and the entity "robot2" from "ninja.mesh".
    void preparePlayerNode();

    Entity* getPlayerEnt();
    SceneNode* getPlayerNode();
    Vector3 getPlayerPosition();
    // The point being walked to (after an obstacle or slope stop, the step
    // point where the walk was refused).
    const Vector3& getTarget() const;

    // Places the player without ground snapping and moves the camera to it.
    void setStartPosition(const Vector3& point);
    // Starts a straight walk from the current position to point.
    void moveToPoint(const Vector3& point);
    // One walking step for the given elapsed time.
    void advance(float seconds);
    // Whether a walk is in progress.
    bool isWalking();

    void setGear(int gear);
    int getGear();

    void stopPlayer();
    void stopPlayer(const Vector3& point);

    // Puts the camera at (1200, 700, 0) from the player, looking at it.
    void moveCamera();

    // Once a frame, the height of the ground under the player (as the pages
    // draw it): a player standing still keeps its height above the ground
    // when an edit moves that ground, as placed objects do, and the camera
    // with it when it follows the player. A walk snaps to the ground at every
    // step, so a walking player, or one that has moved since the last call,
    // only notes the ground. True when it moved.
    bool followGround(float ground, bool cameraFollows);
    // Whether followGround moved the player since the last call of this.
    bool takeFollowed();

    bool objectRendering(const MovableObject* object, const Camera* camera) override;
    // Forgets the entity so that nothing touches it after the engine destroyed it.
    void objectDestroyed(MovableObject* object) override;

private:
    // The player's rays (PLAYER_WALK) for its entity as it is now.
    RayWalkProbe rays() const;

    Timer* timer;
    uint32_t lastTime;
    uint32_t nowTime = 0;
    SceneNode* parentNode;
    Camera* camera;
    SceneNode* node = nullptr;
    Entity* entity = nullptr;
    WalkStep walk{PLAYER_WALK};
    // The ground under the player at the last followGround, and where.
    bool groundNoted = false;
    float notedX = 0.0f, notedZ = 0.0f, notedGround = 0.0f;
    bool followed = false;
};

} // namespace kafle
