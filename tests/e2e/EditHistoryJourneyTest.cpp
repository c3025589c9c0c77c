// Undo and redo in the real editor: a user makes one edit of every kind,
// takes them all back with Ctrl+Z and brings them all back with Ctrl+Y. The
// saved files tell whether the world is back where it was; screenshots of the
// Edit menu whether its entries name the steps and grey out at the ends.

#include <gtest/gtest.h>

#include <string>

#include "support/EditorGestures.h"
#include "support/EditorScreen.h"
#include "support/WindowSession.h"

namespace
{

struct Saved
{
    std::string heights, scene, layers;  // layers: a copy of the image file
};

Saved saveAndRead(WindowSession& s, const std::string& name)
{
    saveWorld(s);
    closeNotice(s);
    Saved saved{s.readFile("Media/mapa.bin"), s.readFile("Media/scene.xml"), s.dir() + "/" + name + ".png"};
    runCommand("cp '" + s.dir() + "/Media/terrain.png' '" + saved.layers + "'");
    return saved;
}

void expectSame(const Saved& a, const Saved& b, const std::string& what)
{
    EXPECT_TRUE(a.heights == b.heights) << what << ": heightmap";
    EXPECT_EQ(a.scene, b.scene) << what << ": scene";
    EXPECT_EQ(channelChanges(a.layers, b.layers, "RGB"), 0) << what << ": layer image";
}

// The Edit menu open: a screenshot, then closed again by a click into the
// tool window's empty part.
std::string editMenu(WindowSession& s, const std::string& name)
{
    click(s, kEditMenu);
    const std::string shot = s.screenshot(name);
    click(s, {150, 480});
    return shot;
}

// The words "Undo" and "Redo" (greyed out or not), and what follows "Undo ".
const char* const kUndoWord = "40x16+78+32";
const char* const kRedoWord = "40x16+78+54";
const char* const kUndoStep = "60x16+122+32";

} // namespace

TEST(Journey, UndoAndRedoEveryKindOfEdit)
{
    WindowSession s;
    s.writeFile("Media/scene.xml", withoutWanderers(s.readFile("Media/scene.xml")));
    startEditor(s, "history-first-frame");
    const Saved start = saveAndRead(s, "history-start");
    const std::string nothing = editMenu(s, "history-menu-empty");

    // sculpt and paint at the road in front of the player
    chooseMode(s, kMapButton, "Edit map");
    click(s, {kBarLeft + kBarWidth / 5, kSizeBarY});
    click(s, {kBarLeft + kBarWidth - 20, kHeightBarY});
    clickStill(s, {520, 600});
    const std::string sculpted = editMenu(s, "history-menu-sculpt");
    EXPECT_GT(differingPixels(nothing, sculpted, kUndoWord, 0), 20) << "Undo is not greyed out any more";
    chooseMode(s, kPaintButton, "Edit texture");
    click(s, kLayerCombo);
    click(s, kRockEntry);
    clickStill(s, {420, 640});

    // an object inserted, the well dragged, turned and deleted, a lamp recoloured
    chooseMode(s, kObjectsButton, "Edit objects");
    clickStill(s, {860, 600});
    click(s, kTreeEntry);
    click(s, kInsertButton);
    clickStill(s, kWell);
    dragWith(s, "ctrl", kWell, {480, 330});
    clickStill(s, {480, 330}, 3);
    click(s, {kInspectorBarLeft + kInspectorBarWidth / 4, kRotationBarY});
    click(s, kDeleteObject);
    clickStill(s, kLantern);
    clickStill(s, kLantern, 3);
    click(s, kDiffuse);
    type(s, kEditRed, "0");
    type(s, kEditGreen, "0");
    type(s, kEditBlue, "255");
    click(s, kColourOk);
    click(s, kColourCancel);
    click(s, kCloseLight);
    const std::string recoloured = editMenu(s, "history-menu-recolour");
    EXPECT_GT(differingPixels(sculpted, recoloured, kUndoStep, 0), 20) << "the entry names the newest step";
    EXPECT_EQ(differingPixels(nothing, recoloured, kRedoWord, 0), 0) << "nothing to redo: greyed";

    const Saved edited = saveAndRead(s, "history-edited");
    EXPECT_FALSE(edited.heights == start.heights);
    EXPECT_NE(edited.scene, start.scene);
    EXPECT_GT(channelChanges(start.layers, edited.layers, "B"), 0) << "rock was painted";

    // back to the start, one step at a time, and forward again
    const int steps = 7;  // sculpt, paint, insert, drag, rotate, delete, colour
    for (int i = 0; i < steps; ++i)
        key(s, "ctrl+z");
    const std::string undone = editMenu(s, "history-menu-all-undone");
    EXPECT_EQ(differingPixels(nothing, undone, kUndoWord, 0), 0) << "nothing left to undo: greyed";
    EXPECT_GT(differingPixels(nothing, undone, kRedoWord, 0), 20) << "Redo is not greyed out";
    key(s, "ctrl+z");  // one more does nothing
    expectSame(saveAndRead(s, "history-undone"), start, "all undone");

    for (int i = 0; i < steps; ++i)
        key(s, "ctrl+y");
    expectSame(saveAndRead(s, "history-redone"), edited, "all redone");
    const std::string redone = editMenu(s, "history-menu-all-redone");
    EXPECT_EQ(differingPixels(recoloured, redone, kUndoStep, 0), 0) << "Undo Diffuse colour again";
    EXPECT_EQ(differingPixels(nothing, redone, kRedoWord, 0), 0) << "nothing to redo: greyed";

    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}
