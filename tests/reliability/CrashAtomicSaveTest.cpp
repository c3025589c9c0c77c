// A save of the world's three files by fault injection at every step: each
// write, flush, link, rename and removal failing in turn, and the process
// dying after each step and the next start putting things right. The world
// is always all old or all new, and what the save or the start reports says
// which. The same for a recovery copy: complete, or ignored.

#include "ChangedWorld.h"

#include "world/Recovery.h"
#include "world/WorldLayout.h"
#include "world/WorldSnapshot.h"
#include "platform/SafeFile.h"
#include "platform/SaveCommit.h"
#include "platform/SaveJournal.h"
#include "scene/SceneWriter.h"

#include <cerrno>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace kafle;

namespace fs = std::filesystem;

namespace
{

// Thrown by a step hook: the process ends at that instant.
struct Died
{
};

struct Step
{
    FileStep step;
    std::string path;
};

std::string describe(const Step& s)
{
    return std::string(fileStepName(s.step)) + " " + s.path;
}

bool endsWith(const std::string& s, const std::string& end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

class CrashAtomicSave : public ChangedWorld
{
protected:
    void SetUp() override
    {
        ChangedWorld::SetUp();
        WorldSnapshot s;
        s.layersPath = kafle::WorldLayout().layers();
        s.layersExtension = layers->extension();
        s.layers = layers->getImage();
        s.heightmapPath = terrain->savePath();
        s.heights = terrain->fileBytes();
        s.scenePath = "Media/scene.xml";
        s.sceneText = "<scene><nodes><node name=\"new\"/></nodes></scene>\n";
        std::string failed;
        ASSERT_TRUE(s.files(std::string(), files, failed)) << failed;
        ASSERT_EQ(files.size(), 3u);
        oldWorld = world3();
    }

    void TearDown() override
    {
        setSafeFileStepHook(nullptr);
        ChangedWorld::TearDown();
    }

    // The world's three files as they are now ("<none>" for a missing one).
    std::map<std::string, std::string> world3() const
    {
        std::map<std::string, std::string> out;
        for (const char* name : {"terrain.png", "mapa.bin", "scene.xml"})
            out[name] = fs::is_regular_file(media(name)) ? readBytes(media(name)) : std::string("<none>");
        return out;
    }

    // What a save leaves behind when it is cut short.
    std::vector<std::string> leftovers() const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(world / "Media"))
        {
            const std::string name = entry.path().filename().string();
            if (endsWith(name, ".saving") || endsWith(name, ".kept") || name.rfind(SaveJournal::FILE_NAME, 0) == 0)
                found.push_back(name);
        }
        return found;
    }

    void putOldWorldBack()
    {
        setSafeFileStepHook(nullptr);
        for (const std::string& name : leftovers())
            fs::remove(world / "Media" / name);
        for (const auto& f : oldWorld)
            writeBytes(media(f.first), f.second);
    }

    // The next start, as the editor runs it.
    SaveCommit::Recovered start() const
    {
        return SaveCommit::recover("Media", {media("terrain.png"), media("mapa.bin"), media("scene.xml")});
    }

    // Every step of a whole save, and where its parts end: temporaries and
    // journal, commit, release.
    std::vector<Step> record(size_t& commitFrom, size_t& releaseFrom)
    {
        std::vector<Step> steps;
        setSafeFileStepHook([&](FileStep step, const std::string& path) {
            steps.push_back({step, path});
            return true;
        });
        EXPECT_TRUE(WorldSnapshot::writeTemporaries(files).empty());
        commitFrom = steps.size();
        EXPECT_TRUE(WorldSnapshot::commit(files).empty());
        releaseFrom = steps.size();
        WorldSnapshot::release(files);
        setSafeFileStepHook(nullptr);
        return steps;
    }

    std::vector<WorldSnapshot::File> files;
    std::map<std::string, std::string> oldWorld;
};

