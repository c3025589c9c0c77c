#pragma once

#include <OgreImage.h>

#include <cstdint>
#include "Kafle.h"

namespace kafle
{

// Cuts rectangles out of images.
class ImageCut
{
public:
    // The width x height rectangle at (x, y) as a new image in the source's
    // pixel format. A rectangle that does not fit inside the image gives a
    // copy of the whole image.
    static Ogre::Image cropImage(const Ogre::Image& image, unsigned x, unsigned y, unsigned width,
                                 unsigned height);

    // The width x height rectangle at (x, y), which may reach past any edge:
    // pixels outside take the nearest edge pixel. For pages at the edge of a
    // map whose size is not a whole number of pages.
    static Ogre::Image cropClamped(const Ogre::Image& image, int64_t x, int64_t y, unsigned width,
                                   unsigned height);

    // Byte of a pixel that holds colour channel 0 (red), 1 (green), 2 (blue)
    // or 3 (alpha) in a format of one whole byte per channel, else -1 (then
    // only the engine's colour get and set can change the channel).
    static int channelByte(Ogre::PixelFormat format, int channel);
};

} // namespace kafle
