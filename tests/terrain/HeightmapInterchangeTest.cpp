// Heightmap and layer image import and export: the height mapping and the
// fit to the world's size, round trips that give back the same bytes, files
// written by another program (ImageMagick, in tests/terrain/data), and every
// kind of bad file refused with its message and nothing produced.
//
// The files in data/ were made with ImageMagick 6:
//   convert -size 257x257 gradient: -depth 16 gradient-257-16bit.png
//   convert -size 64x48 gradient: -depth 8 gradient-64x48-8bit.png
//   convert -size 64x48 gradient:red-blue -depth 8 red-blue-64x48.png   (a palette PNG)
// Each runs from white (or red) in the top row to black (or blue) in the
// bottom row.

#include "support/ScratchWorld.h"

#include "terrain/HeightmapInterchange.h"
#include "terrain/HeightmapPreview.h"
#include "terrain/InterchangeMath.h"
#include "terrain/LayerImage.h"
#include "terrain/TerrainMath.h"

#include <FreeImage.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <thread>

using namespace kafle;

namespace fs = std::filesystem;
using namespace HeightmapInterchange;
using InterchangeMath::HeightRange;

namespace
{
// Files under this path are only read or copied from; whatever a test writes goes through file()
// into the scratch folder, so the fixtures stay the same from run to run.
std::string fixture(const std::string& name)
{
    return std::string(KAFLE_SOURCE_DIR) + "/tests/terrain/data/" + name;
}

// Samples all over the signed range, the same on every run.
std::vector<uint16_t> scrambledSamples(size_t count, uint32_t seed)
{
    // The seed alone decides the series, so a test can rebuild the samples it exported earlier by
    // calling again with the same count and seed.
    std::vector<uint16_t> samples(count);
    uint32_t v = seed;
    for (uint16_t& s : samples)
    {
        // A linear congruential step that relies on unsigned arithmetic wrapping at 32 bits. The
        // sample is taken from the upper half because the low bits of such a generator repeat
        // after short periods. Seed 5 gives 1022226848, whose upper 16 bits are 15597.
        v = v * 1664525u + 1013904223u;
        s = uint16_t(v >> 16);
    }
    return samples;
}

// The CRC-32 that PNG puts at the end of each chunk, computed bit by bit without a table: the
// register starts as all ones and is inverted at the end. A reader that checks it would reject a
// hand-made chunk if any of these steps changed.
uint32_t crc32(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    // Reading the bytes as unsigned char matters: a signed char of 0x80 or more would be
    // sign-extended and disturb the upper 24 bits of the register.
    for (unsigned char b : bytes)
    {
        crc ^= b;
        // 0 - (crc & 1) is all ones when the bit about to be shifted out is 1 and zero otherwise,
        // so the polynomial is mixed in only for a 1 bit, without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its integers with the highest byte first. 20000 is 0x4E20 and becomes the bytes 00 00
// 4E 20; the braces build a string of exactly four characters, so the zero bytes are kept.
std::string bigEndian(uint32_t v)
{
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// A PNG chunk is length, type, data, CRC. The length counts the data alone, while the CRC covers
// type and data but not the length. The type must be four characters; empty data is fine, as in
// IEND.
std::string chunk(const std::string& type, const std::string& data)
{
    return bigEndian(uint32_t(data.size())) + type + data + bigEndian(crc32(type + data));
}

// A PNG that says it is width x height 16-bit grey but carries no pixels:
// enough for any reader that looks at the header before decoding.
std::string pngHeaderOnly(uint32_t width, uint32_t height)
{
    // The explicit length 5 is needed because the literal holds zero bytes, at which a plain C
    // string would end. With the two 4-byte sizes this makes the 13 bytes an IHDR must have: bit
    // depth 16, colour type 0 (grey), then compression, filter and interlace methods, all 0.
    const std::string ihdr = bigEndian(width) + bigEndian(height) + std::string("\x10\x00\x00\x00\x00", 5);
    // The header is read up to the first pixel data chunk, so one must follow.
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", std::string("\x78\x9c", 2)) +
           chunk("IEND", "");
}

// An 8-bit greyscale PNG, pixel (x, y) = value(x, y), written by FreeImage.
std::string greyPng(unsigned width, unsigned height, const std::function<BYTE(unsigned, unsigned)>& value)
{
    // The bitmap and the memory stream below belong to this function and are released before it
    // returns; the caller gets its own copy of the encoded bytes.
    FIBITMAP* bitmap = FreeImage_Allocate(int(width), int(height), 8);
    RGBQUAD* palette = FreeImage_GetPalette(bitmap);
    // An 8-bit bitmap stores palette indexes. With entry i set to grey i, the index written for a
    // pixel is also its grey level, so value(x, y) is what a reader of the file sees.
    for (int i = 0; i < 256; ++i)
        palette[i].rgbRed = palette[i].rgbGreen = palette[i].rgbBlue = BYTE(i);
    for (unsigned y = 0; y < height; ++y)
    {
        BYTE* row = FreeImage_GetScanLine(bitmap, int(height - 1 - y));
        for (unsigned x = 0; x < width; ++x)
            row[x] = value(x, y);
    }
    FIMEMORY* memory = FreeImage_OpenMemory();
    FreeImage_SaveToMemory(FIF_PNG, bitmap, memory, PNG_DEFAULT);
    BYTE* data = nullptr;
    DWORD size = 0;
    // The pointer returned here leads into the stream's own buffer and is valid only until the
    // stream is closed, so the bytes must be copied before FreeImage_CloseMemory. The copy is made
    // by size because a PNG contains zero bytes.
    FreeImage_AcquireMemory(memory, &data, &size);
    std::string bytes(reinterpret_cast<char*>(data), size);
    FreeImage_CloseMemory(memory);
    FreeImage_Unload(bitmap);
    return bytes;
}

// Reads one imported sample as a signed height, row 0 being the top. The width must be the one the
// import was fitted to, not the file's own: in a 4-wide result, column 3 of row 2 is sample 3 + 2
// * 4 = 11. Nothing checks the bounds, so callers check the number of samples or the import's
// success first.
int16_t heightOf(const Heights& h, long width, long column, long row)
{
    return TerrainMath::sampleHeight(h.samples[size_t(column + row * width)]);
}

// Base for the tests that touch files. They take a snapshot with folderContents(), run an import
// or export, and compare with a second snapshot to see whether anything changed.
class Interchange : public ScratchWorld
{
protected:
    // Only builds the path and creates nothing, so it also serves for names meant to be missing or
    // to lie in a folder that does not exist.
    std::string file(const std::string& name) const { return (scratch / name).string(); }
    // Every file of the scratch folder with its bytes (big ones by their
    // size), to show that nothing was written or left behind.
    std::map<std::string, std::string> folderContents() const
    {
        // Keyed by path, so two snapshots compare equal whatever order the folder is walked in.
        // Only regular files are entered; folders do not appear.
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(scratch))
            if (entry.is_regular_file())
            {
                // Files above 1 MiB (1 << 20 bytes) are represented by their length. Without this,
                // the 800,000,000-byte huge.r16 would be read into memory for each snapshot.
                const std::string path = entry.path().string();
                files[path] = entry.file_size() > (1u << 20) ? std::to_string(entry.file_size()) : readBytes(path);
            }
        return files;
    }
};
}

// --- the arithmetic ----------------------------------------------------------

TEST(InterchangeMath, RawSideFromTheLength)
{
    // The side is the s for which 2 * s * s equals the length exactly, and 0 when there is none.
    // 2000000 bytes are 1000000 samples, so 1000. One sample more than 1025 x 1025 has a root of
    // about 1025.0005, which must give 0 and not be rounded to 1025. Sides that are too small or
    // too large still come back here, because the limits are checkSize's task.
    const struct
    {
        uint64_t bytes, side;
        const char* why;
    } cases[] = {
        {0, 0, "empty"},
        {1, 0, "half a sample"},
        {2, 1, "one sample (refused later as 1 x 1)"},
        {8, 2, "2 x 2"},
        {6, 0, "three samples are no square"},
        {1001, 0, "odd length"},
        {2000000, 1000, "the shipped world"},
        {2 * 1025 * 1025, 1025, "1025 x 1025"},
        {2 * 1025 * 1025 + 2, 0, "one sample too many"},
        {2 * 8193ull * 8193ull, 8193, "the largest accepted"},
        {800000000, 20000, "20000 x 20000 (refused later by size)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InterchangeMath::rawSide(c.bytes), c.side) << c.why;
}

TEST(InterchangeMath, SizeLimits)
{
    // An empty reason means the size is accepted. The others start with "is" because the import
    // puts the quoted path in front of them. One side out of bounds is enough to refuse: 1 x 500
    // and 8194 x 100 both fail.
    const struct
    {
        uint64_t width, height;
        std::string reason;
    } cases[] = {
        {2, 2, ""},
        {8193, 8193, ""},
        {8193, 2, ""},
        {1, 1, "is 1 x 1; at least 2 x 2 is needed"},
        {1, 500, "is 1 x 500; at least 2 x 2 is needed"},
        {8194, 100, "is 8194 x 100; the largest accepted is 8193 x 8193"},
        {20000, 20000, "is 20000 x 20000; the largest accepted is 8193 x 8193"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InterchangeMath::checkSize(c.width, c.height), c.reason) << c.width << " x " << c.height;
}

TEST(InterchangeMath, LevelsMapLinearlyOntoTheRange)
{
    // Level 0 stands for the range's first height and level 65535 for its second, with a straight
    // line between. For 8-bit files the 255 grey steps share 2550 units, ten each, so grey 128
    // becomes 1280.
    const HeightRange bits16 = InterchangeMath::defaultRange(16);
    const HeightRange bits8 = InterchangeMath::defaultRange(8);
    EXPECT_EQ(bits16, (HeightRange{-32768, 32767}));
    EXPECT_EQ(bits8, (HeightRange{0, 2550}));
    const struct
    {
        // Levels are double because a fitted image needs values between two whole levels. The last
        // case shows the order of the steps: 32767.5 is rounded to 32768 first and limited to
        // 32767 afterwards, since a 16-bit sample would otherwise wrap to -32768.
        double level;
        HeightRange range;
        int16_t height;
        const char* why;
    } cases[] = {
        {0, bits16, -32768, "16-bit: lowest"},
        {65535, bits16, 32767, "16-bit: highest"},
        {32768, bits16, 0, "16-bit: the offset"},
        {12345, bits16, 12345 - 32768, "16-bit: every level its own sample"},
        {double(InterchangeMath::byteToLevel(255)), bits8, 2550, "8-bit: white"},
        {double(InterchangeMath::byteToLevel(128)), bits8, 1280, "8-bit: ten per step"},
        {double(InterchangeMath::byteToLevel(1)), bits8, 10, "8-bit: one step"},
        {0, HeightRange{100, -100}, 100, "an upside-down range turns the file over"},
        {65535, HeightRange{0, 100000}, 32767, "saturates at the top"},
        {0, HeightRange{-100000, 0}, -32768, "saturates at the bottom"},
        {32767.5, HeightRange{0, 65535}, 32767, "rounds to 32768, then saturates"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TerrainMath::sampleHeight(InterchangeMath::levelToHeight(c.level, c.range)), c.height) << c.why;
    // The two conversions must undo each other for every sample, or an export and import would
    // drift. A step of 251 shares no factor with 256, so the low byte varies as well as the high
    // one. The counter has 32 bits so that it can pass 0xFFFF and end the loop.
    for (uint32_t s = 0; s <= 0xFFFF; s += 251)
        ASSERT_EQ(InterchangeMath::levelToSample(InterchangeMath::sampleToLevel(uint16_t(s))), s);
}

// The rule for empty height fields, at its boundaries: 8-bit files by grey
// steps; 16-bit files kept while their values as samples stay within
// -8192..8191, else their lowest..highest stretched onto 0..2550; typed
// fields always win.
TEST(InterchangeMath, EmptyFieldsKeepTheLandInASensibleRange)
{
    using InterchangeMath::HeightRule;
    using InterchangeMath::LevelSpan;
    // Level minus 32768 is the sample, so the spans below are written around this value: zero -
    // 338 .. zero + 1655 is levels 32430 .. 34423.
    const uint16_t zero = 32768;  // the level of height 0
    // The cases at 8192 stand on both sides of the boundary: one level further out at either end
    // changes Kept to Stretched. A flat file has no span to stretch, so both its ends are expected
    // at 0 instead of 0 and 2550.
    const struct
    {
        int bits;
        LevelSpan span;
        std::optional<HeightRange> typed;
        HeightRule rule;
        int lowest, highest;
        const char* why;
    } cases[] = {
        {8, {0, 65535}, std::nullopt, HeightRule::GreySteps, 0, 2550, "8-bit, black to white"},
        {8, {InterchangeMath::byteToLevel(100), InterchangeMath::byteToLevel(200)}, std::nullopt,
         HeightRule::GreySteps, 1000, 2000, "8-bit keeps ten per step, not stretched"},
        {16, {zero - 338, zero + 1655}, std::nullopt, HeightRule::Kept, -338, 1655, "the shipped world exported"},
        {16, {zero - 8192, zero + 8191}, std::nullopt, HeightRule::Kept, -8192, 8191, "at both ends of the kept range"},
        {16, {zero - 8193, zero}, std::nullopt, HeightRule::Stretched, 0, 2550, "one below it"},
        {16, {zero, zero + 8192}, std::nullopt, HeightRule::Stretched, 0, 2550, "one above it"},
        {16, {0, 65535}, std::nullopt, HeightRule::Stretched, 0, 2550, "a full-range file: no wall"},
        {16, {0, 3000}, std::nullopt, HeightRule::Stretched, 0, 2550, "low levels would make a pit 300 m deep"},
        {16, {60000, 60000}, std::nullopt, HeightRule::Stretched, 0, 0, "a flat file far up: flat at 0"},
        {16, {0, 65535}, HeightRange{-100, 300}, HeightRule::Typed, -100, 300, "typed heights"},
        {8, {0, 65535}, HeightRange{500, 400}, HeightRule::Typed, 500, 400, "typed upside down"},
    };
    for (const auto& c : cases)
    {
        // plan.range belongs to levels 0 and 65535, not to the file's own lowest and highest. That
        // is why the plan's two heights are checked by themselves and then again by sending the
        // file's end levels through plan.range.
        const InterchangeMath::ImportPlan plan = InterchangeMath::planImport(c.bits, c.span, c.typed);
        EXPECT_EQ(plan.rule, c.rule) << c.why;
        EXPECT_EQ(plan.lowestHeight, c.lowest) << c.why;
        EXPECT_EQ(plan.highestHeight, c.highest) << c.why;
        // the plan's heights are what the mapping gives the file's own ends
        EXPECT_EQ(TerrainMath::sampleHeight(InterchangeMath::levelToHeight(c.span.lowest, plan.range)), c.lowest)
            << c.why;
        EXPECT_EQ(TerrainMath::sampleHeight(InterchangeMath::levelToHeight(c.span.highest, plan.range)), c.highest)
            << c.why;
    }
    // stretched is linear between the ends
    const auto plan = InterchangeMath::planImport(16, {1000, 3000}, std::nullopt);
    // Levels 1000..3000 onto 0..2550 is 1.275 per level, and level 2000 lies 1000 above the
    // lowest: 1275. For level 1000 to land on 0, the plan's range has to start at about -1275, so
    // its ends may lie outside the heights the file really gets.
    EXPECT_EQ(TerrainMath::sampleHeight(InterchangeMath::levelToHeight(2000, plan.range)), 1275);
    // The span is the smallest and largest level, wherever they stand in the list and however
    // often they occur.
    EXPECT_EQ(InterchangeMath::levelSpan({7, 3, 9, 3}), (LevelSpan{3, 9}));
}

TEST(InterchangeMath, FitIsBilinearWithTheCornersOnEachOther)
{
    const HeightRange levels{0, 65535};  // heights = levels (below 32768)
    const std::vector<uint16_t> square{0, 1000, 2000, 3000};
    // Target column i reads source position i * (source - 1) / (target - 1), and rows work the
    // same way. From 2 to 3 the middle lies at 0.5, so the top row gets 500 between 0 and 1000,
    // and the centre is the mean of all four corners, 1500.
    const std::vector<uint16_t> bigger = InterchangeMath::fitLevels(square, 2, 2, 3, 3, levels);
    EXPECT_EQ(bigger, (std::vector<uint16_t>{0, 500, 1000, 1000, 1500, 2000, 2000, 2500, 3000}));

    const std::vector<uint16_t> wide{0, 10, 20, 30, 40, 100, 110, 120, 130, 140};  // 5 x 2
    EXPECT_EQ(InterchangeMath::fitLevels(wide, 5, 2, 2, 2, levels), (std::vector<uint16_t>{0, 40, 100, 140}))
        << "shrinking keeps the corners";
    // From 5 columns to 3, the targets fall exactly on source columns 0, 2 and 4, so the values
    // are copied without blending: 0, 20, 40 and 100, 120, 140.
    EXPECT_EQ(InterchangeMath::fitLevels(wide, 5, 2, 3, 2, levels), (std::vector<uint16_t>{0, 20, 40, 100, 120, 140}));

    // The sides differ so that swapped rows and columns would show. At equal size each target
    // falls on a source sample, and with the full 16-bit range the result must be that level's own
    // sample, with nothing lost to rounding.
    const std::vector<uint16_t> any = scrambledSamples(37 * 23, 5);
    std::vector<uint16_t> asSamples(any.size());
    for (size_t i = 0; i < any.size(); ++i)
        asSamples[i] = InterchangeMath::levelToSample(any[i]);
    EXPECT_EQ(InterchangeMath::fitLevels(any, 37, 23, 37, 23, InterchangeMath::defaultRange(16)), asSamples)
        << "the same size copies every level exactly";
}

// --- round trips -------------------------------------------------------------

TEST_F(Interchange, ExportThenImportGivesBackTheSameSamples)
{
    // The extension picks the format, in capitals too. The raw cases are square because a raw file
    // carries no size and its side is worked out from its length; a PNG states its size, so 100 x
    // 70 is possible.
    const struct
    {
        const char* name;
        long width, height;
    } cases[] = {
        {"heights.png", 100, 70},
        {"heights.r16", 128, 128},
        {"heights.raw", 64, 64},
        {"HEIGHTS.PNG", 33, 90},
    };
    // Samples all over the signed range come back with the full range typed;
    // a world's heights (within the kept limit) with the fields left empty.
    const HeightRange full{-32768, 32767};
    for (const auto& c : cases)
    {
        // Using the width as seed gives each case other samples, so a file left from an earlier
        // case could not pass for this one.
        const std::vector<uint16_t> samples = scrambledSamples(size_t(c.width * c.height), uint32_t(c.width));
        ASSERT_EQ(exportHeightmap(file(c.name), samples.data(), c.width, c.height), "") << c.name;
        const Heights back = importHeightmap(file(c.name), c.width, c.height, full);
        ASSERT_TRUE(back.ok()) << back.error;
        EXPECT_EQ(back.samples, samples) << c.name;

        // s % 16384 is 0..16383, and taking off 8192 gives -8192..8191, exactly the span that is
        // kept when the fields are empty. Sample 40000 becomes 7232 - 8192 = -960. A wider span
        // would be stretched on import and the samples would not come back.
        std::vector<uint16_t> world = samples;
        for (uint16_t& s : world)
            s = uint16_t(int16_t(int(s % 16384) - 8192));
        // A name of its own, so that heights.r16 still holds the first set of samples when it is
        // compared after the loop.
        const std::string worldFile = file(std::string("world-") + c.name);
        ASSERT_EQ(exportHeightmap(worldFile, world.data(), c.width, c.height), "") << c.name;
        const Heights kept = importHeightmap(worldFile, c.width, c.height);
        ASSERT_TRUE(kept.ok()) << kept.error;
        EXPECT_EQ(kept.samples, world) << "empty fields: " << c.name;
    }

    // The raw file is the world's own heightmap format.
    const std::vector<uint16_t> samples = scrambledSamples(128 * 128, 128);
    // The count and seed are those of the heights.r16 case above, which rebuilds the samples
    // written to that file. If that case's size changes, these numbers must change with it. Each
    // sample takes two bytes.
    std::string expected(samples.size() * 2, '\0');
    TerrainMath::encodeSamples(samples.data(), samples.size(), reinterpret_cast<unsigned char*>(&expected[0]));
    EXPECT_EQ(readBytes(file("heights.r16")), expected);
}

TEST_F(Interchange, ExportedPngIsSixteenBitGreyOffsetBy32768)
{
    // Chosen around the offset: -32768, -1 and 0 in the top row must be stored as 0, 32767 and
    // 32768; 32767, 1 and 2 in the bottom row as 65535, 32769 and 32770.
    const std::vector<uint16_t> samples{uint16_t(int16_t(-32768)), uint16_t(int16_t(-1)), 0, 32767, 1, 2};
    ASSERT_EQ(exportHeightmap(file("h.png"), samples.data(), 3, 2), "");
    // Read with FreeImage directly and not with importHeightmap, since a wrong offset made by the
    // export and undone by the import would cancel out and stay unseen.
    FIBITMAP* png = FreeImage_Load(FIF_PNG, file("h.png").c_str(), 0);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(FreeImage_GetImageType(png), FIT_UINT16);
    const uint16_t* top = reinterpret_cast<const uint16_t*>(FreeImage_GetScanLine(png, 1));
    const uint16_t* bottom = reinterpret_cast<const uint16_t*>(FreeImage_GetScanLine(png, 0));
    EXPECT_EQ(std::vector<uint16_t>(top, top + 3), (std::vector<uint16_t>{0, 32767, 32768}));
    EXPECT_EQ(std::vector<uint16_t>(bottom, bottom + 3), (std::vector<uint16_t>{65535, 32769, 32770}));
    FreeImage_Unload(png);
}

// --- files from another program ----------------------------------------------

TEST_F(Interchange, ImageMagickFilesImportWithTheExpectedHeights)
{
    const struct
    {
        const char* file;
        long width, height;
        std::optional<HeightRange> range;
        int16_t top, bottom;      // at all four corners: top row, bottom row
        // Needs an odd number of rows that lands on the file's row 128: with 129 rows, row 64
        // reads source row 64 * 256 / 128 = 128. With 1000, 100 or 48 rows the middle falls
        // between two rows, hence -1, and the middle height is then not looked at.
        long middleRow;           // a row that samples the file's middle row exactly, or -1
        int16_t middle;
        const char* why;
    } cases[] = {
        {"gradient-257-16bit.png", 257, 257, std::nullopt, 2550, 0, 128, 1275,
         "same size: a full-range file stretched onto 0..2550"},
        {"gradient-257-16bit.png", 129, 129, std::nullopt, 2550, 0, 64, 1275, "halved"},
        {"gradient-257-16bit.png", 1000, 1000, std::nullopt, 2550, 0, -1, 0, "the shipped world's size"},
        {"gradient-257-16bit.png", 257, 257, HeightRange{-32768, 32767}, 32767, -32768, 128, 0,
         "the full range typed: level - 32768"},
        {"gradient-257-16bit.png", 129, 129, HeightRange{0, 1000}, 1000, 0, 64, 500, "a range typed in the dialog"},
        {"gradient-64x48-8bit.png", 64, 48, std::nullopt, 2550, 0, -1, 0, "8-bit: onto 0..2550"},
        {"gradient-64x48-8bit.png", 100, 100, HeightRange{-200, 300}, 300, -200, -1, 0, "8-bit with a range"},
        {"red-blue-64x48.png", 64, 48, std::nullopt, 542, 184, -1, 0,
         "palette colours by luminance: red 0.2126 x 2550, blue 0.0722 x 2550"},
    };
    for (const auto& c : cases)
    {
        const Heights h = importHeightmap(fixture(c.file), c.width, c.height, c.range);
        ASSERT_TRUE(h.ok()) << h.error;
        ASSERT_EQ(h.samples.size(), size_t(c.width * c.height)) << c.why;
        EXPECT_EQ(heightOf(h, c.width, 0, 0), c.top) << c.why;
        EXPECT_EQ(heightOf(h, c.width, c.width - 1, 0), c.top) << c.why;
        EXPECT_EQ(heightOf(h, c.width, 0, c.height - 1), c.bottom) << c.why;
        EXPECT_EQ(heightOf(h, c.width, c.width - 1, c.height - 1), c.bottom) << c.why;
        if (c.middleRow >= 0)
        {
            EXPECT_EQ(heightOf(h, c.width, c.width / 2, c.middleRow), c.middle) << c.why;
        }
        // Equal neighbours are allowed because rounding may give two rows the same height; only a
        // rise fails. ASSERT ends the test at the first one, which avoids a message for each of up
        // to 999 rows.
        for (long r = 1; r < c.height; ++r)
            ASSERT_LE(heightOf(h, c.width, 3, r), heightOf(h, c.width, 3, r - 1))
                << "falls from top to bottom: " << c.why;
    }
}

TEST_F(Interchange, GreyAndColourFilesOfOtherDepths)
{
    // x * 60 + y differs for each of the twelve pixels, so a mirrored, flipped or transposed image
    // would show at the corner checked below. The largest value, 182, still fits a byte.
    writeBytes(file("grey8.png"), greyPng(4, 3, [](unsigned x, unsigned y) { return BYTE(x * 60 + y); }));
    const Heights grey = importHeightmap(file("grey8.png"), 4, 3);
    ASSERT_TRUE(grey.ok()) << grey.error;
    EXPECT_EQ(heightOf(grey, 4, 3, 2), 1820) << "(3 * 60 + 2) * 10";

    // Colour through the engine's encoder: pure green is 0.7152 of white.
    Ogre::Image colour(Ogre::PF_BYTE_RGB, 2, 2);
    for (unsigned y = 0; y < 2; ++y)
        for (unsigned x = 0; x < 2; ++x)
            colour.setColourAt(Ogre::ColourValue(0, 1, 0), x, y, 0);
    colour.save(file("green.png"));
    const Heights green = importHeightmap(file("green.png"), 2, 2);
    ASSERT_TRUE(green.ok()) << green.error;
    // 0.7152 * 2550 is 1823.76, rounded to 1824. Rounding to a grey byte first would give 182 and
    // so 1820; the expected value therefore also shows that colour keeps its finer luminance up to
    // the height.
    EXPECT_EQ(heightOf(green, 2, 1, 1), 1824) << "0.7152 * 2550";
}

TEST_F(Interchange, LayerImageRoundTripAndResample)
{
    // LayerImage is given a bare name, so the file has to be in the media folder and indexed
    // before the object is made.
    writeBytes(media("terrain.png"), pngBytes(64, 48));
    reindex();
    LayerImage layers("terrain.png");
    const Ogre::Image& held = layers.getImage();
    // The imports below are told to convert to this format, which is what lets their bytes be
    // compared with the editor's and lets replaceImage accept them.
    const Ogre::PixelFormat format = held.getFormat();

    // The same size: the pixels as the editor loads them.
    const ImportedLayers same = importLayerImage(media("terrain.png"), 64, 48, format);
    ASSERT_TRUE(same.ok()) << same.error;
    // Must be an ASSERT: the memcmp that follows reads held.getSize() bytes from both images, so
    // their sizes have to agree before it runs.
    ASSERT_EQ(same.image.getSize(), held.getSize());
    EXPECT_EQ(0, std::memcmp(same.image.getData(), held.getData(), held.getSize()));
    EXPECT_TRUE(layers.replaceImage(same.image)) << "fits the editor's layer image";

    // Export, then import: the same bytes.
    ASSERT_EQ(exportLayerImage(file("layers.png"), held), "");
    const ImportedLayers back = importLayerImage(file("layers.png"), 64, 48, format);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(0, std::memcmp(back.image.getData(), held.getData(), held.getSize()));

    // Another size and depth: fitted and converted.
    writeBytes(file("small.png"), greyPng(16, 12, [](unsigned, unsigned) { return BYTE(200); }));
    // Four times larger in both directions, and from grey to the editor's format. The picture is
    // one even grey, so blending cannot change it and the tolerance of 1/255 only covers the
    // conversion.
    const ImportedLayers fitted = importLayerImage(file("small.png"), 64, 48, format);
    ASSERT_TRUE(fitted.ok()) << fitted.error;
    EXPECT_EQ(fitted.image.getWidth(), 64u);
    EXPECT_EQ(fitted.image.getHeight(), 48u);
    EXPECT_EQ(fitted.image.getFormat(), format);
    // The last pixel of the last row is checked because it shows that the fitted picture reaches
    // the far corner.
    EXPECT_NEAR(fitted.image.getColourAt(63, 47, 0).g, 200.0f / 255.0f, 1.0f / 255.0f);
    EXPECT_TRUE(layers.replaceImage(fitted.image));
}

// --- bad files ---------------------------------------------------------------

TEST_F(Interchange, BadFilesAreRefusedWithTheirMessage)
{
    // A PNG long enough that cutting it in half cuts its pixel data.
    const std::vector<uint16_t> noise = scrambledSamples(300 * 300, 9);
    // Scrambled samples hardly compress, so the file stays close to its 180,000 bytes of pixels
    // and its middle falls well inside them. Cutting at 20 bytes instead ends within the header,
    // just after the width, which is why the two cuts have different messages.
    ASSERT_EQ(exportHeightmap(file("whole.png"), noise.data(), 300, 300), "");
    const std::string whole = readBytes(file("whole.png"));
    fs::create_directories(scratch / "folder.png");

    const struct
    {
        std::string name;
        // Called with the full path right before the import. The empty ones leave the path missing
        // or, for folder.png, as the folder made above. Those that cut the PNG hold a reference to
        // whole, which outlives the loop.
        std::function<void(const std::string&)> make;  // writes the file at the path
        std::string message;                            // with <p> for the path
    } cases[] = {
        {"text.png", [](const std::string& p) { writeBytes(p, "hello, not a picture\n"); }, "<p> is not an image"},
        {"empty.png", [](const std::string& p) { writeBytes(p, ""); }, "<p> is not an image"},
        {"cut.png", [&](const std::string& p) { writeBytes(p, whole.substr(0, whole.size() / 2)); },
         "<p> is damaged or cut short: its pixels cannot be read"},
        {"cut-header.png", [&](const std::string& p) { writeBytes(p, whole.substr(0, 20)); },
         "<p> is damaged: its header cannot be read"},
        {"one.png", [](const std::string& p) { writeBytes(p, greyPng(1, 1, [](unsigned, unsigned) { return BYTE(9); })); },
         "<p> is 1 x 1; at least 2 x 2 is needed"},
        {"huge.png", [](const std::string& p) { writeBytes(p, pngHeaderOnly(20000, 20000)); },
         "<p> is 20000 x 20000; the largest accepted is 8193 x 8193"},
        {"odd.r16", [](const std::string& p) { writeBytes(p, std::string(1001, 'x')); },
         "<p> has 1001 bytes; a raw heightmap holds a square of 2-byte samples (2 x side x side bytes)"},
        {"three.raw", [](const std::string& p) { writeBytes(p, std::string(6, 'x')); },
         "<p> has 6 bytes; a raw heightmap holds a square of 2-byte samples (2 x side x side bytes)"},
        {"one.r16", [](const std::string& p) { writeBytes(p, std::string(2, 'x')); },
         "<p> is 1 x 1; at least 2 x 2 is needed"},
        {"huge.r16", [](const std::string& p) {
             // resize_file needs an existing file, so an empty one is written first. The new
             // length is 2 * 20000 * 20000 = 800,000,000 bytes, a correct square, so only the size
             // limit can refuse it.
             writeBytes(p, "");
             fs::resize_file(p, 2ull * 20000 * 20000);  // sparse: takes no disk
         },
         "<p> is 20000 x 20000; the largest accepted is 8193 x 8193"},
        // Imports read PNG only. An icon under a PNG's name (the fuzzer's
        // input that made FreeImage's icon reader write past its buffer), and
        // a BMP under its own name, are not handed to any other reader.
        {"icon.png", [](const std::string& p) { fs::copy_file(fixture("icon-overflow.png"), p); },
         "<p> is not a PNG image; save it as PNG"},
        {"picture.bmp", [](const std::string& p) { writeBytes(p, "BM" + std::string(52, '\0')); },
         "<p> is not a PNG image; save it as PNG"},
        {"missing.png", [](const std::string&) {}, "<p> does not exist"},
        {"no/such/folder.r16", [](const std::string&) {}, "<p> does not exist"},
        {"folder.png", [](const std::string&) {}, "<p> is a folder, not a file"},
    };
    for (const auto& c : cases)
    {
        const std::string path = file(c.name);
        c.make(path);
        // Taken after make() so that the bad file itself is part of the snapshot and only what the
        // imports do can make a difference.
        const auto before = folderContents();
        std::string expected = c.message;
        // Replaces a single <p>, so each message must contain exactly one. Without it find() would
        // give npos and replace() would throw.
        expected.replace(expected.find("<p>"), 3, "'" + path + "'");

        const Heights heights = importHeightmap(path, 64, 64);
        EXPECT_EQ(heights.error, expected) << c.name;
        EXPECT_TRUE(heights.samples.empty()) << c.name;
        // Only names ending in .png go through the layer import too, which must refuse them with
        // the very same text. The raw names and the BMP are tried as heightmaps alone.
        if (extensionOf(path) == "png")
        {
            const ImportedLayers layer = importLayerImage(path, 64, 64, Ogre::PF_BYTE_RGB);
            EXPECT_EQ(layer.error, expected) << "as a layer image: " << c.name;
            EXPECT_EQ(layer.image.getSize(), 0u) << c.name;
        }
        EXPECT_EQ(folderContents(), before) << "reading changes no file: " << c.name;
    }
    EXPECT_EQ(importHeightmap("", 64, 64).error, "no file name given");
}

TEST_F(Interchange, FailedExportsSayWhyAndLeaveNothingBehind)
{
    const std::vector<uint16_t> samples = scrambledSamples(16 * 16, 3);
    // Stands in the same folder during all the failing exports and is read again at the end, to
    // show that they leave a neighbouring file alone.
    writeBytes(file("kept.png"), "the old file");
    fs::create_directories(scratch / "folder.png");
    const Ogre::Image image(Ogre::PF_BYTE_RGB, 16, 16);

    const struct
    {
        std::string name;
        // An empty message means that the export is expected to succeed. heights.r16 is such a
        // case for heightmaps, while the layer export refuses the same name.
        std::string heightmapMessage, layerMessage;  // <p> for the path
    } cases[] = {
        {"heights.jpg", "<p>: choose a name ending in .png, .r16 or .raw", "<p>: choose a name ending in .png"},
        {"heights.r16", "", "<p>: choose a name ending in .png"},
        {"folder.png", "<p> is a folder, not a file", "<p> is a folder, not a file"},
        {"gone/heights.png", "cannot write <p>: No such file or directory",
         "cannot write <p>: No such file or directory"},
    };
    for (const auto& c : cases)
    {
        const std::string path = file(c.name);
        // Takes its text by value so that the case stays unchanged. An empty message, for success,
        // has no <p> and must skip the replacement, because replace() at npos throws.
        auto message = [&](std::string m) {
            if (m.find("<p>") != std::string::npos)
                m.replace(m.find("<p>"), 3, "'" + path + "'");
            return m;
        };
        const auto before = folderContents();
        const std::string heightmap = exportHeightmap(path, samples.data(), 16, 16);
        EXPECT_EQ(heightmap, message(c.heightmapMessage)) << c.name;
        EXPECT_EQ(exportLayerImage(path, image), message(c.layerMessage)) << c.name;
        // When the heightmap export succeeded, the folder has rightly gained a file, so the
        // snapshots are compared only where both exports were refused.
        if (!heightmap.empty())
        {
            EXPECT_EQ(folderContents(), before) << "nothing written: " << c.name;
        }
        // Clears the file a successful export wrote, so the next snapshot starts clean. It also
        // removes the empty folder.png, and does nothing for a path that does not exist.
        fs::remove(path);
    }
    EXPECT_EQ(readBytes(file("kept.png")), "the old file");
    // The name has an accepted ending, so the message must come from the missing data and not from
    // the file name.
    EXPECT_EQ(exportHeightmap(file("x.png"), nullptr, 0, 0), "there is no heightmap to export");
    EXPECT_EQ(exportLayerImage(file("x.png"), Ogre::Image()), "there is no layer image to export");
}

// --- the import dialog's preview -------------------------------------------

// What the dialog shows before OK: the header at once, the values from a
// read on a worker, the heights by the typed range or the automatic rule.
TEST_F(Interchange, PreviewTellsWhatAnImportWillGive)
{
    // The lowest and highest, -338 and 1655, lie within the kept span. Exported both ways, the
    // same samples read as levels 32430 .. 34423 in the PNG and as signed values in the raw file,
    // while the heights line is the same for both.
    const std::vector<uint16_t> world{uint16_t(int16_t(-338)), 0, 7, 1655};  // 2 x 2 samples
    ASSERT_EQ(exportHeightmap(file("world.png"), world.data(), 2, 2), "");
    ASSERT_EQ(exportHeightmap(file("world.r16"), world.data(), 2, 2), "");
    writeBytes(file("grey8.png"), greyPng(4, 3, [](unsigned x, unsigned) { return BYTE(100 + x * 20); }));
    const struct
    {
        std::string path;
        std::optional<HeightRange> typed;
        // False stands for height fields that do not form a usable range. The text then points to
        // the fields; an empty typed with rangeOk true means that the automatic rule applies.
        bool rangeOk;
        std::string text;
    } cases[] = {
        {fixture("gradient-257-16bit.png"), std::nullopt, true,
         "257 x 257 16-bit grey PNG\nfitted to the world's 1000 x 1000\nvalues 0 .. 65535\n"
         "heights 0 .. 2550: its lowest .. highest stretched"},
        {fixture("gradient-257-16bit.png"), HeightRange{-100, 300}, true,
         "257 x 257 16-bit grey PNG\nfitted to the world's 1000 x 1000\nvalues 0 .. 65535\n"
         "heights -100 .. 300, as typed"},
        {fixture("gradient-257-16bit.png"), std::nullopt, false,
         "257 x 257 16-bit grey PNG\nfitted to the world's 1000 x 1000\nvalues 0 .. 65535\n"
         "heights: see the height fields"},
        {file("world.png"), std::nullopt, true,
         "2 x 2 16-bit grey PNG\nfitted to the world's 1000 x 1000\nvalues 32430 .. 34423\n"
         "heights -338 .. 1655: its values as they are"},
        {file("world.r16"), std::nullopt, true,
         "2 x 2 raw 16-bit\nfitted to the world's 1000 x 1000\nvalues -338 .. 1655\n"
         "heights -338 .. 1655: its values as they are"},
        {file("grey8.png"), std::nullopt, true,
         "4 x 3 8-bit grey PNG\nthe world's size\nvalues 100 .. 160\nheights 1000 .. 1600: ten per grey step"},
        {fixture("red-blue-64x48.png"), std::nullopt, true,
         "64 x 48 8-bit colour PNG\nfitted to the world's 1000 x 1000\nvalues 18 .. 54\n"
         "heights 184 .. 542: ten per grey step"},
    };
    for (const auto& c : cases)
    {
        HeightmapHeader header;
        ASSERT_EQ(probeHeightmap(c.path, header), "") << c.path;
        HeightmapFile values;
        ASSERT_EQ(readHeightmap(c.path, values), "") << c.path;
        // The world is given grey8.png's own 4 x 3 so that one case reaches the line "the world's
        // size"; the others are fitted to 1000 x 1000.
        const long side = c.path == file("grey8.png") ? 4 : 1000;
        const long other = c.path == file("grey8.png") ? 3 : 1000;
        EXPECT_EQ(previewText(header, &values, c.typed, c.rangeOk, side, other), c.text) << c.path;
        // Without values only the header's part can be shown. The inner find gives the first line
        // break and the outer one the second, so the expected text is the first two lines followed
        // by the notice that reading goes on.
        EXPECT_EQ(previewText(header, nullptr, c.typed, c.rangeOk, side, other),
                  c.text.substr(0, c.text.find('\n', c.text.find('\n') + 1)) + "\nreading its values...")
            << c.path;
    }
}

// The preview reads each file once, on a worker, and keeps it for the
// import; a file refused by its header says so at once; a rewritten file is
// read again; another file chosen meanwhile is read after the first.
TEST_F(Interchange, PreviewReadsOnceAndKeepsTheValuesForTheImport)
{
    using State = HeightmapPreview::State;
    // The two files differ in size, so a width of 64 or 32 is enough to tell which one the preview
    // holds.
    const std::vector<uint16_t> first = scrambledSamples(64 * 64, 1), second = scrambledSamples(32 * 32, 2);
    ASSERT_EQ(exportHeightmap(file("a.png"), first.data(), 64, 64), "");
    ASSERT_EQ(exportHeightmap(file("b.r16"), second.data(), 32, 32), "");
    writeBytes(file("text.png"), "not a picture");

    HeightmapPreview preview;
    // Polls up to 1000 times with 10 ms between, about ten seconds, and returns false if the read
    // has not ended by then, so a stuck worker fails the test instead of hanging it.
    auto settle = [&] {
        for (int k = 0; k < 1000 && preview.state() == State::Reading; ++k)
        {
            preview.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return preview.state() != State::Reading;
    };
    EXPECT_EQ(preview.state(), State::None);

    preview.choose(file("text.png"));
    // Checked without settle(): the refusal must be there as soon as choose() returns, and
    // values() must then give null instead of waiting.
    EXPECT_EQ(preview.state(), State::Failed) << "refused by its header, no read";
    EXPECT_EQ(preview.error(), "'" + file("text.png") + "' is not an image");
    EXPECT_EQ(preview.values(), nullptr);
    fs::copy_file(fixture("icon-overflow.png"), file("icon.png"));
    preview.choose(file("icon.png"));
    EXPECT_EQ(preview.state(), State::Failed) << "an icon's header is not read";
    EXPECT_EQ(preview.error(), "'" + file("icon.png") + "' is not a PNG image; save it as PNG");

    preview.choose(file("a.png"));
    EXPECT_EQ(preview.header().width, 64u) << "the header at once";
    preview.choose(file("b.r16"));  // while a.png is read
    // By now two files have been chosen. Once reading ends, the header and values must be those of
    // b.r16, and nothing of a.png, whose read was started first, may show.
    ASSERT_TRUE(settle());
    EXPECT_EQ(preview.state(), State::Ready);
    EXPECT_EQ(preview.header().kind, "raw 16-bit");
    const auto b = preview.values();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->width, 32u);
    // The span kept with the values has to match the levels themselves, since the rule for empty
    // height fields is decided from it.
    EXPECT_EQ(b->span, InterchangeMath::levelSpan(b->levels));
    EXPECT_EQ(preview.values(), b) << "kept, not read again";

    preview.choose(file("a.png"));
    // No settle() before this call, so values() itself has to wait for the worker and must not
    // return null while the file is still being read.
    const auto a = preview.values();  // waits for the read if need be
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->width, 64u);
    // The full range is typed so that each level comes back as its own sample. With empty fields
    // these scrambled values would be stretched onto 0..2550 and could not equal the ones
    // exported.
    EXPECT_EQ(fitHeightmap(*a, 64, 64, HeightRange{-32768, 32767}).samples, first) << "the values read are the file's";

    // rewritten: read again
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The same path with new contents. The pause above gives the file a later time than the one
    // already read; if the kept values were reused, the width below would still be 64.
    ASSERT_EQ(exportHeightmap(file("a.png"), second.data(), 32, 32), "");
    preview.choose(file("a.png"));
    const auto again = preview.values();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->width, 32u);

    preview.choose(file("missing.png"));
    // Unlike text.png, which exists and ends in Failed with a message, a path without a file goes
    // back to None, and the values of the file chosen before are no longer on offer.
    EXPECT_EQ(preview.state(), State::None) << "a name that is no file shows nothing";
    preview.forget();
    EXPECT_EQ(preview.values(), nullptr);
}
