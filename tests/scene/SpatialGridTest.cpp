/*
 * Checks the grid's area queries against a plain scan of the same entries, and the ray walk over
 * its cells against dense sampling along the ray. Scatter fills a grid and keeps each entry's id,
 * box and origin beside it, so its scan answers from data the grid does not hold for it. The area
 * test asks the same questions before and after entries are moved, removed and added. The ray
 * tests use a few boxes to set the occupied range of cells and heights, then look at which cells
 * the walk yields.
 */
#include "scene/GridRayCells.h"
#include "scene/SpatialGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

using namespace kafle;

namespace
{

// Takes a centre and half extents: boxAt(1100, 0, 1000, 100, 10, 100) spans x 1000..1200, y
// -10..10 and z 900..1100.
SpatialGrid::Box boxAt(float x, float y, float z, float hx, float hy, float hz)
{
    return SpatialGrid::Box{{x - hx, y - hy, z - hz}, {x + hx, y + hy, z + hz}};
}

// Random entries over a few cells either side of the origin, some far wider
// than a cell, some with their origin outside their box, kept beside the
// grid for brute-force answers.
struct Scatter
{
    SpatialGrid grid{1000.0f};
    // Index k names one entry in ids, boxes and origins, so the three grow together and a removed
    // entry keeps its place.
    std::vector<uint32_t> ids;
    std::vector<SpatialGrid::Box> boxes;
    std::vector<std::vector<float>> origins;
    std::mt19937 random{7};

    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); }

    void add(int n)
    {
        for (int i = 0; i < n; ++i)
        {
            // Entries 0, 97, 194 and so on are 60000 to 180000 wide in x, the rest at most 1400;
            // add(1500) makes 16 wide ones.
            const bool wide = i % 97 == 0;
            const float half = wide ? uniform(30000, 90000) : uniform(10, 700);
            const SpatialGrid::Box box =
                boxAt(uniform(-5000, 5000), uniform(-100, 300), uniform(-5000, 5000), half, uniform(10, 500), half * 0.7f);
            std::vector<float> origin = {box.min[0], box.min[1], box.min[2]};
            if (i % 5 == 0) // an origin beside its box
                origin = {box.max[0] + 300, box.min[1], box.min[2] - 200};
            ids.push_back(grid.insert(box, origin.data()));
            boxes.push_back(box);
            origins.push_back(origin);
        }
    }

    // Moves some, takes some out and adds more: the answers must follow.
    void churn()
    {
        // Visits every third slot without looking for NONE, so it expects that nothing has been
        // removed yet.
        for (size_t k = 0; k < ids.size(); k += 3)
        {
            const float dx = uniform(-3000, 3000), dz = uniform(-3000, 3000);
            for (int a : {0, 2})
            {
                const float d = a == 0 ? dx : dz;
                boxes[k].min[a] += d, boxes[k].max[a] += d, origins[k][size_t(a)] += d;
            }
            grid.update(ids[k], boxes[k], origins[k].data());
        }
        for (size_t k = 1; k < ids.size(); k += 7)
        {
            grid.remove(ids[k]);
            // The slot stays, marked NONE, so the later indices still match their boxes and
            // origins and the scan skips it.
            ids[k] = SpatialGrid::NONE;
        }
        add(200);
    }

    // Sorted by id because the vectors are compared element by element; the grid's answers must
    // therefore come in ascending order too.
    template <class Test>
    std::vector<uint32_t> brute(Test test) const
    {
        std::vector<uint32_t> out;
        for (size_t k = 0; k < ids.size(); ++k)
            if (ids[k] != SpatialGrid::NONE && test(boxes[k], origins[k]))
                out.push_back(ids[k]);
        std::sort(out.begin(), out.end());
        return out;
    }
};

using Origin = std::vector<float>;

