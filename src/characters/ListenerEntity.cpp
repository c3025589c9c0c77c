/*
 * Keeps a character wandering, driven by the render notifications of its own entity. Each
 * notification reads the timer and passes it to update, which either steps the walk in progress
 * or, when the character stands still, draws two random numbers and starts a walk to a new target.
 * The entity pointer is shared through npc and becomes null once the engine destroys the entity,
 * after which update does nothing.
 */
#include "characters/ListenerEntity.h"

#include "characters/Npc.h"
#include "characters/WalkMath.h"

#include <OgreEntity.h>
#include <OgreRoot.h>
#include <OgreSceneNode.h>
#include <OgreTimer.h>

namespace Ogre
{

namespace
{
// Steps closer together than this are merged into the next one.
constexpr uint32_t STEP_INTERVAL_MS = 30;
constexpr int32_t WANDER_GEAR = 2;
}

ListenerEntity::ListenerEntity(Entity* entity)
    : timer(Root::getSingleton().getTimer()), npc(new Npc()), random(wanderRandom)
{
    npc->entity = entity;
    npc->setGear(WANDER_GEAR);
    entity->setListener(this);
}

ListenerEntity::~ListenerEntity()
{
    // The scene keeps the entity; it must not call back into a deleted listener.
    if (npc->entity != nullptr && npc->entity->getListener() == this)
        npc->entity->setListener(nullptr);
    delete npc;
}

bool ListenerEntity::objectRendering(const MovableObject*, const Camera*)
{
    if (enabled)
        update(static_cast<uint32_t>(timer->getMilliseconds()));
    // True lets the engine go on and render the entity, even while wandering is disabled.
    return true;
}

void ListenerEntity::objectDestroyed(MovableObject* object)
{
    if (object == npc->entity)
        npc->entity = nullptr;
}

void ListenerEntity::update(uint32_t nowMilliseconds)
{
    if (!enabled || npc->entity == nullptr)
        return;
    nowTime = nowMilliseconds;
    if (npc->isMoving())
    {
        const uint32_t elapsed = elapsedMilliseconds(nowTime, lastTime);
        // lastTime moves only when a step is taken, so short frames add up: at 16 ms a frame the
        // first is skipped and the second steps with 32 ms.
        if (elapsed > STEP_INTERVAL_MS)
        {
            npc->move(static_cast<float>(elapsed));
            lastTime = nowTime;
        }
        return;
    }
    // r1 is drawn before r2.
    const int r1 = random();
    const int r2 = random();
    npc->startMove(wanderTarget(r1, r2));
    // Without this the first step would also cover the time spent standing.
    lastTime = nowTime;
}

void ListenerEntity::setEnabled(bool on)
{
    enabled = on;
}

bool ListenerEntity::isEnabled() const
{
    return enabled;
}

Npc* ListenerEntity::getNpc() const
{
    return npc;
}

void ListenerEntity::setRandomSource(std::function<int()> source)
{
    // The source must be callable, as an empty std::function throws when drawn from.
    random = std::move(source);
}

Vector3 ListenerEntity::wanderTarget(int r1, int r2) const
{
    Vector3 home = Vector3::ZERO;
    if (npc->entity != nullptr && npc->entity->getParentSceneNode() != nullptr)
        home = npc->entity->getParentSceneNode()->getInitialPosition();
    return Vector3(home.x + wanderOffset(r1), 0.0f, home.z + wanderOffset(r2));
}

} // namespace Ogre
