/*
 * Checks the layer image from file to pixels and back: cutting rectangles out of it, reading and
 * writing it as PNG, and painting on it. The engine's own codec and colour calls serve as the
 * reference, so the terrain's faster readers, writers and brushes must give the same pixels as
 * they do. Test images carry patterns in which a shifted row, a swapped channel or a wrong offset
 * shows up. Tests on files write them into the world folder before openFolder and only then build
 * a LayerImage by name.
 */
#include "TerrainWorld.h"

#include "terrain/BrushTools.h"
#include "terrain/LayerImage.h"
#include "terrain/ImageCut.h"
#include "terrain/PngDecoder.h"
#include "terrain/PngEncoder.h"
#include "terrain/TerrainMath.h"
#include "world/WorldLayout.h"

#include <OgreDataStream.h>

#include <png.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

using namespace kafle;

namespace
{
// 1000 x 1000 RGB with every pixel telling its own position.
Ogre::Image patternImage()
{
    Ogre::Image image(Ogre::PF_BYTE_RGB, 1000, 1000);
    Ogre::uchar* p = image.getData();
    for (unsigned y = 0; y < 1000; ++y)
        for (unsigned x = 0; x < 1000; ++x, p += 3)
        {
            // The first two bytes are the low bytes of x and y, the third holds what is above
            // them, x in the low half and y in the high half. Pixel (999, 730) is 231, 218, 35,
            // since 999 = 3 * 256 + 231, 730 = 2 * 256 + 218 and 3 | (2 << 4) = 35.
            p[0] = static_cast<Ogre::uchar>(x);
            p[1] = static_cast<Ogre::uchar>(y);
            p[2] = static_cast<Ogre::uchar>((x >> 8) | ((y >> 8) << 4));
        }
    return image;
}

// The kinds of PNG file a layer image may come as.
struct PngKind
{
    // The defaults give a plain 8-bit RGB file, so {} asks for that one, and a case lists fields
    // only as far as the one it changes. The order of the fields matters to those lists.
    int colourType = PNG_COLOR_TYPE_RGB;
    int depth = 8;
    bool interlaced = false;
    bool gamma = false;
    bool keyedColour = false; // a tRNS chunk: one colour is transparent
};

// A PNG of that kind, every byte of its rows different from its neighbours
// (palette images: indices 0..3 of a four-colour palette).
std::string pngOf(unsigned width, unsigned height, const PngKind& kind)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng hands over the file in pieces, which are appended to the string; the flush callback
    // has nothing to do, as the string holds everything at once.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t length) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), length);
        },
        [](png_structp) {});
    png_set_IHDR(png, info, width, height, kind.depth, kind.colourType,
                 kind.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    const bool palette = kind.colourType == PNG_COLOR_TYPE_PALETTE;
    png_color colours[4] = {{200, 10, 10}, {10, 200, 10}, {10, 10, 200}, {90, 90, 90}};
    if (palette)
        png_set_PLTE(png, info, colours, 4);
    if (kind.gamma)
        png_set_gAMA(png, info, 1.0 / 2.2);
    // The fields are palette index, red, green, blue and grey: the colour (10, 20, 30) is the
    // transparent one.
    png_color_16 key{0, 10, 20, 30, 0};
    if (kind.keyedColour)
        png_set_tRNS(png, info, nullptr, 0, &key);
    // The palette, gamma and transparency chunks must be set before this call, which writes them
    // out ahead of the pixels.
    png_write_info(png, info);
    const int channels = kind.colourType == PNG_COLOR_TYPE_RGB         ? 3
                         : kind.colourType == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                                                                       : 1;
    // Whole bytes a channel only, so the depth must be 8 or 16: 16 pixels of 16-bit RGB take 16 *
    // 3 * 2 = 96 bytes.
    const size_t rowBytes = size_t(width) * channels * (kind.depth / 8);
    std::vector<unsigned char> pixels(rowBytes * height);
    // Neighbouring bytes differ by 37 or 38, modulo 256. Palette indices stay below 4, the number
    // of colours in the palette.
    for (size_t k = 0; k < pixels.size(); ++k)
        pixels[k] = palette ? static_cast<unsigned char>(k % 4) : static_cast<unsigned char>(k * 37 + k / 5);
    std::vector<png_bytep> rows(height);
    for (unsigned y = 0; y < height; ++y)
        rows[y] = pixels.data() + y * rowBytes;
    // Takes the whole image at once and makes the passes of an interlaced file itself, so both
    // kinds share this call.
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// Whether the cut equals the source rectangle whose low corner is (x, y). Rows are compared one at
// a time, each image with its own row span, at three bytes a pixel; the rectangle must lie inside
// the source, as nothing here checks it.
bool sameRect(const Ogre::Image& cut, const Ogre::Image& source, unsigned x, unsigned y)
{
    for (unsigned r = 0; r < cut.getHeight(); ++r)
        if (std::memcmp(cut.getData() + r * cut.getRowSpan(),
                        source.getData() + (y + r) * source.getRowSpan() + x * 3, cut.getWidth() * 3) != 0)
            return false;
    return true;
}
}

