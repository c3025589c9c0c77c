// Picture files whose header claims a huge picture, given to every reader of
// pictures from outside: the world's layer image at start (read at once and
// read ahead on a worker, through the own PNG reader and through the engine's
// codec), heightmap import and layer image import. Each refuses the file with
// a message that names it and the limit, from the header alone, before any
// memory for the pixels is taken.

#include "support/ScratchWorld.h"

#include "terrain/HeightmapInterchange.h"
#include "terrain/LayerImage.h"
#include "terrain/PngDecoder.h"

#include <OgreException.h>

#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

using namespace kafle;

namespace fs = std::filesystem;

namespace
{
uint32_t crc32(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes)
    {
        crc ^= b;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string bigEndian(uint32_t v)
{
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string littleEndian(uint32_t v)
{
    return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}

std::string chunk(const std::string& type, const std::string& data)
{
    return bigEndian(uint32_t(data.size())) + type + data + bigEndian(crc32(type + data));
}

// A PNG whose header claims width x height pixels of the given depth and
// colour type, followed by one empty pixel chunk and the end.
std::string pngHeader(uint32_t width, uint32_t height, char depth, char colour)
{
    const std::string ihdr = bigEndian(width) + bigEndian(height) + depth + colour + std::string(3, '\0');
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", std::string("\x78\x9c", 2)) +
           chunk("IEND", "");
}

// A 24-bit BMP whose header claims width x height pixels, with none.
std::string bmpHeader(uint32_t width, uint32_t height)
{
    const std::string info = littleEndian(40) + littleEndian(width) + littleEndian(height) +
                             std::string("\x01\x00\x18\x00", 4) + std::string(24, '\0');
    return "BM" + littleEndian(14 + 40) + std::string(4, '\0') + littleEndian(14 + 40) + info;
}

std::string layerRefusal(const std::string& name, const std::string& size)
{
    return "layer image '" + name + "' is " + size + " pixels; the largest accepted is 8192 x 8192";
}

std::string importRefusal(const std::string& size)
{
    return "<p> is " + size + "; the largest accepted is 8193 x 8193";
}

class HostileSizes : public ScratchWorld
{
protected:
    // The description of the engine error the layer image raises, or "".
    static std::string layerImageError(const std::function<void()>& load)
    {
        try
        {
            load();
        }
        catch (const Ogre::Exception& e)
        {
            return e.getDescription();
        }
        return std::string();
    }
};
} // namespace

TEST_F(HostileSizes, HugePictureHeadersAreRefusedByNameAndLimitBeforeDecoding)
{
    const struct
    {
        const char* name;
        std::function<void(const std::string& path)> write;
        std::string atStart;  // the layer image's refusal; "" for a raw heightmap
        std::string imported; // both imports' message (<p>: the path)
    } cases[] = {
        {"huge-rgb.png", [](const std::string& p) { writeBytes(p, pngHeader(100000, 100000, 8, 2)); },
         layerRefusal("huge-rgb.png", "100000 x 100000"), importRefusal("100000 x 100000")},
        // The kinds the engine's codec reads in the own reader's place.
        {"huge-grey16.png", [](const std::string& p) { writeBytes(p, pngHeader(100000, 100000, 16, 0)); },
         layerRefusal("huge-grey16.png", "100000 x 100000"), importRefusal("100000 x 100000")},
        {"wide-palette.png", [](const std::string& p) { writeBytes(p, pngHeader(100000, 2, 8, 3)); },
         layerRefusal("wide-palette.png", "100000 x 2"), importRefusal("100000 x 2")},
        {"tall-rgba16.png", [](const std::string& p) { writeBytes(p, pngHeader(2, 100000, 16, 6)); },
         layerRefusal("tall-rgba16.png", "2 x 100000"), importRefusal("2 x 100000")},
        // One past the largest world's side on either axis; imports take one more.
        {"one-over-wide.png", [](const std::string& p) { writeBytes(p, pngHeader(8193, 2, 8, 2)); },
         layerRefusal("one-over-wide.png", "8193 x 2"), "<p> is damaged: its pixel data of 2 bytes cannot hold 8193 x 2 pixels"},
        {"one-over-tall.png", [](const std::string& p) { writeBytes(p, pngHeader(2, 8193, 8, 2)); },
         layerRefusal("one-over-tall.png", "2 x 8193"), "<p> is damaged: its pixel data of 2 bytes cannot hold 2 x 8193 pixels"},
        {"import-over.png", [](const std::string& p) { writeBytes(p, pngHeader(8194, 2, 16, 0)); },
         layerRefusal("import-over.png", "8194 x 2"), importRefusal("8194 x 2")},
        // Largest value a PNG header holds: libpng's own limit does not speak first.
        {"png-limit.png", [](const std::string& p) { writeBytes(p, pngHeader(0x7fffffff, 2, 8, 2)); },
         layerRefusal("png-limit.png", "2147483647 x 2"), importRefusal("2147483647 x 2")},
        // Not a PNG: as the world's layer image the engine's codec for its
        // extension reads it, the header checked first all the same; imports
        // take PNG only.
        {"huge.bmp", [](const std::string& p) { writeBytes(p, bmpHeader(100000, 100000)); },
         layerRefusal("huge.bmp", "100000 x 100000"), "<p> is not a PNG image; save it as PNG"},
        // A raw heightmap, by its length (sparse: it takes no disk).
        {"huge.r16", [](const std::string& p) {
             writeBytes(p, "");
             fs::resize_file(p, 2ull * 100000 * 100000);
         },
         "", importRefusal("100000 x 100000")},
    };
    for (const auto& c : cases)
        c.write(media(c.name));
    reindex();

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = media(c.name);
        std::string imported = c.imported;
        imported.replace(imported.find("<p>"), 3, "'" + path + "'");
        EXPECT_EQ(HeightmapInterchange::importHeightmap(path, 64, 64).error, imported);
        if (!c.atStart.empty())
        {
            EXPECT_EQ(HeightmapInterchange::importLayerImage(path, 64, 64, Ogre::PF_BYTE_RGB).error, imported);
            EXPECT_EQ(layerImageError([&] { LayerImage layers(c.name); }), c.atStart);
            EXPECT_EQ(layerImageError([&] { LayerImage layers(c.name, LayerImage::readAhead(c.name)); }),
                      c.atStart)
                << "read ahead";
        }

        // The own reader: refused before it asks for the pixels' memory.
        if (HeightmapInterchange::extensionOf(path) != "png")
            continue;
        const std::string bytes = readBytes(path);
        size_t at = 0;
        bool allocated = false;
        PngDecoder::Header header;
        std::string problem;
        const PngDecoder::Outcome outcome = PngDecoder::decode(
            [&](void* to, size_t size) {
                const size_t n = std::min(size, bytes.size() - at);
                std::memcpy(to, bytes.data() + at, n);
                at += n;
                return n;
            },
            [&](const PngDecoder::Header&) -> unsigned char* {
                allocated = true;
                return nullptr;
            },
            header, problem, LayerImage::MAX_SIDE);
        EXPECT_EQ(int(outcome), int(PngDecoder::Outcome::TooLarge));
        EXPECT_FALSE(allocated);
        EXPECT_EQ("layer image '" + std::string(c.name) + "' " + problem, c.atStart);
    }
}

TEST_F(HostileSizes, TheLargestWorldsLayerImageSizeIsNotRefused)
{
    // Claims exactly the limit and holds no pixels: read, found cut short,
    // and then refused for that, not for its size.
    writeBytes(media("limit.png"), pngHeader(8192, 8192, 8, 2));
    writeBytes(media("small.png"), pngBytes(3, 2));
    reindex();
    EXPECT_EQ(layerImageError([] { LayerImage layers("limit.png"); }),
              "layer image 'limit.png' is damaged: its pixel data of 2 bytes cannot hold 8192 x 8192 pixels");
    EXPECT_TRUE(logged({"'limit.png'", "the engine's codec reads it instead"})) << logText();
    EXPECT_EQ(layerImageError([] { LayerImage layers("small.png"); }), "");
}

// A PNG chunk of text or colour profile claiming more bytes than the file has
// left: libpng takes and clears memory for the claim before reading, inside
// the own reader and inside the engine's codec and FreeImage. The own reader
// makes it an error; the rest refuse it by walking the chunks first.
TEST_F(HostileSizes, ChunksClaimingMoreThanTheFileHoldsAreRefusedBeforeDecoding)
{
    const std::string small = pngBytes(8, 5);
    const size_t firstData = small.find("IDAT") - 4;
    auto withChunk = [&](const std::string& type, uint32_t claim, const std::string& data) {
        return small.substr(0, firstData) + bigEndian(claim) + type + data;
    };
    const struct
    {
        const char* name;
        std::string bytes;
        std::string chunks; // the refusal after "is damaged: "
        std::string decoder; // the own reader's problem
    } cases[] = {
        // Found by the fuzzer: 232 bytes that made each reader clear 1.3 GB.
        {"ztxt.png",
         readBytes(KAFLE_SOURCE_DIR "/tools/fuzz/corpus/fuzz_layer_image/timeout-ztxt-claims-1.3-GB.png"),
         "its zTXt chunk claims 1342177295 bytes; 167 are left in the file",
         "PNG decoder: zTXt: chunk data is too large"},
        {"iccp.png", withChunk("iCCP", 0x7ffffff0, "profile"),
         "its iCCP chunk claims 2147483632 bytes; 7 are left in the file",
         "PNG decoder: iCCP: chunk data is too large"},
        // Just over what libpng takes by default, and cut short by one byte.
        {"text.png", withChunk("tEXt", 8000001, std::string(8000000, 'x')),
         "its tEXt chunk claims 8000001 bytes; 8000000 are left in the file",
         "PNG decoder: tEXt: chunk data is too large"},
    };
    for (const auto& c : cases)
        writeBytes(media(c.name), c.bytes);
    reindex();

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = media(c.name);
        const std::string imported = "'" + path + "' is damaged: " + c.chunks;
        EXPECT_EQ(HeightmapInterchange::importHeightmap(path, 64, 64).error, imported);
        EXPECT_EQ(HeightmapInterchange::importLayerImage(path, 64, 64, Ogre::PF_BYTE_RGB).error, imported);
        const std::string atStart = "layer image '" + std::string(c.name) + "' is damaged: " + c.chunks;
        EXPECT_EQ(layerImageError([&] { LayerImage layers(c.name); }), atStart);
        EXPECT_EQ(layerImageError([&] { LayerImage layers(c.name, LayerImage::readAhead(c.name)); }),
                  atStart)
            << "read ahead";

        size_t at = 0;
        PngDecoder::Header header;
        std::string problem;
        const PngDecoder::Outcome outcome = PngDecoder::decode(
            [&](void* to, size_t size) {
                const size_t n = std::min(size, c.bytes.size() - at);
                std::memcpy(to, c.bytes.data() + at, n);
                at += n;
                return n;
            },
            [](const PngDecoder::Header&) -> unsigned char* { return nullptr; }, header, problem,
            LayerImage::MAX_SIDE);
        EXPECT_EQ(int(outcome), int(PngDecoder::Outcome::Failed));
        EXPECT_EQ(problem, c.decoder);
    }

