// The terrain tools and the heightmap interchange in the running editor:
// a Smooth drag across a raised hill lowers it as one step of the history,
// the World menu's export and import go through the file dialog, and the
// brush shows on the ground, the import dialog tells what a file will give
// before OK, and objects go back onto the ground and follow it.

#include <gtest/gtest.h>
#include <cstdlib>

#include <string>

#include "support/EditorGestures.h"
#include "support/WindowSteps.h"
#include "terrain/GroundSurface.h"
#include "support/EditorScreen.h"
#include "support/HeightmapFile.h"
#include "support/WindowSession.h"

using namespace kafle;

namespace
{
HeightmapFile savedHeights(WindowSession& s)
{
    saveWorld(s);
    closeNotice(s);
    return HeightmapFile(s.readFile("Media/mapa.bin"));
}

void chooseFromCombo(WindowSession& s, Point combo, int index)
{
    click(s, combo);
    click(s, comboEntry(combo, index));
}

void openWorldMenuItem(WindowSession& s, Point item)
{
    click(s, kWorldMenu);
    click(s, item);
}

// Height of the saved ground under a world point, as the editor reads it.
float groundUnder(const HeightmapFile& heights, double x, double z)
{
    GroundSurface ground;
    ground.grid = reinterpret_cast<const uint16_t*>(heights.samples.data());
    ground.width = ground.height = HeightmapFile::kSize;
    float y = 0;
    EXPECT_TRUE(ground.heightAt(float(x), float(z), y)) << x << ", " << z;
    return y;
}

// The saved world's well: its position and the ground under it.
struct Placed
{
    World at;
    float ground = 0;
};
Placed savedWell(WindowSession& s)
{
    const HeightmapFile heights = savedHeights(s);
    Placed well;
    EXPECT_TRUE(nodePosition(s.readFile("Media/scene.xml"), "well", well.at));
    well.ground = groundUnder(heights, well.at.x, well.at.z);
    return well;
}
}

TEST(TerrainTools, SmoothDraggedAcrossAHillLowersItAsOneStep)
{
    WindowSession s;
    const HeightmapFile before(s.readFile("Media/mapa.bin"));
    startEditor(s, "tools-first-frame");
    chooseMode(s, kMapButton, "Edit map");

    // a sharp hill: a small brush raising, three clicks
    const Point hill{560, 560};
    click(s, {kBarLeft + kBarWidth / 25, kSizeBarY});
    click(s, {kBarLeft + kBarWidth - 10, kHeightBarY});
    for (int k = 0; k < 3; ++k)
        clickStill(s, hill);
    const HeightmapFile raised = savedHeights(s);
    size_t peak = 0;
    for (size_t k = 0; k < raised.samples.size(); ++k)
        if (raised.samples[k] - before.samples[k] > raised.samples[peak] - before.samples[peak])
            peak = k;
    ASSERT_GT(raised.samples[peak] - before.samples[peak], 100) << "the clicks raised no hill";

    // Smooth with a bigger brush, dragged across it
    chooseFromCombo(s, kToolCombo, 1);
    s.screenshot("tools-smooth-chosen");
    click(s, {kBarLeft + kBarWidth / 6, kSizeBarY});
    dragWith(s, "ctrl", {hill.x - 120, hill.y}, {hill.x + 120, hill.y}, 8);
    const HeightmapFile smoothed = savedHeights(s);
    EXPECT_LT(smoothed.samples[peak], raised.samples[peak] - 20) << "the drag did not smooth the hill";

    // the whole drag is one step: one undo gives the raised hill back
    click(s, kEditMenu);
    click(s, kUndoItem);
    const HeightmapFile undone = savedHeights(s);
    EXPECT_TRUE(undone.samples == raised.samples) << "one undo did not take the whole drag back";

    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}

TEST(TerrainTools, ExportAndImportThroughTheFileDialog)
{
    WindowSession s;
    // a 257 x 257 ramp as another program writes it: white at the top
    runCommand("cd '" + s.dir() + "' && convert -size 257x257 gradient: -depth 16 ramp.png");
    startEditor(s, "tools-first-frame");

    // export: the dialog offers heightmap.png in the world folder
    openWorldMenuItem(s, kExportHeightsItem);
    s.screenshot("tools-export-dialog");
    click(s, kFileOk);
    ASSERT_TRUE(s.waitForLog("Export: heightmap written to", 30)) << s.readFile("Ogre.log");
    EXPECT_EQ(runCommand("identify -format '%w %h %z' '" + s.dir() + "/heightmap.png'"), "1000 1000 16");
    closeNotice(s);

    // import the ramp onto heights -100..300 (the village stays on the
    // ground), in Map mode: the edit camera stays where it is, while in walk
    // mode it would follow the player up or down with the imported ground
    chooseMode(s, kMapButton, "Edit map");
    const std::string start = s.screenshot("tools-before-import");
    openWorldMenuItem(s, kImportHeightsItem);
    type(s, kFileName, "ramp.png");
    type(s, kRangeLow, "-100");
    type(s, kRangeHigh, "300");
    s.screenshot("tools-import-dialog");
    click(s, kFileOk);
    ASSERT_TRUE(s.waitForLog("Import: heightmap read from", 30)) << s.readFile("Ogre.log");
    letFramesRun(s);
    const std::string imported = s.screenshot("tools-after-import");
    EXPECT_GT(differingPixels(start, imported, kWorldCrop), kWorldPixels / 20) << "the view did not change";

    const HeightmapFile heights = savedHeights(s);
    ASSERT_EQ(heights.samples.size(), size_t(HeightmapFile::kSize) * HeightmapFile::kSize);
    EXPECT_NEAR(heights.at(500, 0), 300, 2);
    EXPECT_NEAR(heights.at(500, 999), -100, 2);
    EXPECT_NEAR(heights.at(0, 500), heights.at(999, 500), 2) << "a ramp from top to bottom";

    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}

