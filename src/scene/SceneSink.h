#pragma once

#include <OgrePrerequisites.h>
#include "Kafle.h"

namespace kafle
{

// What the scene reader tells the rest of the program about the objects it
// makes, for parts the scene layer knows nothing of: the wandering
// characters, which the shell provides (CharacterSpawner).
class SceneSink
{
public:
    virtual ~SceneSink() = default;

    // An entity its file marks as a character (npc="true") has been made;
    // it is attached to its node right after.
    virtual void characterEntityMade(Entity* entity) = 0;

    // A character entity announced above could not be finished and is
    // destroyed right after: undo what characterEntityMade did.
    virtual void characterEntityAbandoned(Entity* entity) = 0;
};

} // namespace kafle
