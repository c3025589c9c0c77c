/*
 * Drives the window tests by building shell command lines for xdotool and ImageMagick, handing
 * them to runCommand and reading numbers back from the printed text. Input goes to the window
 * whose id the session holds, so waitForWindow has to succeed before xdo is used. The image
 * helpers work on screenshot files by path. The scene helpers run no program: they search the
 * saved scene's text with regular expressions.
 */
#include "WindowSteps.h"

#include "WindowSession.h"

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <thread>

void pause(double seconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
}

size_t count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

void xdo(WindowSession& s, const std::string& args)
{
    // The semicolon lets the input go out even when focusing fails. Each half has its own limit of
    // 10 seconds, so one call can take about 20.
    runCommand("timeout 10 xdotool windowfocus --sync " + s.windowId + " 2>/dev/null; timeout 10 xdotool " + args);
}

long differingPixels(const std::string& a, const std::string& b, const std::string& crop, int fuzzPercent)
{
    const std::string ca = a + "." + crop + ".png", cb = b + "." + crop + ".png";
    runCommand("convert '" + a + "' -crop " + crop + " +repage '" + ca + "'");
    runCommand("convert '" + b + "' -crop " + crop + " +repage '" + cb + "'");
    // compare prints its count on standard error, hence 2>&1, and null: discards the difference
    // picture.
    const std::string out = runCommand("compare -fuzz " + std::to_string(fuzzPercent) + "% -metric AE '" + ca + "' '" +
                                       cb + "' null: 2>&1");
    return std::atol(out.c_str());
}

long channelChanges(const std::string& a, const std::string& b, const std::string& channel)
{
    const std::string out =
        runCommand("compare -channel " + channel + " -metric AE '" + a + "' '" + b + "' null: 2>&1");
    return std::atol(out.c_str());
}

Rgb pixel(const std::string& image, Point p)
{
    const std::string at = "p{" + std::to_string(p.x) + "," + std::to_string(p.y) + "}";
    const std::string out = runCommand("convert '" + image + "' -format '%[fx:int(255*" + at + ".r)] %[fx:int(255*" +
                                       at + ".g)] %[fx:int(255*" + at + ".b)]' info:");
    Rgb c;
    std::sscanf(out.c_str(), "%d %d %d", &c.r, &c.g, &c.b);
    return c;
}

std::string withoutWanderers(const std::string& scene)
{
    // [\s\S] also matches line breaks, and the lazy *? stops at the first closing tag, so the
    // nodes that follow stay.
    return std::regex_replace(scene, std::regex("<node name=\"(villager1|villager2|farmer)\"[\\s\\S]*?</node>"), "");
}

bool nodePosition(const std::string& scene, const std::string& name, World& out)
{
    std::smatch m;
    // The name becomes part of the pattern unescaped, and the position has to be the node's first
    // child.
    const std::regex re("<node name=\"" + name + "\"[^>]*>\\s*<position x=\"([^\"]*)\" y=\"([^\"]*)\" z=\"([^\"]*)\"");
    if (!std::regex_search(scene, m, re))
        return false;
    out = {std::stod(m[1]), std::stod(m[2]), std::stod(m[3])};
    return true;
}
