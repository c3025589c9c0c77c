/*
 * Turns the pending X events of one render window into listener calls. The constructor fetches the
 * X display and window id from the engine, and pump() does nothing while they are unset. Each
 * pump() drains what is queued without waiting, so it has to be called again and again.
 */
#include "platform/X11WindowEvents.h"

#include <OgreRenderWindow.h>
#include <OgreWindowEventUtilities.h>

#include <X11/Xlib.h>
#include "Kafle.h"

namespace kafle
{

X11WindowEvents::X11WindowEvents(Ogre::RenderWindow* window, OgreBites::WindowEventListener* listener)
    : window(window), listener(listener)
{
    Display* dpy = nullptr;
    Window win = 0;
    window->getCustomAttribute("XDISPLAY", &dpy);
    window->getCustomAttribute("WINDOW", &win);
    if (!dpy || !win)
        return;
    display = dpy;
    xwindow = win;
    Atom del = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    deleteAtom = del;
    XSetWMProtocols(dpy, win, &del, 1);
    XSelectInput(dpy, win, StructureNotifyMask);
    XFlush(dpy);
}

void X11WindowEvents::pump()
{
    if (!display || window->isClosed())
        return;
    Display* dpy = static_cast<Display*>(display);
    XEvent ev;
    // ClientMessage belongs to no event mask, so the masked check would never return it and it
    // needs a typed check of its own.
    while (XCheckTypedWindowEvent(dpy, Window(xwindow), ClientMessage, &ev) ||
           XCheckWindowEvent(dpy, Window(xwindow), StructureNotifyMask, &ev))
    {
        if (ev.type == ClientMessage && ev.xclient.format == 32 &&
            static_cast<unsigned long>(ev.xclient.data.l[0]) == deleteAtom)
        {
            if (listener->windowClosing(window))
            {
                window->destroy();
                listener->windowClosed(window);
                // Leaves at once, since the loop would go on to use a destroyed window.
                return;
            }
        }
        else if (ev.type == ConfigureNotify)
        {
            window->windowMovedOrResized();
            listener->windowResized(window);
        }
    }
}

} // namespace kafle
