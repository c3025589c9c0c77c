// Where a dragged brush stamps: every quarter radius along the path, at
// least every sample, one stamp for a click.

#include "terrain/StrokePath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

using namespace kafle;

using Stamp = StrokePath::Stamp;

// Printed by the checks' messages; found through the stamp's own namespace.
namespace kafle
{
std::ostream& operator<<(std::ostream& out, const Stamp& s)
{
    return out << "(" << s.column << ", " << s.row << ")";
}

// The vector belongs to std, but its element type brings namespace kafle into the lookup, so this
// overload is found from the tests outside the namespace.
std::ostream& operator<<(std::ostream& out, const std::vector<Stamp>& stamps)
{
    for (const Stamp& s : stamps)
        out << s << " ";
    return out;
}
} // namespace kafle

// The spacing is the radius divided by 4, but never below 1: radius 3 would give 0.75 and is
// raised to 1, radius 5 gives 1.25. Zero and negative radii also end at 1, so a stroke always has
// a usable step.
TEST(StrokePath, SpacingIsAQuarterRadiusAndAtLeastOneSample)
{
    const struct
    {
        long radius;
        double spacing;
    } cases[] = {{-3, 1.0}, {0, 1.0}, {3, 1.0}, {4, 1.0}, {5, 1.25}, {10, 2.5}, {40, 10.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(StrokePath::spacing(c.radius), c.spacing) << "radius " << c.radius;
}

TEST(StrokePath, StampsAlongADrag)
{
    // For the carry-over case the spacing is 2: moving to 3 stamps at 2 and leaves 1, moving to 5
    // stamps at 4 and leaves 1, repeating 5 adds nothing, and 6 completes the next step. On the
    // diagonal the points fall at 0.71, 1.41, 2.12 and 2.83 on each axis, which round to 1, 1, 2
    // and 3; the repeated sample is dropped.
    const struct
    {
        long radius;
        Stamp start;
        std::vector<Stamp> cursor;    // the samples the cursor passes, in order
        std::vector<Stamp> stamps;    // every stamp of the stroke, the first included
        const char* why;
    } cases[] = {
        {8, {5, 5}, {}, {{5, 5}}, "a click is one stamp"},
        {8, {5, 5}, {{5, 5}, {5, 5}}, {{5, 5}}, "a click that reports its position again is still one stamp"},
        {8, {0, 5}, {{10, 5}}, {{0, 5}, {2, 5}, {4, 5}, {6, 5}, {8, 5}, {10, 5}}, "every 2 samples at radius 8"},
        {8, {0, 5}, {{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}, {10, 5}},
         {{0, 5}, {2, 5}, {4, 5}, {6, 5}, {8, 5}, {10, 5}},
         "a slow drag stamps as densely as a fast one"},
        {8, {0, 0}, {{3, 0}, {5, 0}, {5, 0}, {6, 0}}, {{0, 0}, {2, 0}, {4, 0}, {6, 0}},
         "what falls short of a spacing carries over"},
        {8, {0, 0}, {{1, 0}}, {{0, 0}}, "less than a spacing away: no stamp yet"},
        {2, {0, 0}, {{3, 0}}, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, "small brushes stamp every sample"},
        {10, {0, 0}, {{10, 0}}, {{0, 0}, {3, 0}, {5, 0}, {8, 0}, {10, 0}}, "2.5 apart, rounded to samples"},
        {4, {0, 0}, {{3, 3}}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, "diagonal: two points on one sample stamp once"},
        {40, {100, 100}, {{100, 130}}, {{100, 100}, {100, 110}, {100, 120}, {100, 130}}, "radius 40 down a column"},
        {8, {0, 0}, {{0, -6}, {-6, -6}}, {{0, 0}, {0, -2}, {0, -4}, {0, -6}, {-2, -6}, {-4, -6}, {-6, -6}},
         "round a corner"},
    };
    for (const auto& c : cases)
    {
        // A new path for each case, so no leftover distance leaks from one row into the next.
        StrokePath path;
        // begin() returns the opening stamp and moveTo() only the stamps added since the last
        // call, so joining them gives the whole stroke.
        std::vector<Stamp> all = path.begin(c.start.column, c.start.row, c.radius);
        for (const Stamp& to : c.cursor)
            for (const Stamp& s : path.moveTo(to.column, to.row))
                all.push_back(s);
        EXPECT_EQ(all, c.stamps) << c.why << ": got " << all;
        // The starting sample has to survive the moves that follow it.
        EXPECT_EQ(path.first(), c.start) << c.why;
    }
}

TEST(StrokePath, StampsAreEvenlySpacedAlongAWanderingPath)
{
    StrokePath path;
    const long radius = 24;  // 6 samples apart
    std::vector<Stamp> stamps = path.begin(500, 500, radius);
    for (int k = 1; k <= 400; ++k)
    {
        const double a = k * 0.05;
        // A figure of eight, gone round about three times in 400 steps. The cursor is rounded to
        // whole samples, so its steps vary in length and direction and seldom match the spacing.
        const auto more = path.moveTo(500 + std::lround(200 * std::sin(a)), 500 + std::lround(150 * std::sin(2 * a)));
        stamps.insert(stamps.end(), more.begin(), more.end());
    }
    // With too few stamps the loop below would check next to nothing and still pass.
    ASSERT_GT(stamps.size(), 100u);
    // Rounding moves a stamp by at most half a sample on each axis, about 0.71 in all. Two stamps
    // can add up to 1.41, which the margin of 1.5 covers.
    for (size_t i = 1; i < stamps.size(); ++i)
    {
        const double d = std::hypot(double(stamps[i].column - stamps[i - 1].column),
                                    double(stamps[i].row - stamps[i - 1].row));
        // each stamp lies a spacing from the previous point on the path; both
        // are rounded to samples
        ASSERT_GE(d, 6.0 - 1.5) << "stamp " << i;
        ASSERT_LE(d, 6.0 + 1.5) << "stamp " << i;
    }
}

TEST(StrokePath, NothingOutsideAStroke)
{
    StrokePath path;
    EXPECT_TRUE(path.moveTo(10, 10).empty()) << "no button down yet";
    EXPECT_FALSE(path.isActive());
    path.begin(0, 0, 8);
    EXPECT_TRUE(path.isActive());
    path.end();
    EXPECT_FALSE(path.isActive());
    EXPECT_TRUE(path.moveTo(50, 50).empty()) << "after the release";
    EXPECT_EQ(path.begin(7, 9, 8), (std::vector<Stamp>{{7, 9}})) << "a new stroke starts afresh";
    // One sample is less than the spacing of 2, so a stamp here would mean that distance or
    // position was kept from before.
    EXPECT_TRUE(path.moveTo(8, 9).empty()) << "not carried over from the last stroke";
}

TEST(StrokePath, PointsAlongASegment)
{
    using P = StrokePath::Point;
    // The start point is not part of the result: the five points lie 1 to 5 along the segment, the
    // first at (0.6, 0.8).
    const auto points = StrokePath::pointsAlong(P{0, 0}, P{3, 4}, 1.0);
    ASSERT_EQ(points.size(), 5u) << "length 5, a whole number of spacings reaches the end";
    EXPECT_DOUBLE_EQ(points.back().x, 3.0);
    EXPECT_DOUBLE_EQ(points.back().y, 4.0);
    EXPECT_DOUBLE_EQ(points.front().x, 0.6);
    EXPECT_TRUE(StrokePath::pointsAlong(P{0, 0}, P{0.9, 0}, 1.0).empty());
    EXPECT_TRUE(StrokePath::pointsAlong(P{0, 0}, P{9, 0}, 0.0).empty()) << "no spacing, no points";
    // Dividing length by spacing can land just under a whole number, and plain flooring would then
    // lose the end point.
    EXPECT_EQ(StrokePath::pointsAlong(P{0, 0}, P{0.3 * 10, 0}, 0.3).size(), 10u) << "despite 0.3 not being exact";
}
