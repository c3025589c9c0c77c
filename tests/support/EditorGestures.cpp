#include "EditorGestures.h"

#include "EditorScreen.h"
#include "WindowSession.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace
{
const char* const kSaveHit = " == Button hit - SaveToFile ==";
const char* const kSaveFailed = "Save failed: ";

void xdotool(const std::string& args)
{
    runCommand("timeout 10 xdotool " + args);
}

// Where the mouse is, in window coordinates.
Point mouseAt(WindowSession& s)
{
    Point p{-1, -1};
    std::sscanf(runCommand("timeout 10 xdotool getmouselocation 2>/dev/null").c_str(), "x:%d y:%d", &p.x, &p.y);
    return {p.x - s.windowX, p.y - s.windowY};
}

// Moves the mouse to p and returns once the editor has taken the move: the
// GUI draws its own pointer where it saw the mouse last, so once the pointer
// shows at p a frame has read the move, with the keys held at that moment.
// Within one frame the editor reads key changes first, then buttons, and the
// motion last: a modifier released, or a click made, before the move is read
// would turn the camera by the whole move, and a click would reach the GUI at
// the old place (the save notice's OK then closes the notice, and the move
// turns the camera).
void moveAndWaitForPointer(WindowSession& s, Point p)
{
    const Point from = mouseAt(s);
    if (from.x == p.x && from.y == p.y)
        return;
    const std::string before = s.screenshot("pointer-before");
    s.moveMouse(p.x, p.y);
    const std::string crop = "20x24+" + std::to_string(p.x) + "+" + std::to_string(p.y);
    eventually([&] { return differingPixels(before, s.screenshot("pointer-after"), crop) > 20; }, 20, 0.2);
}
} // namespace

void startEditor(WindowSession& s, const std::string& shotName)
{
    s.start();
    waitForWorld(s, shotName);
}

void waitForWorld(WindowSession& s, const std::string& shotName)
{
    ASSERT_TRUE(s.waitForWindow(kStartSeconds)) << s.stderrText();
    ASSERT_TRUE(s.waitForLog(kReady, kStartSeconds)) << s.stderrText();
    ASSERT_TRUE(eventually([&] { return imageStats(s.screenshot(shotName)).mean > 0.2; }, 90, 1.0))
        << "the world never replaced the loading image";
    pause(settle::kWorld);
}

void click(WindowSession& s, Point p, int button)
{
    moveAndWaitForPointer(s, p);
    xdotool("click " + std::to_string(button));
    pause(settle::kClick);
}

void key(WindowSession& s, const std::string& keysym)
{
    xdo(s, "key " + keysym);
    pause(settle::kKey);
}

void moveStill(WindowSession& s, Point p)
{
    xdo(s, "keydown ctrl");
    pause(settle::kModifier);
    moveAndWaitForPointer(s, p);
    pause(settle::kMove);
    xdo(s, "keyup ctrl");
    pause(settle::kModifier);
}

void clickStill(WindowSession& s, Point p, int button)
{
    moveStill(s, p);
    xdotool("click " + std::to_string(button));
    pause(settle::kClick);
}

void dragWith(WindowSession& s, const std::string& heldKey, Point from, Point to, int steps)
{
    moveStill(s, from);
    xdo(s, "keydown " + heldKey);
    pause(settle::kModifier);
    xdotool("mousedown 1");
    pause(settle::kButton);
    for (int i = 1; i < steps; ++i)
    {
        s.moveMouse(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
        pause(settle::kDragStep);
    }
    moveAndWaitForPointer(s, to);
    pause(settle::kDragStep);
    pause(settle::kDragStep);
    xdotool("mouseup 1");
    pause(settle::kButton);
    xdo(s, "keyup " + heldKey);
    pause(settle::kModifier);
}

void type(WindowSession& s, Point field, const std::string& text)
{
    click(s, field);
    xdo(s, "key End shift+Home");
    pause(settle::kSelect);
    // quoted, and after "--": a text such as "-100" is no option
    std::string quoted;
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    runCommand("timeout 20 xdotool type --delay 80 -- '" + quoted + "'");
    pause(settle::kTyped);
}

bool letFramesRun(WindowSession& s)
{
    if (!s.running())
        return false;
    const std::string before = s.screenshot("frames-before");
    const std::string later = artifactsDir() + "/frames-later.png";
    return eventually(
        [&] {
            if (!s.running())
                return true;
            runCommand("timeout 30 import -window " + s.windowId + " '" + later + "' 2>/dev/null");
            return differingPixels(before, later, kStatsCrop, 0) > 0;
        },
        30);
}

bool waitForStillView(WindowSession& s, double seconds)
{
    int n = 0;
    std::string previous = s.screenshot("still-" + std::to_string(n++ % 2));
    return eventually(
        [&] {
            const std::string shot = s.screenshot("still-" + std::to_string(n++ % 2));
            const bool still = differingPixels(previous, shot, kWorldCrop) < kWorldPixels / 500;
            previous = shot;
            return still;
        },
        seconds, 1.0);
}

void chooseMode(WindowSession& s, Point button, const std::string& line)
{
    const size_t before = count(s.stdoutText(), line + " \n");
    click(s, button);
    ASSERT_TRUE(eventually([&] { return count(s.stdoutText(), line + " \n") > before; }, 15))
        << "no \"" << line << "\" on standard output: " << s.stdoutText();
}

void saveWorld(WindowSession& s)
{
    const auto logged = [&](const char* what) { return count(s.readFile("Ogre.log"), what); };
    const size_t saves = logged(kSaveHit), failures = logged(kSaveFailed);
    const fs::path sceneFile = fs::path(s.dir()) / "Media" / "scene.xml";
    std::error_code ec;
    const auto before = fs::last_write_time(sceneFile, ec);
    // through the World menu: the Map sheet's button would also choose the map mode
    click(s, kWorldMenu);
    click(s, kSaveItem);
    ASSERT_TRUE(eventually([&] { return logged(kSaveHit) > saves; }, 30)) << "the save was not chosen";
    // The whole save runs within one frame and writes the scene last.
    ASSERT_TRUE(eventually([&] { return fs::last_write_time(sceneFile, ec) != before || logged(kSaveFailed) > failures; },
                           30))
        << "the save did not end";
    pause(settle::kNotice);
}

void closeNotice(WindowSession& s)
{
    click(s, kNoticeOk);
}

int quitDiscarding(WindowSession& s)
{
    const char* asking = "Quit: unsaved changes, asking";
    const char* closing = "Escape: ";
    // Escape closes what is open first (a notice, an inspector ...), one
    // thing a press; the editor logs each
    for (int press = 0; press < 8 && s.running(); ++press)
    {
        const std::string log = s.readFile("Ogre.log");
        const size_t asked = count(log, asking), closed = count(log, closing);
        key(s, "Escape");
        bool asks = false;
        eventually(
            [&] {
                const std::string now = s.readFile("Ogre.log");
                asks = count(now, asking) > asked;
                return !s.running() || asks || count(now, closing) > closed;
            },
            30);
        if (asks && s.running())
        {
            pause(settle::kClick);
            click(s, kQuitDiscard);
            break;
        }
    }
    return s.waitExit(30);
}
