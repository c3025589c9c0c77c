/*
 * Copies rectangles of pixels out of Ogre images and finds which byte of a pixel holds a colour
 * channel. Both cuts keep the source's pixel format and move raw bytes, so no colour is converted
 * on the way. They differ at the edges: cropImage needs the whole rectangle inside, while
 * cropClamped repeats edge pixels. channelByte learns the layout by having the engine pack a test
 * colour.
 */
#include "terrain/ImageCut.h"

#include <OgrePixelFormat.h>

#include <cstdint>
#include <cstring>
#include "Kafle.h"

namespace kafle
{

Ogre::Image ImageCut::cropImage(const Ogre::Image& image, unsigned x, unsigned y, unsigned width,
                               unsigned height)
{
    // Sums in 64 bits: a rectangle far outside must not wrap round into "fits".
    const bool fits = uint64_t(x) + width <= image.getWidth() && uint64_t(y) + height <= image.getHeight();
    if (!fits || image.getData() == nullptr)
        return Ogre::Image(image);

    const size_t pixelSize = Ogre::PixelUtil::getNumElemBytes(image.getFormat());
    const size_t sourceSpan = image.getRowSpan();
    const size_t rowBytes = size_t(width) * pixelSize;
    Ogre::Image cut(image.getFormat(), width, height);
    const Ogre::uchar* source = image.getData();
    Ogre::uchar* target = cut.getData();
    // Source rows lie sourceSpan bytes apart, the full image's width, while the cut's rows follow
    // each other every rowBytes.
    for (unsigned r = 0; r < height; ++r)
        std::memcpy(target + r * rowBytes, source + (size_t(y) + r) * sourceSpan + size_t(x) * pixelSize,
                    rowBytes);
    return cut;
}

Ogre::Image ImageCut::cropClamped(const Ogre::Image& image, int64_t x, int64_t y, unsigned width, unsigned height)
{
    const int64_t imageWidth = image.getWidth(), imageHeight = image.getHeight();
    if (image.getData() == nullptr || imageWidth == 0 || imageHeight == 0)
        return Ogre::Image(image);
    // Needs size >= 1, which the check for an empty image ensures. On an image 4 wide, x = -2 and
    // width 5 read columns 0, 0, 0, 1, 2.
    auto clamp = [](int64_t v, int64_t size) { return v < 0 ? 0 : v >= size ? size - 1 : v; };
    const size_t pixelSize = Ogre::PixelUtil::getNumElemBytes(image.getFormat());
    const size_t sourceSpan = image.getRowSpan();
    Ogre::Image cut(image.getFormat(), width, height);
    const Ogre::uchar* source = image.getData();
    Ogre::uchar* target = cut.getData();
    for (unsigned r = 0; r < height; ++r)
    {
        const Ogre::uchar* row = source + size_t(clamp(y + r, imageHeight)) * sourceSpan;
        for (unsigned c = 0; c < width; ++c)
            std::memcpy(target + (size_t(r) * width + c) * pixelSize,
                        row + size_t(clamp(x + c, imageWidth)) * pixelSize, pixelSize);
    }
    return cut;
}

int ImageCut::channelByte(Ogre::PixelFormat format, int channel)
{
    using Ogre::PixelUtil;
    if (channel < 0 || channel > 3 || PixelUtil::isCompressed(format) || PixelUtil::isFloatingPoint(format) ||
        PixelUtil::getComponentType(format) != Ogre::PCT_BYTE)
        return -1;
    int bits[4];
    PixelUtil::getBitDepths(format, bits);
    size_t wholeBytes = 0;
    for (int b : bits)
    {
        if (b != 0 && b != 8)
            return -1;
        wholeBytes += size_t(b / 8);
    }
    const size_t pixelBytes = PixelUtil::getNumElemBytes(format);
    // Refuses pixels with bytes that belong to no channel: three 8-bit channels in a 4-byte pixel
    // add up to 3, not 4.
    if (bits[channel] != 8 || wholeBytes != pixelBytes || pixelBytes > 4)
        return -1;
    // Where the engine itself puts the channel (the byte order of a format
    // name depends on the machine's).
    float rgba[4] = {0, 0, 0, 0};
    // Only the asked channel is full, so its byte alone becomes 0xFF: red packed as 0, 0, 255, 0
    // gives 2.
    rgba[channel] = 1.0f;
    Ogre::uchar pixel[4] = {0, 0, 0, 0};
    PixelUtil::packColour(rgba[0], rgba[1], rgba[2], rgba[3], format, pixel);
    for (size_t i = 0; i < pixelBytes; ++i)
        if (pixel[i] == 0xFF)
            return int(i);
    return -1;
}

} // namespace kafle
