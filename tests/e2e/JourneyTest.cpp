// Whole user stories in the real editor: a person starts it, walks, sculpts,
// paints, places and edits objects, saves, quits and comes back. Input goes
// through xdotool as a user's would; the outcome is read from the files the
// editor saves, its log and standard output, and screenshots. Widget
// positions come from the layouts (see GuiEditorTest.cpp for the derivation).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/EditorGestures.h"
#include "support/EditorScreen.h"
#include "support/WindowSession.h"

namespace
{

namespace fs = std::filesystem;

// Largest rise and deepest dig between two heightmaps.
void heightChange(const HeightmapFile& before, const HeightmapFile& after, int& raised, int& lowered)
{
    raised = lowered = 0;
    for (size_t i = 0; i < before.samples.size() && i < after.samples.size(); ++i)
    {
        raised = std::max(raised, after.samples[i] - before.samples[i]);
        lowered = std::max(lowered, before.samples[i] - after.samples[i]);
    }
}

// Walk mode and back to editing objects: the camera returns behind the
// player, so the start view's points hold again. (Closing an inspector under
// the cursor has been seen to leave the camera turned far away.)
void resetView(WindowSession& s)
{
    chooseMode(s, kWalkButton, "Walk");
    chooseMode(s, kObjectsButton, "Edit objects");
}

// Where the player stands, found from where the 3D pointer's red sphere
// appears in a walk-mode screenshot: the camera keeps a fixed offset from the
// player and a fixed direction, so the sphere's pixel gives the player's place
// relative to the sphere. False when no sphere shows.
bool playerFromPointer(const std::string& png, const World& pointer, const HeightmapFile& heights, World& player)
{
    // the sphere's dark red, apart from roofs (more blue) and the player
    const std::string out = runCommand("convert '" + png + "' -fx 'r>0.45&&r>2.7*g&&b<0.13*r' "
                                       "-transparent black sparse-color: 2>/dev/null");
    std::vector<Point> red;
    std::istringstream in(out);
    std::string item;
    while (in >> item)
    {
        Point p{0, 0};
        if (std::sscanf(item.c_str(), "%d,%d,", &p.x, &p.y) == 2)
            red.push_back(p);
    }
    // the densest spot: the pixel with the most red neighbours
    auto near = [](Point a, Point b) { return std::abs(a.x - b.x) <= 15 && std::abs(a.y - b.y) <= 15; };
    size_t best = 0, bestCount = 0;
    for (size_t i = 0; i < red.size(); ++i)
    {
        size_t n = 0;
        for (const Point& q : red)
            n += near(red[i], q) ? 1 : 0;
        if (n > bestCount)
        {
            best = i;
            bestCount = n;
        }
    }
    if (bestCount < 30)
        return false;
    double px = 0, py = 0;
    for (const Point& q : red)
        if (near(red[best], q))
        {
            px += q.x;
            py += q.y;
        }
    px /= double(bestCount);
    py /= double(bestCount);

    // the view direction of that pixel: the camera keeps it wherever the player goes
    const World dir = viewDirection(px, py);
    player = {pointer.x, pointer.y, pointer.z};
    for (int i = 0; i < 3; ++i)
    {
        // pointer = player + (1200, 700, 0) + s * dir
        const double s = (pointer.y - player.y - 700) / dir.y;
        player.x = pointer.x - 1200 - s * dir.x;
        player.z = pointer.z - s * dir.z;
        player.y = heights.ground(player.x, player.z);
    }
    return true;
}

// Names of the top-level nodes holding a house, in file order.
std::vector<std::string> houseNodes(const std::string& scene)
{
    std::vector<std::string> names;
    const std::regex re("<node name=\"([^\"]*)\"[^>]*>(?:(?!<node )[\\s\\S])*?meshFile=\"house.mesh\"");
    for (auto it = std::sregex_iterator(scene.begin(), scene.end(), re); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    return names;
}

// Copies a screenshot to a small JPEG next to the artifacts, for the README.
void keepForDocs(const std::string& png, const std::string& name)
{
    runCommand("convert '" + png + "' -resize 800x -quality 80 '" + artifactsDir() + "/" + name + ".jpg'");
}

} // namespace

// Journey 5: everything a session changes is there after quitting and
// starting again in the same world folder. The second start saves at once:
// the files it writes must equal those of the first session, and its first
// view must look like the last view before quitting.
TEST(Journey, EditsSurviveQuitAndRestart)
{
    WindowSession s;
    s.writeFile("Media/scene.xml", withoutWanderers(s.readFile("Media/scene.xml")));
    const std::string originalHeights = s.readFile("Media/mapa.bin");
    const std::string originalLayers = s.dir() + "/original-terrain.png";
    runCommand("cp '" + s.dir() + "/Media/terrain.png' '" + originalLayers + "'");
    const std::string originalScene = s.readFile("Media/scene.xml");
    const size_t housesBefore = count(originalScene, "house.mesh");
    startEditor(s, "journey-first-frame");

    // A hill on the grass at the lower right.
    chooseMode(s, kMapButton, "Edit map");
    click(s, {kBarLeft + kBarWidth / 5, kSizeBarY});
    click(s, {kBarLeft + kBarWidth - 20, kHeightBarY});
    for (int i = 0; i < 3; ++i)
        clickStill(s, {880, 660});

    // Rock paint on the road in front of the player.
    chooseMode(s, kPaintButton, "Edit texture");
    click(s, kLayerCombo);
    click(s, kRockEntry);
    click(s, {kBarLeft + kBarWidth / 5, kSizeBarY});
    click(s, {kBarLeft + kBarWidth - 20, kHeightBarY});
    clickStill(s, {520, 600});

    // The well deleted through its inspector.
    chooseMode(s, kObjectsButton, "Edit objects");
    clickStill(s, kWell);
    clickStill(s, kWell, 3);
    click(s, kDeleteObject);
    resetView(s);

    // The lamp: range 450 and a blue diffuse colour through the picker. OK
    // leaves the picker open with its target armed; Cancel closes it.
    clickStill(s, kLantern);
    clickStill(s, kLantern, 3);
    type(s, kExactRange, "450");
    click(s, kApplyRange);
    click(s, kDiffuse);
    type(s, kEditRed, "0");
    type(s, kEditGreen, "128");
    type(s, kEditBlue, "255");
    s.screenshot("journey5-lamp-picker");
    click(s, kColourOk);
    click(s, kColourCancel);
    click(s, kCloseLight);

    resetView(s);

    // A house at the pointer, then moved 60 along x with X held (the drag
    // starts at the release that selected it).
    const Point spot{420, 660};
    const World spotGround = groundUnder(spot.x, spot.y, HeightmapFile(originalHeights)).value();
    clickStill(s, spot);
    click(s, kHouseEntry);
    click(s, kInsertButton);
    clickStill(s, spot);
    dragWith(s, "x", spot, {spot.x + 60, spot.y});
    s.screenshot("journey5-house-moved");

    // A cooler ambient light from the menu.
    click(s, kWorldMenu);
    click(s, kAmbientItem);
    type(s, kEditRed, "100");
    type(s, kEditGreen, "110");
    type(s, kEditBlue, "140");
    s.screenshot("journey5-ambient-picker");
    click(s, kColourOk);
    click(s, kColourCancel);

    saveWorld(s);
    s.screenshot("journey5-saved");
    closeNotice(s);
    ASSERT_TRUE(s.running()) << s.stderrText();

    const std::string heights = s.readFile("Media/mapa.bin");
    const std::string layers = s.dir() + "/first-terrain.png";
    runCommand("cp '" + s.dir() + "/Media/terrain.png' '" + layers + "'");
    const std::string scene = s.readFile("Media/scene.xml");

    // What the first session saved.
    int raised = 0, lowered = 0;
    heightChange(HeightmapFile(originalHeights), HeightmapFile(heights), raised, lowered);
    EXPECT_GT(raised, 20) << "no hill";
    EXPECT_GT(channelChanges(originalLayers, layers, "B"), 0) << "no rock paint";
    const std::vector<std::string> houses = houseNodes(scene);
    ASSERT_EQ(houses.size(), housesBefore + 1) << scene;
    World house;
    ASSERT_TRUE(nodePosition(scene, houses.back(), house)) << scene;
    EXPECT_NEAR(house.x, spotGround.x + 60, 25) << "inserted at the pointer, then 60 along x";
    EXPECT_NEAR(house.z, spotGround.z, 25);
    EXPECT_EQ(count(scene, "well.mesh"), 0u) << scene;
    EXPECT_NE(scene.find("<lightAttenuation range=\"450\""), std::string::npos) << scene;
    EXPECT_NE(scene.find("<colourDiffuse r=\"0\" g=\"0.501961\" b=\"1\" />"), std::string::npos) << scene;
    EXPECT_NE(scene.find("<colourAmbient r=\"0.392157\" g=\"0.431373\" b=\"0.54902\" a=\"1\" />"), std::string::npos)
        << scene;
    EXPECT_NE(scene.find("<skyDome material=\"Kafle/Sky\""), std::string::npos) << "the sky is lost: " << scene;

    // Back to walking (the camera returns behind the player), look, quit.
    chooseMode(s, kWalkButton, "Walk");
    letFramesRun(s);
    const std::string lastView = s.screenshot("journey5-before-quit");
    keepForDocs(lastView, "journey-5-before-quit");
    key(s, "Escape");
    ASSERT_EQ(s.waitExit(30), 0) << s.stderrText();

    // Start again in the same folder; the old log must not answer the wait.
    fs::rename(fs::path(s.dir()) / "Ogre.log", fs::path(s.dir()) / "Ogre-first.log");
    startEditor(s, "journey5-restart-first-frame");
    letFramesRun(s);
    const std::string firstView = s.screenshot("journey5-after-restart");
    keepForDocs(firstView, "journey-5-after-restart");
    EXPECT_LT(differingPixels(lastView, firstView, kWorldCrop), kWorldPixels / 50)
        << lastView << " vs " << firstView;
    const std::string log = s.readFile("Ogre.log");
    EXPECT_EQ(log.find("[DotSceneLoader] Error"), std::string::npos) << "the saved scene did not read back cleanly";

    saveWorld(s);
    s.screenshot("journey5-saved-again");
    closeNotice(s);
    EXPECT_TRUE(s.readFile("Media/mapa.bin") == heights) << "the heightmap read back differently";
    EXPECT_EQ(channelChanges(layers, s.dir() + "/Media/terrain.png", "RGB"), 0) << "the layer image read back differently";
    EXPECT_EQ(s.readFile("Media/scene.xml"), scene);

    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}

// Journey 3: sculpting and painting. Map mode raises a hill where the user
// clicks and digs with a negative height; texture mode paints rock; saving
// shows the notice and writes both files.
TEST(Journey, SculptAndPaintTheGround)
{
    WindowSession s;
    s.writeFile("Media/scene.xml", withoutWanderers(s.readFile("Media/scene.xml")));
    const HeightmapFile original(s.readFile("Media/mapa.bin"));
    const std::string originalLayers = s.dir() + "/original-terrain.png";
    runCommand("cp '" + s.dir() + "/Media/terrain.png' '" + originalLayers + "'");
    startEditor(s, "journey-first-frame");
    letFramesRun(s);
    const std::string before = s.screenshot("journey3-before");

    // A hill on the grass at the lower right: a middle brush, high.
    chooseMode(s, kMapButton, "Edit map");
    click(s, {kBarLeft + kBarWidth / 5, kSizeBarY});
    click(s, {kBarLeft + kBarWidth - 20, kHeightBarY});
    const Point hill{860, 640};
    for (int i = 0; i < 3; ++i)
        clickStill(s, hill);
    letFramesRun(s);
    const std::string raised = s.screenshot("journey3-hill");
    keepForDocs(raised, "journey-3-hill");
    const char* hillCrop = "300x220+710+520";
    EXPECT_GT(differingPixels(before, raised, hillCrop), 300L * 220 / 10) << "no visible hill: " << raised;
    EXPECT_LT(differingPixels(before, raised, "300x200+330+30"), 300L * 200 / 50)
        << "the far village changed too: " << raised;

    // A pit in front of the player: the height bar at its low end.
    click(s, {kBarLeft + 10, kHeightBarY});
    const Point pit{620, 690};
    clickStill(s, pit);
    clickStill(s, pit);

    // Rock painted on the grass left of the road.
    chooseMode(s, kPaintButton, "Edit texture");
    click(s, kLayerCombo);
    click(s, kRockEntry);
    click(s, {kBarLeft + kBarWidth / 4, kSizeBarY});
    click(s, {kBarLeft + kBarWidth - 20, kHeightBarY});
    const Point rock{440, 520};
    clickStill(s, rock);
    clickStill(s, rock);
    letFramesRun(s);
    const std::string painted = s.screenshot("journey3-rock");
    keepForDocs(painted, "journey-3-rock");
    EXPECT_GT(differingPixels(raised, painted, "160x100+360+470"), 160L * 100 / 10) << "no rock: " << painted;

    // Save: the notice appears, OK closes it.
    saveWorld(s);
    const std::string notice = s.screenshot("journey3-saved");
    keepForDocs(notice, "journey-3-saved");
    const char* noticeCrop = "300x150+362+300";
    EXPECT_GT(differingPixels(painted, notice, noticeCrop), 300L * 150 / 2) << "no notice: " << notice;
    closeNotice(s);
    letFramesRun(s);
    EXPECT_LT(differingPixels(painted, s.screenshot("journey3-notice-closed"), noticeCrop), 300L * 150 / 20);

    const HeightmapFile after(s.readFile("Media/mapa.bin"));
    int up = 0, down = 0;
    heightChange(original, after, up, down);
    EXPECT_GT(up, 50) << "the hill is not in the saved heightmap";
    EXPECT_GT(down, 20) << "the pit is not in the saved heightmap";
    const std::string layers = s.dir() + "/Media/terrain.png";
    EXPECT_GT(channelChanges(originalLayers, layers, "B"), 100) << "the rock is not in the saved layer image";
    EXPECT_EQ(channelChanges(originalLayers, layers, "R"), 0);
    EXPECT_EQ(channelChanges(originalLayers, layers, "G"), 0);

    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}

// Journey 4: placing and editing objects. A tree goes in at the pointer, is
// selected (its box shows), dragged over the ground, along x and along y,
// turned, scaled, stripped of its shadow and stamped into the ground; the
// well is deleted; a lamp gets a new specular colour and casts shadows.
TEST(Journey, PlaceAndEditObjects)
{
    WindowSession s;
    s.writeFile("Media/scene.xml", withoutWanderers(s.readFile("Media/scene.xml")));
    const std::string originalHeights = s.readFile("Media/mapa.bin");
    const HeightmapFile heights(originalHeights);
    startEditor(s, "journey-first-frame");
    chooseMode(s, kObjectsButton, "Edit objects");

    // The well first, while the start view shows it.
    clickStill(s, kWell);
    clickStill(s, kWell, 3);
    click(s, kDeleteObject);
    resetView(s);

    // The lamp: specular colour through the picker, shadows on.
    clickStill(s, kLantern);
    clickStill(s, kLantern, 3);
    click(s, kLightShadows);
    click(s, kSpecular);
    type(s, kEditRed, "255");
    type(s, kEditGreen, "0");
    type(s, kEditBlue, "0");
    click(s, kColourOk);
    const std::string lightShot = s.screenshot("journey4-light-picker");
    keepForDocs(lightShot, "journey-4-light");
    click(s, kColourCancel);
    click(s, kCloseLight);
    resetView(s);

    // A tree at the pointer on the grass at the lower right.
    const Point spot{860, 600};
    clickStill(s, spot);
    click(s, kTreeEntry);
    click(s, kInsertButton);
    moveStill(s, {700, 720});
    letFramesRun(s);
    const std::string inserted = s.screenshot("journey4-tree-inserted");

    // Selected: the box appears around it.
    clickStill(s, spot);
    moveStill(s, {700, 720});
    letFramesRun(s);
    const std::string selected = s.screenshot("journey4-tree-selected");
    keepForDocs(selected, "journey-4-selected");
    EXPECT_GT(differingPixels(inserted, selected, "400x500+620+100"), 200) << "no box: " << selected;

    // Over the ground, then 60 along x with X held and 40 up with Y held.
    const Point moved{760, 640};
    dragWith(s, "ctrl", spot, moved);
    dragWith(s, "x", moved, {moved.x + 60, moved.y});
    dragWith(s, "y", {moved.x + 60, moved.y}, {moved.x + 60, moved.y - 40});

    // The inspector: a quarter turn about y, size 2, no shadow, imprint.
    clickStill(s, {moved.x + 60, moved.y - 220}, 3); // the crown
    const std::string inspector = s.screenshot("journey4-inspector");
    keepForDocs(inspector, "journey-4-inspector");
    click(s, {kInspectorBarLeft + kInspectorBarWidth / 4, kRotationBarY});
    type(s, kSizeField, "2");
    click(s, kSetSize);
    click(s, kShadowToggle);
    click(s, kImprint);
    letFramesRun(s);
    keepForDocs(s.screenshot("journey4-edited"), "journey-4-edited");

    saveWorld(s);
    s.screenshot("journey4-saved");
    closeNotice(s);
    const std::string scene = s.readFile("Media/scene.xml");
    EXPECT_EQ(count(scene, "well.mesh"), 0u) << scene;
    EXPECT_NE(scene.find("<colourSpecular r=\"1\" g=\"0\" b=\"0\" />"), std::string::npos) << scene;
    EXPECT_NE(scene.find("<light name=\"lampLight1\" type=\"point\" castShadows=\"1\">"), std::string::npos)
        << scene;

    // The tree: the one node with a tree mesh that the original file lacks.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        scene, m,
        std::regex("<node name=\"([^\"]*)\" joint=\"1\">\\s*<position x=\"([^\"]*)\" y=\"([^\"]*)\" z=\"([^\"]*)\" />"
                   "\\s*<scale x=\"([^\"]*)\"[^>]*>\\s*<rotation qx=\"([^\"]*)\" qy=\"([^\"]*)\" qz=\"([^\"]*)\" "
                   "qw=\"([^\"]*)\" />\\s*<entity name=\"[^\"]*\" meshFile=\"tree.mesh\"[^>]*castShadows=\"0\"")))
        << "no shadowless tree: " << scene;
    const World ground = groundUnder(moved.x, moved.y, heights).value();
    EXPECT_NEAR(std::stod(m[2]), ground.x + 60, 30) << "dragged over the ground, then along x";
    EXPECT_NEAR(std::stod(m[4]), ground.z, 30);
    EXPECT_NEAR(std::stod(m[3]), groundUnder(spot.x, spot.y, heights).value().y + 40, 30) << "40 up along y, height kept over the ground";
    EXPECT_EQ(std::stod(m[5]), 2) << "scale";
    EXPECT_NEAR(std::fabs(std::stod(m[7])), std::sqrt(0.5), 0.06) << "about a quarter turn about y";
    EXPECT_NEAR(std::fabs(std::stod(m[9])), std::sqrt(0.5), 0.06);
    EXPECT_TRUE(s.readFile("Media/mapa.bin") != originalHeights) << "the imprint changed no height";

    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}