TEST(ImageCut, CropCopiesFittingRectanglesAndReturnsTheWholeImageOtherwise)
{
    const Ogre::Image source = patternImage();
    const struct
    {
        // Unsigned, so a corner near the top of the range can wrap: UINT_MAX - 10 + 50 comes to
        // 39, which is below 1000, and a test of x + w against the width alone would take it as
        // fitting. The exact fit, 950 + 50 = 1000, must still be cut, while 951 + 50 = 1001 is one
        // too many.
        unsigned x, y, w, h;
        bool fits;
        const char* why;
    } cases[] = {
        {0, 0, 50, 50, true, "top-left corner"},
        {950, 950, 50, 50, true, "bottom-right corner fits exactly"},
        {120, 730, 50, 50, true, "inside"},
        {960, 0, 50, 50, false, "crosses the right edge"},
        {0, 951, 50, 50, false, "crosses the bottom edge"},
        {UINT_MAX - 10, 0, 50, 50, false, "x + width wraps round in 32 bits"},
    };
    for (const auto& c : cases)
    {
        const Ogre::Image cut = ImageCut::cropImage(source, c.x, c.y, c.w, c.h);
        EXPECT_EQ(cut.getFormat(), source.getFormat()) << c.why;
        if (c.fits)
        {
            ASSERT_EQ(cut.getWidth(), c.w) << c.why;
            ASSERT_EQ(cut.getHeight(), c.h) << c.why;
            EXPECT_EQ(cut.getRowSpan(), c.w * 3) << c.why << ": rows packed without gaps";
            EXPECT_TRUE(sameRect(cut, source, c.x, c.y)) << c.why;
        }
        else
        {
            // A rectangle that does not fit is not trimmed: the result is the full source, so a
            // caller can tell by the size that no cut was made.
            ASSERT_EQ(cut.getWidth(), 1000u) << c.why;
            ASSERT_EQ(cut.getHeight(), 1000u) << c.why;
            EXPECT_EQ(std::memcmp(cut.getData(), source.getData(), source.getSize()), 0) << c.why;
        }
    }
}

TEST(ImageCut, ClampedCropRepeatsTheEdgePixelsPastTheImage)
{
    const Ogre::Image source = patternImage();
    // Returned as an array so that a failed comparison covers all three channels at once.
    auto pixel = [](const Ogre::Image& image, unsigned x, unsigned y) {
        const Ogre::uchar* p = image.getData() + y * image.getRowSpan() + x * 3;
        return std::array<Ogre::uchar, 3>{p[0], p[1], p[2]};
    };
    const struct
    {
        // Signed, unlike the plain crop's corner, because the rectangle may begin before the image
        // does.
        int x, y;
        const char* why;
    } cases[] = {{120, 730, "inside: the same as a plain cut"},
                 {-38, -38, "past the low edges"},
                 {962, 990, "past the high edges"},
                 {-10, 975, "past the low and the high edge"}};
    for (const auto& c : cases)
    {
        const Ogre::Image cut = ImageCut::cropClamped(source, c.x, c.y, 50, 50);
        // The size asked for is kept even when most of the rectangle lies outside.
        ASSERT_EQ(cut.getWidth(), 50u) << c.why;
        ASSERT_EQ(cut.getHeight(), 50u) << c.why;
        EXPECT_EQ(cut.getFormat(), source.getFormat());
        for (unsigned r = 0; r < 50; ++r)
            for (unsigned k = 0; k < 50; ++k)
            {
                // From x = -38, columns 0 to 38 of the cut all show source column 0, and column 49
                // shows 11. From x = 962, column 37 shows 999, the last one, and columns 38 to 49
                // repeat it.
                const unsigned sx = unsigned(std::clamp(c.x + int(k), 0, 999));
                const unsigned sy = unsigned(std::clamp(c.y + int(r), 0, 999));
                ASSERT_EQ(pixel(cut, k, r), pixel(source, sx, sy)) << c.why << " at " << k << ", " << r;
            }
    }
}

