/*
 * Moves heights and layer images between the editor and files a user picks, reporting trouble as
 * text instead of throwing its own errors. An image goes through a size limit, a read into memory
 * and a header check before its pixels are decoded; a raw file is judged by its length alone. Both
 * kinds of heightmap end as 16-bit levels, top row first, which are then fitted to the world's
 * grid and turned into samples. Export runs the other way and hands finished bytes to the
 * safe-file writer. In the functions that return a string, and in the error member of a result,
 * empty text means success.
 */
#include "terrain/HeightmapInterchange.h"

#include "platform/SafeFile.h"
#include "terrain/ImageProbe.h"
#include "terrain/PngDecoder.h"
#include "terrain/TerrainMath.h"

#include <FreeImage.h>
#include <OgreDataStream.h>
#include <OgreException.h>
#include <OgrePixelFormat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include "Kafle.h"

namespace kafle
{

namespace HeightmapInterchange
{
namespace
{
using InterchangeMath::HeightRange;

// A PNG of the largest accepted size with 16-bit RGBA pixels and no
// compression at all stays below this; anything longer is not worth reading.
const uint64_t MAX_FILE_BYTES = uint64_t(1) << 30;

std::string quoted(const std::string& path)
{
    return "'" + path + "'";
}

// The name alone decides: the content is not looked at, so a PNG named .raw is read as bare
// samples. Upper case counts too, since extensionOf lowers it.
bool isRaw(const std::string& path)
{
    const std::string ext = extensionOf(path);
    return ext == "r16" || ext == "raw";
}

// Size of a regular file, or why it cannot be read.
std::string fileSize(const std::string& path, uint64_t& size)
{
    if (path.empty())
        return "no file name given";
    // stat follows symbolic links, so a link to a regular file passes and gives the length of its
    // target.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
    {
        // ENOTDIR arises when a part of the path that should be a folder is a file, as in
        // "a.png/b.png"; to the user that is also a missing file.
        if (errno == ENOENT || errno == ENOTDIR)
            return quoted(path) + " does not exist";
        return "cannot read " + quoted(path) + ": " + std::strerror(errno);
    }
    if (S_ISDIR(st.st_mode))
        return quoted(path) + " is a folder, not a file";
    // Pipes and devices have no meaningful length, and opening a pipe could block until something
    // writes to it.
    if (!S_ISREG(st.st_mode))
        return quoted(path) + " is not a regular file";
    size = uint64_t(st.st_size);
    return std::string();
}

// The whole file, which must still be `size` bytes long.
std::string readFile(const std::string& path, uint64_t size, std::vector<unsigned char>& bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return "cannot read " + quoted(path) + ": " + std::strerror(errno);
    // The buffer takes the size measured earlier, so callers must have checked that size against
    // their limit first. A file that has grown since is read only up to it.
    bytes.resize(size);
    uint64_t done = 0;
    // One read may deliver less than was asked for, so the loop goes on from the bytes already
    // there until the count is full.
    while (done < size)
    {
        const ssize_t n = ::read(fd, bytes.data() + done, size - done);
        // A signal arriving before any data is no failure; the same read is simply tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            // The text is built before close, which may itself change errno. A result of 0 is the
            // end of the file and sets no errno, hence the separate wording.
            const std::string why = n < 0 ? std::strerror(errno) : "the file became shorter while it was read";
            ::close(fd);
            bytes.clear();
            return "cannot read " + quoted(path) + ": " + why;
        }
        done += uint64_t(n);
    }
    ::close(fd);
    return std::string();
}

// Writes through the safe-file path: all or nothing.
std::string writeFile(const std::string& path, const void* data, size_t size)
{
    // A folder is refused up front to give a clear reason. A failing stat is no obstacle, since
    // the file may not exist yet.
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return quoted(path) + " is a folder, not a file";
    // Cleared so that a failure which sets no errno is not explained with a leftover from some
    // earlier call.
    errno = 0;
    if (replaceFileContents(path, data, size))
        return std::string();
    const std::string why = errno != 0 ? std::strerror(errno) : "the file could not be written";
    return "cannot write " + quoted(path) + ": " + why;
}

// Lets unique_ptr close the FreeImage stream on every return path. A stream opened over existing
// bytes does not own them, so the byte vector must outlive it.
struct MemoryCloser
{
    void operator()(FIMEMORY* m) const { FreeImage_CloseMemory(m); }
};
struct BitmapUnloader
{
    void operator()(FIBITMAP* b) const { FreeImage_Unload(b); }
};
using Memory = std::unique_ptr<FIMEMORY, MemoryCloser>;
using Bitmap = std::unique_ptr<FIBITMAP, BitmapUnloader>;

// Each type let through here has a branch in levelsOfImage. FIT_BITMAP stands for the ordinary
// images of 1 to 32 bits a pixel; a type added here needs a branch there as well.
bool importablePixels(FREE_IMAGE_TYPE type)
{
    return type == FIT_BITMAP || type == FIT_UINT16 || type == FIT_INT16 || type == FIT_RGB16 ||
           type == FIT_RGBA16;
}

// Whether the bytes hold an image this can import, from its header alone:
// a huge image is refused before its pixels take any memory.
std::string probeImage(const std::string& path, std::vector<unsigned char>& bytes, FREE_IMAGE_FORMAT& format)
{
    // A PNG's size straight from its header: before FreeImage's reader, whose
    // own limits and checks of later chunks would speak of damage instead.
    uint32_t pngWidth = 0, pngHeight = 0;
    // A false result refuses nothing yet: the general probe below then finds the reason to give.
    if (PngDecoder::sizeFromHeader(bytes.data(), bytes.size(), pngWidth, pngHeight))
    {
        // checkSize returns the end of a sentence, or nothing when the size is acceptable, which
        // is why the quoted path goes before it.
        const std::string size = InterchangeMath::checkSize(pngWidth, pngHeight);
        if (!size.empty())
            return quoted(path) + " " + size;
        const std::string chunks = PngDecoder::chunkProblem(bytes.data(), bytes.size());
        if (!chunks.empty())
            return quoted(path) + " is damaged: " + chunks;
    }
    // Imports are PNG: other formats are not handed to FreeImage at all, whose
    // readers of them (icons, for one) write past their buffers on hostile
    // files.
    ImageProbe::Header header;
    switch (ImageProbe::probe(bytes.data(), bytes.size(), "png", header))
    {
    case ImageProbe::Result::NotAnImage:
        return quoted(path) + " is not an image";
    case ImageProbe::Result::OtherFormat:
        return quoted(path) + " is not a PNG image; save it as PNG";
    case ImageProbe::Result::SizeUnknown:
        return quoted(path) + " is an image of a format whose size cannot be checked before reading; save it as PNG";
    case ImageProbe::Result::Damaged:
        return quoted(path) + " is damaged: its header cannot be read";
    case ImageProbe::Result::Sized:
        break;
    }
    format = FREE_IMAGE_FORMAT(header.format);
    // Checked again from the probe's own numbers, because the first check is skipped when
    // sizeFromHeader finds no PNG header.
    const std::string size = InterchangeMath::checkSize(header.width, header.height);
    if (!size.empty())
        return quoted(path) + " " + size;
    if (!importablePixels(FREE_IMAGE_TYPE(header.type)))
        return quoted(path) + " has floating-point or complex pixels; 8 or 16 bits per channel are needed";
    return std::string();
}

// For callers that decode with something other than FreeImage and so have no use for the format.
std::string probeImage(const std::string& path, std::vector<unsigned char>& bytes)
{
    FREE_IMAGE_FORMAT format = FIF_UNKNOWN;
    return probeImage(path, bytes, format);
}

// The image in the bytes, decoded once probeImage has accepted it.
std::string decodeImage(const std::string& path, std::vector<unsigned char>& bytes, Bitmap& decoded)
{
    FREE_IMAGE_FORMAT format = FIF_UNKNOWN;
    const std::string refused = probeImage(path, bytes, format);
    if (!refused.empty())
        return refused;
    // The cast to DWORD loses nothing: readImageBytes lets at most 2^30 bytes through, well within
    // 32 bits. The stream only borrows the bytes, while the decoded bitmap has its own pixels and
    // may outlive both.
    Memory memory(FreeImage_OpenMemory(bytes.data(), DWORD(bytes.size())));
    decoded.reset(FreeImage_LoadFromMemory(format, memory.get(), 0));
    if (!decoded || !FreeImage_HasPixels(decoded.get()))
    {
        // Emptied so that the caller is never left holding a bitmap without pixels.
        decoded.reset();
        return quoted(path) + " is damaged or cut short: its pixels cannot be read";
    }
    return std::string();
}

// Row r of the file (FreeImage keeps the bottom row first).
const BYTE* fileRow(FIBITMAP* bitmap, uint64_t r)
{
    return FreeImage_GetScanLine(bitmap, int(FreeImage_GetHeight(bitmap) - 1 - r));
}

// Chooses the path by pixel type, so that grey values are taken directly and only colour is
// weighed into grey. The bitmap must have passed checkSize, which bounds the w * h allocation. The
// recorded bits later steer planImport, and have to match what probeHeightmap announces.
std::string levelsOfImage(const std::string& path, FIBITMAP* bitmap, HeightmapFile& out)
{
    const uint64_t w = FreeImage_GetWidth(bitmap), h = FreeImage_GetHeight(bitmap);
    out.width = w;
    out.height = h;
    out.levels.assign(w * h, 0);
    uint16_t* level = out.levels.data();
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bitmap);

