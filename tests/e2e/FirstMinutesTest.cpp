// What a new user meets in the first minutes, in the real editor: a window
// resized, a camera that stops where it was flown, the mouse that turns the
// view only on a right drag, typing into fields, numbers that do not fit,
// the two inspectors and the colour picker, the selection's box, and a save
// that fails. Input goes through xdotool; outcomes are read from screenshots,
// saved files, the log and standard output.

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>

#include "support/EditorGestures.h"
#include "support/EditorScreen.h"
#include "support/WindowSession.h"

namespace
{

// Pixels of the 3D pointer's red sphere within `radius` pixels of a point.
long redPixelsNear(const std::string& png, Point p, int radius)
{
    const std::string crop = std::to_string(2 * radius) + "x" + std::to_string(2 * radius) + "+" +
                             std::to_string(p.x - radius) + "+" + std::to_string(p.y - radius);
    const std::string out = runCommand("convert '" + png + "' -crop " + crop +
                                       " +repage -fx 'r>0.45&&r>2.7*g&&b<0.13*r' -format '%[fx:mean*w*h]' info: 2>/dev/null");
    return std::atol(out.c_str());
}

// Mean red, green and blue (0..1) of a region.
struct Means
{
    double r = 0, g = 0, b = 0;
};
Means meanColour(const std::string& png, const std::string& crop)
{
    Means m;
    std::istringstream in(runCommand("convert '" + png + "' -crop " + crop +
                                     " +repage -format '%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]' info: 2>/dev/null"));
    in >> m.r >> m.g >> m.b;
    return m;
}

// The window's size as the X server has it.
std::string windowSize(WindowSession& s)
{
    const std::string geometry = runCommand("xdotool getwindowgeometry " + s.windowId);
    const size_t at = geometry.find("Geometry: ");
    return at == std::string::npos ? "" : geometry.substr(at + 10, geometry.find('\n', at) - at - 10);
}

void resize(WindowSession& s, int width, int height)
{
    runCommand("xdotool windowmove " + s.windowId + " 0 0 windowsize " + s.windowId + " " + std::to_string(width) +
               " " + std::to_string(height));
    const std::string wanted = std::to_string(width) + "x" + std::to_string(height);
    ASSERT_TRUE(eventually([&] { return windowSize(s) == wanted; }, 15)) << windowSize(s);
    // the editor draws at the new size once a screenshot of it is that wide
    ASSERT_TRUE(eventually(
        [&] {
            const std::string shot = s.screenshot("minutes-resized");
            return runCommand("identify -format '%w' '" + shot + "'") == std::to_string(width);
        },
        30));
    // the GUI laid out again for the new size, and drawn
    guiSettled(s);
    guiSettled(s);
}

// The picture of a region stands still: two screenshots a second apart agree.
bool standsStill(WindowSession& s, const std::string& crop, double seconds)
{
    return eventually(
        [&] {
            const std::string a = s.screenshot("minutes-still-a");
            pause(1.0);
            const std::string b = s.screenshot("minutes-still-b");
            return differingPixels(a, b, crop, 3) < 50;
        },
        seconds, 0.1);
}

void rightDrag(WindowSession& s, Point from, Point to)
{
    s.moveMouse(from.x, from.y);
    inputSeen(s);
    xdo(s, "mousedown 3");
    inputSeen(s);
    for (int i = 1; i <= 4; ++i)
    {
        s.moveMouse(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4);
        inputSeen(s);
    }
    xdo(s, "mouseup 3");
    inputSeen(s);
}

void holdKey(WindowSession& s, const std::string& keysym, double seconds)
{
    xdo(s, "keydown " + keysym);
    pause(seconds);
    xdo(s, "keyup " + keysym);
}

} // namespace

// The GUI follows the window's size: at 800 x 600 and at 1280 x 960 each mode
// button works where it is drawn, and a click on the ground puts the 3D
// pointer under the cursor.
TEST(FirstMinutes, AResizedWindowMatchesClicksToWhatItDraws)
{
    WindowSession s;
    startEditor(s, "minutes-first-frame");
    const struct
    {
        int width, height;
        Point ground;  // the road in front of the player
    } sizes[] = {{800, 600, {406, 469}}, {1280, 960, {950, 650}}};
    for (const auto& size : sizes)
    {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        resize(s, size.width, size.height);
        chooseMode(s, kMapButton, "Edit map");
        chooseMode(s, kPaintButton, "Edit texture");
        chooseMode(s, kWalkButton, "Walk");
        chooseMode(s, kObjectsButton, "Edit objects");
        const std::string before = s.screenshot("minutes-before-pointer");
        EXPECT_LT(redPixelsNear(before, size.ground, 30), 20) << before;
        clickStill(s, size.ground);
        const std::string after = s.screenshot("minutes-pointer-" + std::to_string(size.width));
        EXPECT_GT(redPixelsNear(after, size.ground, 30), 40) << "no pointer under the click: " << after;
    }
    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}