// The generator starts anew at 3 on each call, so the second call asks the same 60 questions of
// the changed grid.
void expectAreasLikeBruteForce(Scatter& s)
{
    std::mt19937 random(3);
    auto u = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    for (int q = 0; q < 60; ++q)
    {
        const float x0 = u(-7000, 6000), z0 = u(-7000, 6000);
        const float x1 = x0 + u(0, q % 10 == 0 ? 20000 : 2500), z1 = z0 + u(0, 2500);
        EXPECT_EQ(s.grid.originsInRect(x0, z0, x1, z1), s.brute([&](const SpatialGrid::Box&, const Origin& o) {
            return o[0] >= x0 && o[0] <= x1 && o[2] >= z0 && o[2] <= z1;
        }));
        EXPECT_EQ(s.grid.boxesInRect(x0, z0, x1, z1), s.brute([&](const SpatialGrid::Box& b, const Origin&) {
            return b.min[0] <= x1 && b.max[0] >= x0 && b.min[2] <= z1 && b.max[2] >= z0;
        }));
        const float r = u(0, 2000);
        EXPECT_EQ(s.grid.originsInDisc(x0, z0, r), s.brute([&](const SpatialGrid::Box&, const Origin& o) {
            return (o[0] - x0) * (o[0] - x0) + (o[2] - z0) * (o[2] - z0) <= r * r;
        }));
        EXPECT_EQ(s.grid.boxesInDisc(x0, z0, r), s.brute([&](const SpatialGrid::Box& b, const Origin&) {
            // The footprint's nearest point to the centre, by clamping: for x 100..300 a centre at
            // 50 gives 100, one at 200 stays 200 and adds no distance.
            const float x = std::max(b.min[0], std::min(x0, b.max[0])), z = std::max(b.min[2], std::min(z0, b.max[2]));
            return (x - x0) * (x - x0) + (z - z0) * (z - z0) <= r * r;
        }));
        const SpatialGrid::Box probe = boxAt(x0, u(-200, 400), z0, u(0, 1500), u(0, 100), u(0, 1500));
        EXPECT_EQ(s.grid.boxesMeeting(probe), s.brute([&](const SpatialGrid::Box& b, const Origin&) {
            for (int a = 0; a < 3; ++a)
                if (b.min[a] > probe.max[a] || b.max[a] < probe.min[a])
                    return false;
            return true;
        }));
    }
}

} // namespace

TEST(SpatialGridTest, AreaQuestionsAnswerAsBruteForceThroughMovesAndLeaves)
{
    Scatter s;
    s.add(1500);
    expectAreasLikeBruteForce(s);
    s.churn();
    // 1500 added, 215 removed (1, 8, ... 1499) and 200 added leave 1485.
    EXPECT_EQ(s.grid.size(), size_t(std::count_if(s.ids.begin(), s.ids.end(), [](uint32_t id) { return id != SpatialGrid::NONE; })));
    expectAreasLikeBruteForce(s);
}

