#pragma once

#include <cstdint>
#include <vector>
#include "Kafle.h"

namespace kafle
{

// Where a dragged brush stamps: the first stamp where the button went down,
// then one stamp every quarter radius (at least every sample) along the path
// the cursor takes. A click that does not move is one stamp. Sample
// coordinates only, no engine, so the input module feeds it cursor samples
// and stamps what comes back.
class StrokePath
{
public:
    struct Stamp
    {
        long column = 0;
        long row = 0;
        bool operator==(const Stamp& o) const { return column == o.column && row == o.row; }
    };

    // Distance between stamps for a brush radius: radius / 4, at least 1.
    static double spacing(long radius);

    // Points from `from` toward `to` at spacing, 2 x spacing, ... as long as
    // they lie on the segment (`from` itself is not among them, `to` is when
    // the length is a whole number of spacings). Positions in samples.
    struct Point
    {
        double x = 0.0;
        double y = 0.0;
    };
    static std::vector<Point> pointsAlong(Point from, Point to, double spacing);

    // Starts a stroke of the brush radius at the sample under the cursor:
    // the one stamp of a click.
    std::vector<Stamp> begin(long column, long row, long radius);
    // The cursor is over another sample: the stamps from the last one
    // toward it. The distance short of the next spacing is kept for the next
    // move, so a slow drag stamps as densely as a fast one. Nothing before
    // begin() or after end().
    std::vector<Stamp> moveTo(long column, long row);
    // Ends the stroke (button released).
    void end() { active = false; }
    bool isActive() const { return active; }
    // The stroke's first stamp: Flatten's target is the height there.
    Stamp first() const { return start; }

private:
    bool active = false;
    double step = 1.0;
    Point last;        // the last stamp, exactly on the path
    Stamp lastStamp;   // the last stamp as a sample
    Stamp start;
};

} // namespace kafle
