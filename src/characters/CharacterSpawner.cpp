#include "characters/CharacterSpawner.h"

#include "characters/VillagerListener.h"

#include <OgreEntity.h>

#include <algorithm>
#include "Kafle.h"

namespace kafle
{

CharacterSpawner::~CharacterSpawner()
{
    // Characters outlive their entities safely (a destroyed entity is
    // forgotten by its listener), so they end with the spawner.
    for (VillagerListener* character : made)
        delete character;
}

void CharacterSpawner::characterEntityMade(Entity* entity)
{
    // The listener makes the character (gear 2), takes the root's timer and
    // installs itself as the entity's listener; from then on the character
    // walks while its entity is rendered.
    made.push_back(new VillagerListener(entity));
}

void CharacterSpawner::characterEntityAbandoned(Entity* entity)
{
    auto* listener = dynamic_cast<VillagerListener*>(entity->getListener());
    if (listener == nullptr)
        return;
    made.erase(std::remove(made.begin(), made.end(), listener), made.end());
    delete listener; // also leaves the entity without a listener
}

} // namespace kafle