// Each step of a save fails in turn, as a failing disk makes it: up to the
// last rename the save reports the failure, names the file and leaves every
// file old; a failure from the flush after the renames on leaves every file
// new and the save reported done (a journal left then makes the next start
// complete it). A start after either keeps that world.
TEST_F(CrashAtomicSave, EachStepFailingLeavesTheWorldAllOldOrAllNew)
{
    size_t commitFrom = 0, releaseFrom = 0;
    const std::vector<Step> steps = record(commitFrom, releaseFrom);
    const std::map<std::string, std::string> newWorld = world3();
    ASSERT_NE(newWorld, oldWorld);
    ASSERT_TRUE(leftovers().empty());

    // every kind of step is in the table
    std::map<FileStep, int> kinds;
    for (const Step& s : steps)
        ++kinds[s.step];
    for (FileStep k : {FileStep::Write, FileStep::Flush, FileStep::Link, FileStep::Rename, FileStep::Remove,
                       FileStep::FlushFolder})
        EXPECT_GT(kinds[k], 0) << fileStepName(k);

    for (size_t k = 0; k < steps.size(); ++k)
    {
        SCOPED_TRACE("step " + std::to_string(k) + " fails: " + describe(steps[k]));
        putOldWorldBack();
        size_t call = 0;
        setSafeFileStepHook([&](FileStep, const std::string&) { return call++ != k; });
        bool asBefore = false;
        const std::vector<std::string> failed = WorldSnapshot::writeAll(files, &asBefore);
        setSafeFileStepHook(nullptr);
        if (k < releaseFrom)
        {
            ASSERT_EQ(failed.size(), 1u) << "a failure before the files are safely in place is reported";
            EXPECT_TRUE(asBefore);
            EXPECT_TRUE(world3() == oldWorld) << "a file of the world changed";
            // the file that failed, by its own name, not its temporary's or
            // kept copy's; the journal when the folder could not be flushed
            // with it
            std::string named = steps[k].path;
            for (const char* suffix : {".saving", ".kept"})
                if (endsWith(named, suffix))
                    named.resize(named.size() - std::string(suffix).size());
            if (steps[k].step == FileStep::FlushFolder && k < commitFrom)
                named = "Media/" + std::string(SaveJournal::FILE_NAME);
            EXPECT_EQ(failed.front(), named);
            EXPECT_TRUE(leftovers().empty()) << leftovers().front();
        }
        else
        {
            EXPECT_TRUE(failed.empty()) << "every file in place: saved, whatever the flushing and tidying do";
            EXPECT_TRUE(world3() == newWorld);
        }
        const SaveCommit::Recovered r = start();
        EXPECT_TRUE(world3() == (k < releaseFrom ? oldWorld : newWorld)) << "the start changed the world: " << r.log;
        EXPECT_NE(r.outcome, SaveCommit::Recovered::Failed) << r.log;
        EXPECT_NE(r.outcome, SaveCommit::Recovered::Undone) << r.log;
        if (r.outcome == SaveCommit::Recovered::Completed)
        {
            EXPECT_GE(k, releaseFrom);
            EXPECT_NE(r.log.find("it was completed, every file is the new one"), std::string::npos) << r.log;
        }
        EXPECT_TRUE(leftovers().empty()) << "left after the start: " << leftovers().front();
    }
}

