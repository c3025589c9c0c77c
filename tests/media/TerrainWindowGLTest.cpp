// Renders the default world through GL (the preview program builds terrain
// pages the way the editor does) and checks the picture: the terrain and
// blur programs compile, and the ground comes out textured and lit. Needs an
// X display (label "gl").

#include "support/GlOgre.h"
#include "support/HeadlessOgre.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{

const std::string preview = std::string(KAFLE_WORLD_DIR) + "/../tools/terrainpreview/terrainpreview";

// The headless engine reads the preview's picture.
class TerrainWindowGL : public HeadlessOgre
{
};

// The lower third of the start view is open ground around the village:
// grass-green, neither black nor one flat colour.
void checkGround(const std::string& image)
{
    Ogre::Image shot;
    std::ifstream in(image, std::ios::binary);
    Ogre::DataStreamPtr stream(new Ogre::FileStreamDataStream(&in, false));
    shot.load(stream, "png");
    ASSERT_GT(shot.getWidth(), 0u);

    double sum[3] = {0, 0, 0}, sumSq = 0, n = 0;
    for (uint32_t y = shot.getHeight() * 2 / 3; y < shot.getHeight(); y += 2)
        for (uint32_t x = 0; x < shot.getWidth(); x += 2)
        {
            const Ogre::ColourValue c = shot.getColourAt(x, y, 0);
            sum[0] += c.r;
            sum[1] += c.g;
            sum[2] += c.b;
            const double l = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
            sumSq += l * l;
            n += 1;
        }
    const double r = sum[0] / n, g = sum[1] / n, b = sum[2] / n;
    const double mean = 0.3 * r + 0.59 * g + 0.11 * b;
    const double deviation = std::sqrt(sumSq / n - mean * mean);
    EXPECT_GT(mean, 0.1) << "ground is black";
    EXPECT_LT(mean, 0.85) << "ground is washed out";
    EXPECT_GT(deviation, 0.02) << "ground is one flat colour";
    EXPECT_GT(g, r) << "no grass";
    EXPECT_GT(g, b) << "no grass";
}

TEST_F(TerrainWindowGL, StartViewShowsTexturedLitGround)
{
    ASSERT_TRUE(displayPresent());

    // Once plain, once through the "blur" compositor, whose programs must
    // compile as well.
    for (const char* variant : {"", "PREVIEW_BLUR=1 "})
    {
        SCOPED_TRACE(*variant ? "with blur" : "plain");
        const std::string image = "terrain-window.png";
        std::filesystem::remove(image);
        std::filesystem::remove("terrainpreview.log");
        const std::string command = std::string(variant) + "\"" + preview + "\" \"" KAFLE_WORLD_DIR "\" " + image;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;

        // Programs that fail to compile are reported in the engine log.
        std::ifstream log("terrainpreview.log");
        for (std::string line; std::getline(log, line);)
        {
            EXPECT_EQ(line.find("is not supported"), std::string::npos) << line;
            EXPECT_EQ(line.find("Error:"), std::string::npos) << line;
        }
        checkGround(image);
    }
}

} // namespace
