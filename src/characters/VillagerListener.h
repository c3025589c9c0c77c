#pragma once

#include <OgreMovableObject.h>
#include <OgreVector.h>

#include <cstdint>
#include <functional>
#include "Kafle.h"

namespace Ogre
{
class Camera;
class Entity;
class Timer;
}

namespace kafle
{

class Villager;

// Render listener of a scene character: steps its Villager at most every 30 ms of
// real time and, whenever it stands still, sends it to a random point within
// about 700 units of its node's initial position, so it wanders for ever.
class VillagerListener : public MovableObject::Listener
{
public:
    // Creates the character for entity with gear 2 and becomes the entity's
    // listener. The listener owns the character.
    explicit VillagerListener(Entity* entity);
    virtual ~VillagerListener();
    VillagerListener(const VillagerListener&) = delete;
    VillagerListener& operator=(const VillagerListener&) = delete;

    bool objectRendering(const MovableObject* object, const Camera* camera) override;
    // Forgets the entity so that nothing touches it after the engine destroyed it.
    void objectDestroyed(MovableObject* object) override;

    // One render notification at the given timer reading in milliseconds.
    void update(uint32_t nowMilliseconds);

    void setEnabled(bool on);
    bool isEnabled() const;
    Villager* getNpc() const;

    // Source of the integers 0..32767 for the wander targets; wanderRandom
    // unless replaced.
    void setRandomSource(std::function<int()> source);
    // The wander target for the random draws r1 (x) and r2 (z).
    Vector3 wanderTarget(int r1, int r2) const;

private:
    Timer* timer;
    uint32_t lastTime = 0;
    uint32_t nowTime = 0;
    bool enabled = true;
    Villager* npc;
    std::function<int()> random;
};

} // namespace kafle
