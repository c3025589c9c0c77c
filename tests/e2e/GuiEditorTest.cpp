#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "support/EditorGestures.h"
#include "support/EditorScreen.h"
#include "support/WindowSession.h"

// The editor's windows driven through real clicks. Widget positions come from
// the layouts: the tool window "w1" at (8, 34) with its client area 8 px in
// and 32 px down, the tool sheets 6 px and 31 px inside "tabs".
namespace
{

// The size label of either brush sheet: x, y, width, height.
const char* kSizeLabelCrop = "110x16+22+140";
// Both brush bars and the height label of a tool sheet.
const char* kBarsCrop = "272x80+22+152";
// Light inspector "w4" at (716, 60): the attenuation fields' text.
const char* kLinearCrop = "170x18+834+177";
const char* kQuadraticCrop = "170x18+834+209";

} // namespace

TEST(GuiEditor, StartsInWalkModeWithOnlyTheWalkButtonGreen)
{
    WindowSession s;
    startEditor(s, "gui-first-frame");
    const std::string shot = s.screenshot("gui-startup");

    // sample the button faces beside their captions
    const Rgb walk = pixel(shot, {kWalkButton.x - 28, kWalkButton.y - 8});
    EXPECT_GT(walk.g, walk.r + 40) << shot;
    EXPECT_GT(walk.g, walk.b + 40) << shot;
    for (Point other : {kMapButton, kPaintButton, kObjectsButton})
    {
        const Rgb c = pixel(shot, {other.x - 28, other.y - 8});
        EXPECT_LT(c.g, c.r + 20) << "only the active mode is green: " << shot;
    }
    const std::string out = s.stdoutText();
    EXPECT_EQ(count(out, "Walk \n"), 1u) << out;
    EXPECT_EQ(count(out, "Edit "), 0u) << out;

    click(s, kMapButton);
    EXPECT_EQ(count(s.stdoutText(), "Edit map \n"), 1u);
    const std::string map = s.screenshot("gui-map-mode");
    const Rgb mapButton = pixel(map, {kMapButton.x - 28, kMapButton.y - 8});
    const Rgb walkAfter = pixel(map, {kWalkButton.x - 28, kWalkButton.y - 8});
    EXPECT_GT(mapButton.g, mapButton.r + 40) << map;
    EXPECT_LT(walkAfter.g, walkAfter.r + 20) << map;

    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}

// Paint mode with the third layer: only the blue channel of the layer image
// changes. The size bar of the paint sheet relabels that sheet alone.
TEST(GuiEditor, PaintModeUsesTheChosenLayerAndBothSheetsShowTheOneBrush)
{
    WindowSession s;
    startEditor(s, "gui-first-frame");
    const std::string original = s.dir() + "/original-terrain.png";
    runCommand("cp '" + s.dir() + "/Media/terrain.png' '" + original + "'");
    const std::string before = s.screenshot("gui-labels-before");

    click(s, kPaintButton);
    EXPECT_EQ(count(s.stdoutText(), "Edit texture \n"), 1u);

    // size bar to about a fifth, height bar near its top end
    click(s, {kBarLeft + kBarWidth / 5, kSizeBarY});
    click(s, {kBarLeft + kBarWidth - 20, kHeightBarY});
    s.moveMouse(150, 480);  // off the bars: a knob under the cursor is drawn lit
    inputSeen(s);
    const std::string moved = s.screenshot("gui-labels-paint-sheet");
    EXPECT_GT(differingPixels(before, moved, kSizeLabelCrop, 0), 0) << "the paint sheet's size label follows its bar";

    // the map sheet shows the same brush; its tab chooses its mode
    click(s, kMapTab);
    EXPECT_TRUE(eventually([&] { return count(s.stdoutText(), "Edit map \n") == 1; }, 15)) << s.stdoutText();
    const std::string mapSheet = s.screenshot("gui-labels-map-sheet");
    EXPECT_EQ(differingPixels(moved, mapSheet, kSizeLabelCrop, 0), 0) << "both sheets' size labels say the same";
    EXPECT_EQ(differingPixels(moved, mapSheet, kBarsCrop, 0), 0) << "and their bars stand at the same place";
    click(s, kPaintTab);
    EXPECT_TRUE(eventually([&] { return count(s.stdoutText(), "Edit texture \n") == 2; }, 15)) << s.stdoutText();
    click(s, kLayerCombo);
    click(s, kRockEntry);

    clickStill(s, {520, 600});  // the road in front of the player
    saveWorld(s);

    const std::string painted = s.dir() + "/Media/terrain.png";
    EXPECT_GT(channelChanges(original, painted, "B"), 0) << "the rock layer is painted";
    EXPECT_EQ(channelChanges(original, painted, "R"), 0);
    EXPECT_EQ(channelChanges(original, painted, "G"), 0);
    click(s, kNoticeOk);

    // back to sculpting: the same stroke now changes heights, not colours
    const std::string paintedCopy = s.dir() + "/painted-terrain.png";
    runCommand("cp '" + painted + "' '" + paintedCopy + "'");
    const std::string heightsBefore = s.readFile("Media/mapa.bin");
    click(s, kMapButton);
    clickStill(s, {520, 600});
    saveWorld(s);
    EXPECT_NE(s.readFile("Media/mapa.bin"), heightsBefore);
    EXPECT_EQ(channelChanges(paintedCopy, painted, "RGB"), 0);

    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}

