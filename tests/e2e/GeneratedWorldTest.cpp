// A world of another size than the shipped one, made by the world generator:
// the editor opens it at its size, sculpts and saves it at that size, and
// opens the edited world again.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/EditorGestures.h"
#include "support/EditorScreen.h"
#include "support/WindowSession.h"

TEST(GeneratedWorld, OpensEditsSavesAndComesBackAtItsSize)
{
    WindowSession s;
    const std::string generator = std::string(KAFLE_WORLD_DIR) + "/../tools/worldgen/worldgen";
    runCommand("'" + generator + "' --size 2048 --out '" + s.dir() + "' --force");
    const std::string generated = s.readFile("Media/mapa.bin");
    ASSERT_EQ(generated.size(), size_t(2048) * 2048 * 2) << "the generator made no 2048 world";
    const std::string description = s.readFile("Media/world.cfg");

    startEditor(s, "generated-first-frame");
    EXPECT_TRUE(s.waitForLog("World: 2048 x 2048 samples", 1)) << s.readFile("Ogre.log");
    chooseMode(s, kMapButton, "Edit map");
    click(s, {kBarLeft + kBarWidth - 10, kHeightBarY});
    clickStill(s, {560, 560});
    saveWorld(s);
    s.screenshot("generated-after-save");
    closeNotice(s);
    const std::string saved = s.readFile("Media/mapa.bin");
    ASSERT_EQ(saved.size(), generated.size()) << "saved at another size";
    EXPECT_NE(saved, generated) << "the sculpt click changed nothing";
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