    if (type == FIT_UINT16 || type == FIT_INT16)
    {
        out.bits = 16;
        for (uint64_t r = 0; r < h; ++r)
        {
            const uint16_t* row = reinterpret_cast<const uint16_t*>(fileRow(bitmap, r));
            // Signed pixels are brought to the unsigned scale of levels, as the samples of a raw
            // file are; unsigned ones already are levels.
            for (uint64_t x = 0; x < w; ++x)
                *level++ = type == FIT_INT16 ? InterchangeMath::sampleToLevel(row[x]) : row[x];
        }
        return std::string();
    }
    if (type == FIT_RGB16 || type == FIT_RGBA16)
    {
        out.bits = 16;
        // Counted in 16-bit channels, not bytes: a pixel is red, green, blue and perhaps alpha.
        // Alpha is stepped over and has no effect on the height.
        const unsigned step = type == FIT_RGB16 ? 3 : 4;
        for (uint64_t r = 0; r < h; ++r)
        {
            const uint16_t* row = reinterpret_cast<const uint16_t*>(fileRow(bitmap, r));
            for (uint64_t x = 0; x < w; ++x, row += step)
                *level++ = uint16_t(std::lround(InterchangeMath::luminance(row[0], row[1], row[2])));
        }
        return std::string();
    }

