/*
 * Switches the load image and the GUI pointer in opposite directions, so each show() needs a
 * hide() to bring the pointer back.
 */
#include "app/LoadScreen.h"

#include <MyGUI.h>
#include "Kafle.h"

namespace kafle
{

LoadScreen::LoadScreen(MyGUI::ImageBox* image) : image(image)
{
}

void LoadScreen::show()
{
    MyGUI::PointerManager::getInstance().setVisible(false);
    image->setVisible(true);
}

void LoadScreen::hide()
{
    MyGUI::PointerManager::getInstance().setVisible(true);
    image->setVisible(false);
}

} // namespace kafle
