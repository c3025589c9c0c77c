// The world description: the sizes it accepts, the default when it is absent,
// and a message naming the file and the allowed range for everything else.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "terrain/WorldDescription.h"

using namespace kafle;

namespace
{
const char* const FILE_NAME = "Media/world.cfg";

WorldDescription parsed(const std::string& text)
{
    // FILE_NAME only labels the messages; parse works on the text, so these cases need no file on
    // disk.
    return WorldDescription::parse(text, FILE_NAME);
}

// Returns the message of the refusal, or an empty string when the text is accepted. No expected
// message is empty, so an accepted text fails the search in the table test. An exception of
// another type passes through and fails the test.
std::string refusal(const std::string& text)
{
    try
    {
        parsed(text);
    }
    catch (const std::invalid_argument& e)
    {
        return e.what();
    }
    return "";
}
} // namespace

TEST(WorldDescription, ReadsTheSizesItAccepts)
{
    struct Case
    {
        const char* text;
        int32_t width, height;
    };
    // Between them the cases cover both ends of the range, 256 and 8192, either order of the keys,
    // comments, blank lines, spaces around key and value, CR LF line ends and a last line without
    // a newline.
    const Case cases[] = {
        {"width = 4096\nheight = 4096\n", 4096, 4096},
        {"# a comment\n\nheight=256\n  width =  1024  \n", 1024, 256},
        {"width = 8192\r\nheight = 8192\r\n", 8192, 8192},
        {"width = 256\nheight = 8192", 256, 8192},
        {"width = 1000\nheight = 1000\n", 1000, 1000},
    };
    for (const Case& c : cases)
    {
        const WorldDescription world = parsed(c.text);
        EXPECT_EQ(world.width, c.width) << c.text;
        EXPECT_EQ(world.height, c.height) << c.text;
        EXPECT_TRUE(world.fromFile);
        // Round trip: what text() writes must go back through the same parser with the size
        // unchanged.
        EXPECT_EQ(parsed(world.text()).width, c.width) << "the written text reads back";
        EXPECT_EQ(parsed(world.text()).height, c.height);
    }
}

TEST(WorldDescription, RefusesWithTheFileTheLineAndTheRange)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    // Each message is searched for as a part of the full one, so a case may give only the piece it
    // is about. The number is judged before the range: 0 is whole and fails the range, while -5,
    // 4k, an empty value and 99999999999, too big for 32 bits, are refused as not whole numbers.
    // With both keys absent, width is the one reported.
    const Case cases[] = {
        {"width = 255\nheight = 256\n", "Media/world.cfg: line 1: width is 255; a world is 256 to 8192 samples on each side"},
        {"width = 256\nheight = 8193\n", "Media/world.cfg: line 2: height is 8193; a world is 256 to 8192"},
        {"width = 0\nheight = 256\n", "line 1: width is 0; a world is 256 to 8192"},
        {"width = -5\nheight = 256\n", "line 1: width is '-5', not a whole number; a world is 256 to 8192"},
        {"width = 4k\nheight = 256\n", "line 1: width is '4k', not a whole number"},
        {"width = 1e3\nheight = 256\n", "line 1: width is '1e3', not a whole number"},
        {"width =\nheight = 256\n", "line 1: width is '', not a whole number"},
        {"width = 99999999999\nheight = 256\n", "width is '99999999999', not a whole number"},
        {"width = 1024\n", "Media/world.cfg: no height; it needs width = ... and height = ..., each 256 to 8192"},
        {"height = 1024\n", "Media/world.cfg: no width;"},
        {"", "Media/world.cfg: no width;"},
        {"width = 1024\nheight = 1024\nwidth = 2048\n", "line 3: width given twice"},
        {"width = 1024\nheight = 1024\ndepth = 3\n", "line 3: unknown key 'depth'"},
        {"width 1024\n", "line 1: no '=' in 'width 1024'"},
    };
    for (const Case& c : cases)
        EXPECT_NE(refusal(c.text).find(c.message), std::string::npos)
            << "text: " << c.text << "\nmessage: " << refusal(c.text);
}

