// The editor never drops unsaved work without asking: the tools window says
// when there is work to save, Ctrl+S saves, Escape and the window's close
// button ask first, a save that fails keeps the editor open, a killed
// editor offers its last recovery copy at the next start, and a save killed
// half-way is completed at the next start.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "support/EditorGestures.h"
#include "support/EditorScreen.h"
#include "support/WindowSession.h"
#include "platform/SafeFile.h"
#include "platform/SaveJournal.h"

using namespace kafle;

namespace
{

namespace fs = std::filesystem;

// The tools window's caption bar ("Kafle tools", or with "unsaved changes").
const char* const kCaptionCrop = "280x20+12+36";
const char* const kAsking = "Quit: unsaved changes, asking";

// One sculpt click on the road in front of the player.
void sculpt(WindowSession& s)
{
    chooseMode(s, kMapButton, "Edit map");
    click(s, {kBarLeft + kBarWidth / 5, kSizeBarY});
    click(s, {kBarLeft + kBarWidth - 20, kHeightBarY});
    clickStill(s, {520, 600});
}

// Escape, and wait for the question.
void escapeAsks(WindowSession& s)
{
    const size_t before = count(s.readFile("Ogre.log"), kAsking);
    key(s, "Escape");
    ASSERT_TRUE(eventually([&] { return count(s.readFile("Ogre.log"), kAsking) > before; }, 20))
        << "Escape with unsaved changes did not ask";
    inputSeen(s);
}

} // namespace

TEST(NeverLoseWork, QuittingWithUnsavedChangesAsksFirst)
{
    WindowSession s;
    const std::string original = s.readFile("Media/mapa.bin");
    startEditor(s, "lose-first-frame");
    const std::string clean = s.screenshot("lose-caption-clean");

    sculpt(s);
    const std::string edited = s.screenshot("lose-caption-modified");
    EXPECT_GT(differingPixels(clean, edited, kCaptionCrop, 0), 20) << "the caption does not say: unsaved changes";

    // Cancel, by Escape and by the button: the editor goes on
    // a key or click waits for frames after it: an editor that quits on it draws none
    escapeAsks(s);
    key(s, "Escape");
    inputSeen(s);
    ASSERT_TRUE(s.running());
    escapeAsks(s);
    click(s, kQuitCancel);
    inputSeen(s);
    ASSERT_TRUE(s.running());
    EXPECT_EQ(s.readFile("Media/mapa.bin"), original) << "nothing is saved by asking";

    // Ctrl+S saves as the button does, and the caption is clean again
    const size_t saves = count(s.readFile("Ogre.log"), " == Button hit - SaveToFile ==");
    xdo(s, "key ctrl+s");
    ASSERT_TRUE(eventually([&] { return count(s.readFile("Ogre.log"), " == Button hit - SaveToFile ==") > saves; }, 20));
    ASSERT_TRUE(eventually([&] { return s.readFile("Media/mapa.bin") != original; }, 20));
    closeNotice(s);
    const std::string saved = s.screenshot("lose-caption-saved");
    EXPECT_EQ(differingPixels(clean, saved, kCaptionCrop, 0), 0) << "still marked as unsaved";
    const std::string afterFirstSave = s.readFile("Media/mapa.bin");

    // a save that fails keeps the editor open with the notice
    sculpt(s);
    fs::remove(fs::path(s.dir()) / "Media" / "scene.xml");
    fs::create_directory(fs::path(s.dir()) / "Media" / "scene.xml");
    escapeAsks(s);
    key(s, "Return");  // "Save and quit"
    EXPECT_TRUE(s.waitForLog("Save failed: Media/scene.xml", 20));
    // frames go on after the failure: the editor did not quit
    guiSettled(s);
    ASSERT_TRUE(s.running()) << "quit although the save failed";
    EXPECT_EQ(s.readFile("Media/mapa.bin"), afterFirstSave) << "all or nothing";
    closeNotice(s);

    // the folder gone, Enter saves and quits
    fs::remove(fs::path(s.dir()) / "Media" / "scene.xml");
    escapeAsks(s);
    key(s, "Return");
    EXPECT_EQ(s.waitExit(30), 0) << s.stderrText();
    EXPECT_NE(s.readFile("Media/mapa.bin"), afterFirstSave) << "the second edit was not saved";
    EXPECT_TRUE(s.exists("Media/scene.xml"));
}

