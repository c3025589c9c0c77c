// The editor never drops unsaved work without asking: the tools window says
// when there is work to save, Ctrl+S saves, Escape and the window's close
// button ask first, a save that fails keeps the editor open, and a killed
// editor offers its last recovery copy at the next start.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/EditorGestures.h"
#include "support/EditorScreen.h"
#include "support/WindowSession.h"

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
    pause(settle::kClick);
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
    escapeAsks(s);
    key(s, "Escape");
    pause(1.0);
    ASSERT_TRUE(s.running());
    escapeAsks(s);
    click(s, kQuitCancel);
    pause(1.0);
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
    pause(2.0);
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
    pause(settle::kClick);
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
        pause(settle::kClick);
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
