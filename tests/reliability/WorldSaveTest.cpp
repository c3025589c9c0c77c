// A save writes the world's three files as one: after any failure before the
// renames every file is as it was; and recovery copies, written beside the
// world, are offered only when complete, undamaged and newer than the world.

#include "NoPermissionOverride.h"
#include "ChangedWorld.h"

#include "world/Recovery.h"
#include "world/WorldLayout.h"
#include "world/WorldSnapshot.h"
#include "world/WorldWriter.h"
#include "scene/SceneWriter.h"
#include "terrain/LayerImage.h"
#include "platform/SafeFile.h"
#include "terrain/TerrainPager.h"
#include "terrain/Heightmap.h"

#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <thread>

using namespace kafle;

namespace fs = std::filesystem;

namespace
{

class WorldSave : public ChangedWorld
{
protected:
    void SetUp() override
    {
        ChangedWorld::SetUp();
        sceneManager->getRootSceneNode()->createChildSceneNode("unplaced");
    }

    // The world as the editor's save takes it, with the changes above.
    WorldSnapshot snapshot()
    {
        WorldSnapshot s;
        s.layersPath = kafle::WorldLayout().layers();
        s.layersExtension = layers->extension();
        s.layers = layers->getImage();
        s.heightmapPath = terrain->savePath();
        s.heights = terrain->fileBytes();
        s.scenePath = "Media/scene.xml";
        s.sceneText = kafle::SceneWriter(sceneManager).sceneText();
        return s;
    }

};

TEST_F(WorldSave, WritesAllThreeFilesOrNone)
{
    EXPECT_EQ(terrain->savePath(), (world / "Media" / "mapa.bin").string());
    const WorldSnapshot world = snapshot();

    // how many times a whole save asks the write hook: every chunk of every
    // file and once after each file's last byte
    int calls = 0;
    setSafeFileWriteHook([&](const std::string&, size_t) { return ++calls > 0; });
    {
        const std::map<std::string, std::string> kept = files(this->world / "Media");
        ASSERT_TRUE(world.save().empty());
        for (const auto& f : kept)
            writeBytes(f.first, f.second);  // back to the old world for the faults
    }
    ASSERT_GT(calls, 5);

    struct Fault
    {
        std::string why;
        std::function<std::function<void()>()> make;
        std::string names;  // the file the failure names
    };
    std::vector<Fault> faults;
    for (int k = 1; k <= calls; ++k)
        faults.push_back({"write fault at call " + std::to_string(k),
                          [k] {
                              auto n = std::make_shared<int>(0);
                              setSafeFileWriteHook([k, n](const std::string&, size_t) { return ++*n != k; });
                              return std::function<void()>([] { setSafeFileWriteHook(nullptr); });
                          },
                          ""});
    for (const std::string file : {"terrain.png", "mapa.bin", "scene.xml"})
        faults.push_back({"a folder where " + file + " was",
                          [this, file] {
                              const std::string kept = readBytes(media(file));
                              fs::remove(media(file));
                              fs::create_directory(media(file));
                              return std::function<void()>([this, file, kept] {
                                  fs::remove_all(media(file));
                                  writeBytes(media(file), kept);
                              });
                          },
                          file});
    faults.push_back({"read-only world folder",
                      [this] {
                          fs::permissions(this->world / "Media", fs::perms::owner_read | fs::perms::owner_exec);
                          auto noOverride = std::make_shared<NoPermissionOverride>();
                          return std::function<void()>([this, noOverride] {
                              fs::permissions(this->world / "Media", fs::perms::owner_all);
                          });
                      },
                      "terrain.png"});
    for (const Fault& fault : faults)
    {
        SCOPED_TRACE(fault.why);
        const std::map<std::string, std::string> before = files(this->world / "Media");
        std::function<void()> undo = fault.make();
        const std::vector<std::string> failed = world.save();
        undo();
        EXPECT_EQ(failed.size(), 1u);
        if (!fault.names.empty() && !failed.empty())
        {
            EXPECT_NE(failed.front().find(fault.names), std::string::npos) << failed.front();
        }
        EXPECT_TRUE(files(this->world / "Media") == before) << "a file of the world changed";
    }

    // and a save that gets through writes exactly the snapshot
    ASSERT_TRUE(world.save().empty());
    EXPECT_EQ(readBytes(media("mapa.bin")), std::string(world.heights.begin(), world.heights.end()));
    EXPECT_EQ(readBytes(media("scene.xml")), world.sceneText);
    for (const auto& entry : fs::directory_iterator(this->world / "Media"))
        EXPECT_NE(entry.path().extension(), ".saving") << "temporary file left: " << entry.path();
}

// A save on a worker: the world's files change only when the frame thread
// finishes it, all three at once; a failure or a writer dropped before its
// end leaves them as they were, with no temporary behind.
TEST_F(WorldSave, AWriterOnAWorkerReplacesTheFilesOnlyWhenFinished)
{
    auto worldFiles = [this] {
        std::map<std::string, std::string> three;
        for (const char* name : {"terrain.png", "mapa.bin", "scene.xml"})
            three[name] = fs::is_directory(media(name)) ? std::string("<folder>") : readBytes(media(name));
        return three;
    };
    // nor the journal or an old file kept while the files were replaced
    auto noTemporaries = [this] {
        for (const auto& entry : fs::directory_iterator(world / "Media"))
            if (entry.path().extension() == ".saving" || entry.path().extension() == ".kept" ||
                entry.path().filename() == "save.journal")
                return false;
        return true;
    };
    auto waitWritten = [](const WorldWriter& writer) {
        for (int k = 0; k < 30000 && writer.percent() < 100; ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return writer.percent() == 100;
    };
    const std::map<std::string, std::string> before = worldFiles();
    const WorldSnapshot taken = snapshot();
    std::vector<std::string> failed;
    {
        WorldWriter writer;
        EXPECT_FALSE(writer.finish(failed)) << "nothing started";
        ASSERT_TRUE(writer.start(std::make_unique<WorldSnapshot>(snapshot())));
        EXPECT_TRUE(writer.busy());
        EXPECT_FALSE(writer.start(std::make_unique<WorldSnapshot>(snapshot()))) << "one write at a time";
        ASSERT_TRUE(waitWritten(writer));
        EXPECT_TRUE(worldFiles() == before) << "a file was replaced before the frame thread finished the save";
        ASSERT_TRUE(writer.finish(failed));
        EXPECT_TRUE(failed.empty());
        EXPECT_FALSE(writer.busy());
        // at the program's end: the save's tidying up is waited for, so no
        // journal outlives it to be taken for a crash at the next start
        EXPECT_FALSE(writer.finishNow(failed));
        EXPECT_TRUE(noTemporaries());
    }
    EXPECT_EQ(readBytes(media("mapa.bin")), std::string(taken.heights.begin(), taken.heights.end()));
    EXPECT_EQ(readBytes(media("scene.xml")), taken.sceneText);
    Ogre::Image layers;
    const std::string png = readBytes(media("terrain.png"));
    Ogre::DataStreamPtr stream(OGRE_NEW Ogre::MemoryDataStream(const_cast<char*>(png.data()), png.size(), false));
    layers.load(stream, "png");
    EXPECT_EQ(layers.getColourAt(5, 5, 0), Ogre::ColourValue(1, 0, 0)) << "the painted pixel";
    EXPECT_TRUE(noTemporaries());

    const std::map<std::string, std::string> saved = worldFiles();
    {
        // dropped after writing, before finishing (the editor ended meanwhile)
        WorldWriter writer;
        ASSERT_TRUE(writer.start(std::make_unique<WorldSnapshot>(snapshot())));
        ASSERT_TRUE(waitWritten(writer));
    }
    EXPECT_TRUE(worldFiles() == saved);
    EXPECT_TRUE(noTemporaries());

    fs::remove(media("scene.xml"));
    fs::create_directory(media("scene.xml"));
    {
        WorldWriter writer;
        ASSERT_TRUE(writer.start(std::make_unique<WorldSnapshot>(snapshot())));
        ASSERT_TRUE(writer.finishNow(failed));
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_NE(failed.front().find("scene.xml"), std::string::npos) << failed.front();
    }
    fs::remove_all(media("scene.xml"));
    writeBytes(media("scene.xml"), saved.at("scene.xml"));
    EXPECT_TRUE(worldFiles() == saved) << "a failed save changed a file";
    EXPECT_TRUE(noTemporaries());
}

// A copy is offered when complete, undamaged and newer than the world; any
// other is ignored with the reason.
TEST_F(WorldSave, RecoveryCopiesAreOfferedOnlyWhenWholeAndNewer)
{
    const std::vector<std::string> worldFiles{media("mapa.bin"), media("terrain.png"), media("scene.xml")};
    const std::string folder = (this->world / "Recovery").string();
    const WorldSnapshot world = snapshot();
    auto fresh = [&] {
        fs::remove_all(folder);
        std::string why;
        ASSERT_TRUE(Recovery::writeCopy(world, folder, why)) << why;
    };
    auto touch = [](const std::string& path) {
        fs::last_write_time(path, fs::file_time_type::clock::now() + std::chrono::seconds(5));
    };
    const struct
    {
        const char* why;
        std::function<void()> change;
        const char* reason;  // empty: offered
    } cases[] = {
        {"complete and newer", [] {}, ""},
        {"no manifest", [&] { fs::remove(folder + "/recovery.txt"); }, "no manifest"},
        {"manifest of something else", [&] { writeBytes(folder + "/recovery.txt", "hello\n"); }, "not a recovery manifest"},
        {"heightmap cut short", [&] { fs::resize_file(folder + "/mapa.bin", 100); }, "mapa.bin is missing or damaged"},
        {"image changed, same size", [&] {
             std::string png = readBytes(folder + "/terrain.png");
             png[png.size() / 2] ^= 0x55;
             writeBytes(folder + "/terrain.png", png);
         }, "terrain.png is missing or damaged"},
        {"scene missing", [&] { fs::remove(folder + "/scene.xml"); }, "scene.xml is missing or damaged"},
        {"a file left out of the manifest", [&] {
             std::string text = readBytes(folder + "/recovery.txt");
             text = text.substr(0, text.rfind("file = "));
             writeBytes(folder + "/recovery.txt", text);
         }, "incomplete manifest"},
        {"the world saved since", [&] { touch(worldFiles[2]); }, "older than"},
        {"a file outside the copy's folder, whole and matching", [&] {
             // the world's own scene file, named by a path up from the copy
             std::string text = readBytes(folder + "/recovery.txt");
             text.replace(text.find("file = scene.xml"), 16, "file = ../Media/scene.xml");
             writeBytes(folder + "/recovery.txt", text);
         }, "names a file outside its folder: ../Media/scene.xml"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        fresh();
        for (const std::string& f : worldFiles)
            fs::last_write_time(f, fs::last_write_time(folder + "/recovery.txt") - std::chrono::seconds(60));
        c.change();
        const Recovery::Found found = Recovery::inspect(folder, worldFiles);
        EXPECT_EQ(found.usable, std::string(c.reason).empty()) << found.reason;
        EXPECT_NE(found.reason.find(c.reason), std::string::npos) << found.reason;
        if (found.usable)
        {
            EXPECT_GT(found.saved, 0);
        }
    }
    // the files a copy holds are the world's, byte for byte
    fresh();
    EXPECT_EQ(readBytes(folder + "/mapa.bin"), std::string(world.heights.begin(), world.heights.end()));
    EXPECT_EQ(readBytes(folder + "/scene.xml"), world.sceneText);
}

// Copies come every interval of editing while the world is modified; a
// folder that cannot be written is reported once, and the next interval
// tries again.
TEST_F(WorldSave, RecoveryWritesEveryIntervalAndReportsAFailureOnce)
{
    const WorldSnapshot world = snapshot();
    int taken = 0;
    auto take = [&](WorldSnapshot& copy) {
        ++taken;
        copy = world;
    };
    {
        Recovery recovery((this->world / "Recovery").string(), 10.0);
        recovery.update(6, true, 1, take);
        recovery.update(6, false, 0, take);  // saved in between: the count starts again
        recovery.update(6, true, 1, take);
        EXPECT_EQ(taken, 0);
        recovery.update(6, true, 1, take);
        EXPECT_EQ(taken, 1);
        ASSERT_TRUE(recovery.waitForWrite(30));
        EXPECT_EQ(recovery.writesDone(), 1);
        EXPECT_EQ(recovery.takeProblem(), "");
        EXPECT_TRUE(fs::exists(this->world / "Recovery" / "recovery.txt"));

        // an unchanged world is not copied again; its next change is, at once
        recovery.update(30, true, 1, take);
        EXPECT_EQ(taken, 1) << "copied again though nothing changed";
        recovery.update(0.1, true, 2, take);
        EXPECT_EQ(taken, 2) << "a change after a long wait waits another interval";
        ASSERT_TRUE(recovery.waitForWrite(30));
        recovery.noteCopied(3);  // a restored copy
        recovery.update(30, true, 3, take);
        EXPECT_EQ(taken, 2) << "the restored copy written again";
        recovery.discard();
        EXPECT_FALSE(fs::exists(this->world / "Recovery")) << "a clean end removes the copy";
    }
    {
        writeBytes((this->world / "blocked").string(), "a file where the folder would go");
        Recovery recovery((this->world / "blocked" / "Recovery").string(), 10.0);
        for (int i = 0; i < 3; ++i)
        {
            recovery.update(11, true, 1, take);
            ASSERT_TRUE(recovery.waitForWrite(30));
            const std::string problem = recovery.takeProblem();
            if (i == 0)
                EXPECT_NE(problem.find("cannot make"), std::string::npos) << problem;
            else
                EXPECT_EQ(problem, "") << "said once, not every interval";
        }
        EXPECT_EQ(recovery.writesDone(), 0);
    }
}

// Given the world's shape, a recovery copy's memory is made ready on a worker
// first: the copy is taken, into that memory, on an update after the interval
// ends, and not at all when the world was saved meanwhile.
TEST_F(WorldSave, RecoveryTakesItsCopyIntoMemoryMadeReadyAhead)
{
    const WorldSnapshot world = snapshot();
    WorldSnapshot::Shape shape;
    shape.heightBytes = world.heights.size();
    shape.imageWidth = uint32_t(world.layers.getWidth());
    shape.imageHeight = uint32_t(world.layers.getHeight());
    shape.imageFormat = world.layers.getFormat();
    int taken = 0;
    auto take = [&](WorldSnapshot& copy) {
        ++taken;
        EXPECT_EQ(copy.heights.size(), shape.heightBytes) << "taken into memory not made ready";
        EXPECT_EQ(copy.layers.getWidth(), shape.imageWidth);
        EXPECT_EQ(copy.layers.getFormat(), shape.imageFormat);
        copy = world;
    };
    uint64_t state = 1;  // the world's state at each update
    // an update a frame, until the prepared copy is taken or dropped
    auto framesWhilePrepared = [&](Recovery& recovery, bool modified) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (recovery.copyBeingPrepared() && std::chrono::steady_clock::now() < end)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            recovery.update(0.005, modified, state, take, shape);
        }
        return !recovery.copyBeingPrepared();
    };

    Recovery recovery((this->world / "Recovery").string(), 10.0);
    recovery.update(11, true, state, take, shape);
    EXPECT_TRUE(recovery.copyBeingPrepared());
    EXPECT_EQ(taken, 0) << "taken before its memory was ready";
    ASSERT_TRUE(framesWhilePrepared(recovery, true));
    EXPECT_EQ(taken, 1);
    ASSERT_TRUE(recovery.waitForWrite(30));
    EXPECT_EQ(recovery.writesDone(), 1);
    EXPECT_EQ(readBytes((this->world / "Recovery" / "mapa.bin").string()),
              std::string(world.heights.begin(), world.heights.end()));

    state = 2;
    recovery.update(11, true, state, take, shape);
    ASSERT_TRUE(framesWhilePrepared(recovery, false));
    EXPECT_EQ(taken, 1) << "a copy taken after the world was saved";
    EXPECT_EQ(recovery.writesStarted(), 1);
}

// A save's buffers are made ahead on a worker; the snapshot taken into them
// must hold what a snapshot into fresh memory holds, in those very buffers
// (else the frame pays for fresh memory after all), and buffers of another
// shape must be replaced, not written past.
TEST_F(WorldSave, ASnapshotTakenIntoReservedBuffersIsTheWorldInThoseBuffers)
{
    kafle::TerrainPager pager(sceneManager->getRootSceneNode()->createChildSceneNode());
    pager.loadTerrain("mapa.bin", mapSize, mapSize);
    pager.loadLayers("terrain.png");
    pager.getHeightmap()->setPixel(7, 3, 4321);
    const Ogre::Image& image = pager.getLayerImage()->getImage();
    pager.getLayerImage()->getImage().setColourAt(Ogre::ColourValue(0, 1, 0), 9, 2, 0);

    WorldSnapshot fresh;
    WorldSnapshot::takeInto(fresh, &pager, nullptr);
    ASSERT_EQ(fresh.heights, pager.getHeightmap()->fileBytes());
    ASSERT_EQ(fresh.layers.getSize(), image.getSize());

    // what reserve makes is what takeInto copies into in place
    const WorldSnapshot::Shape shape = WorldSnapshot::shapeOf(&pager);
    WorldSnapshot reserved;
    reserved.reserve(shape);
    EXPECT_EQ(reserved.heights.size(), fresh.heights.size());
    EXPECT_EQ(reserved.layers.getWidth(), image.getWidth());
    EXPECT_EQ(reserved.layers.getHeight(), image.getHeight());
    EXPECT_EQ(reserved.layers.getFormat(), image.getFormat());
    EXPECT_EQ(reserved.layers.getSize(), image.getSize());

    // A buffer of the image's shape that the snapshot does not own: a copy in
    // place lands in it; a new allocation would not (freed memory may come
    // back at the same address, so the snapshot's own buffer cannot tell).
    std::vector<Ogre::uchar> held(image.getSize(), 0);
    WorldSnapshot::Shape other = shape;
    other.heightBytes = 8;
    other.imageWidth = 10;
    const struct
    {
        const char* what;
        std::function<void(WorldSnapshot&)> prepare;
        bool inPlace;
    } cases[] = {
        {"reserved for the world", [&](WorldSnapshot& s) { s.reserve(shape); }, false},
        {"a buffer of the world's shape",
         [&](WorldSnapshot& s) {
             s.layers.loadDynamicImage(held.data(), uint32_t(image.getWidth()), uint32_t(image.getHeight()), 1,
                                       image.getFormat(), false);
         },
         true},
        {"reserved for another shape", [&](WorldSnapshot& s) { s.reserve(other); }, false},
        {"nothing reserved", [](WorldSnapshot&) {}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        WorldSnapshot s;
        c.prepare(s);
        WorldSnapshot::takeInto(s, &pager, nullptr);
        EXPECT_EQ(s.heights, fresh.heights);
        ASSERT_EQ(s.layers.getSize(), fresh.layers.getSize());
        EXPECT_EQ(s.layers.getFormat(), fresh.layers.getFormat());
        EXPECT_EQ(s.layers.getWidth(), fresh.layers.getWidth());
        EXPECT_EQ(std::memcmp(s.layers.getData(), fresh.layers.getData(), fresh.layers.getSize()), 0);
        EXPECT_EQ(s.layersPath, fresh.layersPath);
        EXPECT_EQ(s.heightmapPath, fresh.heightmapPath);
        if (c.inPlace)
        {
            EXPECT_EQ(s.layers.getData(), held.data()) << "the layer image went to fresh memory";
            EXPECT_EQ(std::memcmp(held.data(), fresh.layers.getData(), held.size()), 0);
        }
    }
}

} // namespace

// A world of 4096 x 4096 samples goes through the editor's save and back
// unchanged: the heightmap byte for byte, the layer image pixel for pixel,
// and a second save of what the first wrote gives the same files.
using BigWorldSave = ScratchWorld;

TEST_F(BigWorldSave, A4096WorldSavesAndLoadsBackUnchanged)
{
    const int size = 4096;
    std::string heights(size_t(size) * size * 2, '\0');
    for (size_t k = 0; k < heights.size(); ++k)
        heights[k] = char((k * 2654435761u) >> 13);
    writeBytes(media("mapa.bin"), heights);
    writeBytes(media("terrain.png"), pngBytes(size, size));
    reindex();

    std::map<std::string, std::string> saved[2];
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE("save " + std::to_string(round + 1));
        Heightmap terrain("mapa.bin", size, size);
        LayerImage layers("terrain.png");
        ASSERT_EQ(layers.getImage().getWidth(), size_t(size));
        WorldSnapshot s;
        s.layersPath = kafle::WorldLayout().layers();
        s.layersExtension = layers.extension();
        s.layers = layers.getImage();
        s.heightmapPath = terrain.savePath();
        s.heights = terrain.fileBytes();
        s.scenePath = "Media/scene.xml";
        s.sceneText = "<scene/>\n";
        ASSERT_TRUE(s.save().empty());
        for (const char* file : {"mapa.bin", "terrain.png"})
            saved[round][file] = readBytes(media(file));
        reindex();
    }
    EXPECT_TRUE(saved[0]["mapa.bin"] == heights) << "the heightmap changed on its way through the editor";
    EXPECT_TRUE(saved[1] == saved[0]) << "a second save wrote other bytes";

    Ogre::Image written;
    Ogre::DataStreamPtr stream(OGRE_NEW Ogre::MemoryDataStream(&saved[0]["terrain.png"][0], saved[0]["terrain.png"].size(), false));
    written.load(stream, "png");
    Ogre::Image original;
    std::string originalBytes = pngBytes(size, size);
    Ogre::DataStreamPtr originalStream(OGRE_NEW Ogre::MemoryDataStream(&originalBytes[0], originalBytes.size(), false));
    original.load(originalStream, "png");
    ASSERT_EQ(written.getSize(), original.getSize());
    EXPECT_EQ(std::memcmp(written.getData(), original.getData(), original.getSize()), 0) << "layer pixels changed";
}
