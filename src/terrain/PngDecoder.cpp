#include "terrain/PngDecoder.h"

#include <png.h>

#include <csetjmp>
#include <memory>

namespace
{
struct Reader
{
    const PngDecoder::Source* source = nullptr;
    std::string message;
};

void readFrom(png_structp png, png_bytep data, png_size_t length)
{
    Reader* reader = static_cast<Reader*>(png_get_io_ptr(png));
    size_t got = 0;
    try
    {
        got = (*reader->source)(data, length);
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

PngDecoder::Outcome PngDecoder::decode(const Source& source, const Allocate& allocate, Header& header,
                                       std::string& problem)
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
    png_read_info(png, info);
    if (leftToEngine(png, info))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return Outcome::NotMine;
    }
    header.width = png_get_image_width(png, info);
    header.height = png_get_image_height(png, info);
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
