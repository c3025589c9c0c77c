/*
 * Saves the heightmap, the layer image and the scene while the file system or a write hook makes
 * writing fail, and checks that the world folder keeps its bytes and that the failure is reported.
 * SafeSave::save turns the different ways of failing into one text, and snapshot gives the
 * folder's contents to compare. Each fault returns a function that undoes it and also owns any
 * guard object, so a fault ends only when that function has been called and dropped. The other
 * tests check that the permission fault really blocks writing and that successful saves repeat
 * byte for byte.
 */
#include "NoPermissionOverride.h"
#include "ChangedWorld.h"

#include "scene/SceneWriter.h"
#include "terrain/LayerImage.h"
#include "platform/SafeFile.h"
#include "terrain/Heightmap.h"
#include "world/WorldLayout.h"

#include <csignal>
#include <functional>
#include <map>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace kafle;

namespace fs = std::filesystem;

namespace
{

// The three files a save writes, with old contents on disk and changed data
// in memory, so any write that gets through shows.
class SafeSave : public ChangedWorld
{
protected:
    // Runs the save of one file as the save button does: the failure's text,
    // or "" when the save reports success.
    std::string save(const std::string& file)
    {
        // The heightmap and the layer image are expected to report failure by an Ogre exception,
        // the scene writer by returning false. Any name other than the first two saves the scene.
        try
        {
            if (file == "mapa.bin")
                terrain->saveTerrainData();
            else if (file == "terrain.png")
                layers->save(kafle::WorldLayout().layers());
            else if (!kafle::SceneWriter(sceneManager).saveSceneToXML("Media/scene.xml"))
                return "saveSceneToXML returned false";
        }
        catch (const Ogre::Exception& e)
        {
            return e.getFullDescription();
        }
        return "";
    }