// Flying: a bare mouse move does not turn the camera, a right drag does; a
// released key stops the camera within moments at this machine's frame rate;
// flying down ends above the ground.
TEST(FirstMinutes, TheCameraComesToRestAndStaysAboveTheGround)
{
    WindowSession s;
    s.writeFile("Media/scene.xml", withoutWanderers(s.readFile("Media/scene.xml")));
    startEditor(s, "minutes-first-frame");
    chooseMode(s, kMapButton, "Edit map");
    ASSERT_TRUE(standsStill(s, kWorldCrop, 30));

    // the cursor is drawn too: it comes back to where it was for the picture
    s.moveMouse(500, 650);
    inputSeen(s);
    const std::string start = s.screenshot("minutes-camera-start");
    s.moveMouse(600, 400);
    inputSeen(s);
    s.moveMouse(900, 300);
    inputSeen(s);
    s.moveMouse(500, 650);
    inputSeen(s);
    const std::string moved = s.screenshot("minutes-camera-bare-move");
    EXPECT_LT(differingPixels(start, moved, kWorldCrop, 3), 200) << "a bare move turned the view";

    holdKey(s, "w", 0.6);
    EXPECT_TRUE(standsStill(s, kWorldCrop, 8)) << "the camera still moves after W was released";
    const std::string flown = s.screenshot("minutes-camera-flown");
    EXPECT_GT(differingPixels(start, flown, kWorldCrop, 3), 5000) << "W did not fly the camera";

    rightDrag(s, {600, 400}, {700, 380});
    EXPECT_TRUE(standsStill(s, kWorldCrop, 8));
    const std::string turned = s.screenshot("minutes-camera-turned");
    EXPECT_GT(differingPixels(flown, turned, kWorldCrop, 3), 5000) << "a right drag did not turn the view";

    holdKey(s, "Next", 12.0);  // Page Down
    EXPECT_TRUE(standsStill(s, kWorldCrop, 8));
    const std::string down = s.screenshot("minutes-camera-down");
    // grass and road seen from above have the least blue; the sky, seen
    // from under the ground, the most
    const Means ground = meanColour(down, kWorldCrop);
    EXPECT_LT(ground.b, ground.r) << "not the ground seen from above: " << down;
    EXPECT_LT(ground.b, ground.g) << down;

    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}

