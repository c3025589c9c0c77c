/*
 * Carries a walk over to the scene: startMove sets it up, and each move asks walk for one step and
 * applies the outcome to the entity's parent node and its walk animation. The progress of the walk
 * is held in walk, while the position is read back from the node at every step. The ground,
 * obstacle and slope questions go through a ray probe built for each call.
 */
#include "characters/Npc.h"

#include "characters/WalkMath.h"
#include "characters/WalkQueries.h"

#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreSceneNode.h>

namespace Ogre
{

Npc::Npc() = default;

void Npc::startMove(const Vector3& point)
{
    SceneNode* node = entity != nullptr ? entity->getParentSceneNode() : nullptr;
    if (node == nullptr)
        return;
    const Vector3 from = node->getPosition();
    // beginWalk also turns the node and switches the animation on; what it returns is the unit
    // direction of the walk.
    walk.start(from, point, beginWalk(node, entity, from, point));
}

RayWalkProbe Npc::rays() const
{
    return RayWalkProbe(entity, VILLAGER_WALK.groundRayLimit, VILLAGER_WALK.obstacleRayLimit,
                        VILLAGER_WALK.ignoresOwnEntity);
}

void Npc::move(float milliseconds)
{
    SceneNode* node = entity != nullptr ? entity->getParentSceneNode() : nullptr;
    // Without a node no step is taken, so walk keeps its state.
    if (node == nullptr)
        return;
    // Built anew each time, because the probe measures the entity when constructed and holds a
    // plain pointer to it.
    RayWalkProbe probe = rays();
    const WalkStep::Result step = walk.step(milliseconds, node->getPosition(), probe);
    if (step.animation != 0.0f)
        advanceWalkAnimation(entity, step.animation);
    switch (step.outcome)
    {
    case WalkStep::Outcome::Idle:
        break;
    case WalkStep::Outcome::Arrived:
    case WalkStep::Outcome::Blocked:
        // The node is not moved for either outcome; it stays where the last Moved step put it.
        enableWalkAnimation(entity, false);
        break;
    case WalkStep::Outcome::Moved:
        node->setPosition(step.position);
        break;
    }
}

void Npc::stop()
{
    walk.stop();
    enableWalkAnimation(entity, false);
}

void Npc::setStop(const Vector3& point)
{
    walk.stop(point);
    enableWalkAnimation(entity, false);
}

bool Npc::isMoving()
{
    return walk.isMoving();
}

void Npc::setGear(int32_t newGear)
{
    walk.setGear(newGear);
}

int32_t Npc::getGear()
{
    return walk.getGear();
}

const Vector3& Npc::getTarget() const
{
    return walk.getTarget();
}

bool Npc::getGroundPosition(Vector3& point)
{
    return rays().snapToGround(point);
}

bool Npc::colision(const Vector3& position, const Vector3& walkDirection)
{
    // Unlike the player, a character's own entity counts as an obstacle.
    return rays().obstacleAhead(position, walkDirection, walk.getWalkStart());
}

bool Npc::angel(const Vector3& position, const Vector3& walkDirection)
{
    return rays().tooSteep(position, walkDirection);
}

} // namespace Ogre
