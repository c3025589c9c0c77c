/*
 * Runs addResourceLocations on small cfg files and checks what reaches Ogre. Each test writes its
 * text under a temporary folder and passes on the path; the locations are then read back from
 * Ogre's ResourceGroupManager, so the engine must still be up. An unknown archive type has to come
 * out as Ogre's own exception.
 */
#include "support/HeadlessOgre.h"

#include <filesystem>
#include <fstream>

#include "app/ResourceLocations.h"

using namespace kafle;

namespace fs = std::filesystem;

class ResourceLocationsTest : public HeadlessOgre
{
protected:
    void SetUp() override
    {
        HeadlessOgre::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        base = fs::temp_directory_path() / ("kafle-res-" + std::to_string(::getpid()));
        for (const char* d : {"a", "b", "c", "d"})
            fs::create_directories(base / d);
    }
    void TearDown() override
    {
        fs::remove_all(base);
        HeadlessOgre::TearDown();
    }

    std::string writeCfg(const std::string& text)
    {
        std::string path = (base / "resources.cfg").string();
        // The unnamed stream closes at the end of this statement, so the text is on file before
        // the path is returned.
        std::ofstream(path) << text;
        return path;
    }

    std::vector<std::string> locations(const std::string& group)
    {
        std::vector<std::string> out;
        // An archive's name is its full path; the last part is enough to compare, so base/c
        // becomes "c".
        for (const auto& loc : Ogre::ResourceGroupManager::getSingleton().getResourceLocationList(group))
            out.push_back(fs::path(loc.archive->getName()).filename().string());
        return out;
    }

    fs::path base;
};

TEST_F(ResourceLocationsTest, AddsEveryLocationOfASectionInFileOrderWhateverTheSeparator)
{
    std::string b = base.string();
    // The locations are deliberately out of alphabetical order, and the three
    // separators (=, :, tab) are mixed within one section.
    std::string cfg = "[Zeta]\n"
                      "FileSystem=" + b + "/c\n"
                      "FileSystem:" + b + "/a\n"
                      "FileSystem\t" + b + "/d\n"
                      "[Alpha]\n"
                      "FileSystem = " + b + "/b\n";
    addResourceLocations(writeCfg(cfg));

    EXPECT_EQ(locations("Zeta"), (std::vector<std::string>{"c", "a", "d"}));
    EXPECT_EQ(locations("Alpha"), (std::vector<std::string>{"b"}));
}

TEST_F(ResourceLocationsTest, UnknownArchiveTypeRaisesEngineError)
{
    std::string cfg = "[General]\nNoSuchArchive=" + base.string() + "/a\n";
    EXPECT_THROW(addResourceLocations(writeCfg(cfg)), Ogre::Exception);
}