// The process dies after each step of a save; the next start finds the
// journal (or only temporaries) and finishes or undoes the save. Before the
// journal the world stays old; from the first rename of a world file on the
// save is finished; in between either, but once the journal is whole the
// start finishes it. The start's log line and notice say which.
TEST_F(CrashAtomicSave, DyingAfterAnyStepTheNextStartMakesTheWorldAllOldOrAllNew)
{
    size_t commitFrom = 0, releaseFrom = 0;
    const std::vector<Step> steps = record(commitFrom, releaseFrom);
    const std::map<std::string, std::string> newWorld = world3();
    size_t journalFrom = steps.size(), firstRename = steps.size();
    for (size_t k = 0; k < steps.size(); ++k)
    {
        if (journalFrom == steps.size() && endsWith(steps[k].path, SaveJournal::FILE_NAME))
            journalFrom = k;
        if (firstRename == steps.size() && k >= commitFrom && steps[k].step == FileStep::Rename)
            firstRename = k;
    }
    ASSERT_LT(journalFrom, commitFrom);
    ASSERT_LT(firstRename, releaseFrom);

    bool wasNew = false;
    for (size_t done = 0; done <= steps.size(); ++done)
    {
        SCOPED_TRACE("died after " + std::to_string(done) + " steps" +
                     (done > 0 ? ", the last: " + describe(steps[done - 1]) : std::string()));
        putOldWorldBack();
        size_t call = 0;
        setSafeFileStepHook([&](FileStep, const std::string&) {
            if (call++ == done)
                throw Died();
            return true;
        });
        bool died = false;
        try
        {
            WorldSnapshot::writeAll(files);
        }
        catch (const Died&)
        {
            died = true;
        }
        setSafeFileStepHook(nullptr);
        EXPECT_EQ(died, done < steps.size());

        const SaveCommit::Recovered r = start();
        const std::map<std::string, std::string> now = world3();
        const bool isNew = now == newWorld;
        EXPECT_TRUE(isNew || now == oldWorld) << "a mix of old and new files";
        EXPECT_TRUE(leftovers().empty()) << "left after the start: " << leftovers().front();
        switch (r.outcome)
        {
        case SaveCommit::Recovered::Completed:
            EXPECT_TRUE(isNew) << r.log;
            EXPECT_NE(r.notice.find("completed"), std::string::npos) << r.notice;
            break;
        case SaveCommit::Recovered::Undone:
            EXPECT_FALSE(isNew) << r.log;
            EXPECT_NE(r.notice.find("undone"), std::string::npos) << r.notice;
            break;
        case SaveCommit::Recovered::Nothing:
        case SaveCommit::Recovered::Tidied:
            // nothing was cut short: no step had touched the disk, or the save had ended
            EXPECT_TRUE(done == 0 || done >= releaseFrom) << r.log;
            EXPECT_EQ(r.notice, "");
            break;
        case SaveCommit::Recovered::Failed:
            ADD_FAILURE() << r.log;
            break;
        }
        if (done <= journalFrom)
        {
            EXPECT_FALSE(isNew) << "finished without a journal";
        }
        if (done > firstRename)
        {
            EXPECT_TRUE(isNew) << "a world file was replaced, yet the save was undone";
        }
        EXPECT_FALSE(wasNew && !isNew) << "a later death gave an older world";
        wasNew = isNew;
    }
}

