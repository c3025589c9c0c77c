// The one save path as the editor drives it, a frame at a time: a save asked
// for while one is written follows it with the world as it is then; a save
// that fails leaves the world's files as they were and says so; and a
// recovery copy written meanwhile stays in its own folder.

#include "ChangedWorld.h"

#include "world/Recovery.h"
#include "world/WorldLayout.h"
#include "world/WorldSaver.h"
#include "world/WorldSnapshot.h"
#include "platform/SafeFile.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace kafle;

namespace fs = std::filesystem;

namespace
{

class WorldSaverTest : public ChangedWorld
{
protected:
    // The world in memory (the fixture's heightmap and layer image) with a
    // scene of the given text; `state` is what each copy reports holding.
    WorldSnapshot worldWith(const std::string& sceneText) const
    {
        WorldSnapshot s;
        s.layersPath = WorldLayout().layers();
        s.layersExtension = layers->extension();
        s.layers = layers->getImage();
        s.heightmapPath = terrain->savePath();
        s.heights = terrain->fileBytes();
        s.scenePath = WorldLayout().scene();
        s.sceneText = sceneText;
        return s;
    }

    // A source whose copies are the world as it is when taken, its memory
    // made ready ahead as in the editor.
    WorldSaver::Source source()
    {
        WorldSaver::Source s;
        s.shape = [this] {
            WorldSnapshot::Shape shape;
            shape.heightBytes = terrain->fileBytes().size();
            shape.imageWidth = uint32_t(layers->getImage().getWidth());
            shape.imageHeight = uint32_t(layers->getImage().getHeight());
            shape.imageFormat = layers->getImage().getFormat();
            return shape;
        };
        s.take = [this](WorldSnapshot& copy) {
            ++takes;
            copy = worldWith(scene);
            return state;
        };
        return s;
    }

    // Frames until the saver has nothing under way.
    static bool framesUntilDone(WorldSaver& saver)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (saver.saving() && std::chrono::steady_clock::now() < end)
        {
            saver.update(0.005);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return !saver.saving();
    }