    // The most a deflate stream packs: one colour, compressed as tightly as
    // zlib can. Not refused, and read back whole.
    {
        const uint32_t side = 4096;
        std::string rows;
        for (uint32_t y = 0; y < side; ++y)
            rows += '\0' + std::string(side * 3, '\0');
        uLongf packedSize = compressBound(uLong(rows.size()));
        std::string packed(packedSize, '\0');
        ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(&packed[0]), &packedSize,
                            reinterpret_cast<const Bytef*>(rows.data()), uLong(rows.size()), 9),
                  Z_OK);
        packed.resize(packedSize);
        const std::string tight = std::string("\x89PNG\r\n\x1a\n", 8) +
                                  chunk("IHDR", bigEndian(side) + bigEndian(side) + std::string("\x08\x02\0\0\0", 5)) +
                                  chunk("IDAT", packed) + chunk("IEND", "");
        EXPECT_GT(double(side) * side * 3 / double(packed.size()), 1000.0) << "not as tight as it gets";
        EXPECT_EQ(PngDecoder::chunkProblem(reinterpret_cast<const unsigned char*>(tight.data()), tight.size()), "");
        writeBytes(media("tight.png"), tight);
        const HeightmapInterchange::Heights heights = HeightmapInterchange::importHeightmap(media("tight.png"), 64, 64);
        EXPECT_TRUE(heights.ok()) << heights.error;
    }

    // A chunk that is all there is read as ever, however long: only claims
    // beyond the file are refused.
    const std::string whole = withChunk("tEXt", 9000000, "Comment" + std::string(1, '\0') +
                                                             std::string(9000000 - 8, 'x')) +
                              bigEndian(0) + small.substr(firstData);
    EXPECT_EQ(PngDecoder::chunkProblem(reinterpret_cast<const unsigned char*>(whole.data()), whole.size()), "");
}