    out.bits = 8;
    // MINISBLACK means that the palette is a plain ramp from black to white, so the stored byte is
    // the grey value itself. With another palette the byte is only an index, or runs from white to
    // black, and must go through the colour conversion.
    if (FreeImage_GetBPP(bitmap) == 8 && FreeImage_GetColorType(bitmap) == FIC_MINISBLACK)
    {
        for (uint64_t r = 0; r < h; ++r)
        {
            const BYTE* row = fileRow(bitmap, r);
            for (uint64_t x = 0; x < w; ++x)
                *level++ = InterchangeMath::byteToLevel(row[x]);
        }
        return std::string();
    }
    // Palettes, fewer bits, colour with or without alpha: through 24-bit colour.
    Bitmap rgb(FreeImage_ConvertTo24Bits(bitmap));
    if (!rgb)
        return quoted(path) + " has pixels that cannot be converted to grey";
    for (uint64_t r = 0; r < h; ++r)
    {
        // Rows come from the converted bitmap, whose pixels are 3 bytes each. Red and blue lie in
        // an order that depends on the platform, hence the FI_RGBA_ indices instead of 0, 1, 2.
        const BYTE* row = fileRow(rgb.get(), r);
        for (uint64_t x = 0; x < w; ++x, row += 3)
            *level++ = InterchangeMath::byteToLevel(
                InterchangeMath::luminance(row[FI_RGBA_RED], row[FI_RGBA_GREEN], row[FI_RGBA_BLUE]));
    }
    return std::string();
}

// The side of a raw file of that many bytes, or why it is none.
std::string rawSideOf(const std::string& path, uint64_t size, uint64_t& side)
{
    // A raw file has no header, so its length is the only clue to its dimensions: 524288 bytes are
    // 262144 samples, a side of 512. 100000 bytes are 50000 samples, which is no square, and the
    // file is refused.
    side = InterchangeMath::rawSide(size);
    if (side == 0)
        return quoted(path) + " has " + std::to_string(size) +
               " bytes; a raw heightmap holds a square of 2-byte samples (2 x side x side bytes)";
    const std::string bad = InterchangeMath::checkSize(side, side);
    if (!bad.empty())
        return quoted(path) + " " + bad;
    return std::string();
}

std::string readRaw(const std::string& path, uint64_t size, HeightmapFile& out)
{
    uint64_t side = 0;
    // The side is settled before anything is read. This also limits the memory used, as the length
    // must belong to a side that checkSize accepts.
    const std::string bad = rawSideOf(path, size, side);
    if (!bad.empty())
        return bad;
    std::vector<unsigned char> bytes;
    const std::string failed = readFile(path, size, bytes);
    if (!failed.empty())
        return failed;
    out.width = out.height = side;
    out.bits = 16;
    out.raw = true;
    out.levels.resize(side * side);
    TerrainMath::decodeSamples(bytes.data(), bytes.size(), out.levels.data(), out.levels.size());
    // decodeSamples yields heights as the world stores them; converting them to levels puts raw
    // files and images on one scale, so that the span and the fitting treat both alike.
    for (uint16_t& v : out.levels)
        v = InterchangeMath::sampleToLevel(v);
    return std::string();
}

std::string readImageBytes(const std::string& path, std::vector<unsigned char>& bytes)
{
    uint64_t size = 0;
    std::string failed = fileSize(path, size);
    if (!failed.empty())
        return failed;
    // Tested before the buffer is allocated. A file of exactly 1024 MiB still passes.
    if (size > MAX_FILE_BYTES)
        return quoted(path) + " is " + std::to_string(size >> 20) + " MiB; the largest file accepted is " +
               std::to_string(MAX_FILE_BYTES >> 20) + " MiB";
    return readFile(path, size, bytes);
}
}