// The well lifted with Y held goes back onto the ground by G and by the
// inspector's button; in Map mode the brush's outline lies on the ground
// under the cursor (not while it is over the tools) and the read-out gives
// the point there; a first click with the brush as it starts changes the
// ground visibly; the import dialog tells the size, values and heights of a
// full-range 16-bit file before OK, which the import then gives, and the
// well stays on the ground the import moves.
TEST(TerrainTools, OutlinePreviewAndObjectsOnTheGround)
{
    WindowSession s;
    s.writeFile("Media/scene.xml", withoutWanderers(s.readFile("Media/scene.xml")));
    runCommand("cd '" + s.dir() + "' && convert -size 257x257 gradient: -depth 16 ramp.png");
    startEditor(s, "ground-first-frame");

    chooseMode(s, kObjectsButton, "Edit objects");
    clickStill(s, kWell);
    const std::string standing = s.screenshot("ground-well");
    const Point lifted{kWell.x, kWell.y - 40};
    dragWith(s, "y", kWell, lifted);
    const std::string raised = s.screenshot("ground-well-lifted");
    key(s, "g");
    moveStill(s, kWell);
    const std::string dropped = s.screenshot("ground-well-dropped");
    const char* wellCrop = "160x200+440+180";
    ASSERT_GT(differingPixels(standing, raised, wellCrop), 1500) << "the drag did not lift the well";
    EXPECT_LT(differingPixels(standing, dropped, wellCrop), 300) << "G did not put the well back: " << dropped;
    dragWith(s, "y", kWell, lifted);
    clickStill(s, lifted, 3);
    s.screenshot("ground-inspector");
    click(s, kDropToGround);
    const Placed byButton = savedWell(s);
    EXPECT_NEAR(byButton.at.y, byButton.ground, 0.5) << "the button put the well back on the ground";

    // The outline under the cursor, gone over the tools window.
    chooseMode(s, kMapButton, "Edit map");
    const Point spot{600, 560};
    moveStill(s, spot);
    letFramesRun(s);
    const std::string outlined = s.screenshot("ground-outline");
    moveStill(s, {150, 420});
    letFramesRun(s);
    const std::string overTools = s.screenshot("ground-outline-over-tools");
    const std::string leftOfSpot = "160x160+" + std::to_string(spot.x - 200) + "+" + std::to_string(spot.y - 80);
    EXPECT_GT(differingPixels(outlined, overTools, leftOfSpot), 150) << "no outline left of the cursor: " << outlined;
    EXPECT_GT(differingPixels(outlined, overTools, kLocCrop, 0), 20) << "the read-out did not follow the cursor";

    // A first click with the starting brush: the ground changes where it is.
    clickStill(s, spot);
    moveStill(s, spot);
    letFramesRun(s);
    const std::string clicked = s.screenshot("ground-first-click");
    EXPECT_GT(differingPixels(outlined, clicked, "300x240+450+440"), 400) << "the first click changed nothing seen";

    // The import's preview, then the import it announced.
    openWorldMenuItem(s, kImportHeightsItem);
    s.screenshot("ground-import-dialog");
    type(s, kFileName, "ramp.png");
    EXPECT_TRUE(s.waitForLog("257 x 257 16-bit grey PNG;fitted to the world's 1000 x 1000;values 0 .. 65535;"
                             "heights 0 .. 2550: its lowest .. highest stretched",
                             30))
        << s.readFile("Ogre.log");
    s.screenshot("ground-import-preview");
    const size_t importAt = s.readFile("Ogre.log").size();
    click(s, kFileOk);
    ASSERT_TRUE(s.waitForLog("Import: heightmap read from", 30)) << s.readFile("Ogre.log");
    const Placed followed = savedWell(s);
    const HeightmapFile heights(s.readFile("Media/mapa.bin"));
    EXPECT_EQ(heights.at(0, 0), 2550);
    EXPECT_EQ(heights.at(999, 999), 0);
    EXPECT_NEAR(followed.at.y, followed.ground, 0.5) << "the well stayed on the imported ground";
    EXPECT_GT(std::abs(followed.at.y - byButton.at.y), 100) << "the import moved the ground under the well";
    // the import raised the ground under the player by over a thousand units
    // (it used to stay under the new ground): it keeps its height above it
    const std::string follows = "Player: follows the ground to height ";
    ASSERT_TRUE(eventually([&] { return count(s.readFile("Ogre.log").substr(importAt), follows) > 0; }, 10))
        << s.readFile("Ogre.log");
    const std::string log = s.readFile("Ogre.log");
    const size_t at = log.rfind(follows);
    EXPECT_GT(std::atof(log.c_str() + at + follows.size()), 1000.0) << log.substr(at, 80);

    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}
