// A dragged stroke keeps the cells it touches as they were before its first
// stamp, however far and often it grows, and at the grid's edges.

#include <gtest/gtest.h>

#include <vector>

#include "terrain/BrushStroke.h"

using namespace kafle;

namespace
{
// A small two-byte-per-cell grid that stands in for a map. It owns its bytes, and the test stamps
// it directly, so the cells a stroke says it kept can be compared with what was really there.
struct Grid
{
    long width = 90, height = 50;
    size_t cellBytes = 2;
    std::vector<unsigned char> cells;
    Grid() : cells(size_t(width * height) * cellBytes)
    {
        // The values wrap at 256 (byte 0 is 7, byte 8 is 255, byte 9 is 30), so neighbouring bytes
        // differ and a cell kept at the wrong offset shows up.
        for (size_t k = 0; k < cells.size(); ++k)
            cells[k] = (unsigned char)(k * 31 + 7);
    }
    // The view points into cells, so the grid must outlive its use and cells must not be resized
    // meanwhile.
    GridView view() { return GridView{cells.data(), width, height, cellBytes}; }
    // A stamp: every byte of the square of the radius goes up by one.
    void stamp(long column, long row, long radius)
    {
        // Clipped here because strokes run over the edges: radius 1 at (89, 49) touches only
        // columns 88 to 89 and rows 48 to 49.
        for (long y = row - radius; y <= row + radius; ++y)
            for (long x = column - radius; x <= column + radius; ++x)
                if (x >= 0 && y >= 0 && x < width && y < height)
                    for (size_t b = 0; b < cellBytes; ++b)
                        ++cells[(size_t(y * width + x)) * cellBytes + b];
    }
};
}

TEST(BrushStroke, KeepsTheTouchedCellsAsTheyWereBeforeTheStroke)
{
    const struct
    {
        const char* path;
        long radius;
        std::vector<std::pair<long, long>> moves;
    } cases[] = {
        {"one stamp", 3, {}},
        {"across the grid, growing often", 1, {{20, 10}, {45, 30}, {89, 49}}},
        {"back over itself", 2, {{60, 5}, {5, 45}, {60, 5}}},
        {"off the edges", 4, {{-30, 20}, {120, 60}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        Grid grid;
        // Copied before begin, whose stamps change the grid in place.
        const std::vector<unsigned char> original = grid.cells;
        BrushStroke stroke;
        CellRect changed = stroke.begin(grid.view(), 5, 5, c.radius,
                                        [&](long column, long row) { grid.stamp(column, row, c.radius); });
        EXPECT_TRUE(stroke.active());
        // The union of the rectangles reported by begin and each move must come out equal to the
        // one end returns.
        for (const auto& [column, row] : c.moves)
            changed = unionRect(changed, stroke.moveTo(column, row));
        const BrushStroke::Before before = stroke.end();
        EXPECT_FALSE(stroke.active());

        ASSERT_FALSE(before.rect.empty());
        EXPECT_EQ(before.rect.x0, changed.x0);
        EXPECT_EQ(before.rect.x1, changed.x1);
        EXPECT_EQ(before.rect.y0, changed.y0);
        EXPECT_EQ(before.rect.y1, changed.y1);
        // Checked before the loop below, which indexes the kept bytes by this rectangle.
        ASSERT_EQ(before.cells.size(), size_t(before.rect.width() * before.rect.height()) * grid.cellBytes);
        // inside the rectangle the kept cells are the original ones; outside
        // it nothing changed
        for (long y = 0; y < grid.height; ++y)
            for (long x = 0; x < grid.width; ++x)
                for (size_t b = 0; b < grid.cellBytes; ++b)
                {
                    const size_t at = size_t(y * grid.width + x) * grid.cellBytes + b;
                    // x1 and y1 are exclusive.
                    const bool inside = x >= before.rect.x0 && x < before.rect.x1 && y >= before.rect.y0 &&
                                        y < before.rect.y1;
                    // Kept cells are packed by the rectangle's own width, not the grid's, so its
                    // corner is subtracted first.
                    if (inside)
                        ASSERT_EQ(before.cells[(size_t(y - before.rect.y0) * size_t(before.rect.width()) +
                                                size_t(x - before.rect.x0)) * grid.cellBytes + b],
                                  original[at])
                            << x << "," << y;
                    else
                        ASSERT_EQ(grid.cells[at], original[at]) << x << "," << y;
                }
    }
}

TEST(BrushStroke, NothingBeforeBeginOrOnAnEmptyGrid)
{
    BrushStroke stroke;
    EXPECT_TRUE(stroke.moveTo(3, 3).empty());
    EXPECT_TRUE(stroke.end().rect.empty());

    int stamps = 0;
    // A default view has no cells, so neither begin nor a later move may call the stamp.
    stroke.begin(GridView{}, 3, 3, 2, [&](long, long) { ++stamps; });
    stroke.moveTo(30, 3);
    EXPECT_EQ(stamps, 0);
    EXPECT_TRUE(stroke.end().cells.empty());
}
