// The editor driven like a user drives it: the real program under the test
// display, real clicks and keys through xdotool. State is read from what the
// program writes (saved world files, its log, standard output, its own
// screenshots) and from screenshots of the window, never from text on screen.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "support/EditorGestures.h"
#include "support/EditorScreen.h"
#include "support/WindowSession.h"

namespace fs = std::filesystem;

// Walk mode: only a left click on the ground sends the player off; the
// coordinate read-out follows the player.
TEST(ShellWindow, WalkModeLeftClickMovesThePlayerOtherButtonsDoNot)
{
    WindowSession s;
    startEditor(s, "shell-first-frame");
    const std::string still = s.screenshot("shell-walk-start");
    const Point ground{520, 600};

    click(s, ground, 3);
    click(s, ground, 2);
    letFramesRun(s);
    const std::string afterOthers = s.screenshot("shell-walk-right-middle");
    EXPECT_EQ(differingPixels(still, afterOthers, kLocCrop, 0), 0) << "right or middle click moved the player";

    click(s, ground, 1);
    std::string walking;
    EXPECT_TRUE(eventually(
        [&] {
            walking = s.screenshot("shell-walk-left");
            return differingPixels(still, walking, kLocCrop, 0) > 0;
        },
        30))
        << "the player did not walk: " << walking;

    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}

// The brush in edit-map mode: the untouched bars give size 0 and height 0,
// which changes nothing; with the bars moved, a left and a right click each
// raise the heights around the sample under the cursor and nowhere else.
TEST(ShellWindow, BrushChangesHeightsOnlyUnderTheCursorWithEitherButton)
{
    WindowSession s;
    const std::string original = s.readFile("Media/mapa.bin");
    ASSERT_EQ(original.size(), 2u * 1000 * 1000);
    const HeightmapFile before(original);
    startEditor(s, "shell-first-frame");

    click(s, kMapButton);
    ASSERT_TRUE(eventually([&] { return count(s.stdoutText(), "Edit map \n") == 1; }, 10)) << s.stdoutText();

    // the brush as it starts raises the ground at once
    const Point left{400, 700}, right{900, 380};
    clickStill(s, left, 1);
    clickStill(s, right, 3);
    saveWorld(s);
    closeNotice(s);
    EXPECT_FALSE(s.readFile("Media/mapa.bin") == original) << "the starting brush changed nothing";

    // a small brush, raising
    click(s, {kBarLeft + kBarWidth / 12, kSizeBarY});
    click(s, {kBarLeft + kBarWidth - 20, kHeightBarY});
    s.screenshot("shell-brush-bars");
    // A release on the tool window belongs to the GUI: no stroke on the
    // ground behind it.
    click(s, {160, 460});
    clickStill(s, left, 1);
    clickStill(s, right, 3);
    s.screenshot("shell-brush-strokes");
    saveWorld(s);
    closeNotice(s);

    const std::string edited = s.readFile("Media/mapa.bin");
    ASSERT_EQ(edited.size(), original.size());
    const HeightmapFile after(edited);
    const Sample expected[2] = {sampleOf(groundUnder(left.x, left.y, before).value()),
                                sampleOf(groundUnder(right.x, right.y, before).value())};
    const double reach = 20; // brush radius (small) plus the aim's tolerance
    ASSERT_GT(std::hypot(expected[0].column - expected[1].column, expected[0].row - expected[1].row), 2 * reach);

    double sumC[2] = {0, 0}, sumR[2] = {0, 0};
    int changed[2] = {0, 0}, elsewhere = 0, lowered = 0;
    for (int row = 0; row < HeightmapFile::kSize; ++row)
        for (int column = 0; column < HeightmapFile::kSize; ++column)
        {
            if (after.at(column, row) == before.at(column, row))
                continue;
            if (after.at(column, row) < before.at(column, row))
                ++lowered;
            int which = -1;
            for (int k = 0; k < 2; ++k)
                if (std::hypot(column - expected[k].column, row - expected[k].row) <= reach)
                    which = k;
            if (which < 0)
            {
                ++elsewhere;
                continue;
            }
            ++changed[which];
            sumC[which] += column;
            sumR[which] += row;
        }
    EXPECT_EQ(elsewhere, 0) << "heights changed away from both clicks (under the tool window?)";
    EXPECT_EQ(lowered, 0) << "the raising brush lowered samples";
    for (int k = 0; k < 2; ++k)
    {
        SCOPED_TRACE(k == 0 ? "left click" : "right click");
        ASSERT_GT(changed[k], 0) << "nothing changed near sample " << expected[k].column << ", " << expected[k].row;
        EXPECT_NEAR(sumC[k] / changed[k], expected[k].column, 3);
        EXPECT_NEAR(sumR[k] / changed[k], expected[k].row, 3);
    }

    // Escape also ends the program in edit-texture mode, with the pointer
    // resting over the tool window.
    click(s, kPaintButton);
    EXPECT_TRUE(eventually([&] { return count(s.stdoutText(), "Edit texture \n") == 1; }, 10));
    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}

