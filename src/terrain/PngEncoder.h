#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "Kafle.h"

namespace kafle
{

// Encodes 8-bit RGB or RGBA pixels (or BGR, BGRA in memory) as PNG, row by row, counting the rows it
// has done, so a long encode (the layer image of a big world) can show its
// progress. zlib level 1 with the "Sub" filter: several times faster than the
// engine codec's defaults for a file a few tens of per cent bigger.
class PngEncoder
{
public:
    static constexpr int DEFAULT_LEVEL = 1;

    // pixels: height rows of width * channels bytes, rowSpan bytes apart;
    // bgr: blue comes first in memory, as the engine's codec loads PNGs.
    // False, with the reason, when it cannot encode (bad arguments, out of
    // memory); out then holds nothing useful.
    static bool encode(const unsigned char* pixels, uint32_t width, uint32_t height, int channels, bool bgr,
                       size_t rowSpan, std::vector<char>& out, std::string& problem,
                       std::atomic<uint32_t>* rowsDone = nullptr, int level = DEFAULT_LEVEL);
};

} // namespace kafle
