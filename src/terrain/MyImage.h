#pragma once

#include <OgreImage.h>

// Cuts rectangles out of images.
class MyImage
{
public:
    // The width x height rectangle at (x, y) as a new image in the source's
    // pixel format. A rectangle that does not fit inside the image gives a
    // copy of the whole image.
    static Ogre::Image cropImage(const Ogre::Image& image, unsigned x, unsigned y, unsigned width,
                                 unsigned height);
};
