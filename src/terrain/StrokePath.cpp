/*
 * Turns cursor positions into evenly spaced brush stamps. Starting a stroke fixes the spacing and
 * the first path point; each move then walks from the last exact point toward the cursor and
 * returns the samples it passes, leaving any remainder for the next move.
 */
#include "terrain/StrokePath.h"

#include <algorithm>
#include <cmath>
#include "Kafle.h"

namespace kafle
{

double StrokePath::spacing(long radius)
{
    return std::max(1.0, static_cast<double>(radius) / 4.0);
}

std::vector<StrokePath::Point> StrokePath::pointsAlong(Point from, Point to, double spacing)
{
    std::vector<Point> points;
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // The negated test turns away a NaN spacing too; a segment of length 0 also leaves here,
    // before the divisions by length.
    if (!(spacing > 0.0) || length < spacing)
        return points;
    // A whole number of spacings reaches the cursor despite rounding.
    const long count = static_cast<long>(std::floor(length / spacing + 1e-9));
    // A length of 10 at spacing 4 gives 2 points, at 4 and 8; the last 2 units are left over.
    points.reserve(size_t(count));
    for (long k = 1; k <= count; ++k)
    {
        const double t = std::min(1.0, k * spacing / length);
        points.push_back(Point{from.x + t * dx, from.y + t * dy});
    }
    return points;
}

std::vector<StrokePath::Stamp> StrokePath::begin(long column, long row, long radius)
{
    active = true;
    step = spacing(radius);
    last = Point{double(column), double(row)};
    lastStamp = start = Stamp{column, row};
    return {start};
}

std::vector<StrokePath::Stamp> StrokePath::moveTo(long column, long row)
{
    std::vector<Stamp> stamps;
    if (!active)
        return stamps;
    for (const Point& p : pointsAlong(last, Point{double(column), double(row)}, step))
    {
        // Moves on even when the stamp is dropped below, so rounding to samples never adds up
        // along the path.
        last = p;
        const Stamp s{std::lround(p.x), std::lround(p.y)};
        // Two points a spacing apart may round to one sample on a diagonal.
        if (s == lastStamp)
            continue;
        stamps.push_back(s);
        lastStamp = s;
    }
    return stamps;
}

} // namespace kafle
