/*
 * Rebuilds OIS key and mouse motion events as OgreBites ones, so that a controller written for
 * those can run on OIS input.
 */
#include "app/OisToBites.h"
#include "Kafle.h"

namespace kafle
{

// Letters are given as their lower-case characters, which is how SDL-style keycodes number them.
// Of the two Shift keys only the left has a code here.
OgreBites::Keycode toBitesKeycode(OIS::KeyCode key)
{
    switch (key)
    {
    case OIS::KC_W: return 'w';
    case OIS::KC_A: return 'a';
    case OIS::KC_S: return 's';
    case OIS::KC_D: return 'd';
    case OIS::KC_UP: return OgreBites::SDLK_UP;
    case OIS::KC_DOWN: return OgreBites::SDLK_DOWN;
    case OIS::KC_LEFT: return OgreBites::SDLK_LEFT;
    case OIS::KC_RIGHT: return OgreBites::SDLK_RIGHT;
    case OIS::KC_PGUP: return OgreBites::SDLK_PAGEUP;
    case OIS::KC_PGDOWN: return OgreBites::SDLK_PAGEDOWN;
    case OIS::KC_LSHIFT: return OgreBites::SDLK_LSHIFT;
    default: return 0;
    }
}

OgreBites::KeyboardEvent toBitesKeyEvent(const OIS::KeyEvent& e, bool pressed)
{
    OgreBites::KeyboardEvent out{};
    out.type = pressed ? OgreBites::KEYDOWN : OgreBites::KEYUP;
    out.keysym.sym = toBitesKeycode(e.key);
    // Modifiers are not carried over: a receiver sees W alike with and without Control.
    out.keysym.mod = 0;
    out.repeat = 0;
    return out;
}

OgreBites::MouseMotionEvent toBitesMotion(const OIS::MouseEvent& e)
{
    OgreBites::MouseMotionEvent out{};
    out.type = OgreBites::MOUSEMOTION;
    out.x = e.state.X.abs;
    out.y = e.state.Y.abs;
    out.xrel = e.state.X.rel;
    out.yrel = e.state.Y.rel;
    out.windowID = 0;
    return out;
}

} // namespace kafle