    // The names of the files in a folder.
    static std::vector<std::string> namesIn(const fs::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string scene = "<scene><nodes><node name=\"first\"/></nodes></scene>\n";
    uint64_t state = 1;
    int takes = 0;
};

TEST_F(WorldSaverTest, ASaveAskedForDuringASaveRunsOnceMoreWithTheNewerWorld)
{
    WorldSaver saver(source());
    std::vector<WorldSaver::Result> ended;
    std::vector<int> progress;
    std::vector<bool> told;
    saver.setOnEnded([&](const WorldSaver::Result& r) {
        EXPECT_TRUE(told.empty()) << "a caller told before the save asked for meanwhile ended";
        ended.push_back(r);
    });
    saver.setOnProgress([&](int percent) { progress.push_back(percent); });

    // the worker's writes wait until the second save is asked for
    std::atomic<bool> hold{true};
    setSafeFileWriteHook([&hold](const std::string&, size_t) {
        while (hold)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    });
    saver.save([&](bool written) { told.push_back(written); });
    EXPECT_EQ(takes, 0) << "copied before its memory was ready";
    EXPECT_EQ(progress, std::vector<int>{0});
    for (int k = 0; k < 30000 && takes == 0; ++k)
        saver.update(0.001);
    EXPECT_TRUE(saver.writing());
    EXPECT_EQ(takes, 1);

    // an edit while the files are written, then a second save
    terrain->setPixel(6, 6, 4321);
    scene = "<scene><nodes><node name=\"second\"/></nodes></scene>\n";
    state = 2;
    EXPECT_TRUE(saver.save([&](bool written) { told.push_back(written); }));
    EXPECT_TRUE(saver.coversWorld()) << "the save asked for meanwhile writes the world as it is";
    EXPECT_EQ(takes, 1) << "copied while the first save was written";
    hold = false;

    ASSERT_TRUE(framesUntilDone(saver));
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(takes, 2);
    EXPECT_TRUE(ended[0].failed.empty());
    EXPECT_TRUE(ended[1].failed.empty());
    EXPECT_EQ(ended[0].state, 1u);
    EXPECT_EQ(ended[1].state, 2u);
    EXPECT_EQ(told, (std::vector<bool>{true, true})) << "each caller told once, after both";
    EXPECT_EQ(progress.front(), 0);
    // the files hold the newer world
    EXPECT_EQ(readBytes(media("scene.xml")), scene);
    const WorldSnapshot newer = worldWith(scene);
    EXPECT_EQ(readBytes(media("mapa.bin")), std::string(newer.heights.begin(), newer.heights.end()));
    size_t timings = 0;
    for (const std::string& line : logLines)
        timings += line.rfind("Save: files made in ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(timings, 2u) << logText();
}

// Every write refused: the result names a file, the world's files are as they
// were, the caller learns it failed, and the saved-work hook is not called.
TEST_F(WorldSaverTest, AFailedWriteLeavesTheOldFilesAndReportsFailure)
{
    WorldSaver saver(source());
    bool saved = false;
    saver.setOnSaved([&] { saved = true; });
    std::vector<WorldSaver::Result> ended;
    saver.setOnEnded([&](const WorldSaver::Result& r) { ended.push_back(r); });
    std::vector<bool> told;

    const std::map<std::string, std::string> before = files(world / "Media");
    setSafeFileWriteHook([](const std::string&, size_t) { return false; });
    saver.save([&](bool written) { told.push_back(written); });
    ASSERT_TRUE(framesUntilDone(saver));
    setSafeFileWriteHook(nullptr);

    ASSERT_EQ(ended.size(), 1u);
    ASSERT_FALSE(ended[0].failed.empty());
    EXPECT_TRUE(ended[0].asBefore);
    EXPECT_EQ(told, std::vector<bool>{false});
    EXPECT_FALSE(saved);
    EXPECT_TRUE(files(world / "Media") == before) << "a file of the world changed";
    EXPECT_TRUE(logged({"Save failed: ", ended[0].failed.front()})) << logText();

    // and the next save, with the disk writable again, gets through
    saver.save([&](bool written) { told.push_back(written); });
    ASSERT_TRUE(framesUntilDone(saver));
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
    EXPECT_TRUE(saved);
    EXPECT_EQ(readBytes(media("scene.xml")), scene);
}

// A save of the world and a recovery copy under way at once, of different
// worlds: each writes only its own folder, with its own journal or manifest.
TEST_F(WorldSaverTest, ARecoveryCopyAndASaveDoNotWriteEachOthersFiles)
{
    const std::vector<std::string> worldNames = namesIn(world / "Media");
    const std::string copyScene = "<scene><nodes><node name=\"copy\"/></nodes></scene>\n";
    const WorldSnapshot copyWorld = worldWith(copyScene);
    Recovery recovery((world / WorldLayout::RECOVERY).string(), 1.0);
    auto takeCopy = [&](WorldSnapshot& copy) { copy = copyWorld; };

    WorldSaver saver(source());
    saver.save();
    recovery.update(2.0, true, 7, takeCopy);  // no shape: taken at once
    EXPECT_EQ(recovery.writesStarted(), 1);
    ASSERT_TRUE(framesUntilDone(saver));
    ASSERT_TRUE(recovery.waitForWrite(30));
    EXPECT_EQ(recovery.writesDone(), 1);
    EXPECT_EQ(recovery.takeProblem(), "");
    // the kept old files and the journal go on a worker after the renames
    saver.finish();

    EXPECT_EQ(namesIn(world / "Media"), worldNames) << "a file left beside the world's own";
    EXPECT_EQ(readBytes(media("scene.xml")), scene);
    EXPECT_EQ(namesIn(world / WorldLayout::RECOVERY),
              (std::vector<std::string>{"mapa.bin", "recovery.txt", "scene.xml", "terrain.png"}));
    EXPECT_EQ(readBytes((world / WorldLayout::RECOVERY / "scene.xml").string()), copyScene);
    EXPECT_TRUE(Recovery::inspect((world / WorldLayout::RECOVERY).string(), {}).usable);
    size_t timings = 0;
    for (const std::string& line : logLines)
        timings += line.rfind("Save: files made in ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(timings, 1u) << "a recovery copy logged as a save";
}

} // namespace
