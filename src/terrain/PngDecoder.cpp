#include "terrain/PngDecoder.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstring>
#include <memory>
#include "Kafle.h"

namespace kafle
{

namespace
{
struct Reader
{
    const PngDecoder::Source* source = nullptr;
    // Bytes read before libpng started, handed to it first.
    png_byte ahead[16] = {};
    size_t aheadSize = 0;
    size_t aheadAt = 0;
    std::string message;
};

void readFrom(png_structp png, png_bytep data, png_size_t length)
{
    Reader* reader = static_cast<Reader*>(png_get_io_ptr(png));
    size_t got = std::min(length, reader->aheadSize - reader->aheadAt);
    std::memcpy(data, reader->ahead + reader->aheadAt, got);
    reader->aheadAt += got;
    try
    {
        if (got < length)
            got += (*reader->source)(data + got, length - got);
    }
    catch (...)
    {
        got = 0;
    }
    if (got != length)
        png_error(png, "the file ends before the image does");
}

void onError(png_structp png, png_const_charp message)
{
    Reader* reader = static_cast<Reader*>(png_get_error_ptr(png));
    reader->message = message ? message : "unknown error";
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// The engine's codec applies a file's gamma and expands transparency and
// palettes; those files, and depths and layouts read here in no other way,
// stay with it so that every image loads as it always did.
bool leftToEngine(png_structp png, png_infop info)
{
    const int colour = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) != 8 || (colour != PNG_COLOR_TYPE_RGB && colour != PNG_COLOR_TYPE_RGB_ALPHA))
        return true;
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
        return true;
    return png_get_valid(png, info,
                         PNG_INFO_tRNS | PNG_INFO_gAMA | PNG_INFO_sRGB | PNG_INFO_iCCP | PNG_INFO_cHRM |
                             PNG_INFO_sBIT) != 0;
}
} // namespace

std::string PngDecoder::sizeProblem(uint32_t width, uint32_t height, uint32_t maxSide)
{
    return "is " + std::to_string(width) + " x " + std::to_string(height) + " pixels; the largest accepted is " +
           std::to_string(maxSide) + " x " + std::to_string(maxSide);
}

bool PngDecoder::sizeFromHeader(const unsigned char* bytes, size_t size, uint32_t& width, uint32_t& height)
{
    if (size < HEADER_BYTES || png_sig_cmp(bytes, 0, 8) != 0 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return false;
    auto bigEndian = [](const unsigned char* p) {
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    };
    width = bigEndian(bytes + 16);
    height = bigEndian(bytes + 20);
    return true;
}

std::string PngDecoder::chunkProblem(const unsigned char* bytes, size_t size)
{
    if (size < 8 || png_sig_cmp(bytes, 0, 8) != 0)
        return std::string();
    auto bigEndian = [](const unsigned char* p) {
        return uint64_t(p[0]) << 24 | uint64_t(p[1]) << 16 | uint64_t(p[2]) << 8 | uint64_t(p[3]);
    };
    double pixelBytes = 0; // at least, by the header; 0 when it cannot be told
    uint64_t width = 0, height = 0;
    uint64_t compressed = 0; // pixel data present in the file
    size_t at = 8;
    while (size - at >= 8)
    {
        const uint64_t length = bigEndian(bytes + at);
        const unsigned char* type = bytes + at + 4;
        const uint64_t left = size - at - 8;
        if (std::memcmp(type, "IHDR", 4) == 0 && at == 8 && left >= 13)
        {
            static const int channels[7] = {1, 0, 3, 1, 2, 0, 4}; // by colour type
            const unsigned depth = type[12], colour = type[13];
            width = bigEndian(type + 4);
            height = bigEndian(type + 8);
            if (colour < 7 && channels[colour] != 0 && depth <= 16)
                pixelBytes = double(width) * double(height) * depth * channels[colour] / 8;
        }
        if (std::memcmp(type, "IDAT", 4) == 0)
            compressed += std::min(length, left);
        if (length + 4 > left)
        {
            if ((type[0] & 0x20) == 0) // critical: the decoder finds it cut short
                break;
            std::string name;
            for (int k = 0; k < 4; ++k)
                name += std::isalpha(type[k]) ? char(type[k]) : '?';
            return "its " + name + " chunk claims " + std::to_string(length) + " bytes; " + std::to_string(left) +
                   " are left in the file";
        }
        if (std::memcmp(type, "IEND", 4) == 0)
            break;
        at += size_t(length) + 12;
    }
    // Deflate packs at most 1032 bytes into one (runs of one value); decoders
    // take and clear the picture's memory before they find the data missing.
    if (pixelBytes > double(compressed) * MAX_DEFLATE_RATIO + 1024)
        return "its pixel data of " + std::to_string(compressed) + " bytes cannot hold " + std::to_string(width) +
               " x " + std::to_string(height) + " pixels";
    return std::string();
}

PngDecoder::Outcome PngDecoder::decode(const Source& source, const Allocate& allocate, Header& header,
                                       std::string& problem, uint32_t maxSide)
{
    header = Header();
    png_byte signature[8] = {};
    if (source(signature, sizeof signature) != sizeof signature || png_sig_cmp(signature, 0, sizeof signature) != 0)
        return Outcome::NotMine;

    // On the heap: the error path jumps back into this frame, and only what
    // the locals point to is sure to hold what the callbacks wrote.
    const std::unique_ptr<Reader> holder(new Reader());
    holder->source = &source;
    Reader& reader = *holder;

    // The size first, from the header's own bytes: whatever follows it (or
    // does not), a picture claiming too much is refused here, and libpng's
    // own limits (a million pixels a side) never speak first.
    png_byte first[HEADER_BYTES];
    std::memcpy(first, signature, sizeof signature);
    reader.aheadSize = source(first + sizeof signature, HEADER_BYTES - sizeof signature);
    std::memcpy(reader.ahead, first + sizeof signature, reader.aheadSize);
    if (sizeFromHeader(first, sizeof signature + reader.aheadSize, header.width, header.height) &&
        (header.width > maxSide || header.height > maxSide))
    {
        problem = sizeProblem(header.width, header.height, maxSide);
        return Outcome::TooLarge;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr)
    {
        png_destroy_read_struct(&png, &info, nullptr);
        problem = "out of memory";
        return Outcome::Failed;
    }
    // Nothing with a destructor is made between here and the last libpng
    // call: an error jumps back here.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        problem = "PNG decoder: " + reader.message;
        return Outcome::Failed;
    }
    png_set_read_fn(png, &reader, readFrom);
    png_set_sig_bytes(png, sizeof signature);
    // A chunk over libpng's size limit is only a warning by default, and
    // libpng then takes and clears memory for all of it: an error here, so
    // that the file goes to the engine's codec, which checks it as a whole.
    png_set_benign_errors(png, 0);
    png_read_info(png, info);
    header.width = png_get_image_width(png, info);
    header.height = png_get_image_height(png, info);
    if (leftToEngine(png, info))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return Outcome::NotMine;
    }
    header.channels = png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 3;
    unsigned char* pixels = allocate(header);
    if (pixels == nullptr)
    {
        png_destroy_read_struct(&png, &info, nullptr);
        problem = "out of memory for " + std::to_string(header.width) + " x " + std::to_string(header.height) +
                  " pixels";
        return Outcome::Failed;
    }
    png_set_bgr(png);
    const size_t rowBytes = size_t(header.width) * size_t(header.channels);
    for (uint32_t row = 0; row < header.height; ++row)
        png_read_row(png, pixels + size_t(row) * rowBytes, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return Outcome::Decoded;
}

} // namespace kafle
