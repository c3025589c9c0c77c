// Import and export where the file system says no: an unreadable file, a
// folder that cannot be written. The messages name the file, nothing is
// produced and nothing half-written stays.

#include "NoPermissionOverride.h"
#include "support/ScratchWorld.h"

#include "terrain/HeightmapInterchange.h"

#include <filesystem>

using namespace kafle;

namespace fs = std::filesystem;
using namespace HeightmapInterchange;

namespace
{
class InterchangePermissions : public ScratchWorld
{
protected:
    // Gives the folder its owner rights back before the base class tears down, since entries
    // cannot be removed from a folder without write permission. The error_code overload keeps this
    // quiet when a test never made the folder.
    void TearDown() override
    {
        std::error_code ignored;
        fs::permissions(scratch / "locked", fs::perms::owner_all, ignored);
        ScratchWorld::TearDown();
    }
    std::vector<std::string> lockedFolder() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(scratch / "locked"))
            names.push_back(entry.path().filename().string());
        return names;
    }
};
}

TEST_F(InterchangePermissions, UnreadableFileIsNamed)
{
    const std::vector<uint16_t> samples(8 * 8, 77);
    const std::string path = (scratch / "secret.png").string();
    // The export has to succeed first, so that the imports below fail on permissions and not on a
    // missing file.
    ASSERT_EQ(exportHeightmap(path, samples.data(), 8, 8), "");
    fs::permissions(path, fs::perms::none);
    // Without this, root would read the file despite its empty mode and both imports would
    // succeed.
    NoPermissionOverride asUser;
    const Heights heights = importHeightmap(path, 8, 8);
    EXPECT_EQ(heights.error, "cannot read '" + path + "': Permission denied");
    EXPECT_TRUE(heights.samples.empty());
    const ImportedLayers layer = importLayerImage(path, 8, 8, Ogre::PF_BYTE_RGB);
    EXPECT_EQ(layer.error, "cannot read '" + path + "': Permission denied");
}

TEST_F(InterchangePermissions, UnwritableFolderKeepsItsFilesAndGetsNoNewOnes)
{
    fs::create_directories(scratch / "locked");
    writeBytes((scratch / "locked" / "old.png").string(), "an older export");
    // Read permission keeps the folder listable and execute permission keeps its files reachable
    // by name, which the two checks at the end need. Only write permission goes, and old.png has
    // to be in place before that.
    fs::permissions(scratch / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const std::vector<uint16_t> samples(8 * 8, 77);
    const Ogre::Image image(Ogre::PF_BYTE_RGB, 8, 8);

    NoPermissionOverride asUser;
    for (const std::string name : {"old.png", "new.png", "new.r16"})
    {
        const std::string path = (scratch / "locked" / name).string();
        const std::string message = "cannot write '" + path + "': Permission denied";
        // Only the folder's mode was changed, so old.png must be refused for the folder's sake,
        // just like the two names that do not exist yet.
        EXPECT_EQ(exportHeightmap(path, samples.data(), 8, 8), message);
        if (name != std::string("new.r16"))
        {
            EXPECT_EQ(exportLayerImage(path, image), message);
        }
    }
    EXPECT_EQ(lockedFolder(), std::vector<std::string>{"old.png"}) << "no new or temporary file";
    EXPECT_EQ(readBytes((scratch / "locked" / "old.png").string()), "an older export");
}