const std::vector<std::string>& heightmapExtensions()
{
    static const std::vector<std::string> extensions{"png", "r16", "raw"};
    return extensions;
}

const std::vector<std::string>& layerImageExtensions()
{
    static const std::vector<std::string> extensions{"png"};
    return extensions;
}

// Only a dot in the last part of the path counts: "World.PNG" gives "png", while "maps.d/world"
// and "world." give an empty string.
std::string extensionOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot + 1 == path.size())
        return std::string();
    std::string ext = path.substr(dot + 1);
    // The unsigned char parameter matters: tolower is undefined for negative values, which the
    // bytes of non-ASCII names can be where char is signed.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

// Works on a local file and moves it into out only at the end, so after a failure out still holds
// what it held before.
std::string readHeightmap(const std::string& path, HeightmapFile& out)
{
    HeightmapFile file;
    if (isRaw(path))
    {
        uint64_t size = 0;
        std::string failed = fileSize(path, size);
        if (failed.empty())
            failed = readRaw(path, size, file);
        if (!failed.empty())
            return failed;
        file.span = InterchangeMath::levelSpan(file.levels);
        out = std::move(file);
        return std::string();
    }

    std::vector<unsigned char> bytes;
    std::string failed = readImageBytes(path, bytes);
    if (!failed.empty())
        return failed;
    Bitmap bitmap;
    failed = decodeImage(path, bytes, bitmap);
    if (failed.empty())
        failed = levelsOfImage(path, bitmap.get(), file);
    if (!failed.empty())
        return failed;
    file.span = InterchangeMath::levelSpan(file.levels);
    out = std::move(file);
    return std::string();
}

