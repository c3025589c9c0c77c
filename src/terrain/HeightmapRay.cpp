#include "terrain/HeightmapRay.h"

#include "terrain/TerrainMath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include "Kafle.h"

namespace kafle
{

namespace HeightmapRay
{

namespace
{
// Heights are 16-bit samples: no ground stands outside this band, so a ray
// is looked at only while inside it (a little wider, so that ground at the
// very top is still met from above).
constexpr double GROUND_TOP = 32768.0;
constexpr double GROUND_BOTTOM = -32769.0;

long floorDiv(long a, long b)
{
    const long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The pages of one axis that show a sample: TerrainMath::pageOnGrid solved
// for the page index.
void pageRange(long gridSize, long samplesPerPage, long& first, long& last)
{
    const long half = gridSize / 2;
    first = floorDiv(-half - samplesPerPage, samplesPerPage) + 1;
    last = -floorDiv(-(gridSize - half), samplesPerPage) - 1;
}

bool usable(const GroundSurface& g)
{
    return g.grid != nullptr && g.width > 0 && g.height > 0 && g.pageSize > 0 && g.samplesPerPage > 0;
}

// The pages' lattice along one axis: cell index n lies on page
// floor(n / segments), at place n mod segments of its segments, and its
// corners show samples as the page's vertices do (GroundSurface's cells).
struct Axis
{
    long segments = 1;
    double pageSize = 1000;
    double step = 62.5;       // as GroundSurface computes it, in float
    float halfPage = 500;
    int pageSizeInt = 1000;
    int samplesPerPage = 50;
    long gridSize = 0;
    long firstCell = 0, endCell = 0;  // cells firstCell <= n < endCell

    double line(long n) const
    {
        const long page = floorDiv(n, segments);
        return double(page) * pageSize + double(n - page * segments) * step;
    }
    long cellOf(double v) const
    {
        const long page = long(std::floor(v / pageSize));
        const long place = std::clamp(long(std::floor((v - double(page) * pageSize) / step)), 0L, segments - 1);
        return std::clamp(page * segments + place, firstCell, endCell - 1);
    }
    // The sample shown by corner k (0 or 1) of cell n, as GroundSurface's
    // vertex of the cell's page finds it.
    long sampleOf(long n, int k) const
    {
        const long page = floorDiv(n, segments);
        const long place = n - page * segments + k;
        const float local = float(place) * float(step) - halfPage;
        return long(TerrainMath::firstSample(int32_t(page), samplesPerPage, int32_t(gridSize))) +
               long(TerrainMath::vertexSampleOffset(local, pageSizeInt, samplesPerPage));
    }
};

Axis axisOf(const GroundSurface& g, long gridSize)
{
    Axis a;
    a.segments = TerrainMath::pageSegments(g.samplesPerPage);
    a.pageSize = double(g.pageSize);
    a.step = double(float(g.pageSize) / float(a.segments));
    a.halfPage = float(g.pageSize / 2);
    a.pageSizeInt = g.pageSize;
    a.samplesPerPage = g.samplesPerPage;
    a.gridSize = gridSize;
    long first = 0, last = 0;
    pageRange(gridSize, g.samplesPerPage, first, last);
    a.firstCell = first * a.segments;
    a.endCell = (last + 1) * a.segments;
    return a;
}

// Narrows [t0, t1] to where origin + t * direction lies in [lo, hi].
bool clip(double origin, double direction, double lo, double hi, double& t0, double& t1)
{
    if (direction == 0.0)
        return origin >= lo && origin <= hi;
    double a = (lo - origin) / direction, b = (hi - origin) / direction;
    if (a > b)
        std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    return t0 <= t1;
}

// One lattice cell's corners: (low x, low z), (high x, low z), (low x,
// high z), (high x, high z).
struct Corners
{
    double h00, h10, h01, h11;

    // The drawn height at (fx, fz) inside the cell: the pages cut it from
    // its (high x, low z) to its (low x, high z) corner.
    double at(double fx, double fz, bool lower) const
    {
        if (lower)
            return h00 + (h10 - h00) * fx + (h01 - h00) * fz;
        return h11 + (h01 - h11) * (1.0 - fx) + (h10 - h11) * (1.0 - fz);
    }
    double highest() const { return std::max(std::max(h00, h10), std::max(h01, h11)); }
};
}

bool extent(const GroundSurface& g, float& minX, float& maxX, float& minZ, float& maxZ)
{
    if (!usable(g))
        return false;
    const Axis ax = axisOf(g, g.width), az = axisOf(g, g.height);
    minX = float(ax.line(ax.firstCell));
    maxX = float(ax.line(ax.endCell));
    minZ = float(az.line(az.firstCell));
    maxZ = float(az.line(az.endCell));
    return true;
}

bool firstHit(const GroundSurface& g, const Ray& ray, Hit& hit, float maxT)
{
    if (!usable(g))
        return false;
    const double ox = ray.originX, oy = ray.originY, oz = ray.originZ;
    const double dx = ray.directionX, dy = ray.directionY, dz = ray.directionZ;
    if (!std::isfinite(ox) || !std::isfinite(oy) || !std::isfinite(oz) || !std::isfinite(dx) ||
        !std::isfinite(dy) || !std::isfinite(dz) || std::isnan(maxT) || (dx == 0 && dy == 0 && dz == 0))
        return false;

    const Axis ax = axisOf(g, g.width), az = axisOf(g, g.height);
    double t0 = 0.0, t1 = double(maxT);
    if (!clip(ox, dx, ax.line(ax.firstCell), ax.line(ax.endCell), t0, t1) ||
        !clip(oz, dz, az.line(az.firstCell), az.line(az.endCell), t0, t1) ||
        !clip(oy, dy, GROUND_BOTTOM, GROUND_TOP, t0, t1) || !std::isfinite(t1))
        return false;

    long column = ax.cellOf(ox + dx * t0), row = az.cellOf(oz + dz * t0);
    const long stepX = dx > 0 ? 1 : -1, stepZ = dz > 0 ? 1 : -1;

    // f = ray height - ground height, carried from the end of one stretch to
    // the start of the next so that no crossing falls between two of them;
    // `known` is false after a skipped cell (where f was above 0 throughout).
    double previous = 0.0;
    bool known = false;
    // the samples the cell's corners show, found again only when the cell
    // moves along that axis
    long cachedColumn = ax.firstCell - 1, cachedRow = az.firstCell - 1;
    long c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    // straight from the grid where no patch stands in for it
    auto height = [&g](long c, long r) -> double {
        if (g.patch == nullptr && c >= 0 && r >= 0 && c < g.width && r < g.height)
            return double(int16_t(g.grid[r * g.width + c]));
        return double(g.sample(c, r));
    };
    double tIn = t0;
    for (;;)
    {
        const double x0 = ax.line(column), x1 = ax.line(column + 1);
        const double z0 = az.line(row), z1 = az.line(row + 1);
        const double tx = dx > 0 ? (x1 - ox) / dx : dx < 0 ? (x0 - ox) / dx : INFINITY;
        const double tz = dz > 0 ? (z1 - oz) / dz : dz < 0 ? (z0 - oz) / dz : INFINITY;
        const double tOut = std::min(std::min(tx, tz), t1);

        if (column != cachedColumn)
        {
            c0 = ax.sampleOf(column, 0);
            c1 = ax.sampleOf(column, 1);
            cachedColumn = column;
        }
        if (row != cachedRow)
        {
            r0 = az.sampleOf(row, 0);
            r1 = az.sampleOf(row, 1);
            cachedRow = row;
        }
        const Corners cell{height(c0, r0), height(c1, r0), height(c0, r1), height(c1, r1)};
        const double yIn = oy + dy * tIn, yOut = oy + dy * tOut;
        if (std::min(yIn, yOut) > cell.highest())
        {
            known = false;
        }
        else
        {
            // the cell's two triangles meet on fx + fz = 1: split the stretch there
            const double spanX = x1 - x0, spanZ = z1 - z0;
            auto fxAt = [&](double t) { return (ox + dx * t - x0) / spanX; };
            auto fzAt = [&](double t) { return (oz + dz * t - z0) / spanZ; };
            const double sIn = fxAt(tIn) + fzAt(tIn), sOut = fxAt(tOut) + fzAt(tOut);
            double split = tOut;
            if ((sIn - 1.0) * (sOut - 1.0) < 0.0)
                split = tIn + (tOut - tIn) * (1.0 - sIn) / (sOut - sIn);
            const double ends[2] = {split, tOut};
            const int pieces = split < tOut ? 2 : 1;
            double ta = tIn;
            for (int k = 0; k < pieces; ++k)
            {
                const double end = ends[k];
                const double mid = 0.5 * (ta + end);
                const bool lower = fxAt(mid) + fzAt(mid) <= 1.0;
                const double fa =
                    known ? previous : oy + dy * ta - cell.at(fxAt(ta), fzAt(ta), lower);
                const double fb = oy + dy * end - cell.at(fxAt(end), fzAt(end), lower);
                if (fa > 0.0 && fb <= 0.0)
                {
                    const double t = ta + (end - ta) * fa / (fa - fb);
                    hit.t = float(t);
                    hit.x = float(ox + dx * t);
                    hit.y = float(oy + dy * t);
                    hit.z = float(oz + dz * t);
                    return true;
                }
                previous = fb;
                known = true;
                ta = end;
            }
        }

        if (tOut >= t1)
            return false;
        if (tx <= tz)
            column += stepX;
        else
            row += stepZ;
        if (column < ax.firstCell || column >= ax.endCell || row < az.firstCell || row >= az.endCell)
            return false;
        tIn = tOut;
    }
}

} // namespace HeightmapRay

} // namespace kafle
