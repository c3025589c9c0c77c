#include "app/FrameCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace kafle;
namespace fs = std::filesystem;

namespace
{
std::string contents(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
} // namespace

// The window tests wait on this file: it must hold exactly the frames drawn,
// from the start, also when the count gains a digit.
TEST(FrameCounter, TheFileHoldsTheFramesEndedSoFar)
{
    const fs::path file = fs::current_path() / "frames-counted";
    fs::remove(file);
    {
        FrameCounter counter(file.string());
        EXPECT_EQ(contents(file), "0\n") << "the file is there before the first frame";
        for (int i = 0; i < 9; ++i)
            counter.frameEnded(Ogre::FrameEvent());
        EXPECT_EQ(contents(file), "9\n");
        counter.frameEnded(Ogre::FrameEvent());
        EXPECT_EQ(contents(file), "10\n");
        EXPECT_EQ(counter.frames(), 10u);
    }
    // a new run starts from nothing, not from the old run's digits
    FrameCounter again(file.string());
    again.frameEnded(Ogre::FrameEvent());
    EXPECT_EQ(contents(file), "1\n");
    fs::remove(file);
}

// Without the variable the editor writes nothing anywhere.
TEST(FrameCounter, WithoutTheVariableNoFileIsWritten)
{
    const fs::path dir = fs::current_path() / "frames-none";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    unsetenv("KAFLE_FRAME_FILE");
    {
        FrameCounter counter;
        EXPECT_TRUE(counter.frameEnded(Ogre::FrameEvent()));
        EXPECT_EQ(counter.frames(), 1u);
    }
    EXPECT_TRUE(fs::is_empty(dir));
    fs::current_path(before);
    fs::remove_all(dir);
}

TEST(FrameCounter, TheVariableNamesTheFile)
{
    const fs::path file = fs::current_path() / "frames-named";
    fs::remove(file);
    setenv("KAFLE_FRAME_FILE", file.c_str(), 1);
    {
        FrameCounter counter;
        counter.frameEnded(Ogre::FrameEvent());
        counter.frameEnded(Ogre::FrameEvent());
    }
    unsetenv("KAFLE_FRAME_FILE");
    EXPECT_EQ(contents(file), "2\n");
    fs::remove(file);
}
