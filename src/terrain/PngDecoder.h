#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Reads 8-bit RGB and RGBA PNG images into memory the caller gives: blue
// first (BGR, BGRA), top row first, rows packed, as the engine's image codec
// loads such files. A big world's layer image is hundreds of megabytes; the
// engine's codec holds it three times over while it loads it (the file, its
// decoder's bitmap, its own copy), this reads it once into its final place.
// Any PNG whose pixels might come out differently here than from the engine's
// codec (other depths and colour types, interlacing, transparency, gamma or
// colour profiles) is left to that codec. No engine types: any thread.
class PngDecoder
{
public:
    enum class Outcome
    {
        Decoded,
        NotMine, // not a PNG, or one this leaves to the engine's codec
        Failed,  // a PNG of the handled kinds that cannot be read: problem says why
    };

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

    static Outcome decode(const Source& source, const Allocate& allocate, Header& header, std::string& problem);
};
