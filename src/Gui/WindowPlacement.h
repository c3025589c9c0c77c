#pragma once

#include <MyGUI.h>

namespace Gui
{

// Shows a window in front of the others, moved into the view when the
// render window has become too small for where it stood.
void bringToFront(MyGUI::Widget* window);

// Moves a window into the view as far as it fits (its top-left corner
// always stays visible).
void keepInView(MyGUI::Widget* window);

} // namespace Gui