// Text fields take their keys; numbers that do not fit are refused with a
// reason and change nothing; each inspector starts neutral and replaces the
// other; the colour picker says what it edits and edits only that.
TEST(FirstMinutes, FieldsKeysInspectorsAndThePicker)
{
    WindowSession s;
    s.writeFile("Media/scene.xml", withoutWanderers(s.readFile("Media/scene.xml")));
    startEditor(s, "minutes-first-frame");
    saveWorld(s);  // the lamps as the editor writes them, to compare at the end
    closeNotice(s);
    const std::string original = s.readFile("Media/scene.xml");
    chooseMode(s, kObjectsButton, "Edit objects");
    const std::string world = s.screenshot("minutes-fields-world");

    // the lamp: ranges that do not fit are refused with a reason
    clickStill(s, kLantern);
    clickStill(s, kLantern, 3);
    const std::string light = s.screenshot("minutes-light-inspector");
    for (const char* bad : {"1e30", "-5", "abc"})
    {
        type(s, kExactRange, bad);
        click(s, kApplyRange);
        const std::string refused = s.screenshot("minutes-light-refused");
        EXPECT_GT(differingPixels(light, refused, kLightMessageCrop, 0), 20) << bad << ": no reason shown";
    }
    click(s, kDiffuse);
    const std::string diffuse = s.screenshot("minutes-picker-diffuse");
    click(s, kColourCancel);
    click(s, kCloseLight);

    // the well: sizes that do not fit are refused; keys typed into the field
    // stay there
    clickStill(s, kWell);
    clickStill(s, kWell, 3);
    const std::string open = s.screenshot("minutes-fields-inspector");
    for (const char* bad : {"abc", "-1", "1e30"})
    {
        type(s, kSizeField, bad);
        click(s, kSetSize);
        const std::string refused = s.screenshot("minutes-fields-refused");
        EXPECT_GT(differingPixels(open, refused, kObjectMessageCrop, 0), 20) << bad << ": no reason shown";
    }
    type(s, kSizeField, "h");
    const std::string typed = s.screenshot("minutes-fields-typed-h");
    EXPECT_EQ(differingPixels(open, typed, kToolWindowCrop, 3), 0) << "H in a field hid the GUI";
    key(s, "Escape");  // the field lets go of the keyboard; the editor goes on
    ASSERT_TRUE(s.running()) << "Escape in a field ended the editor";
    key(s, "h");
    const std::string hidden = s.screenshot("minutes-fields-hidden");
    EXPECT_GT(differingPixels(open, hidden, kToolWindowCrop, 3), 1000) << "H no longer hides the GUI";
    key(s, "h");

    type(s, kSizeField, "1,5");
    click(s, kSetSize);
    click(s, {kInspectorBarLeft + 120, kRotationBarY});  // turn the well
    const std::string turned = s.screenshot("minutes-fields-turned");
    EXPECT_GT(differingPixels(open, turned, kRotationBarCrop, 0), 0);

    // the crates' inspector starts with its rotation at zero, and the lamp's
    // replaces it: closing the lamp's leaves no inspector behind
    const Point crates{615, 240};
    clickStill(s, crates);
    clickStill(s, crates, 3);
    const std::string cratesOpen = s.screenshot("minutes-fields-crates");
    EXPECT_EQ(differingPixels(open, cratesOpen, kRotationBarCrop, 0), 0) << "the rotation carried over";
    clickStill(s, kLantern);
    clickStill(s, kLantern, 3);
    click(s, kCloseLight);
    key(s, "c");
    const std::string closed = s.screenshot("minutes-light-closed");
    EXPECT_LT(differingPixels(world, closed, "300x26+716+60", 3), 40) << "an inspector was left behind";

    // the picker, opened for the ambient light, says so and recolours only it
    click(s, kWorldMenu);
    click(s, kAmbientItem);
    const std::string ambient = s.screenshot("minutes-picker-ambient");
    EXPECT_GT(differingPixels(diffuse, ambient, kPickerCaptionCrop, 0), 20) << "the caption names the target";
    type(s, kEditRed, "255");
    type(s, kEditGreen, "0");
    type(s, kEditBlue, "0");
    click(s, kColourOk);
    click(s, kColourCancel);

    saveWorld(s);
    const std::string scene = s.readFile("Media/scene.xml");
    EXPECT_NE(scene.find("<scale x=\"1.5\" y=\"1.5\" z=\"1.5\" />"), std::string::npos) << "1,5 is 1.5";
    EXPECT_NE(scene.find("<colourAmbient r=\"1\" g=\"0\" b=\"0\""), std::string::npos) << scene;
    // the lamps kept their ranges and their colours
    for (const char* name : {"lampLight1", "lampLight2"})
    {
        const std::regex lamp(std::string("<light name=\"") + name + "\"[\\s\\S]*?</light>");
        std::smatch before, after;
        ASSERT_TRUE(std::regex_search(original, before, lamp)) << name;
        ASSERT_TRUE(std::regex_search(scene, after, lamp)) << scene;
        EXPECT_EQ(before.str(), after.str()) << name;
    }

    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}

// Only the selected object shows its box; a save that cannot write the
// heightmap names it with its folder.
TEST(FirstMinutes, OnlyTheSelectionShowsItsBoxAndAFailedSaveNamesTheHeightmap)
{
    WindowSession s;
    s.writeFile("Media/scene.xml", withoutWanderers(s.readFile("Media/scene.xml")));
    startEditor(s, "minutes-first-frame");
    chooseMode(s, kObjectsButton, "Edit objects");
    // the cursor waits on the road, away from the boxes, for every picture
    const Point park{420, 650};
    moveStill(s, park);
    const std::string none = s.screenshot("minutes-box-none");
    const char* wellCrop = "160x140+442+230";
    const char* houseCrop = "420x230+590+56";  // below the frame statistics

    clickStill(s, kWell);
    moveStill(s, park);
    const std::string well = s.screenshot("minutes-box-well");
    EXPECT_GT(differingPixels(none, well, wellCrop, 3), 60) << "no box on the well";
    clickStill(s, {780, 200});
    moveStill(s, park);
    const std::string house = s.screenshot("minutes-box-house");
    EXPECT_LT(differingPixels(none, house, wellCrop, 3), 15) << "the well kept its box";
    EXPECT_GT(differingPixels(none, house, houseCrop, 3), 60) << "no box on the house";
    key(s, "c");
    const std::string cleared = s.screenshot("minutes-box-cleared");
    EXPECT_LT(differingPixels(none, cleared, houseCrop, 3), 15) << "C left the box";

    s.removeFile("Media/mapa.bin");
    runCommand("mkdir '" + s.dir() + "/Media/mapa.bin'");
    saveWorld(s);
    EXPECT_TRUE(s.waitForLog("Save failed: Media/mapa.bin", 10)) << s.readFile("Ogre.log");

    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}

