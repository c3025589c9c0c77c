#pragma once

#include "BaseApplication.h"

// The concrete application the entry point creates.
class TutorialApplication : public Ogre::BaseApplication
{
};