// Journey 2: walking. A click on a house (the ground behind it: the ground
// pick looks through objects) sends the player off, and the first obstacle on
// the way stops it: the crates stacked by the house, or the wall; a click on
// the road walks it there, the camera following. The player's place
// is read from where the 3D pointer, left at the origin, shows on screen.
TEST(Journey, WalkToClickedPointsAndStopAtObstacles)
{
    WindowSession s;
    s.writeFile("Media/scene.xml", withoutWanderers(s.readFile("Media/scene.xml")));
    const HeightmapFile heights(s.readFile("Media/mapa.bin"));
    const World pointer{0, heights.ground(0, 0), 0};
    startEditor(s, "journey-first-frame");
    letFramesRun(s);
    const std::string start = s.screenshot("journey2-start");
    World at;
    ASSERT_TRUE(playerFromPointer(start, pointer, heights, at)) << start;
    EXPECT_NEAR(at.x, 100, 25) << "the pointer reading is off at the known start";
    EXPECT_NEAR(at.z, 350, 25) << "the pointer reading is off at the known start";
    at = {100, 0, 350};

    // Waits until the view stands still after having changed from `from`.
    auto walkEnds = [&](const std::string& from, const std::string& name, std::string& shot) {
        std::string previous = from;
        bool moved = false;
        int n = 0;
        return eventually(
            [&] {
                // on a loaded machine two shots can catch the same frame: a
                // still view counts only across frames drawn in between
                s.waitForFrames(5, 30);
                shot = s.screenshot(name + "-" + std::to_string(n++ % 2));
                const bool still = differingPixels(previous, shot, kWorldCrop) < kWorldPixels / 200;
                moved = moved || differingPixels(from, shot, kWorldCrop) > kWorldPixels / 20;
                previous = shot;
                return moved && still;
            },
            60, 1.0);
    };

    // House "house1" at (-650, -150), 420 by 320 units, in the start view;
    // the crates at (-380, 120) stand on the way.
    const Point house{760, 190};
    const World behind = groundUnder(house.x, house.y, heights, at).value();
    click(s, house);
    std::string stopped;
    ASSERT_TRUE(walkEnds(start, "journey2-wall", stopped)) << "the player did not walk: " << stopped;
    keepForDocs(stopped, "journey-2-wall");
    ASSERT_TRUE(playerFromPointer(stopped, pointer, heights, at)) << stopped;
    const double fromHouse = std::hypot(at.x + 650, at.z + 150);
    EXPECT_GT(fromHouse, 170) << "walked into the house: " << at.x << ", " << at.z << " in " << stopped;
    EXPECT_LT(fromHouse, 500) << "stopped far from the house: " << at.x << ", " << at.z << " in " << stopped;
    EXPECT_GT(std::hypot(at.x - behind.x, at.z - behind.z), 200) << "reached the point behind the wall";

    // The road towards the camera.
    const Point road{520, 600};
    const World target = groundUnder(road.x, road.y, heights, at).value();
    click(s, road);
    std::string arrived;
    ASSERT_TRUE(walkEnds(stopped, "journey2-arrived", arrived)) << "the player did not walk: " << arrived;
    keepForDocs(arrived, "journey-2-walked");
    ASSERT_TRUE(playerFromPointer(arrived, pointer, heights, at)) << arrived;
    // at most one step short; a step is 675 units a second times the frame time
    EXPECT_NEAR(at.x, target.x, 250) << arrived;
    EXPECT_NEAR(at.z, target.z, 250) << arrived;

    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}

