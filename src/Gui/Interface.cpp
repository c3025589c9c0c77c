/*
 * Keeps the GUI, pager and player pointers it is handed; the other setters and the widget handlers
 * accept their arguments and change nothing.
 */
#include "Gui/Interface.h"

namespace Gui
{

Interface::Interface(MyGUI::Gui* gui) : gui(gui) {}

void Interface::setStronicowanie(Ogre::Stronicowanie* p) { pager = p; }
void Interface::setPlayer(Ogre::Player* p) { player = p; }
void Interface::setWindowWidth(unsigned int) {}
void Interface::setFPS(std::string) {}
void Interface::setCORD(Ogre::Vector3) {}
// Returns null whatever the object, so a caller has to test the result before it calls setObject
// or showWindow through it.
InfoWindow* Interface::selectWindow(Ogre::MyMovableObject*) { return nullptr; }
void Interface::clickMenu(MyGUI::Widget*) {}
void Interface::tb1SaveToFile(MyGUI::Widget*) {}
void Interface::tb1ShowBox(MyGUI::Widget*) {}
void Interface::tb1OknoZamknij(MyGUI::Widget*) {}
void Interface::tb3InsertObject(MyGUI::Widget*) {}
void Interface::clickShowPanelColor(MyGUI::Widget*) {}
void Interface::tb1ScrollSize(MyGUI::ScrollBar*, size_t) {}
void Interface::tb1ScrollHeight(MyGUI::ScrollBar*, size_t) {}
void Interface::tb2Select(MyGUI::ComboBox*, size_t) {}
void Interface::tb3Select(MyGUI::ComboBox*, size_t) {}
void Interface::closeWindow(MyGUI::Window*, const std::string&) {}

} // namespace Gui
