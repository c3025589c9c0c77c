#include <gtest/gtest.h>

#include "app/OisToBites.h"

using namespace kafle;

// The camera controller only moves for the keys it knows; every editor
// movement key must reach it under the name it expects, and others must not.
TEST(OisToBites, MovementKeysMapToTheControllersKeys)
{
    const struct
    {
        OIS::KeyCode key;
        OgreBites::Keycode expected;
    } cases[] = {
        {OIS::KC_W, 'w'},
        {OIS::KC_A, 'a'},
        {OIS::KC_S, 's'},
        {OIS::KC_D, 'd'},
        {OIS::KC_UP, OgreBites::SDLK_UP},
        {OIS::KC_DOWN, OgreBites::SDLK_DOWN},
        {OIS::KC_LEFT, OgreBites::SDLK_LEFT},
        {OIS::KC_RIGHT, OgreBites::SDLK_RIGHT},
        {OIS::KC_PGUP, OgreBites::SDLK_PAGEUP},
        {OIS::KC_PGDOWN, OgreBites::SDLK_PAGEDOWN},
        {OIS::KC_LSHIFT, OgreBites::SDLK_LSHIFT},
        {OIS::KC_X, 0},
        {OIS::KC_ESCAPE, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toBitesKeycode(c.key), c.expected) << "OIS key " << int(c.key);

    OIS::KeyEvent ev(nullptr, OIS::KC_W, 'w');
    EXPECT_EQ(toBitesKeyEvent(ev, true).type, OgreBites::KEYDOWN);
    EXPECT_EQ(toBitesKeyEvent(ev, false).type, OgreBites::KEYUP);
}
