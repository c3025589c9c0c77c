#pragma once
#include "Kafle.h"

namespace kafle
{

// Where the editor's windows stand in a render window of a given size, free
// of widgets so that it can be checked on its own. Sizes and places are in
// pixels of the view, its top-left corner at (0, 0).
namespace gui
{

struct Place
{
    int left = 0;
    int top = 0;
    bool operator==(const Place& o) const { return left == o.left && top == o.top; }
};

// A window of width x height wants to stand at `preferred` in a view of
// viewWidth x viewHeight whose top `reserved` rows belong to the menu bar. It
// is moved as little as needed to lie inside the view below the bar; when the
// room is too small for it, its top-left corner (its caption) stays reachable:
// left edge at 0, top edge at `reserved`.
Place placeInView(Place preferred, int width, int height, int viewWidth, int viewHeight, int reserved);

// The middle of the view (halves rounded down), then kept inside as above.
Place centreInView(int width, int height, int viewWidth, int viewHeight, int reserved);

} // namespace gui

} // namespace kafle
