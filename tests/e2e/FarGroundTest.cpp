// A click on ground far beyond the loaded pages: the player stands on a
// small plateau 2000 high in a 2048 x 2048 world that is flat at 0 around
// it, so that from the walk-mode view a ray over the plateau comes down
// onto the plain some 8 km away, where no page is loaded. A sculpt click
// there raises the ground where the ray meets the plain, as the view
// predicts it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "support/EditorGestures.h"
#include "support/EditorScreen.h"
#include "support/SampleChange.h"
#include "support/FollowView.h"
#include "support/WindowSession.h"

namespace
{

constexpr long kSize = 2048;
constexpr double kSpacing = 20;
constexpr int kPlateau = 2000;

// Heights of the world: the plateau, 25 samples (500 units) around the
// player's start, and the plain at 0.
std::string plateauHeightmap()
{
    std::string bytes(size_t(kSize * kSize * 2), '\0');
    const double centreColumn = kPlayerStart.x / kSpacing + kSize / 2, centreRow = kPlayerStart.z / kSpacing + kSize / 2;
    for (long row = 0; row < kSize; ++row)
        for (long column = 0; column < kSize; ++column)
        {
            if (std::hypot(column - centreColumn, row - centreRow) > 25)
                continue;
            const uint16_t raw = uint16_t(int16_t(kPlateau));
            bytes[size_t(row * kSize + column) * 2] = char(raw & 0xff);
            bytes[size_t(row * kSize + column) * 2 + 1] = char(raw >> 8);
        }
    return bytes;
}

} // namespace

TEST(FarGround, SculptClickOnThePlainFarBeyondTheLoadedPages)
{
    WindowSession s;
    const std::string generator = std::string(KAFLE_WORLD_DIR) + "/../tools/worldgen/worldgen";
    runCommand("'" + generator + "' --size 2048 --flat --out '" + s.dir() + "' --force");
    ASSERT_EQ(s.readFile("Media/mapa.bin").size(), size_t(kSize) * kSize * 2) << "the generator made no 2048 world";
    const std::string heights = plateauHeightmap();
    s.writeFile("Media/mapa.bin", heights);

    // The pixel above the player in the middle column looks 19 degrees down,
    // over the plateau's edge and onto the plain: where it meets y = 0.
    const Point far{512, 200};
    const World player{kPlayerStart.x, kPlateau, kPlayerStart.z};
    const World eye = eyeOf(player), d = viewDirection(far.x, far.y);
    const double t = -eye.y / d.y;
    const World expected{eye.x + d.x * t, 0, eye.z + d.z * t};
    // the loaded pages reach about five pages (5000 units) from the player's
    ASSERT_LT(expected.x, kPlayerStart.x - 6000) << "the pixel does not look beyond the loaded pages";
    // the ray clears the plateau, which ends 500 units from the player
    const double overEdge = (eye.x - (kPlayerStart.x - 500)) / -d.x;
    ASSERT_GT(eye.y + d.y * overEdge, kPlateau + 50) << "the ray would meet the plateau's edge";

    startEditor(s, "far-ground-first-frame");
    ASSERT_TRUE(s.waitForLog("World: 2048 x 2048 samples", 1)) << s.readFile("Ogre.log");
    ASSERT_TRUE(s.waitForLog("Player: starts on the ground at height 2000", 1)) << s.readFile("Ogre.log");
    chooseMode(s, kMapButton, "Edit map");
    click(s, {kBarLeft + kBarWidth - 10, kHeightBarY});
    clickStill(s, far);
    s.screenshot("far-ground-after-sculpt");
    saveWorld(s);
    closeNotice(s);

    const ChangedSamples changed = changedSamples(heights, s.readFile("Media/mapa.bin"), kSize);
    ASSERT_GE(changed.lastColumn, changed.firstColumn) << "the click on the far plain changed nothing";
    const double column = 0.5 * (changed.firstColumn + changed.lastColumn);
    const double row = 0.5 * (changed.firstRow + changed.lastRow);
    const double expectedColumn = std::floor(expected.x / kSpacing) + kSize / 2;
    const double expectedRow = std::floor(expected.z / kSpacing) + kSize / 2;
    // to within one sample (the stamp is centred on the sample the point lies in)
    EXPECT_LE(std::fabs(column - expectedColumn), 1.0)
        << "the stamp's centre column " << column << ", the ray meets the plain at column " << expectedColumn;
    EXPECT_LE(std::fabs(row - expectedRow), 1.0)
        << "the stamp's centre row " << row << ", the ray meets the plain at row " << expectedRow;
    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}