TEST(WorldDescription, AnAbsentFileIsTheOldSizeAndAFolderIsRefused)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::current_path() / "world-description";
    // An earlier run that stopped half-way may have left a world.cfg here, and then the first read
    // would not find the file absent.
    fs::remove_all(folder);
    fs::create_directories(folder);

    // No file is not the same as an empty one: the empty text is refused in the table above, but
    // an absent file gives 1000 x 1000 with fromFile false.
    const WorldDescription absent = WorldDescription::read((folder / "world.cfg").string());
    EXPECT_EQ(absent.width, 1000);
    EXPECT_EQ(absent.height, 1000);
    EXPECT_FALSE(absent.fromFile);

    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // read that follows.
    std::ofstream((folder / "world.cfg").string()) << "width = 2048\nheight = 512\n";
    const WorldDescription present = WorldDescription::read((folder / "world.cfg").string());
    EXPECT_EQ(present.width, 2048);
    EXPECT_EQ(present.height, 512);

    fs::create_directories(folder / "dir.cfg");
    try
    {
        WorldDescription::read((folder / "dir.cfg").string());
        ADD_FAILURE() << "a folder was read as a description";
    }
    catch (const std::invalid_argument& e)
    {
        // Only the end of the message is compared, because the path before it depends on where the
        // test runs.
        EXPECT_NE(std::string(e.what()).find("dir.cfg: cannot be read"), std::string::npos) << e.what();
    }

    // Refused by its length before it is read (sparse: it takes no disk);
    // one byte less is read, and holds nothing but the size lines and blanks.
    for (const uint64_t length : {WorldDescription::MAX_FILE_BYTES + 1, uint64_t(4) << 30})
    {
        // The second length, 4294967296, is 2 to the power 32 and would become 0 in a 32-bit
        // count. The whole message is compared, so the length must come through in full.
        const std::string big = (folder / "big.cfg").string();
        // Opening the file for writing empties it, so the second round starts again from the two
        // size lines. The stream must be closed before resize_file stretches the file.
        std::ofstream(big) << "width = 2048\nheight = 512\n";
        fs::resize_file(big, length);
        try
        {
            WorldDescription::read(big);
            ADD_FAILURE() << "a description of " << length << " bytes was read";
        }
        catch (const std::invalid_argument& e)
        {
            EXPECT_EQ(std::string(e.what()), big + ": is " + std::to_string(length) +
                                                 " bytes; a world description is a few lines, at most 65536 bytes");
        }
    }
    const std::string longest = (folder / "longest.cfg").string();
    // The two size lines take 13 bytes each with their newline, 26 in all, and blank lines fill
    // the rest up to exactly the limit.
    std::ofstream(longest) << "width = 2048\nheight = 512\n"
                           << std::string(WorldDescription::MAX_FILE_BYTES - 26, '\n');
    ASSERT_EQ(fs::file_size(longest), WorldDescription::MAX_FILE_BYTES);
    EXPECT_EQ(WorldDescription::read(longest).width, 2048);
    fs::remove_all(folder);
}

TEST(WorldDescription, RefusesASizeTheMemoryCannotHold)
{
    WorldDescription big;
    big.width = big.height = 8192;
    const uint64_t gb = 1000000000ull;
    // The second argument is the available memory in bytes, and an empty result means no problem.
    // Gigabytes are decimal here, so gb / 2 is 500000000 bytes and prints as 0.5 GB.
    EXPECT_EQ(big.memoryProblem(32 * gb, FILE_NAME), "");
    EXPECT_EQ(big.memoryProblem(0, FILE_NAME), "") << "unknown: not refused on a guess";
    EXPECT_EQ(big.memoryProblem(gb / 2, FILE_NAME),
              "Media/world.cfg: a 8192 x 8192 world needs about 1.2 GB of memory; 0.5 GB are available");
    WorldDescription shipped;
    // The need must grow with the map: the default world takes less than a quarter of the largest
    // one, which is why the same half gigabyte refuses one and accepts the other.
    EXPECT_LT(shipped.bytesNeeded() * 4, big.bytesNeeded());
    EXPECT_EQ(shipped.memoryProblem(gb / 2, FILE_NAME), "") << "the shipped world fits in half a gigabyte";
    EXPECT_GT(WorldDescription::availableMemory(), 0u);
}
