/*
 * Walks an entity's parent scene node over the terrain by joining the walking rules of WalkStep to
 * ray queries. startMove records the line and turns the node; repeated move calls then ask for one
 * step each and apply its outcome to the node and the animation. Without an entity or a parent
 * node, both return and leave the walk unchanged.
 */
#include "characters/Villager.h"

#include "characters/WalkMath.h"
#include "characters/WalkQueries.h"

#include <OgreAnimationState.h>
#include <OgreEntity.h>
#include <OgreSceneNode.h>
#include "Kafle.h"

namespace kafle
{

Villager::Villager() = default;

void Villager::startMove(const Vector3& point)
{
    SceneNode* node = entity != nullptr ? entity->getParentSceneNode() : nullptr;
    if (node == nullptr)
        return;
    const Vector3 from = node->getPosition();
    walk.start(from, point, beginWalk(node, entity, from, point));
}

RayWalkProbe Villager::rays() const
{
    return RayWalkProbe(entity ? entity->_getManager() : nullptr, entity, VILLAGER_WALK);
}

void Villager::move(float milliseconds)
{
    SceneNode* node = entity != nullptr ? entity->getParentSceneNode() : nullptr;
    if (node == nullptr)
        return;
    // Built afresh for each step, so the rays use the entity as it is now.
    RayWalkProbe probe = rays();
    const WalkStep::Result step = stepAnimated(walk, milliseconds, node->getPosition(), probe, entity);
    switch (step.outcome)
    {
    case WalkStep::Outcome::Idle:
        break;
    case WalkStep::Outcome::Arrived:
    case WalkStep::Outcome::Blocked:
        // The node keeps its place even when blocked; the refused point only becomes the walk's
        // target.
        enableWalkAnimation(entity, false);
        break;
    case WalkStep::Outcome::Moved:
        node->setPosition(step.position);
        break;
    }
}

void Villager::stop()
{
    walk.stop();
    enableWalkAnimation(entity, false);
}

void Villager::setStop(const Vector3& point)
{
    walk.stop(point);
    enableWalkAnimation(entity, false);
}

bool Villager::isMoving()
{
    return walk.isMoving();
}

void Villager::setGear(int32_t newGear)
{
    walk.setGear(newGear);
}

int32_t Villager::getGear()
{
    return walk.getGear();
}

const Vector3& Villager::getTarget() const
{
    return walk.getTarget();
}

} // namespace kafle
