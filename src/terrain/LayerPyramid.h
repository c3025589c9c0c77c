#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>
#include "Kafle.h"

namespace kafle
{

// Reduced copies of the layer image for the distant ground: level p is the
// image averaged over 2^p x 2^p pixel blocks (levels from `first` up to a
// single pixel; levels below `first` are not kept: level 0 is the image
// itself). A paint stroke updates only the blocks over the pixels it changed.
class LayerPyramid
{
public:
    LayerPyramid() = default;
    // pixels: width x height, `bytes` bytes a pixel (3 or 4, 8 bits a channel).
    void build(const uint8_t* pixels, long width, long height, int bytes, int first = 2);
    // After a change of the image's pixels x0 <= x < x1, y0 <= y < y1.
    void update(const uint8_t* pixels, long x0, long y0, long x1, long y1);

    bool empty() const { return levels.empty(); }
    int firstLevel() const { return first; }
    int lastLevel() const { return first + int(levels.size()) - 1; }
    long levelWidth(int level) const;
    long levelHeight(int level) const;
    int bytesPerPixel() const { return bytes; }
    // Pixels of level p (firstLevel() <= p <= lastLevel()), row after row.
    const uint8_t* level(int p) const { return levels[size_t(p - first)].data(); }
    size_t memoryBytes() const;

private:
    void compute(int p, const uint8_t* image, long x0, long y0, long x1, long y1);

    std::vector<std::vector<uint8_t>> levels;
    long width = 0, height = 0;
    int bytes = 3;
    int first = 2;
};

} // namespace kafle