TEST(NeverLoseWork, ClosingTheWindowAsksAndQuitWithoutSavingKeepsTheFiles)
{
    WindowSession s;
    const std::string heights = s.readFile("Media/mapa.bin"), scene = s.readFile("Media/scene.xml");
    startEditor(s, "lose-first-frame");
    sculpt(s);
    const size_t before = count(s.readFile("Ogre.log"), kAsking);
    s.closeWindow();
    ASSERT_TRUE(eventually([&] { return count(s.readFile("Ogre.log"), kAsking) > before; }, 20))
        << "the close button did not ask";
    inputSeen(s);
    ASSERT_TRUE(s.running());
    click(s, kQuitDiscard);
    EXPECT_EQ(s.waitExit(30), 0) << s.stderrText();
    EXPECT_EQ(s.readFile("Media/mapa.bin"), heights);
    EXPECT_EQ(s.readFile("Media/scene.xml"), scene);
    EXPECT_FALSE(s.exists("Recovery")) << "a clean end leaves no recovery copy";
}

// Edits, a recovery copy, a kill: the next start offers the copy; Restore
// brings the edits back (not yet saved) — the ground and every object, the
// one inserted before the kill too —, Discard the world as it was saved.
TEST(NeverLoseWork, AKilledEditorOffersItsRecoveryCopy)
{
    setenv("KAFLE_RECOVERY_SECONDS", "3", 1);
    WindowSession s;
    const std::string heights = s.readFile("Media/mapa.bin"), scene = s.readFile("Media/scene.xml");
    const size_t houses = count(scene, "house.mesh");
    for (const bool restore : {true, false})
    {
        SCOPED_TRACE(restore ? "Restore" : "Discard");
        startEditor(s, "lose-first-frame");
        sculpt(s);
        if (restore)
        {
            // a new house at the pointer, then a copy that holds it
            click(s, kObjectsButton);
            clickStill(s, {520, 600});
            click(s, kHouseEntry);
            click(s, kInsertButton);
            ASSERT_TRUE(eventually(
                [&] {
                    const std::string log = s.readFile("Ogre.log");
                    return count(s.readFile("Recovery/scene.xml"), "house.mesh") == houses + 1 &&
                           count(log, "Recovery: copy written") == count(log, "Recovery: writing a copy");
                },
                60))
                << "no recovery copy holds the new house";
        }
        ASSERT_TRUE(s.waitForLog("Recovery: copy written", 60)) << "no recovery copy";
        const std::string copied = s.readFile("Recovery/mapa.bin");
        const std::string copiedScene = s.readFile("Recovery/scene.xml");
        EXPECT_NE(copied, heights);
        s.killNow();
        EXPECT_TRUE(s.exists("Recovery/recovery.txt"));
        EXPECT_EQ(s.readFile("Media/mapa.bin"), heights) << "the world's own files are never written by recovery";

        startEditor(s, restore ? "lose-restart-restore" : "lose-restart-discard");
        ASSERT_TRUE(s.waitForLog("Recovery: offering the copy from", 30)) << s.readFile("Ogre.log");
        guiSettled(s);
        s.screenshot(restore ? "lose-restore-dialog" : "lose-discard-dialog");
        if (restore)
        {
            click(s, kRestore);
            ASSERT_TRUE(s.waitForLog("Recovery: restored", 30)) << s.readFile("Ogre.log");
            s.screenshot("lose-restored");
            saveWorld(s);
            closeNotice(s);
            EXPECT_EQ(s.readFile("Media/mapa.bin"), copied) << "the save wrote what the copy held";
            // every object as the copy held it: names, meshes, places (the
            // villagers wander on meanwhile)
            const std::string saved = s.readFile("Media/scene.xml");
            EXPECT_EQ(withoutWanderers(saved), withoutWanderers(copiedScene));
            EXPECT_EQ(count(saved, "house.mesh"), houses + 1);
            EXPECT_EQ(count(saved, "<entity"), count(copiedScene, "<entity")) << "the villagers too";
            EXPECT_EQ(count(s.readFile("Ogre.log"), "[DotSceneLoader] Error"), 0u);
            EXPECT_FALSE(s.exists("Recovery")) << "a save leaves no stale copy";
            // back to the world as it was, for the Discard round
            s.writeFile("Media/mapa.bin", heights);
            s.writeFile("Media/scene.xml", scene);
        }
        else
        {
            click(s, kDiscardRecovery);
            ASSERT_TRUE(s.waitForLog("Recovery: discarded", 30));
            EXPECT_FALSE(s.exists("Recovery"));
            saveWorld(s);
            closeNotice(s);
            EXPECT_EQ(s.readFile("Media/mapa.bin"), heights) << "the world as it was saved";
        }
        EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
    }
    unsetenv("KAFLE_RECOVERY_SECONDS");
}

