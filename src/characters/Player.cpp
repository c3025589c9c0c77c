/*
 * Walks the player one step per render notification: objectRendering measures the time gone by,
 * and advance asks the walk for its next step and applies the outcome to node, animation and
 * camera. preparePlayerNode must come before the calls that place or move the player, since they
 * use the node unchecked. followGround covers the other case, a standing player whose ground is
 * edited, and leaves a flag for takeFollowed.
 */
#include "characters/Player.h"

#include "QueryFlags.h"
#include "Required.h"
#include "characters/WalkMath.h"
#include "characters/WalkQueries.h"

#include <OgreAnimationState.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTimer.h>

#include <cmath>
#include "Kafle.h"

namespace kafle
{

namespace
{
const Vector3 CAMERA_OFFSET(1200.0f, 700.0f, 0.0f);
}

// Starting lastTime at the current reading keeps the first step from covering the time before
// construction. Ogre's Root must already exist, as the timer comes from it.
Player::Player(SceneNode* parentNode, Camera* camera)
    : timer(Root::getSingleton().getTimer()),
      lastTime(static_cast<uint32_t>(timer->getMilliseconds())),
      parentNode(parentNode), camera(camera)
{
}

Player::~Player()
{
    // The scene keeps the entity; it must not call back into a deleted player.
    if (entity != nullptr && entity->getListener() == this)
        entity->setListener(nullptr);
}

void Player::preparePlayerNode()
{
    required(parentNode, "Player::preparePlayerNode(): no parent node; construct the player with the terrain root");
    SceneManager* sceneManager = parentNode->getCreator();
    // The node and entity names are fixed and Ogre refuses duplicates, so this can run only once
    // per scene while they exist.
    node = parentNode->createChildSceneNode("ninia1", Vector3::ZERO, Quaternion::IDENTITY);
    entity = sceneManager->createEntity("robot2", "ninja.mesh");
    entity->setCastShadows(true);
    entity->setQueryFlags(OBSTACLE_QUERY_FLAG);
    entity->setListener(this);
    node->attachObject(entity);
    node->scale(0.6f, 0.6f, 0.6f);
}

Entity* Player::getPlayerEnt()
{
    return entity;
}

SceneNode* Player::getPlayerNode()
{
    return node;
}

Vector3 Player::getPlayerPosition()
{
    return node->getPosition();
}

const Vector3& Player::getTarget() const
{
    return walk.getTarget();
}

void Player::setStartPosition(const Vector3& point)
{
    node->setPosition(point);
    // The target moves along with the node, so getTarget() does not keep pointing at an earlier
    // destination.
    walk.setTarget(point);
    moveCamera();
}

void Player::moveToPoint(const Vector3& point)
{
    const Vector3 from = node->getPosition();
    walk.start(from, point, beginWalk(node, entity, from, point));
}

RayWalkProbe Player::rays() const
{
    // Built anew for each step because it copies the entity pointer, which objectDestroyed may
    // have set to null since.
    return RayWalkProbe(parentNode ? parentNode->getCreator() : nullptr, entity, PLAYER_WALK);
}

void Player::advance(float seconds)
{
    RayWalkProbe probe = rays();
    const WalkStep::Result step =
        stepAnimated(walk, seconds, node ? node->getPosition() : Vector3::ZERO, probe, entity);
    switch (step.outcome)
    {
    case WalkStep::Outcome::Idle:
        break;
    case WalkStep::Outcome::Arrived:
        enableWalkAnimation(entity, false);
        moveCamera();
        break;
    case WalkStep::Outcome::Blocked:
        // The node stays on the last good step and so does the camera.
        enableWalkAnimation(entity, false);
        break;
    // The only outcome that writes a new position to the node.
    case WalkStep::Outcome::Moved:
        node->setPosition(step.position);
        moveCamera();
        break;
    }
}

bool Player::isWalking()
{
    return walk.isMoving();
}

// The cast keeps the low 16 bits, so 65538 becomes gear 2.
void Player::setGear(int newGear)
{
    // The player's gear is 16 bits wide.
    walk.setGear(static_cast<uint16_t>(newGear));
}

int Player::getGear()
{
    return walk.getGear();
}

void Player::stopPlayer()
{
    walk.stop();
    enableWalkAnimation(entity, false);
}

void Player::stopPlayer(const Vector3& point)
{
    walk.stop(point);
    enableWalkAnimation(entity, false);
}

void Player::moveCamera()
{
    if (camera == nullptr || node == nullptr)
        return;
    const Vector3 position = getPlayerPosition();
    SceneNode* cameraNode = camera->getParentSceneNode();
    if (cameraNode == nullptr)
    {
        // A camera outside the scene graph carries its own transform.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        camera->setPosition(position + CAMERA_OFFSET);
        camera->lookAt(position);
#pragma GCC diagnostic pop
        return;
    }
    // The offset is applied in world space, whatever transform the camera node's parent has. The
    // position is set first because lookAt turns the node from where it stands.
    cameraNode->_setDerivedPosition(position + CAMERA_OFFSET);
    cameraNode->lookAt(position, Node::TS_WORLD);
}

bool Player::followGround(float ground, bool cameraFollows)
{
    if (node == nullptr)
        return false;
    const Vector3 at = node->getPosition();
    // The first call can only note the ground, as there is nothing to compare with. After that, x
    // and z must match the last call exactly and no walk may be running.
    const bool stood = groundNoted && at.x == notedX && at.z == notedZ && !walk.isMoving();
    // Only the change of the ground is applied, which keeps the player's own height above it:
    // ground going from 50 to 80 lifts a player at 52 to 82.
    const float moved = ground - notedGround;
    // Noted before the early return below, so that a walking player also leaves a fresh reference
    // for when it stops.
    groundNoted = true;
    notedX = at.x;
    notedZ = at.z;
    notedGround = ground;
    // a thousandth of a unit is rounding, not an edit
    if (!stood || std::abs(moved) < 0.001f)
        return false;
    const Vector3 after(at.x, at.y + moved, at.z);
    node->setPosition(after);
    // Keeps the target level with the node, or getTarget() would still give the height before the
    // edit.
    walk.setTarget(after);
    if (cameraFollows)
        moveCamera();
    followed = true;
    return true;
}

bool Player::takeFollowed()
{
    // Reading clears the flag, so one or more moves are reported once.
    const bool was = followed;
    followed = false;
    return was;
}

bool Player::objectRendering(const MovableObject*, const Camera*)
{
    nowTime = static_cast<uint32_t>(timer->getMilliseconds());
    // Milliseconds become seconds: 16 ms is a step of 0.016. After a spell without rendering, the
    // whole gap is passed on as one step.
    advance(static_cast<float>(elapsedMilliseconds(nowTime, lastTime)) * 0.001f);
    lastTime = nowTime;
    return true;
}

void Player::objectDestroyed(MovableObject* object)
{
    // With the pointer null, the destructor leaves the destroyed entity alone.
    if (object == entity)
        entity = nullptr;
}

} // namespace kafle