TEST(GuiEditor, InsertPlacesTheChosenObjectAndSaveWritesIt)
{
    WindowSession s;
    startEditor(s, "gui-first-frame");
    const size_t housesBefore = count(s.readFile("Media/scene.xml"), "house.mesh");

    click(s, kObjectsButton);
    EXPECT_EQ(count(s.stdoutText(), "Edit objects \n"), 1u);
    clickStill(s, {520, 600});  // puts the 3D pointer on the ground
    click(s, kInsertButton);    // nothing chosen yet: nothing happens
    click(s, kHouseEntry);
    click(s, kInsertButton);
    letFramesRun(s);
    s.screenshot("gui-inserted-house");
    saveWorld(s);
    s.screenshot("gui-saved");

    const std::string scene = s.readFile("Media/scene.xml");
    EXPECT_EQ(count(scene, "house.mesh"), housesBefore + 1) << scene;
    click(s, kNoticeOk);

    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}

// A lamp of range 100: opening its inspector shows the light's own
// single-precision terms with nine decimals and changes nothing; moving its
// range slider applies the range rule to that lamp only.
TEST(GuiEditor, LightInspectorShowsItsLightAndTheSliderAppliesTheRangeRule)
{
    WindowSession s;
    std::string scene = s.readFile("Media/scene.xml");
    scene = std::regex_replace(scene, std::regex("range=\"900\""), "range=\"100\"");
    s.writeFile("Media/scene.xml", scene);
    startEditor(s, "gui-first-frame");

    click(s, kObjectsButton);
    clickStill(s, kLantern);
    clickStill(s, kLantern, 3);
    const std::string shot = s.screenshot("gui-light-inspector");

    // the fields against the same text drawn by the layout alone
    std::string layout = s.readFile("Media/gui/lightinfo.layout");
    layout = std::regex_replace(layout, std::regex("<Property key=\"Visible\" value=\"false\"/>"), "");
    layout = std::regex_replace(layout, std::regex("name=\"w4/lin\"/>"),
                                "name=\"w4/lin\"><Property key=\"Caption\" value=\"0.002000000\"/></Widget>");
    layout = std::regex_replace(layout, std::regex("name=\"w4/qu\"/>"),
                                "name=\"w4/qu\"><Property key=\"Caption\" value=\"0.000002000\"/></Widget>");
    s.writeFile("Media/gui/reference.layout", layout);
    const std::string reference = s.dir() + "/reference.png";
    const std::string binary = KAFLE_BINARY;
    const std::string preview = binary.substr(0, binary.rfind('/')) + "/tools/guipreview/guipreview";
    runCommand("cd '" + s.dir() + "' && '" + preview + "' reference.layout '" + reference + "' --size 1024 768 >/dev/null 2>&1");
    runCommand("cp '" + reference + "' '" + artifactsDir() + "/gui-light-reference.png'");
    EXPECT_EQ(differingPixels(shot, reference, kLinearCrop, 0), 0) << shot << " vs " << reference;
    EXPECT_EQ(differingPixels(shot, reference, kQuadraticCrop, 0), 0) << shot << " vs " << reference;

    saveWorld(s);
    closeNotice(s);
    const std::string lamp = "<lightAttenuation range=\"100\" constant=\"1\" linear=\"0.002\" quadratic=\"2e-06\"";
    const std::string opened = s.readFile("Media/scene.xml");
    EXPECT_EQ(count(opened, lamp), 2u) << "opening the inspector changed the light";

    // a slider position: the rule's terms for that range
    // (clear of the thumb, which a range of 100 puts near the left end)
    click(s, {kInspectorBarLeft + 80, 125});
    saveWorld(s);
    const std::string saved = s.readFile("Media/scene.xml");
    EXPECT_EQ(count(saved, lamp), 1u) << "the other lamp keeps its terms";
    const std::regex terms("<lightAttenuation range=\"([^\"]*)\" constant=\"1\" linear=\"([^\"]*)\" "
                           "quadratic=\"([^\"]*)\"");
    int moved = 0;
    for (auto it = std::sregex_iterator(saved.begin(), saved.end(), terms); it != std::sregex_iterator(); ++it)
    {
        // the other lamp and the sun are written as before
        if (opened.find(it->str()) != std::string::npos)
            continue;
        const double range = std::stod((*it)[1]), linear = std::stod((*it)[2]), quadratic = std::stod((*it)[3]);
        ++moved;
        EXPECT_NEAR(linear * range, 4.5, 1e-3);
        EXPECT_NEAR(quadratic * range * range, 75.0, 1e-2);
    }
    EXPECT_EQ(moved, 1) << saved;

    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}

