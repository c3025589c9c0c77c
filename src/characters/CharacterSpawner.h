#pragma once

#include "scene/SceneSink.h"

#include <vector>
#include "Kafle.h"

namespace kafle
{

class VillagerListener;

// Makes the wandering character of each character entity a scene read
// reports: a Villager driven by its VillagerListener, which becomes the
// entity's listener. Owns the listeners (each owns its Villager); they end
// with the spawner, which the shell keeps for the whole run.
class CharacterSpawner : public SceneSink
{
public:
    CharacterSpawner() = default;
    ~CharacterSpawner() override;
    CharacterSpawner(const CharacterSpawner&) = delete;
    CharacterSpawner& operator=(const CharacterSpawner&) = delete;

    void characterEntityMade(Entity* entity) override;
    void characterEntityAbandoned(Entity* entity) override;

    // The listeners of the characters made so far, in the order made.
    const std::vector<VillagerListener*>& characters() const { return made; }

private:
    std::vector<VillagerListener*> made;
};

} // namespace kafle
