#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/EditorGestures.h"
#include "support/WindowSession.h"

namespace
{

// Start-up steps as the engine log must show them, in this order.
const std::vector<std::string> kStartupLines = {
    "*** CHOICE SCENEMANAGER ***", "*** CREATE CMERA ***", "*** CREATE VIEWPORT ***",
    "*** LOAD RESORCES ***", "*** Initializing GUI ***", "*** Create Game Map ***",
};

void expectInOrder(const std::string& log, const std::vector<std::string>& lines)
{
    size_t at = 0;
    for (const auto& line : lines)
    {
        size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line;
        at = found + line.size();
    }
}

} // namespace

TEST(Startup, OpensTheWindowAndEscapeEndsWithStatusZero)
{
    WindowSession s;
    s.start();
    ASSERT_TRUE(s.waitForWindow(kStartSeconds)) << s.stderrText();
    ASSERT_TRUE(s.waitForLog(kReady, kStartSeconds)) << s.stderrText();
    EXPECT_GT(s.windowWidth, 0);

    // The first world frame follows the ready line after the shaders are
    // compiled; until then the dark loading image stays on screen.
    std::string shot;
    ImageStats stats;
    eventually([&] { return (stats = imageStats(shot = s.screenshot("startup"))).mean > 0.2; }, 60, 1.0);
    EXPECT_GT(stats.mean, 0.2) << "the world never replaced the loading image: " << shot;
    EXPECT_GT(stats.stddev, 0.05) << "the window shows one flat colour: " << shot;
    EXPECT_GT(stats.colours, 50) << shot;

    // Start-up selects walk mode once, by the simulated click on its button.
    std::string out = s.stdoutText();
    size_t walk = out.find("Walk ");
    EXPECT_NE(walk, std::string::npos) << out;
    EXPECT_EQ(out.find("Walk ", walk + 1), std::string::npos) << out;

    key(s, "Escape");
    EXPECT_EQ(s.waitExit(30), 0) << s.stderrText();
    expectInOrder(s.readFile("Ogre.log"), kStartupLines);
    EXPECT_NE(s.readFile("MyGUI.log").size(), 0u);
}

TEST(Startup, ClosingTheWindowEndsWithStatusZero)
{
    WindowSession s;
    s.start();
    ASSERT_TRUE(s.waitForWindow(kStartSeconds)) << s.stderrText();
    ASSERT_TRUE(s.waitForLog(kReady, kStartSeconds)) << s.stderrText();
    s.closeWindow();
    EXPECT_EQ(s.waitExit(30), 0) << s.stderrText();
}

// Bad configuration ends with the error text on standard error, a non-zero
// status and no window.
TEST(Startup, BadConfigurationEndsWithAClearErrorAndNonZeroStatus)
{
    const struct
    {
        const char* what;
        const char* file;
        const char* content;  // nullptr removes the file
        const char* expected; // part of the error text
    } cases[] = {
        {"unknown archive type", "resources.cfg", "[General]\nNoSuchArchive=Media\n", "NoSuchArchive"},
        {"missing plug-in", "plugins.cfg", "PluginFolder=/usr/lib/x86_64-linux-gnu/OGRE\nPlugin=RenderSystem_GL\nPlugin=Plugin_NoSuchThing\n",
         "Plugin_NoSuchThing"},
        {"missing GUI core file", "Media/gui/MyGUI_Core.xml", nullptr, "MyGUI_Core.xml"},
        {"world size out of range", "Media/world.cfg", "width = 100\nheight = 1000\n",
         "Media/world.cfg: line 1: width is 100; a world is 256 to 8192 samples on each side"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        WindowSession s;
        if (c.content)
            s.writeFile(c.file, c.content);
        else
            s.removeFile(c.file);
        s.start();
        int status = s.waitExit(kStartSeconds);
        EXPECT_NE(status, 0);
        EXPECT_NE(status, -1) << "did not end by itself";
        std::string err = s.stderrText();
        EXPECT_NE(err.find("An exception has occured!"), std::string::npos) << err;
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
        if (std::string(c.file) == "Media/world.cfg")
        {
            EXPECT_FALSE(s.exists("Ogre.log")) << "refused before the engine started";
        }
    }
}

// A display that cannot be opened is named in the error, and the program
// ends with status 1 instead of crashing on its way out.
TEST(Startup, UnreachableDisplayEndsWithAClearErrorAndStatusOne)
{
    WindowSession s;
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    setenv("DISPLAY", ":1999", 1);
    s.start();
    if (display.empty())
        unsetenv("DISPLAY");
    else
        setenv("DISPLAY", display.c_str(), 1);
    EXPECT_EQ(s.waitExit(kStartSeconds), 1) << s.stderrText();
    EXPECT_NE(s.stderrText().find("Cannot open the X display ':1999'"), std::string::npos) << s.stderrText();
}

// Without a usable ogre.cfg the engine's configuration dialog asks; its
// Cancel ends the program quietly: status 0, no render window, and none of
// the start-up steps after the dialog in the log.
TEST(Startup, CancelledConfigurationEndsWithStatusZeroAndNoWindow)
{
    WindowSession s;
    s.removeFile("ogre.cfg");
    s.start();
    std::string dialog = s.waitForWindowTitled("Rendering Settings", kStartSeconds);
    ASSERT_FALSE(dialog.empty()) << s.stderrText();
    s.screenshot("config-dialog");
    // The dialog is 500 x 380 with Cancel left of Accept in its bottom-right corner.
    s.clickIn(dialog, 375, 353);
    EXPECT_EQ(s.waitExit(30), 0) << s.stderrText();
    EXPECT_TRUE(s.waitForWindowTitled("OGRE Render Window", 0.5).empty());
    std::string log = s.readFile("Ogre.log");
    for (const auto& line : kStartupLines)
        EXPECT_EQ(log.find(line), std::string::npos) << line;
    EXPECT_EQ(log.find(kReady), std::string::npos);
}
