// Selections of many objects in the real editor: Shift+clicks, one drag for
// all, one undo for all; a Shift+drag rectangle; Ctrl+D; a typed position in
// the object inspector. The outcome is read from the saved scene, the log
// and screenshots.

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

#include "support/EditorGestures.h"
#include "support/EditorScreen.h"
#include "support/WindowSession.h"

namespace
{

// Objects of the start view (see ShellWindowTest): the well, the lantern of
// lamp1, and open ground beside the path.
const char* const kWellCrop = "140x210+458+125";
const char* const kLampCrop = "45x200+652+155";
const Point kAside{800, 650};

// The object inspector's typed position fields and its Place button (client
// area at 724, 92).
constexpr Point kPlaceX{832, 373}, kPlaceY{903, 373}, kPlaceZ{974, 373}, kPlace{793, 441};

void startInObjectsMode(WindowSession& s, const std::string& shot)
{
    s.writeFile("Media/scene.xml", withoutWanderers(s.readFile("Media/scene.xml")));
    startEditor(s, shot);
    click(s, kObjectsButton);
    ASSERT_TRUE(eventually([&] { return count(s.stdoutText(), "Edit objects \n") == 1; }, 10)) << s.stdoutText();
}

// A click with Shift held, the camera kept still.
void shiftClick(WindowSession& s, Point p)
{
    moveStill(s, p);
    xdo(s, "keydown shift");
    inputSeen(s);
    runCommand("timeout 10 xdotool click 1");
    inputSeen(s);
    xdo(s, "keyup shift");
    guiSettled(s);
}

World placed(const std::string& scene, const std::string& name)
{
    World w{NAN, NAN, NAN};
    EXPECT_TRUE(nodePosition(scene, name, w)) << name;
    return w;
}

size_t nodesNamedLike(const std::string& scene, const std::string& base)
{
    const std::regex re("<node name=\"" + base + "[0-9]+\"");
    return size_t(std::distance(std::sregex_iterator(scene.begin(), scene.end(), re), std::sregex_iterator()));
}

} // namespace

// Shift+click adds a second object (both show their boxes), one drag moves
// both by the same amount, and one Ctrl+Z brings both back.
TEST(GroupSelection, ShiftClickTwoMoveThemWithOneDragAndOneUndo)
{
    WindowSession s;
    startInObjectsMode(s, "group-first-frame");
    moveStill(s, kAside);
    letFramesRun(s);
    const std::string none = s.screenshot("group-none");

    clickStill(s, kWell);
    shiftClick(s, kLantern);
    moveStill(s, kAside);
    letFramesRun(s);
    const std::string both = s.screenshot("group-two-selected");
    EXPECT_GT(differingPixels(none, both, kWellCrop), 100) << "no box on the well: " << both;
    EXPECT_GT(differingPixels(none, both, kLampCrop), 50) << "no box on the lamp: " << both;

    // the drag starts on the well and goes down the path over the ground
    dragWith(s, "ctrl", kWell, {kWell.x - 40, kWell.y + 160}, 4);
    letFramesRun(s);
    s.screenshot("group-two-dragged");
    saveWorld(s);
    closeNotice(s);
    const std::string moved = s.readFile("Media/scene.xml");
    const World well = placed(moved, "well"), lamp = placed(moved, "lamp1");
    EXPECT_GT(std::hypot(well.x + 180, well.z - 330), 100) << "the well moved";
    EXPECT_NEAR(lamp.x - (-20), well.x - (-180), 0.01) << "both moved by the same amount";
    EXPECT_NEAR(lamp.z - 120, well.z - 330, 0.01);
    EXPECT_NEAR(lamp.y, 263, 1e-3) << "a ground drag keeps heights";

    key(s, "ctrl+z");
    saveWorld(s);
    closeNotice(s);
    const std::string back = s.readFile("Media/scene.xml");
    const World wellBack = placed(back, "well"), lampBack = placed(back, "lamp1");
    EXPECT_NEAR(wellBack.x, -180, 1e-3);
    EXPECT_NEAR(wellBack.z, 330, 1e-3);
    EXPECT_NEAR(lampBack.x, -20, 1e-3);
    EXPECT_NEAR(lampBack.z, 120, 1e-3);
    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}

