#pragma once
#include "Kafle.h"

namespace Ogre
{
class RenderWindow;
}

namespace OgreBites
{
class WindowEventListener;
}

namespace kafle
{

// Window events of the render window on X11: close requests and size changes.
// The engine's own pump registers no usable WM_DELETE_WINDOW protocol on this
// platform, so a window manager's close button would kill the connection
// (an X error exit) instead of asking the program to stop.
class X11WindowEvents
{
public:
    // Registers the close protocol on the window and remembers the listener.
    X11WindowEvents(Ogre::RenderWindow* window, OgreBites::WindowEventListener* listener);

    // Handles pending events of the window: a close request destroys the
    // window (after windowClosing agrees) and calls windowClosed; a size
    // change updates the window and calls windowResized.
    void pump();

private:
    Ogre::RenderWindow* window;
    OgreBites::WindowEventListener* listener;
    void* display = nullptr;
    unsigned long xwindow = 0;
    unsigned long deleteAtom = 0;
};

} // namespace kafle
