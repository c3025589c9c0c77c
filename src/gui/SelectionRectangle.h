#pragma once

#include <MyGUI.h>

#include "app/RectangleMath.h"
#include "Kafle.h"

namespace kafle
{

namespace gui
{

// The rectangle a Shift+drag draws over the view: a faint fill inside a
// yellow frame, over the world and under the windows. It never takes the
// mouse, so the drag and the pointer's shape go on as without it.
class SelectionRectangle
{
public:
    explicit SelectionRectangle(MyGUI::Gui* gui);

    void show(const RectangleMath::PixelRect& rect);
    void hide();
    bool shown() const { return fill->getVisible(); }

private:
    // the fill, then the top, bottom, left and right edges
    MyGUI::Widget* fill = nullptr;
    MyGUI::Widget* edges[4] = {nullptr, nullptr, nullptr, nullptr};
};

} // namespace gui

} // namespace kafle