// The start may die too, while it finishes or undoes a save: the start after
// that one ends where a start that was not cut short would have.
TEST_F(CrashAtomicSave, AStartCutShortIsPutRightByTheNextStart)
{
    size_t commitFrom = 0, releaseFrom = 0;
    const std::vector<Step> steps = record(commitFrom, releaseFrom);
    const std::map<std::string, std::string> newWorld = world3();
    size_t journalFrom = 0;
    while (journalFrom < steps.size() && !endsWith(steps[journalFrom].path, SaveJournal::FILE_NAME))
        ++journalFrom;

    auto dieInSaveAfter = [&](size_t done) {
        putOldWorldBack();
        size_t call = 0;
        setSafeFileStepHook([&](FileStep, const std::string&) {
            if (call++ == done)
                throw Died();
            return true;
        });
        try
        {
            WorldSnapshot::writeAll(files);
        }
        catch (const Died&)
        {
        }
        setSafeFileStepHook(nullptr);
    };
    const struct
    {
        const char* why;
        size_t savedSteps;
        SaveCommit::Recovered::Outcome outcome;
    } cases[] = {
        {"cut as the journal was begun: undone", journalFrom, SaveCommit::Recovered::Undone},
        {"cut after the first world file was replaced: completed", commitFrom + 1, SaveCommit::Recovered::Completed},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.why) + ", save's last step " + describe(steps[c.savedSteps - 1]));
        // the steps of a start that runs through
        dieInSaveAfter(c.savedSteps);
        std::vector<Step> startSteps;
        setSafeFileStepHook([&](FileStep step, const std::string& path) {
            startSteps.push_back({step, path});
            return true;
        });
        const SaveCommit::Recovered whole = start();
        setSafeFileStepHook(nullptr);
        ASSERT_EQ(whole.outcome, c.outcome) << whole.log;
        const std::map<std::string, std::string> expected =
            c.outcome == SaveCommit::Recovered::Completed ? newWorld : oldWorld;
        ASSERT_TRUE(world3() == expected);
        ASSERT_GT(startSteps.size(), 2u);

        for (size_t done = 0; done < startSteps.size(); ++done)
        {
            SCOPED_TRACE("start died after " + std::to_string(done) + " steps");
            dieInSaveAfter(c.savedSteps);
            size_t call = 0;
            setSafeFileStepHook([&](FileStep, const std::string&) {
                if (call++ == done)
                    throw Died();
                return true;
            });
            EXPECT_THROW(start(), Died);
            setSafeFileStepHook(nullptr);
            const SaveCommit::Recovered again = start();
            EXPECT_NE(again.outcome, SaveCommit::Recovered::Failed) << again.log;
            EXPECT_TRUE(world3() == expected) << again.log;
            EXPECT_TRUE(leftovers().empty()) << leftovers().front();
        }
    }
}

// Faults that strike more than once, or in ways the table above does not
// reach: the notice must still tell the truth and a start must still settle.
TEST_F(CrashAtomicSave, FaultsBeyondOneFailingStep)
{
    size_t commitFrom = 0, releaseFrom = 0;
    record(commitFrom, releaseFrom);
    const std::map<std::string, std::string> newWorld = world3();
    const std::string heightmap = files[1].path;
    ASSERT_TRUE(endsWith(heightmap, "mapa.bin"));

    {
        SCOPED_TRACE("the second rename fails, and so does putting the first file back");
        putOldWorldBack();
        int renames = 0;
        setSafeFileStepHook([&](FileStep step, const std::string&) { return step != FileStep::Rename || ++renames < 2; });
        bool asBefore = true;
        const std::vector<std::string> failed = WorldSnapshot::writeAll(files, &asBefore);
        setSafeFileStepHook(nullptr);
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_EQ(failed.front(), heightmap);
        EXPECT_FALSE(asBefore) << "said to be as before while the layer image is the new one";
        EXPECT_TRUE(fs::exists(media(SaveJournal::FILE_NAME))) << "the journal stays for the next start";
        const SaveCommit::Recovered r = start();
        EXPECT_EQ(r.outcome, SaveCommit::Recovered::Completed) << r.log;
        EXPECT_TRUE(world3() == newWorld);
        EXPECT_TRUE(leftovers().empty());
    }
    {
        SCOPED_TRACE("the same, then another save before any start");
        putOldWorldBack();
        int renames = 0;
        setSafeFileStepHook([&](FileStep step, const std::string&) { return step != FileStep::Rename || ++renames < 2; });
        bool asBefore = true;
        WorldSnapshot::writeAll(files, &asBefore);
        setSafeFileStepHook(nullptr);
        ASSERT_FALSE(asBefore);
        files[2].bytes.assign({'<', 's', 'c', 'e', 'n', 'e', '/', '>', '\n'});
        EXPECT_TRUE(WorldSnapshot::writeAll(files, &asBefore).empty());
        std::map<std::string, std::string> newer = newWorld;
        newer["scene.xml"] = "<scene/>\n";
        EXPECT_TRUE(world3() == newer);
        EXPECT_TRUE(leftovers().empty());
        const std::string scene = "<scene><nodes><node name=\"new\"/></nodes></scene>\n";
        files[2].bytes.assign(scene.begin(), scene.end());
    }
    {
        SCOPED_TRACE("a file system without hard links: the old file is moved aside instead");
        putOldWorldBack();
        setSafeFileStepHook([](FileStep step, const std::string&) {
            if (step != FileStep::Link)
                return true;
            errno = EPERM;
            return false;
        });
        EXPECT_TRUE(WorldSnapshot::writeAll(files).empty());
        setSafeFileStepHook(nullptr);
        EXPECT_TRUE(world3() == newWorld);
        EXPECT_TRUE(leftovers().empty());
    }
    {
        SCOPED_TRACE("without hard links, the second rename fails: the first file is moved back");
        putOldWorldBack();
        int renames = 0;
        setSafeFileStepHook([&](FileStep step, const std::string& path) {
            if (step == FileStep::Link)
            {
                errno = EPERM;
                return false;
            }
            // the old files' moves aside are renames too
            return step != FileStep::Rename || endsWith(path, ".kept") || path != heightmap || ++renames > 1;
        });
        bool asBefore = false;
        const std::vector<std::string> failed = WorldSnapshot::writeAll(files, &asBefore);
        setSafeFileStepHook(nullptr);
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_EQ(failed.front(), heightmap);
        EXPECT_TRUE(asBefore);
        EXPECT_TRUE(world3() == oldWorld);
        EXPECT_TRUE(leftovers().empty());
    }
}

