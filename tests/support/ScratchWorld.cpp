/*
 * Runs each test inside its own temporary world folder and records what the engine logs meanwhile.
 * SetUp starts the engine first, then listens to its log, makes the folder and enters it; TearDown
 * undoes this before the folder is deleted. Files written through put() become visible to the
 * resource group by way of reindex(), and the log queries search the collected lines.
 */
#include "support/ScratchWorld.h"

#include <OgreImage.h>

#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

void ScratchWorld::SetUp()
{
    HeadlessOgre::SetUp();
    // The log exists only once the base SetUp has run, so the engine's own start-up lines are not
    // collected.
    logManager->getDefaultLog()->addListener(this);
    static int counter = 0;
    // The process id separates test processes running at once and the counter separates tests
    // within one, as in kafle_test_1234_1 and kafle_test_1234_2.
    scratch = fs::temp_directory_path() / ("kafle_test_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
    // An earlier process with the same id may have left a folder behind.
    fs::remove_all(scratch);
    world = scratch / "world";
    fs::create_directories(world / "Media");
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation((world / "Media").string(), "FileSystem",
                                                                   "General", false, false);
    before = fs::current_path();
    fs::current_path(world);
}

void ScratchWorld::TearDown()
{
    // Leave the scratch folder before it is deleted; this also undoes workIn().
    fs::current_path(before);
    // Must come before the base TearDown, which destroys the log.
    logManager->getDefaultLog()->removeListener(this);
    HeadlessOgre::TearDown();
    std::error_code ignored;
    // A test may have taken write permission away from Media, and its files could not be deleted
    // then. Errors are ignored so that cleaning up does not fail the test.
    fs::permissions(world / "Media", fs::perms::owner_all, ignored);
    fs::remove_all(scratch, ignored);
}

void ScratchWorld::messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&,
                                 bool&)
{
    logLines.push_back(message);
}

void ScratchWorld::put(const std::string& name, const std::string& bytes)
{
    writeBytes(media(name), bytes);
    reindex();
}

void ScratchWorld::reindex()
{
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    const std::string folder = (world / "Media").string();
    // Adding the folder anew is what builds a fresh index, so the old location has to go first.
    groups.removeResourceLocation(folder, "General");
    groups.addResourceLocation(folder, "FileSystem", "General", false, false);
}

void ScratchWorld::workIn(const fs::path& folder)
{
    fs::current_path(folder);
}

bool ScratchWorld::logged(const std::vector<std::string>& parts) const
{
    for (const std::string& line : logLines)
    {
        // The parts may occur in any order, but must all be in the same line. An empty list
        // matches the first line there is.
        bool all = true;
        for (const std::string& part : parts)
            all = all && line.find(part) != std::string::npos;
        if (all)
            return true;
    }
    return false;
}

bool ScratchWorld::loggedLine(const std::string& line) const
{
    for (const std::string& logged : logLines)
        if (logged == line)
            return true;
    return false;
}

std::string ScratchWorld::logText() const
{
    std::string text;
    for (const std::string& line : logLines)
        text += line + "\n";
    return text;
}

std::string readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string pngBytes(unsigned width, unsigned height)
{
    Ogre::Image image(Ogre::PF_BYTE_RGB, width, height);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
        {
            // Three bytes per pixel, rows from the top without padding: in a 10 wide image, pixel
            // (2, 1) starts at byte 36.
            Ogre::uchar* p = image.getData() + (size_t(y) * width + x) * 3;
            p[0] = Ogre::uchar(x);
            p[1] = Ogre::uchar(y);
            p[2] = 77;
        }
    Ogre::DataStreamPtr encoded = image.encode("png");
    return encoded->getAsString();
}
