// Feeds arbitrary bytes to the layer image's own PNG reader, from memory,
// with the layer image's size limit: whatever it answers, it reads only the
// bytes it was given and writes only the memory it asked for.
#include "terrain/PngDecoder.h"
#include "terrain/WorldDescription.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace kafle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t at = 0;
    std::vector<unsigned char> pixels;
    PngDecoder::Header header;
    std::string problem;
    const PngDecoder::Outcome outcome = PngDecoder::decode(
        [&](void* to, size_t n) {
            n = std::min(n, size - at);
            std::memcpy(to, data + at, n);
            at += n;
            return n;
        },
        [&](const PngDecoder::Header& h) -> unsigned char* {
            if (h.width > uint32_t(WorldDescription::MAX_SIDE) || h.height > uint32_t(WorldDescription::MAX_SIDE))
                std::abort(); // the limit was to refuse it before this
            pixels.resize(size_t(h.width) * h.height * size_t(h.channels));
            return pixels.data();
        },
        header, problem, uint32_t(WorldDescription::MAX_SIDE));
    if ((outcome == PngDecoder::Outcome::Failed || outcome == PngDecoder::Outcome::TooLarge) && problem.empty())
        std::abort(); // a refusal always says why
    return 0;
}