// Edit-objects mode: selection shows the joint node's bounding box and a
// second selection moves it; X and Y drags move the selection along one axis
// by the pixel distance; C clears the selection, so I then moves nothing; I
// moves the selected object to the 3D pointer; a click at the sky logs the
// picking error.
TEST(ShellWindow, ObjectsSelectDragClearAndMoveToPointer)
{
    WindowSession s;
    s.writeFile("Media/scene.xml", withoutWanderers(s.readFile("Media/scene.xml")));
    const HeightmapFile heights(s.readFile("Media/mapa.bin"));
    startEditor(s, "shell-first-frame");

    click(s, kObjectsButton);
    ASSERT_TRUE(eventually([&] { return count(s.stdoutText(), "Edit objects \n") == 1; }, 10)) << s.stdoutText();

    // The well left of the player and the lantern of the lamp post right of
    // it, as the start view shows them; their boxes do not overlap on screen.
    const Point well = kWell, lantern = kLantern;
    const char* wellCrop = "140x210+458+125";
    const char* lampCrop = "45x200+652+155";
    const Point aside{800, 650}; // the cursor out of the compared regions
    moveStill(s, aside);
    letFramesRun(s);
    const std::string none = s.screenshot("shell-objects-none");

    clickStill(s, well);
    moveStill(s, aside);
    letFramesRun(s);
    const std::string wellShot = s.screenshot("shell-objects-well");
    EXPECT_GT(differingPixels(none, wellShot, wellCrop), 100) << "no box on the well: " << wellShot;
    EXPECT_LT(differingPixels(none, wellShot, lampCrop), 20) << wellShot;

    clickStill(s, lantern);
    moveStill(s, aside);
    letFramesRun(s);
    const std::string lampShot = s.screenshot("shell-objects-lamp");
    EXPECT_LT(differingPixels(none, lampShot, wellCrop), 20) << "the well's box stayed: " << lampShot;
    EXPECT_GT(differingPixels(none, lampShot, lampCrop), 50) << "no box on the lamp: " << lampShot;

    // X held: 60 pixels to the right add 60 to x (the anchor is the release
    // that selected the lamp, so the drag starts there). Only the horizontal
    // motion counts; the drag ends on open ground, so that its release keeps
    // the lamp selected instead of picking what lies under the cursor.
    dragWith(s, "x", lantern, {lantern.x + 60, 400}, 1);
    // Y held: 40 pixels up add 40 to y; only the vertical motion counts.
    dragWith(s, "y", {lantern.x + 60, 400}, {lantern.x + 92, 400 - 40}, 1);
    s.screenshot("shell-objects-dragged");
    ASSERT_TRUE(s.running()) << s.stderrText();

    // A click on the ground puts the 3D pointer there and keeps the lamp
    // selected; cleared, I has nothing to move.
    const Point ground{820, 640};
    clickStill(s, ground);
    key(s, "c");
    key(s, "i");
    letFramesRun(s);
    // The same spot again hits the pointer's sphere, which belongs to no
    // placed object: nothing to select, and the editor goes on.
    clickStill(s, ground);
    letFramesRun(s);
    ASSERT_TRUE(s.running()) << "clicking the 3D pointer ended the editor";

    // The well to the pointer: select it, then I.
    clickStill(s, well);
    key(s, "i");
    letFramesRun(s);
    s.screenshot("shell-objects-well-moved");
    saveWorld(s);
    closeNotice(s);

    const std::string scene = s.readFile("Media/scene.xml");
    World lamp, wellAt;
    ASSERT_TRUE(nodePosition(scene, "lamp1", lamp)) << scene;
    ASSERT_TRUE(nodePosition(scene, "well", wellAt)) << scene;
    EXPECT_NEAR(lamp.x, -20 + 60, 1e-3) << "X drag";
    EXPECT_NEAR(lamp.y, 263 + 40, 1e-3) << "Y drag";
    EXPECT_NEAR(lamp.z, 120, 1e-3) << "no drag moves z";
    const World target = groundUnder(ground.x, ground.y, heights).value();
    EXPECT_NEAR(wellAt.x, target.x, 25) << "I moves the selection to the pointer";
    EXPECT_NEAR(wellAt.z, target.z, 25);
    EXPECT_NEAR(wellAt.y, target.y, 25);

    // Turn the camera up to the sky (a right drag turns it), then click
    // there: nothing to pick.
    const size_t errors = count(s.readFile("Ogre.log"), "Thers no object to return");
    s.moveMouse(600, 650);
    inputSeen(s);
    runCommand("timeout 10 xdotool mousedown 3");
    inputSeen(s);
    s.moveMouse(600, 250);
    inputSeen(s);
    s.moveMouse(600, 60);
    inputSeen(s);
    runCommand("timeout 10 xdotool mouseup 3");
    inputSeen(s);
    letFramesRun(s);
    s.screenshot("shell-objects-sky");
    clickStill(s, {600, 200});
    EXPECT_TRUE(eventually([&] { return count(s.readFile("Ogre.log"), "Thers no object to return") > errors; }, 15))
        << "no picking error logged for a click at the sky";

    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}

