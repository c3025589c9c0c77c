#pragma once

#include "characters/RayWalkProbe.h"
#include "characters/WalkStep.h"

#include <OgreVector.h>

#include <cstdint>
#include "Kafle.h"

namespace Ogre
{
class Entity;
}

namespace kafle
{

// A scene character that walks one entity over the terrain like the player,
// without a camera. Its render listener gives it targets and elapsed time.
class Villager
{
public:
    Villager();

    // Starts a straight walk from the entity's node to point.
    void startMove(const Vector3& point);
    // One walking step for the given elapsed milliseconds.
    void move(float milliseconds);
    void stop();
    void setStop(const Vector3& point);
    bool isMoving();
    void setGear(int32_t gear);
    int32_t getGear();
    // The point being walked to (after an obstacle or slope stop, the step
    // point where the walk was refused).
    const Vector3& getTarget() const;

    // The walking entity; its parent scene node is what moves. Set by the
    // creator right after construction.
    Entity* entity = nullptr;

private:
    // A villager's rays (VILLAGER_WALK) for its entity.
    RayWalkProbe rays() const;

    WalkStep walk{VILLAGER_WALK};
};

} // namespace kafle
