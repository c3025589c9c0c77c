// The overview map in the running editor: M and the World menu open it, a
// stroke shows on it while it is open, a click moves the edit camera there
// (and in walk mode the player, whom the camera follows), Escape closes it,
// and M typed into a text field is typing.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/EditorGestures.h"
#include "support/EditorScreen.h"
#include "support/WindowSession.h"
#include "support/WindowSteps.h"

namespace
{
// The map window "w8" at (616, 34); the default 1000² world's 500 x 500
// picture fills its 384 x 384 box, the client area 8 px in and 32 px down.
constexpr Point kMapOrigin{624, 66};
constexpr int kMapSide = 384;
const char* kMapCrop = "384x384+624+66";
// The World menu's last entry.
constexpr Point kOverviewItem{80, 172};
// The default world spans -10000 .. 10000 in x and z (1000 samples, 20 units
// apart): one pixel of the box is 52 units.
constexpr double kWorldSide = 20000.0;
constexpr double kWorldLow = -10000.0;

Point onMap(double x, double z)
{
    return {kMapOrigin.x + int((x - kWorldLow) / kWorldSide * kMapSide),
            kMapOrigin.y + int((z - kWorldLow) / kWorldSide * kMapSide)};
}

// The last "Overview map: <who> to x, y, z" line's numbers; false when none.
bool lastMove(const std::string& log, const std::string& who, double& x, double& y, double& z)
{
    const std::string head = "Overview map: " + who + " to ";
    const size_t at = log.rfind(head);
    return at != std::string::npos && std::sscanf(log.c_str() + at + head.size(), "%lf, %lf, %lf", &x, &y, &z) == 3;
}

ImageStats cropStats(const std::string& shot, const std::string& crop, const std::string& name)
{
    const std::string out = artifactsDir() + "/" + name + ".png";
    runCommand("convert '" + shot + "' -crop " + crop + " +repage '" + out + "'");
    return imageStats(out);
}
} // namespace

TEST(OverviewMap, OpensFollowsEditsAndMovesTheViewWhereClicked)
{
    WindowSession s;
    s.writeFile("Media/scene.xml", withoutWanderers(s.readFile("Media/scene.xml")));
    startEditor(s, "overview-first-frame");
    chooseMode(s, kMapButton, "Edit map");

    // M opens the map: the whole world in relief, not one flat colour
    key(s, "m");
    ASSERT_TRUE(s.waitForLog("Overview map: open, 500 x 500 pixels, 2 samples a pixel", 30)) << s.readFile("Ogre.log");
    guiSettled(s);
    const std::string opened = s.screenshot("overview-open");
    const ImageStats relief = cropStats(opened, kMapCrop, "overview-open-map");
    EXPECT_GT(relief.stddev, 0.03) << opened;
    EXPECT_GT(relief.colours, 30) << opened;

    // a strong stamp in the world shows on the open map within a few frames
    click(s, {kBarLeft + kBarWidth / 3, kSizeBarY});
    click(s, {kBarLeft + kBarWidth - 10, kHeightBarY});
    moveStill(s, {150, 600});
    letFramesRun(s);
    const std::string beforeStamp = s.screenshot("overview-before-stamp");
    clickStill(s, {450, 600});
    moveStill(s, {150, 600});
    ASSERT_TRUE(s.waitForFrames(8, 30));
    const std::string afterStamp = s.screenshot("overview-after-stamp");
    EXPECT_GT(differingPixels(beforeStamp, afterStamp, kMapCrop, 3), 20) << "the stamp is not on the map: " << afterStamp;

    // a click moves the edit camera over that point; its mark follows
    const Point target = onMap(-5000, 5000);
    clickStill(s, target);
    ASSERT_TRUE(s.waitForLog("Overview map: camera to", 30)) << s.readFile("Ogre.log");
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(lastMove(s.readFile("Ogre.log"), "camera", x, y, z)) << s.readFile("Ogre.log");
    EXPECT_NEAR(x, -5000, 60);
    EXPECT_NEAR(z, 5000, 60);
    moveStill(s, {150, 600});  // the pointer off the mark
    letFramesRun(s);
    const std::string moved = s.screenshot("overview-camera-moved");
    const Rgb mark = pixel(moved, target);
    EXPECT_GT(mark.r, 200) << "no camera mark where the map was clicked: " << moved;
    EXPECT_GT(mark.g, 200) << moved;
    EXPECT_GT(mark.b, 200) << moved;
    EXPECT_GT(differingPixels(afterStamp, moved, "300x160+320+540"), 300L * 160 / 5) << "the view did not move";

    // Escape closes the map; the World menu opens it again
    key(s, "Escape");
    ASSERT_TRUE(s.waitForLog("Escape: closed the overview map", 15)) << s.readFile("Ogre.log");
    click(s, kWorldMenu);
    click(s, kOverviewItem);
    EXPECT_TRUE(eventually([&] { return count(s.readFile("Ogre.log"), "Overview map: open") == 2; }, 15))
        << s.readFile("Ogre.log");

    // walk mode: the player goes there and the camera with it
    chooseMode(s, kWalkButton, "Walk");
    const Point walkTarget = onMap(5000, -5000);
    click(s, walkTarget);
    ASSERT_TRUE(s.waitForLog("Overview map: player to", 30)) << s.readFile("Ogre.log");
    ASSERT_TRUE(lastMove(s.readFile("Ogre.log"), "player", x, y, z)) << s.readFile("Ogre.log");
    EXPECT_NEAR(x, 5000, 60);
    EXPECT_NEAR(z, -5000, 60);
    s.moveMouse(150, 600);  // walk mode: a bare move does not turn the camera
    letFramesRun(s);
    const std::string walked = s.screenshot("overview-player-moved");
    const Rgb player = pixel(walked, walkTarget);
    EXPECT_GT(player.r, 180) << "no player mark where the map was clicked: " << walked;
    EXPECT_LT(player.g, 120) << walked;
    // the pages follow the player there: ground, not the empty background
    EXPECT_GT(cropStats(walked, "280x240+320+500", "overview-walked-world").mean, 0.08) << walked;

    // M typed into a field is a letter, not the map
    key(s, "Escape");
    ASSERT_TRUE(eventually([&] { return count(s.readFile("Ogre.log"), "Escape: closed the overview map") == 2; }, 15));
    chooseMode(s, kMapButton, "Edit map");
    click(s, kToolCombo);
    click(s, comboEntry(kToolCombo, 3));  // Set height shows its field
    click(s, kSetHeightField);
    key(s, "m");
    inputSeen(s);
    EXPECT_EQ(count(s.readFile("Ogre.log"), "Overview map: open"), 2u) << "M opened the map from a text field";
    key(s, "Escape");  // the field gives the keyboard back

    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}