// A Shift+drag from open ground draws a rectangle while the button is held
// and selects the objects in it; Ctrl+D then copies them beside themselves,
// and the saved scene has the copies under fresh names.
TEST(GroupSelection, ARectangleSelectsSeveralAndCtrlDDuplicatesThem)
{
    WindowSession s;
    startInObjectsMode(s, "group-rect-first-frame");
    const std::string before = s.readFile("Media/scene.xml");

    // from the path below the well up past the crates and the lamp
    const Point from{440, 430}, to{700, 150};
    moveStill(s, from);
    xdo(s, "keydown shift");
    inputSeen(s);
    runCommand("timeout 10 xdotool mousedown 1");
    inputSeen(s);
    s.moveMouse(570, 290);
    inputSeen(s);
    s.moveMouse(to.x, to.y);
    inputSeen(s);
    letFramesRun(s);
    const std::string drawing = s.screenshot("group-rectangle");
    // the frame's yellow edge along the rectangle's bottom
    const Rgb edge = pixel(drawing, {570, 429});
    EXPECT_GT(edge.r, 200) << drawing;
    EXPECT_GT(edge.g, 170) << drawing;
    EXPECT_LT(edge.b, 120) << drawing;
    runCommand("timeout 10 xdotool mouseup 1");
    inputSeen(s);
    xdo(s, "keyup shift");
    inputSeen(s);
    ASSERT_TRUE(eventually([&] { return count(s.readFile("Ogre.log"), " objects in the rectangle, ") == 1; }, 10));
    std::smatch m;
    const std::string log = s.readFile("Ogre.log");
    ASSERT_TRUE(std::regex_search(log, m, std::regex("Selection: ([0-9]+) objects in the rectangle, ([0-9]+) selected")));
    const int found = std::stoi(m[1]);
    EXPECT_GE(found, 3) << "the well, the crates and the lamp";
    EXPECT_EQ(std::stoi(m[2]), found);
    moveStill(s, kAside);
    letFramesRun(s);
    s.screenshot("group-rectangle-selected");

    key(s, "ctrl+d");
    ASSERT_TRUE(eventually([&] { return count(s.readFile("Ogre.log"), "Duplicate: ") == 1; }, 10));
    letFramesRun(s);
    s.screenshot("group-duplicated");
    saveWorld(s);
    closeNotice(s);
    const std::string saved = s.readFile("Media/scene.xml");
    EXPECT_EQ(count(saved, "<node name=") - count(before, "<node name="), size_t(found) + 2)
        << "each copy, and the crates' two child nodes once more";
    EXPECT_EQ(nodesNamedLike(saved, "well"), 1u) << saved;
    EXPECT_EQ(nodesNamedLike(saved, "lamp1"), 1u) << saved;
    EXPECT_EQ(nodesNamedLike(saved, "crates"), 1u) << saved;
    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}

// The inspector's typed position moves the object there as one step.
TEST(GroupSelection, ATypedPositionInTheInspectorPlacesTheObject)
{
    WindowSession s;
    startInObjectsMode(s, "group-place-first-frame");
    clickStill(s, kWell);
    clickStill(s, kWell, 3);  // right click on the selection: its inspector
    const std::string open = s.screenshot("group-inspector");
    type(s, kPlaceX, "-100");
    type(s, kPlaceY, "5");
    type(s, kPlaceZ, "300");
    click(s, kPlace);
    letFramesRun(s);
    s.screenshot("group-placed");
    saveWorld(s);
    closeNotice(s);
    const World well = placed(s.readFile("Media/scene.xml"), "well");
    EXPECT_NEAR(well.x, -100, 1e-3);
    EXPECT_NEAR(well.y, 5, 1e-3);
    EXPECT_NEAR(well.z, 300, 1e-3);

    key(s, "Escape");  // the field's focus back to the editor
    key(s, "ctrl+z");
    saveWorld(s);
    closeNotice(s);
    const World back = placed(s.readFile("Media/scene.xml"), "well");
    EXPECT_NEAR(back.x, -180, 1e-3) << "one undo takes the whole placement back";
    EXPECT_NEAR(back.y, -2, 1e-3);
    EXPECT_NEAR(back.z, 330, 1e-3);
    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}