// Journey 1: the first start. The world folder is made the way scripts/run
// makes it on a fresh clone (scripts/sync-world from the build's shipped
// world); the window stays dark while loading, then shows the world in walk mode:
// the player, characters wandering, the walk button green, the coordinate
// read-out, and after two seconds the statistics text.
TEST(Journey, FirstStartShowsTheWorldInWalkMode)
{
    WindowSession s;
    runCommand("find '" + s.dir() + "' -mindepth 1 -delete");
    runCommand("'" KAFLE_SOURCE_DIR "/scripts/sync-world' '" KAFLE_WORLD_DIR "' '" + s.dir() + "' >/dev/null 2>&1");
    ASSERT_TRUE(s.exists("Media/scene.xml") && s.exists("ogre.cfg") && s.exists("plugins.cfg"));

    s.start();
    ASSERT_TRUE(s.waitForWindow(kStartSeconds)) << s.stderrText();
    // Dark until the first world frame (the loading image, or nothing drawn
    // yet: a screenshot cannot tell the dark image from an empty window).
    std::string loading;
    bool sawLoading = false;
    eventually(
        [&] {
            const std::string shot = s.screenshot("journey1-starting");
            const ImageStats st = imageStats(shot);
            if (st.mean < 0.2 && !sawLoading)
            {
                sawLoading = true;
                loading = artifactsDir() + "/journey1-loading.png";
                runCommand("cp '" + shot + "' '" + loading + "'");
            }
            return st.mean > 0.2;
        },
        kStartSeconds, 0.5);
    ASSERT_TRUE(s.waitForLog(kReady, kStartSeconds)) << s.stderrText();
    std::string first;
    ASSERT_TRUE(eventually([&] { return imageStats(first = s.screenshot("journey1-world")).mean > 0.2; }, 90, 1.0))
        << "the world never replaced the loading image";
    EXPECT_TRUE(sawLoading) << "no loading image before the world: " << loading;
    keepForDocs(loading, "journey-1-loading");

    const int w = s.windowWidth, h = s.windowHeight;
    const std::string stats = "192x22+" + std::to_string(w - 200) + "+30";
    const std::string readOutCrop = "200x62+8+" + std::to_string(h - 70);
    // the statistics text is written after two seconds of frames
    std::string later;
    EXPECT_TRUE(eventually(
        [&] { return differingPixels(first, later = s.screenshot("journey1-later"), stats, 0) > 0; }, 30, 0.5))
        << "the statistics text never changed: " << later;
    keepForDocs(later, "journey-1-walk-mode");
    EXPECT_EQ(count(s.stdoutText(), "Walk \n"), 1u) << s.stdoutText();
    runCommand("convert '" + later + "' -crop " + readOutCrop + " +repage '" + later + "-loc.png'");
    EXPECT_GT(imageStats(later + "-loc.png").stddev, 0.05) << "no coordinate read-out";

    // Walk button green, its neighbours not.
    const Rgb walk = pixel(later, {238, 72}), other = pixel(later, {166, 72});
    EXPECT_GT(walk.g, walk.r + 40) << later;
    EXPECT_LT(other.g, other.r + 20) << later;

    // Characters wander: with the player standing, the village changes
    // between two looks a few seconds apart.
    std::string again;
    EXPECT_TRUE(eventually(
        [&] {
            again = s.screenshot("journey1-wanderers");
            return differingPixels(later, again, "700x330+310+40") > 50;
        },
        30, 0.5))
        << "nothing moves in the village: " << again;

    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}