// The world folder is the working folder: saves go to its Media folder.
using LayerImageFiles = TerrainWorld;

TEST_F(LayerImageFiles, SaveThenReloadGivesThePaintedPixels)
{
    writeImage("terrain.png", 64, 48, 0, 0, 0);
    openFolder();

    LayerImage layers("terrain.png");
    ASSERT_EQ(layers.getImage().getWidth(), 64u);
    // The first and the last pixel are painted, with components that are whole 255ths, so they
    // come back from bytes unchanged and can be compared for equality.
    layers.getImage().setColourAt(Ogre::ColourValue(1, 0, 0), 0, 0, 0);
    layers.getImage().setColourAt(Ogre::ColourValue(0, 128 / 255.0f, 1), 63, 47, 0);
    layers.save(kafle::WorldLayout().layers());
    EXPECT_FALSE(std::filesystem::exists(path("terrain.png.saving")));

    // Read straight from the disk, not through the engine's resource groups, so this is what the
    // save left there.
    std::ifstream in(path("terrain.png"), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The false leaves the memory to the vector, which therefore has to outlive the stream.
    Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(bytes.data(), bytes.size(), false));
    Ogre::Image reloaded;
    reloaded.load(stream, "png");
    ASSERT_EQ(reloaded.getWidth(), 64u);
    ASSERT_EQ(reloaded.getHeight(), 48u);
    EXPECT_EQ(reloaded.getColourAt(0, 0, 0), Ogre::ColourValue(1, 0, 0));
    EXPECT_EQ(reloaded.getColourAt(63, 47, 0), Ogre::ColourValue(0, 128 / 255.0f, 1));
    // The neighbour of a painted pixel keeps the black it was written with.
    EXPECT_EQ(reloaded.getColourAt(1, 0, 0), Ogre::ColourValue(0, 0, 0));
}

TEST_F(LayerImageFiles, FailedSaveRaisesAndLeavesNoFile)
{
    writeImage("terrain.png", 8, 8, 10, 20, 30);
    openFolder();
    // Loaded while the world folder is still the working folder; only the save below is meant to
    // fail.
    LayerImage layers("terrain.png");
    // No Media folder under the working folder.
    workIn(scratch);
    EXPECT_THROW(layers.save(kafle::WorldLayout().layers()), Ogre::Exception);
    // The save must not create the missing folder to get its way.
    EXPECT_FALSE(std::filesystem::exists(scratch / "Media"));
}

TEST_F(LayerImageFiles, MissingImageRaises)
{
    openFolder();
    EXPECT_THROW(LayerImage("absent.png"), Ogre::Exception);
}