// Describes a file without decoding its pixels: a raw one from its length, an image from its
// header. Passing here is no promise that readHeightmap will succeed, since damage among the
// pixels shows only there. As there, out changes only on success.
std::string probeHeightmap(const std::string& path, HeightmapHeader& out)
{
    uint64_t size = 0;
    std::string failed = fileSize(path, size);
    if (!failed.empty())
        return failed;
    HeightmapHeader header;
    if (isRaw(path))
    {
        failed = rawSideOf(path, size, header.width);
        if (!failed.empty())
            return failed;
        header.height = header.width;
        header.bits = 16;
        header.raw = true;
        header.kind = "raw 16-bit";
        out = header;
        return std::string();
    }
    if (size > MAX_FILE_BYTES)
        return quoted(path) + " is " + std::to_string(size >> 20) + " MiB; the largest file accepted is " +
               std::to_string(MAX_FILE_BYTES >> 20) + " MiB";
    // FreeImage reads from the file only what the header takes.
    const FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    if (format == FIF_UNKNOWN || !FreeImage_FIFSupportsReading(format))
        return quoted(path) + " is not an image";
    // as the import itself: PNG only
    if (format != FIF_PNG)
        return quoted(path) + " is not a PNG image; save it as PNG";
    // With this flag the bitmap carries size, type and palette but no pixels, so its scan lines
    // must not be touched.
    Bitmap bitmap(FreeImage_Load(format, path.c_str(), FIF_LOAD_NOPIXELS));
    if (!bitmap)
        return quoted(path) + " is damaged: its header cannot be read";
    header.width = FreeImage_GetWidth(bitmap.get());
    header.height = FreeImage_GetHeight(bitmap.get());
    failed = InterchangeMath::checkSize(header.width, header.height);
    if (!failed.empty())
        return quoted(path) + " " + failed;
    const FREE_IMAGE_TYPE type = FreeImage_GetImageType(bitmap.get());
    if (!importablePixels(type))
        return quoted(path) + " has floating-point or complex pixels; 8 or 16 bits per channel are needed";
    // Follows the branches of levelsOfImage: grey means that the values are used without weighing
    // colours. A palette image therefore reads "8-bit colour PNG", a 16-bit grey one "16-bit grey
    // PNG".
    const bool grey = type == FIT_UINT16 || type == FIT_INT16 ||
                      (type == FIT_BITMAP && FreeImage_GetBPP(bitmap.get()) == 8 &&
                       FreeImage_GetColorType(bitmap.get()) == FIC_MINISBLACK);
    header.bits = type == FIT_BITMAP ? 8 : 16;
    const char* name = FreeImage_GetFormatFromFIF(format);
    header.kind = std::to_string(header.bits) + "-bit " + (grey ? "grey " : "colour ") + (name ? name : "image");
    out = header;
    return std::string();
}

// Builds the text in stages, so that it can be shown while the file is still being read: size and
// kind need only the header, the value line needs the levels, and the last line needs a usable
// height range as well.
std::string previewText(const HeightmapHeader& header, const HeightmapFile* values,
                        const std::optional<HeightRange>& typed, bool rangeOk, long worldWidth, long worldHeight)
{
    const std::string size = std::to_string(header.width) + " x " + std::to_string(header.height);
    std::string text = size + " " + header.kind + "\n";
    if (uint64_t(worldWidth) == header.width && uint64_t(worldHeight) == header.height)
        text += "the world's size";
    else
        text += "fitted to the world's " + std::to_string(worldWidth) + " x " + std::to_string(worldHeight);
    if (values == nullptr)
        return text + "\nreading its values...";
    text += "\n" + InterchangeMath::valuesText(values->bits, values->raw, values->span);
    if (!rangeOk)
        return text + "\nheights: see the height fields";
    // Makes the same planImport call as fitHeightmap, so the text announces the mapping that the
    // import will use. Change both together.
    return text + "\n" + InterchangeMath::planText(InterchangeMath::planImport(values->bits, values->span, typed));
}

Heights fitHeightmap(const HeightmapFile& file, long width, long height, const std::optional<HeightRange>& range)
{
    Heights result;
    if (width < 1 || height < 1)
    {
        result.error = "the world has no heightmap to import into";
        return result;
    }
    // Without a range from the caller, planImport settles one from the bit depth and the span of
    // levels found in the file.
    const HeightRange mapping = InterchangeMath::planImport(file.bits, file.span, range).range;
    result.samples = InterchangeMath::fitLevels(file.levels, file.width, file.height, uint64_t(width),
                                                uint64_t(height), mapping);
    return result;
}

Heights importHeightmap(const std::string& path, long width, long height, const std::optional<HeightRange>& range)
{
    Heights result;
    // Tested before the file is opened, though fitHeightmap tests it too: otherwise a large image
    // would be decoded for nothing.
    if (width < 1 || height < 1)
    {
        result.error = "the world has no heightmap to import into";
        return result;
    }
    HeightmapFile file;
    result.error = readHeightmap(path, file);
    if (!result.ok())
        return result;
    return fitHeightmap(file, width, height, range);
}