// Journey 6: a clean picture of the world. In map mode the user flies the
// camera with W, hides the GUI with H, takes a screenshot with SysRq, shows
// the GUI again, and looks at the wireframe and points with R. In walk mode
// W does not move the camera.
TEST(Journey, KeysFlyHideAndPhotograph)
{
    WindowSession s;
    s.writeFile("Media/scene.xml", withoutWanderers(s.readFile("Media/scene.xml")));
    startEditor(s, "journey-first-frame");

    // walk mode: W held (two seconds, as long as it flies far in map mode)
    // does nothing to the view
    moveStill(s, kMapButton);
    letFramesRun(s);
    const std::string start = s.screenshot("journey6-start");
    xdo(s, "keydown w");
    pause(2.0);
    xdo(s, "keyup w");
    inputSeen(s);
    EXPECT_LT(differingPixels(start, s.screenshot("journey6-walk-w"), kWorldCrop), kWorldPixels / 50);

    chooseMode(s, kMapButton, "Edit map");
    const std::string mapStart = s.screenshot("journey6-map");
    xdo(s, "keydown w");
    pause(2.5);
    xdo(s, "keyup w");
    letFramesRun(s);
    // The later looks are compared with this one: the camera must have stopped.
    ASSERT_TRUE(waitForStillView(s)) << "the camera did not come to rest after W was released";
    const std::string flown = s.screenshot("journey6-flown");
    EXPECT_GT(differingPixels(mapStart, flown, kWorldCrop), kWorldPixels / 20) << "W did not fly: " << flown;

    key(s, "h");
    std::string hidden;
    EXPECT_TRUE(eventually(
        [&] {
            hidden = s.screenshot("journey6-hidden");
            return differingPixels(flown, hidden, kToolWindowCrop) > 300L * 470 / 4;
        },
        20))
        << hidden;
    key(s, "Print");
    std::string jpeg;
    EXPECT_TRUE(eventually(
        [&] {
            for (const auto& entry : fs::directory_iterator(s.dir()))
            {
                const std::string name = entry.path().filename().string();
                if (name.rfind("screenshot", 0) == 0 && entry.path().extension() == ".jpg" && entry.file_size() > 0)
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
        // the picture shows the world where the tool window was
        EXPECT_GT(differingPixels(flown, jpeg, kToolWindowCrop, 20), 300L * 470 / 4) << jpeg;
        runCommand("cp '" + jpeg + "' '" + artifactsDir() + "/journey6-sysrq.jpg'");
        keepForDocs(jpeg, "journey-6-clean-screenshot");
    }
    key(s, "h");
    EXPECT_TRUE(eventually(
        [&] { return differingPixels(flown, s.screenshot("journey6-shown"), kToolWindowCrop) < 300L * 470 / 50; }, 20));

    key(s, "r");
    std::string wire;
    EXPECT_TRUE(eventually(
        [&] {
            wire = s.screenshot("journey6-wireframe");
            return differingPixels(flown, wire, kWorldCrop) > kWorldPixels / 4;
        },
        20))
        << wire;
    keepForDocs(wire, "journey-6-wireframe");
    key(s, "r");
    key(s, "r");
    EXPECT_TRUE(eventually(
        [&] { return differingPixels(flown, s.screenshot("journey6-solid"), kWorldCrop) < kWorldPixels / 50; }, 20));

    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}
