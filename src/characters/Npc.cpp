#include "characters/Npc.h"

#include "characters/WalkMath.h"
#include "characters/WalkQueries.h"

#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreSceneNode.h>

namespace Ogre
{

namespace
{
// Result limit of every ray caster of a character.
constexpr int NPC_RAY_LIMIT = 1;
}

Npc::Npc() = default;

void Npc::startMove(const Vector3& point)
{
    SceneNode* node = entity != nullptr ? entity->getParentSceneNode() : nullptr;
    if (node == nullptr)
        return;
    walkStart = node->getPosition();
    travelled = 0.0f;
    target = point;
    direction = beginWalk(node, entity, walkStart, target);
    moving = true;
    prevDistance = -1.0f;
}

void Npc::move(float milliseconds)
{
    if (direction == Vector3::ZERO || !moving)
        return;
    SceneNode* node = entity != nullptr ? entity->getParentSceneNode() : nullptr;
    if (node == nullptr)
        return;

    const Vector3 onLine = walkStart + direction * travelled;
    if (onLine == target || travelled < 0.0f)
    {
        stop();
        return;
    }

    stepPoint = onLine;
    const float t = npcStepTime(gear, milliseconds);
    if (AnimationState* walk = walkAnimation(entity))
        walk->addTime(t);

    // The first step always goes; later ones only while the target comes closer.
    const float distance = stepPoint.distance(target);
    if (!(prevDistance > distance || prevDistance < 0.0f))
    {
        stop();
        return;
    }
    prevDistance = distance;
    travelled += t * NPC_SPEED;

    getGroundPosition(stepPoint);
    // A long step (a slow frame) must not carry the character through a wall
    // that the look-ahead from its end no longer sees. Like the look-ahead,
    // this ray does not leave the character's own entity out.
    const bool blocked =
        obstacleOnStep(node->getPosition(), stepPoint, entityHalfDepth(entity), NPC_RAY_LIMIT, nullptr);
    if (blocked || colision(stepPoint, direction) || angel(stepPoint, direction))
    {
        setStop(stepPoint);
        return;
    }
    node->setPosition(stepPoint);
}

void Npc::stop()
{
    moving = false;
    enableWalkAnimation(entity, false);
}

void Npc::setStop(const Vector3& point)
{
    moving = false;
    target = point;
    enableWalkAnimation(entity, false);
}

bool Npc::isMoving()
{
    return moving;
}

void Npc::setGear(int32_t newGear)
{
    gear = newGear;
}

int32_t Npc::getGear()
{
    return gear;
}

const Vector3& Npc::getTarget() const
{
    return target;
}

bool Npc::getGroundPosition(Vector3& point)
{
    return snapToGround(point, NPC_RAY_LIMIT);
}

bool Npc::colision(const Vector3& position, const Vector3& walkDirection)
{
    // Unlike the player, a character's own entity counts as an obstacle.
    return obstacleAhead(position, walkDirection, walkStart, entityHalfDepth(entity),
                         NPC_RAY_LIMIT, NPC_RAY_LIMIT, nullptr);
}

bool Npc::angel(const Vector3& position, const Vector3& walkDirection)
{
    return groundTooSteep(position, walkDirection, entityHalfDepth(entity), NPC_RAY_LIMIT);
}

} // namespace Ogre
