/*
 * Draws a drag rectangle from five flat widgets: one faint fill and four thin edges. They are
 * created hidden once, and show and hide then only move them and switch their visibility together,
 * which is why shown can ask the fill alone.
 */
#include "gui/SelectionRectangle.h"

#include <algorithm>

#include "Kafle.h"

namespace kafle
{

namespace gui
{

namespace
{
MyGUI::Widget* plain(MyGUI::Gui* gui, const MyGUI::Colour& colour, float alpha)
{
    // the back layer: below the tool and inspector windows
    MyGUI::Widget* w = gui->createWidget<MyGUI::Widget>("WhiteSkin", MyGUI::IntCoord(0, 0, 1, 1),
                                                       MyGUI::Align::Default, "Back");
    w->setColour(colour);
    w->setAlpha(alpha);
    w->setNeedMouseFocus(false);
    w->setNeedKeyFocus(false);
    w->setVisible(false);
    return w;
}
} // namespace

SelectionRectangle::SelectionRectangle(MyGUI::Gui* gui)
{
    const MyGUI::Colour yellow(1.0f, 0.85f, 0.2f);
    fill = plain(gui, yellow, 0.15f);
    for (MyGUI::Widget*& edge : edges)
        edge = plain(gui, yellow, 1.0f);
}

void SelectionRectangle::show(const RectangleMath::PixelRect& r)
{
    // An empty or reversed rectangle still gets a size of 1.
    const int w = std::max(1, r.right - r.left), h = std::max(1, r.bottom - r.top);
    fill->setCoord(r.left, r.top, w, h);
    edges[0]->setCoord(r.left, r.top, w, 2);
    // The edges lie inside the rectangle: with left 10 and right 110, w is 100 and the right edge
    // covers columns 108 and 109.
    edges[1]->setCoord(r.left, r.top + h - 2, w, 2);
    edges[2]->setCoord(r.left, r.top, 2, h);
    edges[3]->setCoord(r.left + w - 2, r.top, 2, h);
    fill->setVisible(true);
    for (MyGUI::Widget* edge : edges)
        edge->setVisible(true);
}

void SelectionRectangle::hide()
{
    fill->setVisible(false);
    for (MyGUI::Widget* edge : edges)
        edge->setVisible(false);
}

} // namespace gui

} // namespace kafle
