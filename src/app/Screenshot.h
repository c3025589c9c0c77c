#pragma once

#include <string>
#include "Kafle.h"

namespace Ogre
{
class RenderWindow;
}

namespace kafle
{

// Saves the window's picture as "screenshot_<date>_<time>_<ms>.jpg" in the
// working folder, a complete file or none; `milliseconds` gives <ms>. A
// failure is logged. Returns the file's name.
std::string saveScreenshot(Ogre::RenderWindow* window, unsigned long milliseconds);

} // namespace kafle
