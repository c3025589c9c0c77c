// A world of another size than the shipped one, made by the world generator:
// the editor opens it at its size, flies to a far corner of it, sculpts there
// and saves it at that size, and opens the edited world again.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/EditorGestures.h"
#include "support/EditorScreen.h"
#include "support/SampleChange.h"
#include "support/WindowSession.h"

namespace
{

constexpr long kSize = 2048;

} // namespace

TEST(GeneratedWorld, OpensEditsSavesAndComesBackAtItsSize)
{
    WindowSession s;
    const std::string generator = std::string(KAFLE_WORLD_DIR) + "/../tools/worldgen/worldgen";
    runCommand("'" + generator + "' --size 2048 --out '" + s.dir() + "' --force");
    const std::string generated = s.readFile("Media/mapa.bin");
    ASSERT_EQ(generated.size(), size_t(kSize) * kSize * 2) << "the generator made no 2048 world";
    const std::string description = s.readFile("Media/world.cfg");

    startEditor(s, "generated-first-frame");
    EXPECT_TRUE(s.waitForLog("World: 2048 x 2048 samples", 1)) << s.readFile("Ogre.log");
    chooseMode(s, kMapButton, "Edit map");
    click(s, {kBarLeft + kBarWidth - 10, kHeightBarY});

    // The edit camera leaves walk mode behind the player, looking west (-x)
    // and down. Shift+W+D flies it fast forward and right (-z) at about
    // 1840 and 2120 units a second along x and z, sliding over the ground
    // once it meets it: eight seconds take it from the village to about
    // (-13400, -16600) in a map that ends at -20480. How long the keys are
    // held is the gesture itself; the frames count their own time, so the way
    // does not depend on how fast the machine draws.
    const std::string village = s.screenshot("generated-village");
    xdo(s, "keydown Shift_L w d");
    pause(8.0);
    xdo(s, "keyup d w Shift_L");
    ASSERT_TRUE(waitForStillView(s)) << "the camera did not come to rest";
    const std::string corner = s.screenshot("generated-far-corner");
    EXPECT_GT(differingPixels(village, corner, kWorldCrop), kWorldPixels / 5) << "the view did not move: " << corner;
    EXPECT_GT(imageStats(corner).stddev, 0.05) << "nothing drawn at the corner: " << corner;
    clickStill(s, {560, 560});
    s.screenshot("generated-after-sculpt");
    saveWorld(s);
    s.screenshot("generated-after-save");
    closeNotice(s);
    const std::string saved = s.readFile("Media/mapa.bin");
    ASSERT_EQ(saved.size(), generated.size()) << "saved at another size";
    EXPECT_NE(saved, generated) << "the sculpt click changed nothing";
    // A sample is 20 units and column 0 lies at x = -20480: the corner's
    // quarter of a side is columns and rows 0..511. The brush's disc lies
    // inside it, clear of the map's edge.
    const ChangedSamples changed = changedSamples(generated, saved, kSize);
    EXPECT_GT(changed.firstColumn, 0) << "the edit reached the map's edge";
    EXPECT_LT(changed.lastColumn, kSize / 4) << "the edit is not in the far corner";
    EXPECT_GT(changed.firstRow, 0) << "the edit reached the map's edge";
    EXPECT_LT(changed.lastRow, kSize / 4) << "the edit is not in the far corner";
    EXPECT_EQ(s.readFile("Media/world.cfg"), description);
    key(s, "Escape");
    ASSERT_EQ(s.waitExit(30), 0) << s.stderrText();

    // Start again in the same folder; the old log must not answer the wait.
    std::filesystem::rename(std::filesystem::path(s.dir()) / "Ogre.log",
                            std::filesystem::path(s.dir()) / "Ogre-first.log");
    startEditor(s, "generated-restart-first-frame");
    EXPECT_TRUE(s.waitForLog("World: 2048 x 2048 samples", 1)) << s.readFile("Ogre.log");
    EXPECT_EQ(s.readFile("Ogre.log").find("Terrain: heightmap"), std::string::npos)
        << "the saved heightmap did not fit its stated size";
    key(s, "Escape");
    ASSERT_EQ(s.waitExit(30), 0) << s.stderrText();
    EXPECT_EQ(s.readFile("Media/mapa.bin"), saved) << "opening changed the world";
}
