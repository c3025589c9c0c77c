#include "gui/WindowPlacement.h"

#include <string>

#include "gui/PlacementMath.h"
#include "Kafle.h"

namespace kafle
{

namespace gui
{

namespace
{
// User strings a window keeps its places in.
const char* const PREFERRED = "PreferredPlace";
const char* const PLACED = "PlacedAt";

std::string text(const MyGUI::IntPoint& p)
{
    return std::to_string(p.left) + " " + std::to_string(p.top);
}

// The rows at the top of the view that the menu bar takes.
int menuBarBottom()
{
    MyGUI::Gui* gui = MyGUI::Gui::getInstancePtr();
    MyGUI::Widget* bar = gui ? gui->findWidgetT("pop", false) : nullptr;
    return bar ? bar->getBottom() : 0;
}
}

void keepInView(MyGUI::Widget* window)
{
    const MyGUI::IntPoint now = window->getPosition();
    // moved since it was last placed here (or never placed): that is where it
    // wants to be now
    if (window->getUserString(PLACED) != text(now))
        window->setUserString(PREFERRED, text(now));
    const MyGUI::IntPoint preferred = MyGUI::IntPoint::parse(window->getUserString(PREFERRED));

    const MyGUI::IntSize view = MyGUI::RenderManager::getInstance().getViewSize();
    const MyGUI::IntSize size = window->getSize();
    const Place place = window->getUserString("Placement") == "Centre"
                            ? centreInView(size.width, size.height, view.width, view.height, menuBarBottom())
                            : placeInView({preferred.left, preferred.top}, size.width, size.height, view.width,
                                          view.height, menuBarBottom());
    if (place.left != now.left || place.top != now.top)
        window->setPosition(place.left, place.top);
    window->setUserString(PLACED, text(window->getPosition()));
}

void bringToFront(MyGUI::Widget* window)
{
    keepInView(window);
    MyGUI::LayerManager::getInstance().upLayerItem(window);
}

void keepWindowsInView(MyGUI::Gui* gui)
{
    MyGUI::EnumeratorWidgetPtr roots = gui->getEnumerator();
    while (roots.next())
    {
        MyGUI::Widget* widget = roots.current();
        if (widget->isType<MyGUI::Window>())
            keepInView(widget);
    }
}

} // namespace gui

} // namespace kafle