// The layer image's own PNG reader: what it reads is, byte for byte, the
// image the engine's codec loads (8-bit RGB and RGBA, odd sizes), read at
// once or ahead on a worker. Other kinds of PNG, other files and damaged ones
// go to the engine's codec, so the image is still the one it loads, or the
// load fails as it did.
TEST_F(LayerImageFiles, OwnPngReaderLoadsWhatTheEngineCodecLoads)
{
    using Outcome = PngDecoder::Outcome;
    // Kept apart because the list uses it twice, whole and cut to two thirds of its length.
    const std::string rgb = pngOf(37, 23, {});
    const struct
    {
        const char* file;
        std::string bytes;
        // Decoded means the reader filled the pixels, NotMine that it left the file to the engine,
        // Failed that it began on a file of its own kind and could not finish. Text that is no PNG
        // counts as NotMine, the cut file as Failed.
        Outcome outcome;
    } cases[] = {
        {"rgb.png", rgb, Outcome::Decoded},
        {"rgba.png", pngOf(64, 3, {PNG_COLOR_TYPE_RGB_ALPHA}), Outcome::Decoded},
        {"one.png", pngOf(1, 1, {}), Outcome::Decoded},
        {"gamma.png", pngOf(16, 9, {PNG_COLOR_TYPE_RGB, 8, false, true}), Outcome::NotMine},
        {"keyed.png", pngOf(16, 9, {PNG_COLOR_TYPE_RGB, 8, false, false, true}), Outcome::NotMine},
        {"palette.png", pngOf(16, 9, {PNG_COLOR_TYPE_PALETTE}), Outcome::NotMine},
        {"grey.png", pngOf(16, 9, {PNG_COLOR_TYPE_GRAY}), Outcome::NotMine},
        {"deep.png", pngOf(16, 9, {PNG_COLOR_TYPE_RGB, 16}), Outcome::NotMine},
        {"interlaced.png", pngOf(16, 9, {PNG_COLOR_TYPE_RGB, 8, true}), Outcome::NotMine},
        {"cut.png", rgb.substr(0, rgb.size() * 2 / 3), Outcome::Failed},
        {"text.png", "not an image at all", Outcome::NotMine},
    };
    // All files are written before the folder is opened, so that the engine can find them by name.
    for (const auto& c : cases)
        writeBytes(c.file, std::vector<unsigned char>(c.bytes.begin(), c.bytes.end()));
    openFolder();

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        size_t at = 0;
        PngDecoder::Header header;
        std::string problem;
        std::vector<unsigned char> pixels;
        const Outcome outcome = PngDecoder::decode(
            [&](void* to, size_t size) {
                // Near the end fewer bytes are returned than were asked for, and then 0: this is
                // how the decoder learns that cut.png stops early.
                const size_t n = std::min(size, c.bytes.size() - at);
                std::memcpy(to, c.bytes.data() + at, n);
                at += n;
                return n;
            },
            [&](const PngDecoder::Header& h) {
                // The buffer can be sized only once the header is known; the decoder then writes
                // its rows into the memory returned here.
                pixels.resize(size_t(h.width) * h.height * h.channels);
                return pixels.data();
            },
            header, problem, LayerImage::MAX_SIDE);
        EXPECT_EQ(int(outcome), int(c.outcome));
        // A reason is given for a failure and for nothing else; a file of another kind is no
        // problem to report.
        EXPECT_EQ(problem.empty(), outcome != Outcome::Failed) << problem;

        Ogre::Image engine;
        // The engine's verdict is recorded, not asserted, since whether it can load a damaged file
        // is its own matter; the layer image has to follow it either way.
        bool engineLoads = true;
        try
        {
            engine.load(c.file, "General");
        }
        catch (const Ogre::Exception&)
        {
            engineLoads = false;
        }
        if (outcome == Outcome::Decoded)
        {
            ASSERT_TRUE(engineLoads);
            // The sizes must agree before the bytes are compared, or memcmp would run past the
            // shorter buffer.
            ASSERT_EQ(pixels.size(), engine.getSize());
            EXPECT_EQ(std::memcmp(pixels.data(), engine.getData(), pixels.size()), 0) << "other pixels";
        }
        for (bool ahead : {false, true})
        {
            SCOPED_TRACE(ahead ? "read ahead" : "read at once");
            std::unique_ptr<LayerImage> ours;
            try
            {
                // If either way of loading raises, the pointer stays null, which is compared with
                // the engine's verdict below.
                ours.reset(ahead ? new LayerImage(c.file, LayerImage::readAhead(c.file))
                                 : new LayerImage(c.file));
            }
            catch (const Ogre::Exception&)
            {
            }
            ASSERT_EQ(ours != nullptr, engineLoads);
            if (!ours)
                continue;
            const Ogre::Image& image = ours->getImage();
            // The format has to match too: equal bytes under another format would mean other
            // colours.
            EXPECT_EQ(image.getFormat(), engine.getFormat());
            ASSERT_EQ(image.getWidth(), engine.getWidth());
            ASSERT_EQ(image.getHeight(), engine.getHeight());
            ASSERT_EQ(image.getSize(), engine.getSize());
            EXPECT_EQ(std::memcmp(image.getData(), engine.getData(), image.getSize()), 0) << "other pixels";
        }
    }
    EXPECT_TRUE(logged({"'cut.png'", "the engine's codec reads it instead"})) << logText();
    // Both calls are in one expression, so it does not matter here whether the reading ahead or
    // the constructor raises.
    EXPECT_THROW(LayerImage("absent.png", LayerImage::readAhead("absent.png")), Ogre::FileNotFoundException);
}

