/*
 * Identifies an image held in memory and reads its size and type through FreeImage without loading
 * pixels. The checks run from cheap to costly: signature first, then the expected format, and only
 * then the header. Each failed check returns its own result, and the handles free themselves on
 * every path.
 */
#include "terrain/ImageProbe.h"

#include <FreeImage.h>

#include <limits>
#include <memory>
#include "Kafle.h"

namespace kafle
{

namespace
{
struct MemoryCloser
{
    void operator()(FIMEMORY* m) const { FreeImage_CloseMemory(m); }
};
struct BitmapUnloader
{
    void operator()(FIBITMAP* b) const { FreeImage_Unload(b); }
};
} // namespace

ImageProbe::Result ImageProbe::probe(const void* bytes, size_t size, const std::string& expectedName, Header& header)
{
    // Cleared first, so a failed probe leaves no values from an earlier file.
    header = Header();
    if (bytes == nullptr || size == 0 || size > std::numeric_limits<DWORD>::max())
        return Result::NotAnImage;
    // FreeImage only reads through this handle, though it takes no const.
    std::unique_ptr<FIMEMORY, MemoryCloser> memory(
        FreeImage_OpenMemory(static_cast<BYTE*>(const_cast<void*>(bytes)), DWORD(size)));
    if (!memory)
        return Result::NotAnImage;
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileTypeFromMemory(memory.get(), 0);
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format))
        return Result::NotAnImage;
    // Set before the remaining checks, so OtherFormat, SizeUnknown and Damaged still tell the
    // caller which format was found.
    header.format = int(format);
    const std::string name = expectedName.find('.') == std::string::npos ? "x." + expectedName : expectedName;
    if (format != FreeImage_GetFIFFromFilename(name.c_str()))
        return Result::OtherFormat;
    if (!FreeImage_FIFSupportsNoPixels(format))
        return Result::SizeUnknown;
    // Loading starts at the handle's current position, so it goes back to the first byte after the
    // signature check.
    FreeImage_SeekMemory(memory.get(), 0, SEEK_SET);
    std::unique_ptr<FIBITMAP, BitmapUnloader> bitmap(
        FreeImage_LoadFromMemory(format, memory.get(), FIF_LOAD_NOPIXELS));
    if (!bitmap)
        return Result::Damaged;
    header.width = FreeImage_GetWidth(bitmap.get());
    header.height = FreeImage_GetHeight(bitmap.get());
    header.type = int(FreeImage_GetImageType(bitmap.get()));
    return Result::Sized;
}

} // namespace kafle
