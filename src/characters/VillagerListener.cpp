/*
 * Drives one wandering villager from the render callback of its entity. Each callback reads the
 * timer and passes the time to update, which either steps the current walk or, when the villager
 * stands still, draws a new target and starts the next walk. The listener and the entity point at
 * each other, so whichever is destroyed first has to cut the link.
 */
#include "characters/VillagerListener.h"

#include "characters/Villager.h"
#include "characters/WalkMath.h"

#include <OgreEntity.h>
#include <OgreRoot.h>
#include <OgreSceneNode.h>
#include <OgreTimer.h>
#include "Kafle.h"

namespace kafle
{

namespace
{
// Steps closer together than this are merged into the next one.
constexpr uint32_t STEP_INTERVAL_MS = 30;
constexpr int32_t WANDER_GEAR = 2;
}

VillagerListener::VillagerListener(Entity* entity)
    : timer(Root::getSingleton().getTimer()), npc(new Villager()), random(wanderRandom)
{
    npc->entity = entity;
    npc->setGear(WANDER_GEAR);
    entity->setListener(this);
}

VillagerListener::~VillagerListener()
{
    // The scene keeps the entity; it must not call back into a deleted listener.
    if (npc->entity != nullptr && npc->entity->getListener() == this)
        npc->entity->setListener(nullptr);
    delete npc;
}

bool VillagerListener::objectRendering(const MovableObject*, const Camera*)
{
    if (enabled)
        update(static_cast<uint32_t>(timer->getMilliseconds()));
    return true;
}

void VillagerListener::objectDestroyed(MovableObject* object)
{
    if (object == npc->entity)
        npc->entity = nullptr;
}

void VillagerListener::update(uint32_t nowMilliseconds)
{
    // Tested again here because update is public and can be called without objectRendering.
    if (!enabled || npc->entity == nullptr)
        return;
    nowTime = nowMilliseconds;
    if (npc->isMoving())
    {
        const uint32_t elapsed = elapsedMilliseconds(nowTime, lastTime);
        if (elapsed > STEP_INTERVAL_MS)
        {
            npc->move(static_cast<float>(elapsed));
            // lastTime moves only when a step is taken, so short frames add up: with calls 16 ms
            // apart the first is skipped and the second steps by 32 ms.
            lastTime = nowTime;
        }
        return;
    }
    // r1 is drawn before r2.
    const int r1 = random();
    const int r2 = random();
    npc->startMove(wanderTarget(r1, r2));
    // The first step is timed from here, so time spent standing still is not walked.
    lastTime = nowTime;
}

void VillagerListener::setEnabled(bool on)
{
    enabled = on;
}

bool VillagerListener::isEnabled() const
{
    return enabled;
}

Villager* VillagerListener::getNpc() const
{
    return npc;
}

void VillagerListener::setRandomSource(std::function<int()> source)
{
    random = std::move(source);
}

Vector3 VillagerListener::wanderTarget(int r1, int r2) const
{
    Vector3 home = Vector3::ZERO;
    if (npc->entity != nullptr && npc->entity->getParentSceneNode() != nullptr)
        home = npc->entity->getParentSceneNode()->getInitialPosition();
    return Vector3(home.x + wanderOffset(r1), 0.0f, home.z + wanderOffset(r2));
}

} // namespace kafle
