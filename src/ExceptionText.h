#pragma once

#include <exception>
#include <string>
#include "Kafle.h"

namespace kafle
{

// The text to show or log for an exception. For the engine's exceptions it
// is "OGRE EXCEPTION: <description> in <source>": the engine's own full
// description also reads the thrower's file and type names, which its
// three-argument constructor leaves uninitialised and which point into a
// plug-in that may have been unloaded since, so printing it could crash the
// program on its way to the error box.
std::string exceptionText(const std::exception& error);

} // namespace kafle
