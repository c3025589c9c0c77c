#pragma once

#include <MyGUI.h>
#include "Kafle.h"

namespace kafle
{

namespace gui
{

// Shows a window in front of the others, placed in the view as keepInView
// does.
void bringToFront(MyGUI::Widget* window);

// Places a window inside the view, below the menu bar ("pop"), as near to its
// preferred place as the view allows (PlacementMath). The preferred place is
// where the window stood when first placed, and afterwards wherever the user
// (or the window's own code) moved it; a view too small for it moves the
// window without forgetting that place, so a larger view gives it back. A
// window whose user string "Placement" is "Centre" (notices and dialogs) is
// centred in the view instead.
void keepInView(MyGUI::Widget* window);

// keepInView for every window of the GUI, shown or hidden: after the view's
// size changed.
void keepWindowsInView(MyGUI::Gui* gui);

} // namespace gui

} // namespace kafle
