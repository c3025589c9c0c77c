#pragma once

#include <string>
#include "Kafle.h"

namespace kafle
{

// Empty when the X display the program would use (DISPLAY) can be opened,
// otherwise a sentence saying which display could not be opened.
//
// Asked before the engine's root loads its plug-ins: the GL render system
// opens the display while it is loaded, and when that fails the engine
// unloads the plug-in while the plug-in's exception is still in flight, so
// ending the catch that reports it ran code that was no longer mapped.
std::string displayProblem();

} // namespace kafle
