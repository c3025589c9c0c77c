/*
 * Clamps a window's corner to the view before raising it in its layer.
 */
#include "Gui/WindowPlacement.h"

#include <algorithm>

namespace Gui
{

void keepInView(MyGUI::Widget* window)
{
    const MyGUI::IntSize view = MyGUI::RenderManager::getInstance().getViewSize();
    const MyGUI::IntCoord c = window->getCoord();
    // The outer max wins for an oversized window: view 800 and width 1000 give at most -200, then
    // 0.
    const int left = std::max(0, std::min(c.left, view.width - c.width));
    const int top = std::max(0, std::min(c.top, view.height - c.height));
    if (left != c.left || top != c.top)
        window->setPosition(left, top);
}

void bringToFront(MyGUI::Widget* window)
{
    keepInView(window);
    MyGUI::LayerManager::getInstance().upLayerItem(window);
}

} // namespace Gui