// The save of the real program killed at its second rename (strace stops it
// there, as a crash or a power cut would): on disk the new layer image stands
// beside the old heightmap, with the journal. The next start completes the
// save and says so; every file is then the new one the journal names.
TEST(NeverLoseWork, ASaveKilledBetweenItsRenamesIsCompletedAtTheNextStart)
{
    WindowSession s;
    const char* const names[] = {"terrain.png", "mapa.bin", "scene.xml"};
    // two bytes longer than any save writes it: old and new differ in every file
    s.writeFile("Media/mapa.bin", s.readFile("Media/mapa.bin") + "xx");
    std::map<std::string, std::string> old;
    for (const char* name : names)
        old[name] = s.readFile(std::string("Media/") + name);

    s.start({"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=rename", "-e",
             "inject=rename:signal=KILL:when=2"});
    // keys are taken from the ready line on; the world need not be drawn yet
    ASSERT_TRUE(s.waitForWindow(kStartSeconds)) << s.stderrText();
    ASSERT_TRUE(s.waitForLog(kReady, kStartSeconds)) << s.stderrText();
    inputSeen(s);
    xdo(s, "key ctrl+s");
    EXPECT_EQ(s.waitExit(60), -2 - SIGKILL) << s.stderrText();
    ASSERT_TRUE(s.exists("Media/save.journal")) << "not cut between its renames";
    EXPECT_NE(s.readFile("Media/terrain.png"), old["terrain.png"]) << "the first rename was not done";
    EXPECT_EQ(s.readFile("Media/mapa.bin"), old["mapa.bin"]) << "the second rename was done";
    SaveJournal journal;
    std::string reason;
    ASSERT_TRUE(SaveJournal::parse(s.readFile("Media/save.journal"), journal, reason)) << reason;
    ASSERT_EQ(journal.files.size(), 3u);

    startEditor(s, "killed-save-restart");
    EXPECT_TRUE(s.waitForLog("Start: the last save was cut short; it was completed, every file is the new one", 5));
    s.screenshot("killed-save-notice");
    for (const SaveJournal::File& f : journal.files)
    {
        SCOPED_TRACE(f.name);
        const std::string bytes = s.readFile("Media/" + f.name);
        EXPECT_EQ(bytes.size(), f.size);
        EXPECT_EQ(SaveJournal::checksum(bytes.data(), bytes.size()), f.checksum) << "not the new file";
        EXPECT_FALSE(s.exists("Media/" + f.name + ".kept"));
        EXPECT_FALSE(s.exists("Media/" + temporaryPath(f.name)));
    }
    EXPECT_FALSE(s.exists("Media/save.journal"));
    closeNotice(s);
    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}
