// The terrain tools and the heightmap interchange in the running editor:
// a Smooth drag across a raised hill lowers it as one step of the history,
// and the World menu's export and import go through the file dialog.

#include <gtest/gtest.h>

#include <string>

#include "support/EditorGestures.h"
#include "support/EditorScreen.h"
#include "support/HeightmapFile.h"
#include "support/WindowSession.h"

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

    // import the ramp onto heights -100..300 (the village stays on the ground)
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