// What a start finds without a whole journal: an unreadable one, or only
// temporaries and kept copies left behind.
TEST_F(CrashAtomicSave, StartWithoutAWholeJournal)
{
    size_t commitFrom = 0, releaseFrom = 0;
    const std::vector<Step> steps = record(commitFrom, releaseFrom);
    const std::string journal = media(SaveJournal::FILE_NAME);
    // a save that died after its first world file was replaced
    auto diedMidway = [&] {
        putOldWorldBack();
        size_t call = 0;
        setSafeFileStepHook([&](FileStep, const std::string&) {
            if (call++ == commitFrom + 1)
                throw Died();
            return true;
        });
        EXPECT_THROW(WorldSnapshot::writeAll(files), Died);
        setSafeFileStepHook(nullptr);
        ASSERT_TRUE(fs::exists(journal));
        ASSERT_TRUE(fs::exists(media("terrain.png.kept")));
    };
    const struct
    {
        const char* why;
        std::function<void()> leave;
        SaveCommit::Recovered::Outcome outcome;
        bool noticed;
    } cases[] = {
        {"a journal damaged on disk after a file was replaced: undone from the kept files",
         [&] {
             diedMidway();
             writeBytes(journal, "kafle save journal 1\nfile 1 zz");
         },
         SaveCommit::Recovered::Undone, true},
        {"a whole journal, but a temporary lost by the disk: undone, not finished with it",
         [&] {
             diedMidway();
             std::string heights = readBytes(media("mapa.bin.saving"));
             heights[heights.size() / 2] ^= 1;
             writeBytes(media("mapa.bin.saving"), heights);
         },
         SaveCommit::Recovered::Undone, true},
        {"a journal naming a file outside the world: undone without touching it",
         [&] {
             diedMidway();
             writeBytes(journal, std::string(SaveJournal::HEADER) + "\nfile 5 00000000 new ../outside\nend\n");
         },
         SaveCommit::Recovered::Undone, true},
        {"only temporaries: the save died before its journal",
         [&] {
             putOldWorldBack();
             writeBytes(media("mapa.bin.saving"), "half a heightmap");
         },
         SaveCommit::Recovered::Undone, true},
        {"only a kept copy beside its file: the save had ended",
         [&] {
             putOldWorldBack();
             fs::create_hard_link(media("scene.xml"), media("scene.xml.kept"));
         },
         SaveCommit::Recovered::Tidied, false},
        {"a kept copy whose file is gone: put back",
         [&] {
             putOldWorldBack();
             fs::rename(media("scene.xml"), media("scene.xml.kept"));
         },
         SaveCommit::Recovered::Tidied, false},
        {"nothing", [&] { putOldWorldBack(); }, SaveCommit::Recovered::Nothing, false},
    };
    writeBytes((world / "outside").string(), "12345");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        c.leave();
        const SaveCommit::Recovered r = start();
        EXPECT_EQ(r.outcome, c.outcome) << r.log;
        EXPECT_EQ(!r.notice.empty(), c.noticed) << r.notice;
        EXPECT_EQ(r.log.empty(), c.outcome == SaveCommit::Recovered::Nothing) << r.log;
        EXPECT_EQ(r.log.find('\n'), std::string::npos) << "one log line";
        EXPECT_TRUE(world3() == oldWorld);
        EXPECT_TRUE(leftovers().empty()) << leftovers().front();
        EXPECT_EQ(readBytes((world / "outside").string()), "12345");
    }
}

