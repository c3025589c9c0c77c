// The scatter brush in the real editor: in Objects mode with the brush
// switched on, a drag over the ground places trees (the log says how many,
// the saved scene has them), an erase drag over part of them takes some out,
// and two undos bring the scene back as it was before. The disc on the
// ground is in the screenshots.

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "support/EditorGestures.h"
#include "support/EditorScreen.h"
#include "support/WindowSession.h"

namespace
{

std::string savedScene(WindowSession& s)
{
    saveWorld(s);
    closeNotice(s);
    return s.readFile("Media/scene.xml");
}

// The number the last log line starting with `prefix` gives after it.
long lastCount(WindowSession& s, const std::string& prefix)
{
    const std::string log = s.readFile("Ogre.log");
    const size_t at = log.rfind(prefix);
    if (at == std::string::npos)
        return -1;
    return std::atol(log.c_str() + at + prefix.size());
}

// Waits for the n-th log line starting with `prefix` and reads its number.
long waitForCount(WindowSession& s, const std::string& prefix, size_t n)
{
    const bool seen = eventually([&] { return count(s.readFile("Ogre.log"), prefix) >= n; }, 60);
    return seen ? lastCount(s, prefix) : -1;
}

} // namespace

TEST(ScatterBrush, DragPlacesEraseTakesOutAndUndoBringsBack)
{
    WindowSession s;
    s.writeFile("Media/scene.xml", withoutWanderers(s.readFile("Media/scene.xml")));
    startEditor(s, "scatter-first-frame");
    const std::string before = savedScene(s);
    const size_t treesBefore = count(before, "meshFile=\"tree.mesh\"");

    chooseMode(s, kObjectsButton, "Edit objects");
    click(s, kScatterSwitch);
    // a disc of about 12 m (size 60), and ten trees per 100 m²
    click(s, {kBarLeft + kBarWidth * 60 / 100, kObjectsSizeBarY});
    type(s, kScatterDensity, "10");
    key(s, "Escape");  // the field lets go of the keys
    const Point from{420, 600}, to{760, 600};
    moveStill(s, from);
    letFramesRun(s);
    s.screenshot("scatter-disc");

    dragWith(s, "ctrl", from, to, 8);
    const long placed = waitForCount(s, "Scatter: placed ", 1);
    ASSERT_GT(placed, 0) << "the drag placed nothing";
    moveStill(s, to);
    letFramesRun(s);
    s.screenshot("scatter-placed");
    const std::string scattered = savedScene(s);
    EXPECT_EQ(count(scattered, "meshFile=\"tree.mesh\""), treesBefore + size_t(placed))
        << "the saved scene has not every placed tree";

    // erase with a smaller disc (size 20, 4 m) over the start of the drag
    click(s, kScatterErase);
    click(s, {kBarLeft + kBarWidth * 20 / 100, kObjectsSizeBarY});
    dragWith(s, "ctrl", from, {from.x + 60, from.y}, 4);
    const long erased = waitForCount(s, "Scatter: erased ", 1);
    ASSERT_GT(erased, 0) << "the erase drag took nothing out";
    EXPECT_LT(erased, placed) << "the small disc took out every tree";
    std::cout << "placed " << placed << ", erased " << erased << std::endl;
    moveStill(s, from);
    letFramesRun(s);
    s.screenshot("scatter-erased");
    const std::string thinned = savedScene(s);
    EXPECT_EQ(count(thinned, "meshFile=\"tree.mesh\""), treesBefore + size_t(placed) - size_t(erased));

    // each drag one step: two undos give the scene before the first
    key(s, "ctrl+z");
    EXPECT_EQ(savedScene(s), scattered) << "one undo did not bring the erased trees back";
    key(s, "ctrl+z");
    EXPECT_EQ(savedScene(s), before) << "two undos did not take the scattered trees out";

    EXPECT_EQ(quitDiscarding(s), 0) << s.stderrText();
}
