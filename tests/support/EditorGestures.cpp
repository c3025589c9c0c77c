#include "EditorGestures.h"

#include "EditorScreen.h"
#include "WindowSession.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace
{
const char* const kSaveHit = " == Button hit - SaveToFile ==";
const char* const kSaveFailed = "Save failed: ";
const char* const kSaveEnded = "Save: files made in ";

void xdotool(const std::string& args)
{
    runCommand("timeout 10 xdotool " + args);
}

// Moves the mouse to p and returns once the editor has taken the move.
// Within one frame the editor reads key changes first, then buttons, and the
// motion last: a modifier released, or a click made, before the move is read
// would turn the camera by the whole move, and a click would reach the GUI at
// the old place (the save notice's OK then closes the notice, and the move
// turns the camera).
void moveAndWait(WindowSession& s, Point p)
{
    s.moveMouse(p.x, p.y);
    inputSeen(s);
}

double secondsNow()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

void inputSeen(WindowSession& s)
{
    if (!s.waitForFrames(settle::kFrames, settle::kFrameTimeout) && s.running())
        throw std::runtime_error("the editor runs but drew no " + std::to_string(settle::kFrames) + " frames in " +
                                 std::to_string(int(settle::kFrameTimeout)) + " s after the last input");
}

void guiSettled(WindowSession& s)
{
    const double start = secondsNow();
    inputSeen(s);
    // the fade runs on the frames' own clock: its time, then the frames that
    // draw its end
    const double left = settle::kFade - (secondsNow() - start);
    if (left > 0)
        pause(left);
    if (!s.waitForFrames(2, settle::kFrameTimeout) && s.running())
        throw std::runtime_error("the editor runs but stopped drawing frames during a fade");
}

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
    // the tool windows fade in with the first frames
    guiSettled(s);
}

// A click or a key may open or close a window, a menu or a list, which
// fade: each waits for the fade too.
void click(WindowSession& s, Point p, int button)
{
    moveAndWait(s, p);
    xdotool("click " + std::to_string(button));
    guiSettled(s);
}

void key(WindowSession& s, const std::string& keysym)
{
    xdo(s, "key " + keysym);
    guiSettled(s);
}

void moveStill(WindowSession& s, Point p)
{
    xdo(s, "keydown ctrl");
    inputSeen(s);
    moveAndWait(s, p);
    xdo(s, "keyup ctrl");
    inputSeen(s);
}

void clickStill(WindowSession& s, Point p, int button)
{
    moveStill(s, p);
    xdotool("click " + std::to_string(button));
    guiSettled(s);
}

void dragWith(WindowSession& s, const std::string& heldKey, Point from, Point to, int steps)
{
    moveStill(s, from);
    xdo(s, "keydown " + heldKey);
    inputSeen(s);
    xdotool("mousedown 1");
    inputSeen(s);
    // each motion read in a frame of its own: one drag step each
    for (int i = 1; i < steps; ++i)
        moveAndWait(s, {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    moveAndWait(s, to);
    xdotool("mouseup 1");
    inputSeen(s);
    xdo(s, "keyup " + heldKey);
    inputSeen(s);
}

void type(WindowSession& s, Point field, const std::string& text)
{
    click(s, field);
    xdo(s, "key End shift+Home");
    inputSeen(s);
    // quoted, and after "--": a text such as "-100" is no option
    std::string quoted;
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    runCommand("timeout 20 xdotool type --delay 80 -- '" + quoted + "'");
    inputSeen(s);
}

bool letFramesRun(WindowSession& s)
{
    if (!s.running())
        return false;
    guiSettled(s);
    return s.running();
}

bool waitForStillView(WindowSession& s, double seconds)
{
    int n = 0;
    std::string previous = s.screenshot("still-" + std::to_string(n++ % 2));
    return eventually(
        [&] {
            // two shots of one frame would look still while the view moves
            s.waitForFrames(2, 30);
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
    const size_t saves = logged(kSaveHit), failures = logged(kSaveFailed), ended = logged(kSaveEnded);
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
    // The notice is shown in the frame that ends the save, right after one
    // of these lines.
    ASSERT_TRUE(eventually([&] { return logged(kSaveEnded) > ended || logged(kSaveFailed) > failures; }, 30))
        << "the save's end was not logged";
    inputSeen(s);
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
            inputSeen(s);
            click(s, kQuitDiscard);
            break;
        }
    }
    return s.waitExit(30);
}
