/*
 * Tries the X display by opening it and closing it at once; only when that fails does DISPLAY
 * decide which message is returned.
 */
#include "platform/DisplayCheck.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include "Kafle.h"

namespace kafle
{

std::string displayProblem()
{
    const char* name = std::getenv("DISPLAY");
    Display* display = XOpenDisplay(nullptr);
    if (display != nullptr)
    {
        XCloseDisplay(display);
        return "";
    }
    if (name == nullptr || *name == '\0')
        return "No X display: DISPLAY is not set. Start Kafle from a desktop session.";
    return std::string("Cannot open the X display '") + name + "'.";
}

} // namespace kafle