// A window made small keeps every window below the menu bar, whose World and
// Edit still drop their menus; Escape closes a dropped menu rather than
// ending the editor; made large again, the tools window is back where it
// was. Then Ctrl+S and Escape at once (twice: the first closes the save's
// notice): the editor ends once the save is written, without asking to save
// the world it is saving.
TEST(FirstMinutes, ASmallWindowKeepsItsMenuAndQuittingWaitsForTheSave)
{
    WindowSession s;
    const std::string original = s.readFile("Media/mapa.bin");
    startEditor(s, "minutes-first-frame");
    const std::string first = s.screenshot("minutes-small-first");
    const char* toolsCaption = "300x26+8+34";

    resize(s, 400, 300);
    const std::string small = s.screenshot("minutes-small");
    const struct
    {
        Point item;
        const char* menuCrop;  // where its menu drops, over the tools window
        const char* name;
    } menus[] = {{kWorldMenu, "190x130+4+30", "World"}, {kEditMenu, "230x40+74+30", "Edit"}};
    for (const auto& m : menus)
    {
        SCOPED_TRACE(m.name);
        click(s, m.item);
        const std::string dropped = s.screenshot(std::string("minutes-small-menu-") + m.name);
        EXPECT_GT(differingPixels(small, dropped, m.menuCrop, 3), 500) << "no menu under the click: " << dropped;
        key(s, "Escape");
        ASSERT_TRUE(s.waitForLog(std::string("Escape: closed the menu"), 10)) << s.readFile("Ogre.log");
        ASSERT_TRUE(s.running()) << "Escape with a menu open ended the editor";
        letFramesRun(s);
        const std::string closed = s.screenshot(std::string("minutes-small-closed-") + m.name);
        EXPECT_LT(differingPixels(small, closed, m.menuCrop, 3), 100) << "the menu stayed: " << closed;
    }

    resize(s, 1024, 768);
    const std::string large = s.screenshot("minutes-large-again");
    EXPECT_LT(differingPixels(first, large, toolsCaption, 3), 20) << "the tools window is not back: " << large;

    // one sculpt click, then the save and the quit in one breath
    chooseMode(s, kMapButton, "Edit map");
    click(s, {kBarLeft + kBarWidth / 5, kSizeBarY});
    click(s, {kBarLeft + kBarWidth - 20, kHeightBarY});
    clickStill(s, {520, 600});
    xdo(s, "key ctrl+s Escape Escape");
    // The second Escape quits while the save is written, and the quit waits
    // for it; or, when the save ended in the frame that read Ctrl+S (a small
    // world saves in milliseconds), the first Escape closes its notice and
    // the second ends the editor at once. When a frame ends between the two
    // Escapes, the save can end between them too, and its notice takes the
    // second one, as it should; a third then ends the editor at once. In
    // every case nothing is left to ask.
    auto count = [&s](const std::string& text) {
        const std::string log = s.readFile("Ogre.log");
        size_t n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    };
    ASSERT_TRUE(eventually([&] { return !s.running() || count("Quit: once the save under way ends") == 1 ||
                                        count("Escape: closed the notice") == 2; },
                           30))
        << s.readFile("Ogre.log");
    if (s.running() && count("Quit: once the save under way ends") == 0 && count("Escape: closed the notice") == 2)
        xdo(s, "key Escape");
    EXPECT_EQ(s.waitExit(60), 0) << s.stderrText();
    const std::string log = s.readFile("Ogre.log");
    EXPECT_EQ(log.find("Quit: unsaved changes, asking"), std::string::npos) << "asked to save what was being saved";
    EXPECT_NE(log.find("Escape: closed the notice"), std::string::npos) << log;
    EXPECT_NE(s.readFile("Media/mapa.bin"), original) << "the sculpt click was not saved";
}
