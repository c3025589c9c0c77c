#pragma once

#include <OgreMovableObject.h>
#include <OgreVector.h>

#include <cstdint>
#include <functional>

namespace Ogre
{
class Camera;
class Entity;
class Npc;
class Timer;

// Render listener of a scene character: steps its Npc at most every 30 ms of
// real time and, whenever it stands still, sends it to a random point within
// about 700 units of its node's initial position, so it wanders for ever.
class ListenerEntity : public MovableObject::Listener
{
public:
    // Creates the character for entity with gear 2 and becomes the entity's
    // listener. The listener owns the character.
    explicit ListenerEntity(Entity* entity);
    virtual ~ListenerEntity();
    ListenerEntity(const ListenerEntity&) = delete;
    ListenerEntity& operator=(const ListenerEntity&) = delete;

    bool objectRendering(const MovableObject* object, const Camera* camera) override;
    // Forgets the entity so that nothing touches it after the engine destroyed it.
    void objectDestroyed(MovableObject* object) override;

    // One render notification at the given timer reading in milliseconds.
    void update(uint32_t nowMilliseconds);

    void setEnabled(bool on);
    bool isEnabled() const;
    Npc* getNpc() const;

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
    Npc* npc;
    std::function<int()> random;
};

} // namespace Ogre