// Edges count on both sides of a question; a hair beyond does not.
TEST(SpatialGridTest, EdgesAreInsideAndAHairBeyondIsOut)
{
    SpatialGrid grid;
    const float origin[3] = {1000, 0, 1000}; // on a cell corner
    const uint32_t id = grid.insert(boxAt(1100, 0, 1000, 100, 10, 100), origin);
    const std::vector<uint32_t> one{id}, none;
    // The queries run while the table is built. Worked edges: the rectangle from (1200, 0) to
    // (1300, 900) meets the footprint in the single point (1200, 900), and the probe at y 20
    // reaches down to 10, the box's top.
    struct Case
    {
        const char* why;
        std::vector<uint32_t> got, want;
    } cases[] = {
        {"origin on the rectangle's max corner", grid.originsInRect(0, 0, 1000, 1000), one},
        {"origin a hair past the max corner", grid.originsInRect(0, 0, 999.9f, 1000), none},
        {"origin on the rectangle's min corner", grid.originsInRect(1000, 1000, 2000, 2000), one},
        {"origin on the disc's rim", grid.originsInDisc(1000, 1500, 500), one},
        {"origin a hair outside the rim", grid.originsInDisc(1000, 1500, 499.9f), none},
        {"box footprint touching the rectangle", grid.boxesInRect(1200, 0, 1300, 900), one},
        {"box footprint a hair away", grid.boxesInRect(1200.1f, 0, 1300, 900), none},
        {"box touching the disc", grid.boxesInDisc(1300, 1000, 100), one},
        {"box touching the box from above", grid.boxesMeeting(boxAt(1100, 20, 1000, 5, 10, 5)), one},
        {"box a hair above", grid.boxesMeeting(boxAt(1100, 20.1f, 1000, 5, 10, 5)), none},
        {"an empty (inverted) rectangle", grid.originsInRect(2000, 0, 0, 2000), none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.why;
}

namespace
{

// Cells (cx, cz) whose square the ray's part inside [t0, t1] crosses, by
// sampling: every cell a fine march lands in.
std::set<std::pair<int, int>> marchedCells(const SpatialGrid& grid, const float o[3], const float d[3], float t0, float t1)
{
    std::set<std::pair<int, int>> cells;
    // 20001 samples, both ends included. A cell the ray clips for less than one step can slip
    // between them, so the test checks that marched cells were walked, not the reverse.
    const int steps = 20000;
    for (int i = 0; i <= steps; ++i)
    {
        const float t = t0 + (t1 - t0) * float(i) / steps;
        cells.emplace(grid.cellOf(o[0] + t * d[0]), grid.cellOf(o[2] + t * d[2]));
    }
    return cells;
}

} // namespace

// The walk yields the crossed cells in order, each once, with its enter and
// leave; it covers every cell a fine march along the ray lands in, within
// the cells and heights the entries occupy.
TEST(GridRayCellsTest, CrossesTheCellsAFineMarchFindsInOrder)
{
    SpatialGrid grid;
    const float corner[3] = {0, 0, 0};
    // Two small boxes far apart stretch the occupied range; the walk has to yield the empty cells
    // between them as well.
    grid.insert(boxAt(-3500, 0, -2500, 10, 50, 10), corner);
    grid.insert(boxAt(4500, 0, 3500, 10, 50, 10), corner); // cells -4..4 x -3..3, heights -50..50

    struct Case
    {
        const char* why;
        float o[3], d[3];
    } cases[] = {
        {"level, diagonal, from inside", {100, 0, 100}, {0.8f, 0, 0.6f}},
        {"level, along -x, from outside the cells", {9000, 10, 500}, {-1, 0, 0}},
        {"down steeply: a few cells only", {300, 40, -700}, {0.05f, -1, 0.02f}},
        {"through a cell corner exactly", {-2000, 0, -2000}, {1, 0, 1}},
        {"from above the heights, coming down", {-4000, 400, 3000}, {0.6f, -0.1f, -0.5f}},
        {"up and away from inside", {0, 0, 0}, {0.3f, 1, 0.2f}},
    };
    for (const Case& c : cases)
    {
        // With a unit direction, enter and leave are distances along the ray, so the tolerances
        // below are lengths; (1, 0, 1) becomes about (0.707, 0, 0.707).
        float len = std::sqrt(c.d[0] * c.d[0] + c.d[1] * c.d[1] + c.d[2] * c.d[2]);
        const float d[3] = {c.d[0] / len, c.d[1] / len, c.d[2] / len};
        GridRayCells walk(grid, c.o, d);
        std::vector<std::pair<int, int>> seen;
        float lastLeave = -1, first = -1, last = -1;
        int cx, cz;
        float enter, leave;
        while (walk.next(cx, cz, enter, leave))
        {
            EXPECT_LE(enter, leave + 1e-3f) << c.why;
            // A cell may start no earlier than the last one ended, give or take rounding; this is
            // what checks the order.
            EXPECT_GE(enter, lastLeave - 1e-2f) << c.why;
            if (first < 0)
                first = enter;
            last = leave;
            lastLeave = leave;
            seen.emplace_back(cx, cz);
        }
        // Stops here on an empty walk, since first and last would still be -1 and give no span to
        // march.
        ASSERT_FALSE(seen.empty()) << c.why;
        const std::set<std::pair<int, int>> unique(seen.begin(), seen.end());
        EXPECT_EQ(unique.size(), seen.size()) << c.why << ": a cell twice";
        // the march inside the walk's own span, a little within its ends
        const float pad = (last - first) * 1e-3f;
        // Both ends are drawn in by a thousandth of the span, 5 for a span of 5000, so that a
        // rounded end point does not bring in a neighbour cell.
        std::set<std::pair<int, int>> marched = marchedCells(grid, c.o, d, first + pad, last - pad);
        for (const auto& m : marched)
            EXPECT_TRUE(unique.count(m)) << c.why << ": missed cell " << m.first << "," << m.second;
        for (const auto& s : unique)
            EXPECT_TRUE(s.first >= -4 && s.first <= 4 && s.second >= -3 && s.second <= 3) << c.why;
    }
}

TEST(GridRayCellsTest, ARayMissingTheOccupiedSpaceCrossesNothing)
{
    SpatialGrid grid;
    int cx, cz;
    float enter, leave;
    const float o[3] = {0, 0, 0}, d[3] = {1, 0, 0};
    EXPECT_FALSE(GridRayCells(grid, o, d).next(cx, cz, enter, leave)) << "an empty grid";
    grid.insert(boxAt(500, 0, 500, 10, 10, 10), o);
    // The box reaches from y -10 to 10 in cell (0, 0), so a start at y 100 going up and one at x
    // -100 going along -x both leave it behind.
    const float above[3] = {500, 100, 500}, up[3] = {0, 1, 0}, away[3] = {-1, 0, 0};
    const float beside[3] = {-100, 0, 500};
    EXPECT_FALSE(GridRayCells(grid, above, up).next(cx, cz, enter, leave)) << "above the heights, going up";
    EXPECT_FALSE(GridRayCells(grid, beside, away).next(cx, cz, enter, leave)) << "beside the cells, going away";
}