// Expects width * height samples, row after row with the first row at the top. The extension picks
// the format, and any other name is refused before anything is written.
std::string exportHeightmap(const std::string& path, const uint16_t* samples, long width, long height)
{
    if (samples == nullptr || width < 1 || height < 1)
        return "there is no heightmap to export";
    const std::string ext = extensionOf(path);
    const size_t count = size_t(width) * size_t(height);
    if (ext == "r16" || ext == "raw")
    {
        // Raw files take the samples as they are, in the world's own file order, without the shift
        // to levels that PNG needs.
        std::vector<unsigned char> bytes(count * 2);
        TerrainMath::encodeSamples(samples, count, bytes.data());
        return writeFile(path, bytes.data(), bytes.size());
    }
    if (ext != "png")
        return quoted(path) + ": choose a name ending in .png, .r16 or .raw";

    Bitmap bitmap(FreeImage_AllocateT(FIT_UINT16, int(width), int(height), 16));
    if (!bitmap)
        return "cannot write " + quoted(path) + ": out of memory";
    for (long r = 0; r < height; ++r)
    {
        // The reverse of fileRow: the first row of samples goes into the last scan line, so that
        // the image is not upside down.
        uint16_t* row = reinterpret_cast<uint16_t*>(FreeImage_GetScanLine(bitmap.get(), int(height - 1 - r)));
        const uint16_t* in = samples + size_t(r) * size_t(width);
        // The grey values of a PNG are unsigned, so heights are stored as levels.
        for (long x = 0; x < width; ++x)
            row[x] = InterchangeMath::sampleToLevel(in[x]);
    }
    Memory memory(FreeImage_OpenMemory());
    // FreeImage_AcquireMemory hands out a pointer into the stream's own buffer. It is valid only
    // while memory is open and must not be freed here, so the file is written before this function
    // returns.
    BYTE* data = nullptr;
    DWORD size = 0;
    if (!FreeImage_SaveToMemory(FIF_PNG, bitmap.get(), memory.get(), PNG_DEFAULT) ||
        !FreeImage_AcquireMemory(memory.get(), &data, &size) || size == 0)
        return "cannot write " + quoted(path) + ": the PNG encoder failed";
    return writeFile(path, data, size);
}

ImportedLayers importLayerImage(const std::string& path, long width, long height, Ogre::PixelFormat format)
{
    ImportedLayers result;
    // The target format has to be known too, because the decoded pixels are converted into it
    // below.
    if (width < 1 || height < 1 || format == Ogre::PF_UNKNOWN)
    {
        result.error = "the world has no layer image to import into";
        return result;
    }
    std::vector<unsigned char> bytes;
    result.error = readImageBytes(path, bytes);
    if (!result.ok())
        return result;
    // The engine decodes it into its own pixel formats, once the header has
    // shown that it may.
    result.error = probeImage(path, bytes);
    if (!result.ok())
        return result;

    Ogre::Image decoded;
    try
    {
        // The flags tell the stream not to free the bytes and to treat them as read-only. The
        // vector keeps owning them and has to stay alive until load is done.
        Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(bytes.data(), bytes.size(), false, true));
        decoded.load(stream, "png");
    }
    catch (const Ogre::Exception&)
    {
        result.error = quoted(path) + " is damaged or cut short: its pixels cannot be read";
        return result;
    }

    // The decoded image keeps whatever format its file called for, so it is converted at its own
    // size first, and any resizing then works in the format the caller asked for.
    Ogre::Image converted(format, decoded.getWidth(), decoded.getHeight());
    Ogre::PixelUtil::bulkPixelConversion(decoded.getPixelBox(), converted.getPixelBox());
    // An image that already fits is left alone, so its pixels are not filtered needlessly.
    if (converted.getWidth() != uint32_t(width) || converted.getHeight() != uint32_t(height))
        converted.resize(Ogre::ushort(width), Ogre::ushort(height), Ogre::Image::FILTER_BILINEAR);
    result.image = converted;
    return result;
}

std::string exportLayerImage(const std::string& path, const Ogre::Image& image)
{
    if (image.getWidth() == 0 || image.getHeight() == 0)
        return "there is no layer image to export";
    if (extensionOf(path) != "png")
        return quoted(path) + ": choose a name ending in .png";
    std::vector<char> bytes;
    try
    {
        // encode() only reads the image, though it is not declared const
        Ogre::DataStreamPtr encoded = const_cast<Ogre::Image&>(image).encode("png");
        bytes.resize(encoded->size());
        // An empty or short result is cleared, and so is one cut off by an exception, so that
        // every encoder failure ends in the single test below and no partial image reaches the
        // file.
        if (bytes.empty() || encoded->read(bytes.data(), bytes.size()) != bytes.size())
            bytes.clear();
    }
    catch (const Ogre::Exception&)
    {
        bytes.clear();
    }
    if (bytes.empty())
        return "cannot write " + quoted(path) + ": the PNG encoder failed";
    return writeFile(path, bytes.data(), bytes.size());
}
}

} // namespace kafle
