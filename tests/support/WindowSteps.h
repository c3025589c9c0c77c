#pragma once

// Small steps the window tests share: waiting, counting, typing through
// xdotool into the editor's window, and comparing screenshots.

#include "FollowView.h"
#include "Point.h"

#include <chrono>
#include <string>

class WindowSession;

// The line the editor logs once it takes input, and how long a start may take
// on a loaded software-rendered display.
constexpr const char* kReady = "*** Editor ready ***";
constexpr double kStartSeconds = 120;

void pause(double seconds);

// Polls until the condition holds or the time is up; true when it held.
template <class Condition>
bool eventually(Condition condition, double seconds, double step = 0.1)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(seconds * 1000));
    while (std::chrono::steady_clock::now() < end)
    {
        if (condition())
            return true;
        pause(step);
    }
    return condition();
}

// How often `what` occurs in `text`, without overlaps.
size_t count(const std::string& text, const std::string& what);

// xdotool with the window focused first; bounded, so a program that died
// fails the test instead of hanging it.
void xdo(WindowSession& s, const std::string& args);

// Differing pixels of one region (ImageMagick geometry) of two screenshots;
// a colour distance up to fuzzPercent counts as the same.
long differingPixels(const std::string& a, const std::string& b, const std::string& crop, int fuzzPercent = 10);

// Pixels of two whole images that differ in one channel ("R", "G" or "B").
long channelChanges(const std::string& a, const std::string& b, const std::string& channel);

// Red, green and blue (0 to 255) of one pixel of an image; -1 when unread.
struct Rgb
{
    int r = -1, g = -1, b = -1;
};
Rgb pixel(const std::string& image, Point p);

// The scene file without the village's wandering characters: screenshot
// comparisons want a still world.
std::string withoutWanderers(const std::string& scene);

// Position of a named top-level node in a saved scene; false when absent.
bool nodePosition(const std::string& scene, const std::string& name, World& out);