// The save's row-by-row PNG encoder: what it writes decodes, through the
// engine's own codec, to the pixels it was given, RGB and RGBA, with rows
// that have padding at their ends; every row is counted; bad input is refused.
TEST_F(LayerImageFiles, RowByRowPngDecodesToTheSamePixels)
{
    for (int channels : {3, 4})
        for (bool bgr : {false, true})
            for (const auto& size : {std::pair<uint32_t, uint32_t>{1, 1}, {37, 5}, {300, 211}})
            {
                SCOPED_TRACE(std::to_string(channels) + (bgr ? " channels blue first, " : " channels, ") +
                             std::to_string(size.first) + " x " + std::to_string(size.second));
                const uint32_t width = size.first, height = size.second;
                // 37 RGB pixels take 111 bytes, so a row starts every 114. The padding gets the
                // same pattern as the pixels, so an encoder that wrote it out as image data would
                // give other colours.
                const size_t span = width * channels + 3; // padded rows
                std::vector<unsigned char> pixels(span * height);
                for (size_t k = 0; k < pixels.size(); ++k)
                    pixels[k] = static_cast<unsigned char>(k * 37 + k / 7);
                std::vector<char> png;
                std::string problem;
                // Atomic because the encoder takes its counter in that form; it starts at 0 for
                // each image and must end at the height.
                std::atomic<uint32_t> rows{0};
                ASSERT_TRUE(PngEncoder::encode(pixels.data(), width, height, channels, bgr, span, png, problem, &rows))
                    << problem;
                EXPECT_EQ(rows.load(), height);

                Ogre::DataStreamPtr stream(OGRE_NEW Ogre::MemoryDataStream(png.data(), png.size(), false));
                Ogre::Image decoded;
                decoded.load(stream, "png");
                ASSERT_EQ(decoded.getWidth(), width);
                ASSERT_EQ(decoded.getHeight(), height);
                for (uint32_t y = 0; y < height; ++y)
                    for (uint32_t x = 0; x < width; ++x)
                    {
                        const unsigned char* p = pixels.data() + y * span + x * channels;
                        const Ogre::ColourValue c = decoded.getColourAt(x, y, 0);
                        // Blue first swaps bytes 0 and 2, while green stays at 1 and alpha at 3.
                        // The engine gives colours as fractions, so they are scaled by 255 and
                        // rounded to get the byte back.
                        ASSERT_EQ(int(std::lround(c.r * 255)), p[bgr ? 2 : 0]) << x << ", " << y;
                        ASSERT_EQ(int(std::lround(c.g * 255)), p[1]) << x << ", " << y;
                        ASSERT_EQ(int(std::lround(c.b * 255)), p[bgr ? 0 : 2]) << x << ", " << y;
                        if (channels == 4)
                        {
                            ASSERT_EQ(int(std::lround(c.a * 255)), p[3]) << x << ", " << y;
                        }
                    }
            }

    std::vector<char> png;
    std::string problem;
    const unsigned char pixel[4] = {1, 2, 3, 4};
    // Refused in turn: two channels, a width of 0, a row of 4 bytes for two pixels that need 6,
    // and no pixels at all.
    EXPECT_FALSE(PngEncoder::encode(pixel, 1, 1, 2, false, 4, png, problem));
    EXPECT_FALSE(PngEncoder::encode(pixel, 0, 1, 3, false, 4, png, problem));
    EXPECT_FALSE(PngEncoder::encode(pixel, 2, 1, 3, false, 4, png, problem)) << "rows shorter than their pixels";
    EXPECT_FALSE(PngEncoder::encode(nullptr, 1, 1, 3, false, 3, png, problem));
    // One string serves all four refusals, so this asks for a reason after the whole run.
    EXPECT_FALSE(problem.empty());
}