// Keys: WASD move the camera only in the editing modes; R cycles solid,
// wireframe, points and back; H hides and restores the tool window; SysRq
// writes a JPEG of the window; Escape ends edit-map mode with the pointer on
// the tool window.
TEST(ShellWindow, KeyCommandsAndCameraKeys)
{
    WindowSession s;
    s.writeFile("Media/scene.xml", withoutWanderers(s.readFile("Media/scene.xml")));
    startEditor(s, "shell-first-frame");
    s.moveMouse(kMapButton.x, kMapButton.y);
    letFramesRun(s);
    const std::string start = s.screenshot("shell-keys-start");

    // Walk mode: W held does not move the camera; held two seconds, as long
    // as it flies far in the editing modes.
    xdo(s, "keydown w");
    pause(2.0);
    xdo(s, "keyup w");
    inputSeen(s);
    const std::string walkW = s.screenshot("shell-keys-walk-w");
    EXPECT_LT(differingPixels(start, walkW, kWorldCrop), kWorldPixels / 50) << walkW;

    // R: wireframe, points, solid again.
    key(s, "r");
    std::string wire;
    EXPECT_TRUE(eventually(
        [&] {
            wire = s.screenshot("shell-keys-wireframe");
            return differingPixels(start, wire, kWorldCrop) > kWorldPixels / 4;
        },
        20))
        << wire;
    key(s, "r");
    std::string points;
    EXPECT_TRUE(eventually(
        [&] {
            points = s.screenshot("shell-keys-points");
            return differingPixels(wire, points, kWorldCrop) > kWorldPixels / 20;
        },
        20))
        << points;
    key(s, "r");
    std::string solid;
    EXPECT_TRUE(eventually(
        [&] {
            solid = s.screenshot("shell-keys-solid");
            return differingPixels(start, solid, kWorldCrop) < kWorldPixels / 100;
        },
        20))
        << solid;

    // H twice: the tool window goes and comes back.
    key(s, "h");
    std::string hidden;
    EXPECT_TRUE(eventually(
        [&] {
            hidden = s.screenshot("shell-keys-gui-hidden");
            return differingPixels(start, hidden, kToolWindowCrop) > 300L * 470 / 4;
        },
        20))
        << hidden;
    key(s, "h");
    std::string shown;
    EXPECT_TRUE(eventually(
        [&] {
            shown = s.screenshot("shell-keys-gui-shown");
            return differingPixels(start, shown, kToolWindowCrop) < 300L * 470 / 100;
        },
        20))
        << shown;

    // SysRq: a timestamped JPEG of the whole window in the working folder.
    key(s, "Print");
    std::string jpeg;
    EXPECT_TRUE(eventually(
        [&] {
            for (const auto& entry : fs::directory_iterator(s.dir()))
            {
                const std::string name = entry.path().filename().string();
                if (name.rfind("screenshot", 0) == 0 && entry.path().extension() == ".jpg" &&
                    entry.file_size() > 0)
                    jpeg = entry.path().string();
            }
            return !jpeg.empty();
        },
        20))
        << "no screenshot file";
    if (!jpeg.empty())
    {
        // written whole within the frame that took the key
        inputSeen(s);
        EXPECT_EQ(runCommand("identify -format '%w %h' '" + jpeg + "' 2>&1"), "1024 768");
        const ImageStats stats = imageStats(jpeg);
        EXPECT_GT(stats.stddev, 0.05) << "the screenshot is one flat colour: " << jpeg;
        runCommand("cp '" + jpeg + "' '" + artifactsDir() + "/shell-keys-sysrq.jpg'");
    }

    // Edit-map mode: W held moves the camera forward.
    click(s, kMapButton);
    ASSERT_TRUE(eventually([&] { return count(s.stdoutText(), "Edit map \n") == 1; }, 10));
    const std::string mapStart = s.screenshot("shell-keys-map-start");
    xdo(s, "keydown w");
    std::string moved;
    EXPECT_TRUE(eventually(
        [&] {
            moved = s.screenshot("shell-keys-map-w");
            return differingPixels(mapStart, moved, kWorldCrop) > kWorldPixels / 10;
        },
        20))
        << moved;
    xdo(s, "keyup w");

    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}
