// Where a window stands in a view of a given size: inside it, below the menu
// bar, at its preferred place when there is room, its caption reachable when
// there is not. Boundaries on both sides.

#include <gtest/gtest.h>

#include "gui/PlacementMath.h"

using namespace kafle;

namespace
{

using kafle::gui::Place;

constexpr int kBar = 26;  // the menu bar's height

TEST(WindowPlace, InsideTheViewBelowTheMenuBar)
{
    const struct
    {
        Place preferred;
        int width, height, viewWidth, viewHeight;
        Place placed;
        const char* why;
    } cases[] = {
        {{8, 34}, 300, 470, 1024, 768, {8, 34}, "room: its own place"},
        {{8, 34}, 300, 470, 400, 300, {8, kBar}, "too tall: caption just below the bar, not over it"},
        {{8, 34}, 300, 470, 307, 768, {7, 34}, "one pixel too narrow for its place: moved by one"},
        {{8, 34}, 300, 470, 308, 768, {8, 34}, "exactly wide enough"},
        {{8, 34}, 300, 470, 200, 768, {0, 34}, "too wide: left edge at 0"},
        {{716, 60}, 300, 338, 800, 600, {500, 60}, "an inspector pulled in from the right"},
        {{716, 60}, 300, 338, 1016, 398, {716, 60}, "bottom edge exactly on the view's"},
        {{716, 60}, 300, 338, 1016, 397, {716, 59}, "one row short: up by one"},
        {{716, 60}, 300, 338, 1016, 363, {716, kBar}, "up to the bar and no further"},
        {{716, 60}, 300, 338, 1016, 362, {716, kBar}, "shorter still: it stays below the bar"},
        {{-50, 0}, 100, 100, 1024, 768, {0, kBar}, "dragged off the top-left corner"},
        {{2000, 2000}, 100, 100, 1024, 768, {924, 668}, "left far beyond a view that shrank"},
    };
    for (const auto& c : cases)
    {
        const Place p = kafle::gui::placeInView(c.preferred, c.width, c.height, c.viewWidth, c.viewHeight, kBar);
        EXPECT_EQ(p.left, c.placed.left) << c.why;
        EXPECT_EQ(p.top, c.placed.top) << c.why;
    }
}

TEST(WindowPlace, NoticesAndDialogsInTheMiddle)
{
    const struct
    {
        int width, height, viewWidth, viewHeight;
        Place placed;
    } cases[] = {
        {300, 150, 1024, 768, {362, 309}},
        {420, 130, 1024, 768, {302, 319}},
        {300, 150, 400, 300, {50, 75}},
        {300, 150, 301, 301, {0, 75}},   // halves rounded down
        {560, 464, 400, 300, {0, kBar}},  // bigger than the view: caption reachable
        {300, 150, 400, 180, {50, kBar}},  // the middle would be under the bar
    };
    for (const auto& c : cases)
    {
        const Place p = kafle::gui::centreInView(c.width, c.height, c.viewWidth, c.viewHeight, kBar);
        EXPECT_EQ(p, c.placed) << c.width << "x" << c.height << " in " << c.viewWidth << "x" << c.viewHeight;
    }
}

} // namespace