    // Every file and folder below Media/ with its bytes.
    std::map<std::string, std::string> snapshot() const { return files(world / "Media"); }
};

// Lowers the largest file size this process may write for as long as the object lives. The limit
// holds for every file the process writes, test output included, so it should be held only
// briefly.
struct FileSizeLimit
{
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        previous = std::signal(SIGXFSZ, SIG_IGN); // a failing write, not a killed process
        // Starting from the saved values leaves the hard limit alone, which is what allows the
        // destructor to raise the soft limit again without privileges.
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        // The limit is lifted before the old signal handling returns, so no write can meet the
        // limit while the signal would kill the process.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }
    rlimit saved{};
    void (*previous)(int) = nullptr;
};

TEST_F(SafeSave, FailedSavesKeepTheOldFilesAndSaySo)
{
    const fs::path folder = world / "Media";
    const struct
    {
        const char* why;
        // Sets the fault up for the file; returns what undoes it.
        std::function<std::function<void()>(const std::string& file)> fault;
    } faults[] = {
        {"read-only world folder",
         [&](const std::string&) {
             fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
             // Shared, because std::function needs a copyable callable and the guard cannot be
             // copied. A [=] lambda captures only what it names, hence the otherwise idle get()
             // inside.
             auto noOverride = std::make_shared<NoPermissionOverride>();
             return [=] {
                 noOverride.get(); // held until undone
                 fs::permissions(folder, fs::perms::owner_all);
             };
         }},
        {"a folder where the file was",
         [&](const std::string& file) {
             const std::string kept = readBytes(media(file));
             fs::remove(media(file));
             fs::create_directory(media(file));
             // With a file inside, the folder can neither be replaced by a rename nor removed as
             // an empty one.
             writeBytes(media(file) + "/inside", "keep me");
             return [=] {
                 fs::remove_all(media(file));
                 writeBytes(media(file), kept);
             };
         }},
        {"write fault after the first chunk, or before the rename",
         [](const std::string&) {
             // A hook that returns false makes the write fail. This one lets the call with 0 bytes
             // written pass and refuses those after it.
             setSafeFileWriteHook([](const std::string&, size_t written) { return written == 0; });
             return [] { setSafeFileWriteHook(nullptr); };
         }},
        {"write fault before any byte",
         [](const std::string&) {
             setSafeFileWriteHook([](const std::string&, size_t) { return false; });
             return [] { setSafeFileWriteHook(nullptr); };
         }},
        {"disk full after 50 bytes",
         [](const std::string&) {
             auto limit = std::make_shared<FileSizeLimit>(50);
             return [=] { limit.get(); }; // lifted when the undo is dropped
         }},
    };
    // All the runs use the same folder, so each undo has to put it back before the next file's
    // turn.
    for (const auto& f : faults)
        for (const std::string file : {"mapa.bin", "terrain.png", "scene.xml"})
        {
            SCOPED_TRACE(std::string(f.why) + ", " + file);
            logLines.clear();
            std::function<void()> undo;
            std::map<std::string, std::string> before;
            std::string failure;
            {
                undo = f.fault(file);
                // Taken after the fault is set up, so the fault's own changes, such as the folder
                // in the file's place, are in both snapshots. The second one is taken before the
                // undo for the same reason.
                before = snapshot();
                failure = save(file);
                const std::map<std::string, std::string> after = snapshot();
                undo();
                // Drops the guards the function owns; calling it alone would leave the size limit
                // in force while the checks below print.
                undo = nullptr;
                EXPECT_TRUE(before == after) << "the world folder changed";
            }
            EXPECT_NE(failure, "") << "reported success";
            // The scene's failure text is fixed and names no file, so the log is searched instead.
            if (file == "scene.xml")
                EXPECT_TRUE(logged({"[DotSceneSaver] Error: cannot write Media/scene.xml"}));
            else
                EXPECT_NE(failure.find(file), std::string::npos) << failure;
        }
}

TEST_F(SafeSave, PermissionFaultIsReal)
{
    // Guards the test above: root ignores permissions unless its override is dropped.
    fs::permissions(world / "Media", fs::perms::owner_read | fs::perms::owner_exec);
    {
        NoPermissionOverride noOverride;
        writeBytes(media("probe"), "x");
    }
    fs::permissions(world / "Media", fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(media("probe"))) << "the read-only folder took a new file";
}

TEST_F(SafeSave, SuccessfulSavesRoundTripByteIdentically)
{
    const std::string heights = readBytes(media("mapa.bin"));
    // Reads the old file again in place of the changed heights in memory, so saving must give back
    // the same bytes.
    terrain = std::make_unique<Heightmap>("mapa.bin", mapSize, mapSize);
    // A mode that a newly created file would not usually get, so a save that swaps in a new file
    // without copying the mode shows.
    chmod(media("mapa.bin").c_str(), 0640);
    ASSERT_EQ(save("mapa.bin"), "");
    EXPECT_EQ(readBytes(media("mapa.bin")), heights);
    struct stat status;
    ASSERT_EQ(stat(media("mapa.bin").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u) << "the saved file keeps its permissions";

    // The painted image and the scene: saved, reloaded, saved again, same bytes.
    for (const std::string file : {"terrain.png", "scene.xml"})
    {
        SCOPED_TRACE(file);
        ASSERT_EQ(save(file), "");
        const std::string first = readBytes(media(file));
        reindex();
        if (file == "terrain.png")
        {
            // Reads back what was just saved; the red pixel shows that the painted change reached
            // the disk.
            layers = std::make_unique<LayerImage>("terrain.png");
            EXPECT_EQ(layers->getImage().getColourAt(5, 5, 0), Ogre::ColourValue(1, 0, 0));
        }
        ASSERT_EQ(save(file), "");
        EXPECT_EQ(readBytes(media(file)), first);
    }
    for (const auto& entry : fs::directory_iterator(world / "Media"))
        EXPECT_NE(entry.path().extension(), ".saving") << "temporary file left: " << entry.path();
}

} // namespace