TEST(GuiEditor, ColourPickerOkRecoloursTheAmbientLight)
{
    WindowSession s;
    startEditor(s, "gui-first-frame");

    click(s, kWorldMenu);
    click(s, kAmbientItem);
    type(s, kEditRed, "255");
    type(s, kEditGreen, "128");
    type(s, kEditBlue, "0");
    s.screenshot("gui-colour-picker");
    click(s, kColourOk);
    s.screenshot("gui-ambient-orange");
    saveWorld(s);

    const std::string scene = s.readFile("Media/scene.xml");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(scene, m, std::regex("<colourAmbient r=\"([^\"]*)\" g=\"([^\"]*)\" b=\"([^\"]*)\"")))
        << scene;
    EXPECT_NEAR(std::stod(m[1]), 1.0, 1e-4);
    EXPECT_NEAR(std::stod(m[2]), 128.0 / 255, 1e-4);
    EXPECT_NEAR(std::stod(m[3]), 0.0, 1e-4);

    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}

// Deleting a lamp while the colour picker still targets its light: OK
// afterwards must not touch the destroyed light.
TEST(GuiEditor, DeletingALightDetachesTheColourPicker)
{
    WindowSession s;
    startEditor(s, "gui-first-frame");

    click(s, kObjectsButton);
    clickStill(s, kLantern);
    clickStill(s, kLantern, 3);
    click(s, {792, 319});  // "Diffuse colour..."
    const std::string open = s.screenshot("gui-picker-for-lamp");
    click(s, {792, 356});  // "Delete"
    const std::string deleted = s.screenshot("gui-lamp-deleted");
    // the picker has nothing left to recolour and closes; its title bar is gone
    EXPECT_GT(differingPixels(open, deleted, "280x20+370+184", 0), 1000) << open << " vs " << deleted;
    // OK on a light that is gone would end the editor within the frames the click waits for
    click(s, kColourOk);
    ASSERT_TRUE(s.running()) << s.stderrText();
    saveWorld(s);
    const std::string scene = s.readFile("Media/scene.xml");
    EXPECT_EQ(count(scene, "lampLight"), 1u) << "one of the two lamps is gone: " << scene;

    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}

// Object inspector "w3" at (716, 60), client area at (724, 92).
namespace
{
const Point kHouseRight{780, 200};
}

TEST(GuiEditor, ObjectInspectorScalesAndDeletesTheWholeObject)
{
    WindowSession s;
    startEditor(s, "gui-first-frame");
    const size_t housesBefore = count(s.readFile("Media/scene.xml"), "house.mesh");

    click(s, kObjectsButton);
    clickStill(s, kHouseRight);
    clickStill(s, kHouseRight, 3);
    type(s, kSizeField, "2");
    click(s, kSetSize);
    s.screenshot("gui-object-inspector");
    saveWorld(s);
    EXPECT_NE(s.readFile("Media/scene.xml").find("<scale x=\"2\" y=\"2\" z=\"2\" />"), std::string::npos);
    click(s, kNoticeOk);

    click(s, kDeleteObject);
    saveWorld(s);
    EXPECT_EQ(count(s.readFile("Media/scene.xml"), "house.mesh"), housesBefore - 1);
    EXPECT_EQ(s.readFile("Media/scene.xml").find("<scale x=\"2\""), std::string::npos);

    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}

// A file that cannot be written is named in the notice, and then none is
// written: a world's three files always belong together.
TEST(GuiEditor, AFailedSaveNamesTheFileAndWritesNone)
{
    WindowSession s;
    startEditor(s, "gui-first-frame");
    const std::string terrainBefore = s.readFile("Media/terrain.png");
    // a folder where the scene file should go makes its write fail
    s.removeFile("Media/scene.xml");
    runCommand("mkdir '" + s.dir() + "/Media/scene.xml'");

    click(s, kPaintButton);
    click(s, {kBarLeft + kBarWidth / 5, kSizeBarY});
    click(s, {kBarLeft + kBarWidth - 20, kHeightBarY});
    clickStill(s, {520, 600});
    saveWorld(s);
    s.screenshot("gui-save-failed");

    EXPECT_TRUE(s.waitForLog("Save failed: Media/scene.xml", 5));
    EXPECT_TRUE(s.readFile("Media/terrain.png") == terrainBefore) << "the layer image was saved without the scene";

    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText() << s.stdoutText();
}

// A lamp wider than the slider's range: "Set attenuation" keeps its range
// instead of the slider's end.
TEST(GuiEditor, LightInspectorKeepsARangeBeyondTheSlider)
{
    WindowSession s;
    std::string scene = s.readFile("Media/scene.xml");
    scene = std::regex_replace(scene, std::regex("range=\"900\""), "range=\"3000\"");
    s.writeFile("Media/scene.xml", scene);
    startEditor(s, "gui-first-frame");

    click(s, kObjectsButton);
    clickStill(s, kLantern);
    clickStill(s, kLantern, 3);
    click(s, {918, 252});  // "Set attenuation"
    saveWorld(s);
    EXPECT_NE(s.readFile("Media/scene.xml").find("<lightAttenuation range=\"3000\" constant=\"1\" linear=\"0.002\""),
              std::string::npos)
        << s.readFile("Media/scene.xml");

    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}
