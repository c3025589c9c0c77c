/*
 * Turns rows of pixels into a PNG held in a byte vector, by way of libpng. Compressed bytes reach
 * the vector through a write callback; errors reach an error callback, which keeps the text and
 * jumps back into the encoding function, where the libpng structures are freed and the vector is
 * emptied. One heap object links both callbacks to the running call, so no state outlives it.
 */
#include "terrain/PngEncoder.h"

#include <png.h>

#include <csetjmp>
#include <memory>
#include <new>
#include "Kafle.h"

namespace kafle
{

namespace
{
struct Sink
{
    std::vector<char>* out = nullptr;
    bool full = false;
    std::string message;
};

void append(png_structp png, png_bytep data, png_size_t length)
{
    Sink* sink = static_cast<Sink*>(png_get_io_ptr(png));
    // An exception must not unwind through libpng's C frames, so a failed allocation becomes a
    // libpng error here.
    try
    {
        sink->out->insert(sink->out->end(), reinterpret_cast<char*>(data), reinterpret_cast<char*>(data) + length);
    }
    catch (const std::bad_alloc&)
    {
        // Set before png_error, which does not return: the jump target reads it to choose the
        // problem text.
        sink->full = true;
        png_error(png, "out of memory");
    }
}

void noFlush(png_structp) {}

void onError(png_structp png, png_const_charp message)
{
    Sink* sink = static_cast<Sink*>(png_get_error_ptr(png));
    sink->message = message ? message : "unknown error";
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}
} // namespace

bool PngEncoder::encode(const unsigned char* pixels, uint32_t width, uint32_t height, int channels, bool bgr,
                        size_t rowSpan, std::vector<char>& out, std::string& problem,
                        std::atomic<uint32_t>* rowsDone, int level)
{
    out.clear();
    // size_t keeps the product from wrapping in 32 bits: 100 pixels of 3 channels need a rowSpan
    // of at least 300.
    if (pixels == nullptr || width == 0 || height == 0 || (channels != 3 && channels != 4) ||
        rowSpan < size_t(width) * size_t(channels))
    {
        problem = "not an 8-bit RGB or RGBA image";
        return false;
    }
    // On the heap: the error path jumps back into this frame, and only what
    // the locals point to is sure to hold what the callbacks wrote.
    const std::unique_ptr<Sink> holder(new Sink());
    holder->out = &out;
    Sink& sink = *holder;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (png == nullptr || info == nullptr)
    {
        png_destroy_write_struct(&png, &info);
        problem = "out of memory";
        return false;
    }
    // Nothing with a destructor is made between here and the last libpng
    // call: an error jumps back here.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        problem = sink.full ? "out of memory" : "PNG encoder: " + sink.message;
        out.clear();
        return false;
    }
    png_set_write_fn(png, &sink, append, noFlush);
    png_set_compression_level(png, level);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, width, height, 8, channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    // The file itself stays RGB or RGBA, as its header says; libpng swaps the channels of the rows
    // it is given.
    if (bgr)
        png_set_bgr(png);
    for (uint32_t row = 0; row < height; ++row)
    {
        png_write_row(png, const_cast<png_bytep>(pixels + size_t(row) * rowSpan));
        // Relaxed order suits a bare count: a reader may show it, but must not take it as leave to
        // read out.
        if (rowsDone)
            rowsDone->store(row + 1, std::memory_order_relaxed);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace kafle
