/*
 * Chooses where a scatter brush puts instances and which ones an erasing brush takes. stamp()
 * walks the cells under the disc, draws each cell's candidate from a hash of seed and cell,
 * filters it by ground, slope and spacing, and builds its orientation. The caller owns offered and
 * taken, which carry a drag's state from stamp to stamp, so the order of stamps matters: an
 * accepted instance blocks later ones near it. eraseUnder() only reports ids and removes nothing.
 */
#include "world/ScatterMath.h"

#include "terrain/ChunkGeometry.h"

#include <algorithm>
#include <cmath>
#include "Kafle.h"

namespace kafle
{

namespace ScatterMath
{

namespace
{
constexpr double PI = 3.14159265358979323846;

// SplitMix64's finaliser: every input bit reaches every output bit.
uint64_t mix(uint64_t z)
{
    // Without this addition an input of 0 would hash to 0, as the shifts and products below keep
    // it.
    z += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Uniform in [0, 1) from the top 53 bits.
double unit(uint64_t h)
{
    return double(h >> 11) * (1.0 / 9007199254740992.0);
}

// The mask keeps the sign bits of a negative j out of i's half: (0, -1) gives 0xffffffff. Keys are
// distinct while both indices fit in 32 bits.
uint64_t cellKey(int64_t i, int64_t j)
{
    return (uint64_t(i) << 32) ^ (uint64_t(j) & 0xffffffffULL);
}

// The candidate's random numbers: draw k of the cell's stream.
struct CellRandom
{
    uint64_t base;
    // Each draw is computed from its number alone, so leaving one out does not shift the others.
    // stamp() uses 0 and 1 for the place, 2 for the kind, 3 for the scale and 4 for the turn;
    // renumbering them changes what a seed gives.
    double draw(int k) const { return unit(mix(base + uint64_t(k) * 0xD1B54A32D192ED03ULL)); }
};
} // namespace

double cellSide(double density)
{
    const double d = std::min(std::max(density, MIN_DENSITY), MAX_DENSITY);
    // A density of 3 gives sqrt(1000000 / 3), about 577 units. The clamp also keeps a density of 0
    // from dividing by zero.
    return std::sqrt(1.0e6 / d);
}

bool slopeAt(const GroundSurface& ground, float x, float z, float& degrees, float normal[3])
{
    const long column = std::lround(ground.columnOf(x));
    const long row = std::lround(ground.rowOf(z));
    if (column < 0 || row < 0 || column >= ground.width || row >= ground.height)
        return false;
    sampleNormal(ground, column, row, 1, normal);
    // Rounding can push the normal's y just past 1, where acos gives NaN, hence the clamp. A y of
    // 0.819 is about 35 degrees.
    degrees = float(std::acos(std::min(1.0f, std::max(-1.0f, normal[1]))) * 180.0 / PI);
    return true;
}

std::vector<Placement> stamp(const GroundSurface& ground, const ScatterSettings& settings, int kindCount, float cx,
                             float cz, float radius, SpacingGrid& taken, std::unordered_set<uint64_t>& offered)
{
    std::vector<Placement> out;
    if (kindCount <= 0 || radius <= 0.0f || settings.erase)
        return out;
    const double side = cellSide(settings.density);
    const double r2 = double(radius) * double(radius);
    const float spacing = std::max(settings.minSpacing, 1.0f);
    const float scaleLow = std::min(settings.scaleMin, settings.scaleMax);
    const float scaleHigh = std::max(settings.scaleMin, settings.scaleMax);
    const uint64_t seedHash = mix(uint64_t(settings.seed) * 0x632BE59BD9B4E019ULL);

    // floor, not a plain cast, which would round negative cells towards 0. With side 577, cx 100
    // and radius 300 the range is -200 to 400, so cells -1 and 0.
    const int64_t i0 = int64_t(std::floor((cx - radius) / side)), i1 = int64_t(std::floor((cx + radius) / side));
    const int64_t j0 = int64_t(std::floor((cz - radius) / side)), j1 = int64_t(std::floor((cz + radius) / side));
    for (int64_t j = j0; j <= j1; ++j)
        for (int64_t i = i0; i <= i1; ++i)
        {
            const uint64_t key = cellKey(i, j);
            if (offered.count(key) != 0)
                continue;
            const CellRandom random{seedHash ^ mix(key)};
            const double x = (double(i) + random.draw(0)) * side;
            const double z = (double(j) + random.draw(1)) * side;
            const double dx = x - cx, dz = z - cz;
            // a candidate outside this disc waits for a stamp that covers it
            if (dx * dx + dz * dz > r2)
                continue;
            // Marked before the checks below, so a candidate dropped for slope or spacing is not
            // tried again in this drag.
            offered.insert(key);

            Placement p;
            p.x = float(x);
            p.z = float(z);
            float slope = 0.0f, normal[3] = {0.0f, 1.0f, 0.0f};
            if (!ground.heightAt(p.x, p.z, p.y) || !slopeAt(ground, p.x, p.z, slope, normal))
                continue;
            if (slope > settings.slopeLimit)
                continue;
            if (taken.anyWithin(p.x, p.z, spacing))
                continue;

            // With 3 kinds a draw of 0.5 gives int(1.5), kind 1.
            p.kind = std::min(int(random.draw(2) * kindCount), kindCount - 1);
            p.scale = scaleLow + float(random.draw(3)) * (scaleHigh - scaleLow);
            const double turn = settings.randomTurn ? random.draw(4) * 2.0 * PI : 0.0;
            // A quaternion holds half the angle of its turn.
            const float tw = float(std::cos(turn / 2)), ty = float(std::sin(turn / 2));
            // lean: the shortest turn from up to the normal, (1 + n.y, up x n)
            // normalised; then the turn about the leant up
            float lw = 1.0f, lx = 0.0f, lz = 0.0f;
            if (settings.leanWithSlope)
            {
                // For a normal of (0.6, 0.8, 0) this gives (1.8, 0, -0.6), normalised to about
                // (0.949, 0, -0.316): a lean of 37 degrees, the slope itself.
                lw = 1.0f + normal[1];
                lx = normal[2];
                lz = -normal[0];
                const float length = std::sqrt(lw * lw + lx * lx + lz * lz);
                lw /= length;
                lx /= length;
                lz /= length;
            }
            // The product lean times turn, with the zero terms left out. Both are unit
            // quaternions, so the result needs no normalising.
            p.qw = lw * tw;
            p.qx = lx * tw - lz * ty;
            p.qy = lw * ty;
            p.qz = lz * tw + lx * ty;
            // Added at once, so later candidates of this same stamp keep their distance too. The
            // id -1 makes eraseUnder() pass over the point.
            taken.add(p.x, p.z, -1);
            out.push_back(p);
        }
    return out;
}

std::vector<int64_t> eraseUnder(const SpacingGrid& objects, const std::vector<int>& kindOfId,
                                const std::vector<bool>& chosen, float cx, float cz, float radius)
{
    std::vector<int64_t> out;
    for (const SpacingGrid::Point& p : objects.within(cx, cz, radius))
    {
        if (p.id < 0 || size_t(p.id) >= kindOfId.size())
            continue;
        const int kind = kindOfId[size_t(p.id)];
        if (kind >= 0 && size_t(kind) < chosen.size() && chosen[size_t(kind)])
            out.push_back(p.id);
    }
    // Sorting makes the result independent of the order in which the grid returns its points.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace ScatterMath

} // namespace kafle
