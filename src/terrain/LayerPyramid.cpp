/*
 * Keeps a chain of ever smaller, box-averaged copies of an image and refreshes parts of them in
 * place. build sizes the buffers down to a single pixel, then hands the whole image to update,
 * which turns a pixel rectangle into a block rectangle per level and calls compute. Levels are
 * filled from the finest on, because each one after the first is averaged from the one before. The
 * image itself is not held, so update must be given one of the size build saw.
 */
#include "terrain/LayerPyramid.h"

#include <algorithm>
#include "Kafle.h"

namespace kafle
{

// Rounds up, so a partly covered edge block still gets a pixel: width 5 at level 2 gives (5 + 3)
// >> 2 = 2.
long LayerPyramid::levelWidth(int p) const
{
    return std::max(1L, (width + (1L << p) - 1) >> p);
}

long LayerPyramid::levelHeight(int p) const
{
    return std::max(1L, (height + (1L << p) - 1) >> p);
}

size_t LayerPyramid::memoryBytes() const
{
    size_t total = 0;
    for (const std::vector<uint8_t>& l : levels)
        total += l.capacity();
    return total;
}

void LayerPyramid::build(const uint8_t* pixels, long w, long h, int b, int firstLevel)
{
    levels.clear();
    width = w;
    height = h;
    bytes = b;
    first = std::max(firstLevel, 1);
    // Unusable input leaves levels empty, and update then returns at once.
    if (pixels == nullptr || w < 1 || h < 1 || b < 1)
        return;
    for (int p = first;; ++p)
    {
        levels.emplace_back(size_t(levelWidth(p)) * size_t(levelHeight(p)) * size_t(bytes));
        if (levelWidth(p) == 1 && levelHeight(p) == 1)
            break;
    }
    update(pixels, 0, 0, w, h);
}

void LayerPyramid::update(const uint8_t* pixels, long x0, long y0, long x1, long y1)
{
    if (levels.empty() || pixels == nullptr)
        return;
    x0 = std::max(x0, 0L);
    y0 = std::max(y0, 0L);
    x1 = std::min(x1, width);
    y1 = std::min(y1, height);
    if (x0 >= x1 || y0 >= y1)
        return;
    // Block ends are exclusive: pixels 5..8 (x1 = 9) at level 2 touch blocks 1 and 2, so x runs
    // from 1 to below 3.
    for (int p = first; p <= lastLevel(); ++p)
        compute(p, pixels, x0 >> p, y0 >> p, ((x1 - 1) >> p) + 1, ((y1 - 1) >> p) + 1);
}

void LayerPyramid::compute(int p, const uint8_t* image, long x0, long y0, long x1, long y1)
{
    // The first level averages the image's blocks; each next one the level
    // below's 2 x 2 blocks (an edge block averages the pixels it has).
    const bool fromImage = p == first;
    const long block = fromImage ? (1L << p) : 2;
    const uint8_t* source = fromImage ? image : level(p - 1);
    const long sourceW = fromImage ? width : levelWidth(p - 1);
    const long sourceH = fromImage ? height : levelHeight(p - 1);
    uint8_t* target = levels[size_t(p - first)].data();
    const long targetW = levelWidth(p);
    x1 = std::min(x1, targetW);
    y1 = std::min(y1, levelHeight(p));
    for (long y = y0; y < y1; ++y)
        for (long x = x0; x < x1; ++x)
        {
            unsigned sum[4] = {0, 0, 0, 0};
            unsigned count = 0;
            const long sy1 = std::min((y + 1) * block, sourceH), sx1 = std::min((x + 1) * block, sourceW);
            for (long sy = y * block; sy < sy1; ++sy)
                for (long sx = x * block; sx < sx1; ++sx)
                {
                    const uint8_t* in = source + (size_t(sy) * size_t(sourceW) + size_t(sx)) * size_t(bytes);
                    for (int c = 0; c < bytes && c < 4; ++c)
                        sum[c] += in[c];
                    ++count;
                }
            uint8_t* out = target + (size_t(y) * size_t(targetW) + size_t(x)) * size_t(bytes);
            // Adding half the count rounds to the nearest: a sum of 7 over 4 pixels gives (7 + 2)
            // / 4 = 2.
            for (int c = 0; c < bytes && c < 4; ++c)
                out[c] = uint8_t(count ? (sum[c] + count / 2) / count : 0);
        }
}

} // namespace kafle