// Painting writes a layer image's bytes itself: for every format of whole
// byte channels the result is what the engine's own colour get and set give
// (the old per-pixel way), every fall-off and strength sign, discs inside, at
// the corner and wider than the image; formats of other shapes are left to
// the engine.
TEST(LayerPaint, WritesWhatTheEnginesColourSetWould)
{
    using Ogre::PixelFormat;
    for (PixelFormat format : {Ogre::PF_BYTE_RGB, Ogre::PF_BYTE_BGR, Ogre::PF_BYTE_RGBA, Ogre::PF_BYTE_BGRA,
                               Ogre::PF_A8R8G8B8})
        for (int channel : {0, 1, 2})
            for (BrushTools::Falloff falloff :
                 {BrushTools::Falloff::Linear, BrushTools::Falloff::Smooth, BrushTools::Falloff::Constant})
                for (const auto& stroke : {std::array<long, 4>{30, 20, 12, 75}, {30, 20, 12, -40},
                                           {0, 39, 9, 150}, {20, 20, 300, 7}, {30, 20, 0, 300}})
                {
                    // A stroke is column, row, radius and strength. On the 60 x 40 image {0, 39,
                    // 9, 150} sits on a corner, so most of its disc falls outside, and radius 300
                    // reaches past every edge. Strengths below zero and above 100 are in the list
                    // too.
                    SCOPED_TRACE(Ogre::PixelUtil::getFormatName(format) + " channel " + std::to_string(channel) +
                                 " fall-off " + std::to_string(int(falloff)) + " radius " +
                                 std::to_string(stroke[2]) + " strength " + std::to_string(stroke[3]));
                    const int at = ImageCut::channelByte(format, channel);
                    // Must stop here on -1: cast to size_t below, it would become a huge offset
                    // into the image.
                    ASSERT_GE(at, 0);
                    Ogre::Image fast(format, 60, 40), engine(format, 60, 40);
                    const size_t bytes = fast.getSize();
                    // Both images start from the same bytes, so any difference at the end comes
                    // from the painting.
                    for (size_t k = 0; k < bytes; ++k)
                        fast.getData()[k] = engine.getData()[k] = Ogre::uchar(k * 131 + k / 3);
                    // The fast way: one call for the whole disc, on raw bytes, told only the pixel
                    // size and the offset of the channel in it.
                    BrushTools::paintStamp(fast.getData(), 60, 40, Ogre::PixelUtil::getNumElemBytes(format),
                                           size_t(at), stroke[0], stroke[1], stroke[2], int(stroke[3]), falloff);
                    const float gain = TerrainMath::paintGain(int(stroke[3]));
                    for (long y = 0; y < 40; ++y)
                        for (long x = 0; x < 60; ++x)
                        {
                            // Distances are taken from the stroke's centre; the weight below wants
                            // the squared distance, not its root.
                            const long dx = x - stroke[0], dy = y - stroke[1];
                            if (!TerrainMath::inDisc(dx, dy, stroke[2]))
                                continue;
                            const float f = BrushTools::paintWeight(falloff, dx * dx + dy * dy, stroke[2]);
                            Ogre::ColourValue c = engine.getColourAt(x, y, 0);
                            // Points into the local copy c, so the new value reaches the image
                            // only through setColourAt. The other channels go through the same
                            // conversion to float and back and must come out as they were.
                            float* value = channel == 0 ? &c.r : channel == 1 ? &c.g : &c.b;
                            *value = TerrainMath::paintChannel(*value, f, gain);
                            engine.setColourAt(c, x, y, 0);
                        }
                    // The whole image is compared, so a byte changed outside the disc or in
                    // another channel fails as well.
                    ASSERT_EQ(0, std::memcmp(fast.getData(), engine.getData(), bytes));
                }

    // Channels of 5 and 6 bits, an unused byte in place of alpha, floats, a single 16-bit value
    // and compressed blocks: each gives -1, the sign that the byte painter cannot be used.
    for (PixelFormat other : {Ogre::PF_R5G6B5, Ogre::PF_X8B8G8R8, Ogre::PF_FLOAT32_RGB, Ogre::PF_L16, Ogre::PF_DXT1})
        EXPECT_EQ(ImageCut::channelByte(other, 0), -1) << Ogre::PixelUtil::getFormatName(other);
    EXPECT_EQ(ImageCut::channelByte(Ogre::PF_BYTE_RGB, 3), -1) << "no alpha byte";
}