// A recovery copy written over an older one, the process dying after each
// step: the next start finds the older copy whole, the new copy whole, or no
// copy, never a mix taken for a copy.
TEST_F(CrashAtomicSave, ARecoveryCopyCutShortIsWholeOrIgnored)
{
    const std::string folder = (world / "Recovery").string();
    WorldSnapshot older;
    older.heightmapPath = terrain->savePath();
    older.heights = terrain->fileBytes();
    older.layersPath = kafle::WorldLayout().layers();
    older.layersExtension = layers->extension();
    older.layers = layers->getImage();
    older.scenePath = "Media/scene.xml";
    older.sceneText = "<scene><nodes><node name=\"older\"/></nodes></scene>\n";
    WorldSnapshot newer = older;
    newer.heights[10] ^= 0x5a;
    newer.sceneText = "<scene><nodes><node name=\"newer\"/></nodes></scene>\n";
    auto copyOf = [&] {
        std::map<std::string, std::string> out;
        for (const char* name : {"terrain.png", "mapa.bin", "scene.xml"})
            out[name] = readBytes(folder + "/" + name);
        return out;
    };
    auto writeOlder = [&] {
        fs::remove_all(folder);
        std::string why;
        ASSERT_TRUE(Recovery::writeCopy(older, folder, why)) << why;
    };
    writeOlder();
    const std::map<std::string, std::string> olderCopy = copyOf();
    std::vector<Step> steps;
    setSafeFileStepHook([&](FileStep step, const std::string& path) {
        steps.push_back({step, path});
        return true;
    });
    std::string why;
    ASSERT_TRUE(Recovery::writeCopy(newer, folder, why)) << why;
    setSafeFileStepHook(nullptr);
    const std::map<std::string, std::string> newerCopy = copyOf();

    int state = 0;  // 0 older copy, 1 none, 2 newer: only ever forward
    for (size_t done = 0; done <= steps.size(); ++done)
    {
        SCOPED_TRACE("died after " + std::to_string(done) + " steps" +
                     (done > 0 ? ", the last: " + describe(steps[done - 1]) : std::string()));
        writeOlder();
        size_t call = 0;
        setSafeFileStepHook([&](FileStep, const std::string&) {
            if (call++ == done)
                throw Died();
            return true;
        });
        try
        {
            Recovery::writeCopy(newer, folder, why);
        }
        catch (const Died&)
        {
        }
        setSafeFileStepHook(nullptr);
        const Recovery::Found found = Recovery::inspect(folder, {});
        int now = 1;
        if (found.usable)
        {
            const std::map<std::string, std::string> copy = copyOf();
            EXPECT_TRUE(copy == olderCopy || copy == newerCopy) << "a mix taken for a copy";
            now = copy == newerCopy ? 2 : 0;
        }
        EXPECT_GE(now, state) << found.reason;
        state = now;
    }
    EXPECT_EQ(state, 2);
}

} // namespace
