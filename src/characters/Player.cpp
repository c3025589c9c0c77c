#include "characters/Player.h"

#include "DataConnectSing.h"
#include "characters/WalkMath.h"
#include "characters/WalkQueries.h"

#include <OgreAnimationState.h>
#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTimer.h>

namespace Ogre
{

namespace
{
// Result limits of the player's ray casters.
constexpr int GROUND_LIMIT = 2;
constexpr int OBSTACLE_LIMIT = 3;

const Vector3 CAMERA_OFFSET(1200.0f, 700.0f, 0.0f);
}

Player::Player(SceneNode* parentNode)
    : timer(Root::getSingleton().getTimer()),
      lastTime(static_cast<uint32_t>(timer->getMilliseconds())),
      parentNode(parentNode)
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
    node = parentNode->createChildSceneNode("ninia1", Vector3::ZERO, Quaternion::IDENTITY);
    SceneManager* sceneManager = DataConnectSing::getSingleton()->data->sceneManager;
    entity = sceneManager->createEntity("robot2", "ninja.mesh");
    entity->setCastShadows(true);
    entity->setQueryFlags(2);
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
    return target;
}

void Player::setStartPosition(const Vector3& point)
{
    node->setPosition(point);
    target = point;
    stepPoint = point;
    moveCamera();
}

void Player::moveToPoint(const Vector3& point)
{
    walkStart = node->getPosition();
    travelled = 0.0f;
    target = point;
    direction = beginWalk(node, entity, walkStart, target);
    moving = true;
    prevDistance = 0.0f;
}

void Player::movePlayer(float seconds)
{
    if (direction == Vector3::ZERO)
        return;
    stepLength = playerStepLength(gear, seconds);
    if (!moving)
        return;

    const Vector3 onLine = walkStart + direction * travelled;
    if (onLine == target || travelled < 0.0f)
    {
        stopPlayer();
        moveCamera();
        return;
    }

    stepPoint = onLine;
    if (AnimationState* walk = walkAnimation(entity))
        walk->addTime(static_cast<float>(gear) * seconds);

    // A first step always goes; later ones only while the target comes closer.
    const float distance = stepPoint.distance(target);
    if (!(prevDistance > distance || prevDistance == 0.0f))
    {
        stopPlayer();
        moveCamera();
        return;
    }
    prevDistance = distance;
    travelled += stepLength;

    getGroundPosition(stepPoint);
    // A long step (a slow frame) must not carry the player through a wall
    // that the look-ahead from its end no longer sees.
    const bool blocked = obstacleOnStep(node->getPosition(), stepPoint, entityHalfDepth(entity), OBSTACLE_LIMIT,
                                        entity);
    if (blocked || colision(stepPoint, direction) || angel(stepPoint, direction))
    {
        // The node stays on the last good step and so does the camera.
        stopPlayer(stepPoint);
        return;
    }
    node->setPosition(stepPoint);
    moveCamera();
}

bool Player::movePlayer()
{
    return moving;
}

void Player::setGear(int newGear)
{
    gear = static_cast<uint16_t>(newGear);
}

int Player::getGear()
{
    return gear;
}

void Player::stopPlayer()
{
    moving = false;
    enableWalkAnimation(entity, false);
}

void Player::stopPlayer(const Vector3& point)
{
    moving = false;
    target = point;
    enableWalkAnimation(entity, false);
}

void Player::moveCamera()
{
    Camera* camera = DataConnectSing::getSingleton()->data->camera;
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
    cameraNode->_setDerivedPosition(position + CAMERA_OFFSET);
    cameraNode->lookAt(position, Node::TS_WORLD);
}

bool Player::getGroundPosition(Vector3& point)
{
    return snapToGround(point, GROUND_LIMIT);
}

bool Player::colision(const Vector3& position, const Vector3& walkDirection)
{
    return obstacleAhead(position, walkDirection, walkStart, entityHalfDepth(entity),
                         GROUND_LIMIT, OBSTACLE_LIMIT, entity);
}

bool Player::angel(const Vector3& position, const Vector3& walkDirection)
{
    return groundTooSteep(position, walkDirection, entityHalfDepth(entity), GROUND_LIMIT);
}

bool Player::objectRendering(const MovableObject*, const Camera*)
{
    nowTime = static_cast<uint32_t>(timer->getMilliseconds());
    movePlayer(static_cast<float>(elapsedMilliseconds(nowTime, lastTime)) * 0.001f);
    lastTime = nowTime;
    return true;
}

void Player::objectDestroyed(MovableObject* object)
{
    if (object == entity)
        entity = nullptr;
}

} // namespace Ogre
