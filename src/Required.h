#pragma once

#include <OgreException.h>
#include "Kafle.h"

namespace kafle
{

// A collaborator that the caller must have set up, such as the player's
// parent node: missing, it is a programming error, not bad data. Instead of
// a crash on the null pointer, the engine's exception with `howToFix` (which
// names the function and says what the caller must do first) ends the
// program through the entry point's error box. Active in every build type,
// unlike assert().
template <class T>
T* required(T* collaborator, const char* howToFix)
{
    if (collaborator == nullptr)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALID_STATE, howToFix, "required");
    return collaborator;
}

} // namespace kafle
