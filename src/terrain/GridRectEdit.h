#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "world/EditCommand.h"
#include "Kafle.h"

namespace kafle
{

// A grid of fixed-size cells as it is now: the heightmap (2-byte samples) or
// the layer image (one pixel per sample). Rows follow one another.
struct GridView
{
    unsigned char* data = nullptr;
    long width = 0;
    long height = 0;
    size_t cellBytes = 0;
};

// Cells x0 <= x < x1, y0 <= y < y1.
struct CellRect
{
    long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long width() const { return x1 - x0; }
    long height() const { return y1 - y0; }
};

// The rectangle of a square brush stamp of the radius around (column, row).
CellRect stampRect(long column, long row, long radius);
CellRect clipRect(const CellRect& r, long width, long height);
CellRect unionRect(const CellRect& a, const CellRect& b);

// An edit of a rectangle of a grid (a brush stamp, an imprint, an import):
// keeps only that rectangle, before and after. The pages showing it are
// refreshed after undo and redo.
class GridRectEdit : public EditCommand
{
public:
    using View = std::function<GridView()>;
    using Refresh = std::function<void(const CellRect&)>;
    using Change = std::function<void()>;

    // `change` makes the edit, inside `rect`, when the command executes.
    GridRectEdit(std::string name, View view, Refresh refresh, CellRect rect, Change change);
    // An edit already made (a brush dragged along a path), for
    // EditHistory::record: `beforeCells` are the cells of `rect` (inside the
    // grid) as they were, row after row. Null when they are not that many or
    // nothing in the rectangle changed.
    static std::unique_ptr<GridRectEdit> made(std::string name, View view, Refresh refresh, CellRect rect,
                                              std::vector<unsigned char> beforeCells);

    std::string name() const override { return title; }
    bool execute() override;
    bool undo() override;
    bool redo() override;
    size_t bytes() const override;

    const CellRect& rect() const { return area; }

private:
    // Copies the rectangle out of the grid, or into it.
    void copyOut(const GridView& grid, std::vector<unsigned char>& out) const;
    void copyIn(const GridView& grid, const std::vector<unsigned char>& in) const;
    bool restore(const std::vector<unsigned char>& cells);

    std::string title;
    View view;
    Refresh refresh;
    CellRect area;
    Change change;
    long gridWidth = 0, gridHeight = 0;
    size_t cellBytes = 0;
    std::vector<unsigned char> before, after;
};

} // namespace kafle
