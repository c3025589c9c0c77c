#pragma once
#include "Kafle.h"

namespace MyGUI
{
class ImageBox;
}

namespace kafle
{

// The full-window image shown while the world is created.
class LoadScreen
{
public:
    explicit LoadScreen(MyGUI::ImageBox* image);

    // Hides the GUI pointer and shows the image.
    void show();
    // Shows the GUI pointer again and hides the image.
    void hide();

    MyGUI::ImageBox* image;
};

} // namespace kafle
