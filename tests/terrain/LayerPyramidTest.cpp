#include "terrain/LayerPyramid.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace kafle;

namespace
{
std::vector<uint8_t> noise(long w, long h, int bytes, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> pixels(size_t(w * h * bytes));
    for (uint8_t& p : pixels)
        p = uint8_t(random());
    return pixels;
}
}

// Each level averages the one below over 2 x 2 blocks (the first, the
// image over its blocks), down to a single pixel, for odd sizes too.
TEST(LayerPyramid, LevelsAverageTheirBlocks)
{
    const struct
    {
        long w, h;
        int bytes;
    } cases[] = {{64, 64, 3}, {100, 37, 3}, {5, 9, 4}, {1000, 1000, 3}};
    for (const auto& c : cases)
    {
        const std::vector<uint8_t> image = noise(c.w, c.h, c.bytes, 3);
        LayerPyramid p;
        p.build(image.data(), c.w, c.h, c.bytes);
        ASSERT_FALSE(p.empty());
        EXPECT_EQ(p.firstLevel(), 2);
        EXPECT_EQ(p.levelWidth(p.lastLevel()), 1);
        EXPECT_EQ(p.levelHeight(p.lastLevel()), 1);
        EXPECT_EQ(p.levelWidth(2), (c.w + 3) / 4);
        // the first level's pixel (0, 0): the image's first 4 x 4 block
        for (int ch = 0; ch < c.bytes; ++ch)
        {
            unsigned sum = 0, count = 0;
            for (long y = 0; y < std::min(4L, c.h); ++y)
                for (long x = 0; x < std::min(4L, c.w); ++x, ++count)
                    sum += image[size_t((y * c.w + x) * c.bytes + ch)];
            EXPECT_EQ(p.level(2)[ch], (sum + count / 2) / count) << c.w << " x " << c.h;
        }
    }
}

// A paint stroke's update of the changed rectangle gives what a rebuild of
// the whole pyramid gives.
TEST(LayerPyramid, UpdateOfARectangleEqualsARebuild)
{
    const long w = 301, h = 190;
    std::vector<uint8_t> image = noise(w, h, 3, 9);
    LayerPyramid updated;
    updated.build(image.data(), w, h, 3);
    std::mt19937 random(11);
    for (int stroke = 0; stroke < 20; ++stroke)
    {
        const long x0 = long(random() % w), y0 = long(random() % h);
        const long x1 = std::min(w, x0 + 1 + long(random() % 40)), y1 = std::min(h, y0 + 1 + long(random() % 40));
        for (long y = y0; y < y1; ++y)
            for (long x = x0; x < x1; ++x)
                image[size_t((y * w + x) * 3 + random() % 3)] = uint8_t(random());
        updated.update(image.data(), x0, y0, x1, y1);
    }
    LayerPyramid rebuilt;
    rebuilt.build(image.data(), w, h, 3);
    for (int p = rebuilt.firstLevel(); p <= rebuilt.lastLevel(); ++p)
    {
        const size_t bytes = size_t(rebuilt.levelWidth(p) * rebuilt.levelHeight(p) * 3);
        EXPECT_EQ(std::vector<uint8_t>(updated.level(p), updated.level(p) + bytes),
                  std::vector<uint8_t>(rebuilt.level(p), rebuilt.level(p) + bytes))
            << "level " << p;
    }
    // a rectangle off the image changes nothing and reads nothing
    updated.update(image.data(), -50, -50, -1, -1);
    updated.update(image.data(), w, h, w + 10, h + 10);
}

// The reduced copies cost about a twelfth of the image.
TEST(LayerPyramid, CostsAboutATwelfthOfTheImage)
{
    const long side = 2048;
    std::vector<uint8_t> image(size_t(side * side * 3), 128);
    LayerPyramid p;
    p.build(image.data(), side, side, 3);
    EXPECT_LT(p.memoryBytes(), image.size() / 11);
    EXPECT_EQ(p.level(5)[0], 128);
}
