#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include "Kafle.h"

namespace kafle
{

// Reads 8-bit RGB and RGBA PNG images into memory the caller gives: blue
// first (BGR, BGRA), top row first, rows packed, as the engine's image codec
// loads such files. A big world's layer image is hundreds of megabytes; the
// engine's codec holds it three times over while it loads it (the file, its
// decoder's bitmap, its own copy), this reads it once into its final place.
// Any PNG whose pixels might come out differently here than from the engine's
// codec (other depths and colour types, interlacing, transparency, gamma or
// colour profiles) is left to that codec. A PNG of any kind whose header
// claims a side longer than the caller's limit is refused outright: neither
// this nor the engine's codec is to take memory for its pixels. No engine
// types: any thread.
class PngDecoder
{
public:
    enum class Outcome
    {
        Decoded,
        NotMine, // not a PNG, or one this leaves to the engine's codec
        Failed,  // a PNG of the handled kinds that cannot be read: problem says why
        TooLarge, // a PNG of any kind claiming more than maxSide pixels on a side
    };

    // For every PNG whose header could be read: its size as the header
    // claims it; channels only for Decoded.
    struct Header
    {
        uint32_t width = 0;
        uint32_t height = 0;
        int channels = 0; // 3 (BGR) or 4 (BGRA)
    };

    // Reads up to `size` bytes into `to`, returning how many it read.
    using Source = std::function<size_t(void* to, size_t size)>;
    // Memory for header.height rows of header.width * header.channels bytes,
    // or nullptr when there is none; the caller owns it, decoded or not.
    using Allocate = std::function<unsigned char*(const Header& header)>;

    // TooLarge comes before `allocate` is called and before NotMine is told
    // for a PNG, with problem "is W x H pixels; the largest accepted is M x M".
    static Outcome decode(const Source& source, const Allocate& allocate, Header& header, std::string& problem,
                          uint32_t maxSide);

    // A PNG's size from its first HEADER_BYTES bytes (signature and IHDR),
    // before any decoder sees it; false when they are not such a start.
    static constexpr size_t HEADER_BYTES = 24;
    static bool sizeFromHeader(const unsigned char* bytes, size_t size, uint32_t& width, uint32_t& height);

    // Walks a whole PNG file's chunks by their lengths: "" when every
    // ancillary chunk (text, colour profile, other metadata) fits in what is
    // left of the file and its pixel data can hold the picture its header
    // claims, else why not: "its zTXt chunk claims 1342177295 bytes; 200 are
    // left in the file", "its pixel data of 2 bytes cannot hold 8193 x 2
    // pixels". libpng (also inside the engine's codec and FreeImage) takes and
    // clears memory by such a claim before it reads the chunk, FreeImage
    // clears the picture's memory before it decodes. Critical chunks cut short
    // are left to the decoder to report.
    static std::string chunkProblem(const unsigned char* bytes, size_t size);
    static constexpr uint64_t MAX_DEFLATE_RATIO = 1032;

    // The problem text of TooLarge.
    static std::string sizeProblem(uint32_t width, uint32_t height, uint32_t maxSide);
};

} // namespace kafle
