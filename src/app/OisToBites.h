#pragma once

#include <OgreInput.h>
#include <OIS.h>
#include "Kafle.h"

namespace kafle
{

// The free-look camera controller takes OgreBites input events; these turn
// OIS events into them. Keys the controller does not know map to 0.
OgreBites::Keycode toBitesKeycode(OIS::KeyCode key);
OgreBites::KeyboardEvent toBitesKeyEvent(const OIS::KeyEvent& e, bool pressed);
OgreBites::MouseMotionEvent toBitesMotion(const OIS::MouseEvent& e);

} // namespace kafle
