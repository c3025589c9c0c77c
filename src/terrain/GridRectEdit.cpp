/*
 * Makes rectangular grid edits undoable by keeping the bytes of the rectangle before and after. An
 * edit either runs its change through execute() or is wrapped by made() once done; undo and redo
 * then copy the saved bytes back and refresh the area. The grid is fetched through the view
 * callback at each step, so no pointer into it is kept between calls.
 */
#include "terrain/GridRectEdit.h"

#include <algorithm>
#include <cstring>
#include "Kafle.h"

namespace kafle
{

// The far sides are exclusive: radius 2 at column 10 spans 8 to 13, five cells. A negative radius
// counts as 0, a single cell.
CellRect stampRect(long column, long row, long radius)
{
    const long r = std::max(radius, 0L);
    return CellRect{column - r, row - r, column + r + 1, row + r + 1};
}

CellRect clipRect(const CellRect& r, long width, long height)
{
    CellRect c{std::max(r.x0, 0L), std::max(r.y0, 0L), std::min(r.x1, width), std::min(r.y1, height)};
    // Rectangles that miss the grid come out inverted, so they are reduced to the plain empty one.
    if (c.empty())
        return CellRect{};
    return c;
}

CellRect unionRect(const CellRect& a, const CellRect& b)
{
    // An empty rectangle is left out, or its corner at 0, 0 would stretch the union.
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return CellRect{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

GridRectEdit::GridRectEdit(std::string name, View view, Refresh refresh, CellRect rect, Change change)
    : title(std::move(name)), view(std::move(view)), refresh(std::move(refresh)), area(rect), change(std::move(change))
{
}

std::unique_ptr<GridRectEdit> GridRectEdit::made(std::string name, View view, Refresh refresh, CellRect rect,
                                                 std::vector<unsigned char> beforeCells)
{
    const GridView grid = view();
    const CellRect area = clipRect(rect, grid.width, grid.height);
    // A rectangle that clipping would alter is refused, since the rows of beforeCells would no
    // longer line up with it.
    if (grid.data == nullptr || area.empty() || area.x0 != rect.x0 || area.y0 != rect.y0 || area.x1 != rect.x1 ||
        area.y1 != rect.y1 || beforeCells.size() != size_t(area.width()) * size_t(area.height()) * grid.cellBytes)
        return nullptr;
    // The change is null because it has already happened: such an edit goes to undo and redo, not
    // execute().
    auto edit = std::make_unique<GridRectEdit>(std::move(name), std::move(view), std::move(refresh), area, nullptr);
    edit->gridWidth = grid.width;
    edit->gridHeight = grid.height;
    // Has to be set before copyOut(), which sizes its rows by it.
    edit->cellBytes = grid.cellBytes;
    edit->before = std::move(beforeCells);
    edit->copyOut(grid, edit->after);
    if (edit->before == edit->after)
        return nullptr;
    return edit;
}

void GridRectEdit::copyOut(const GridView& grid, std::vector<unsigned char>& out) const
{
    const size_t row = size_t(area.width()) * cellBytes;
    out.resize(row * size_t(area.height()));
    for (long y = area.y0; y < area.y1; ++y)
        std::memcpy(out.data() + size_t(y - area.y0) * row,
                    grid.data + (size_t(y) * size_t(grid.width) + size_t(area.x0)) * cellBytes, row);
}

void GridRectEdit::copyIn(const GridView& grid, const std::vector<unsigned char>& in) const
{
    const size_t row = size_t(area.width()) * cellBytes;
    for (long y = area.y0; y < area.y1; ++y)
        std::memcpy(grid.data + (size_t(y) * size_t(grid.width) + size_t(area.x0)) * cellBytes,
                    in.data() + size_t(y - area.y0) * row, row);
}

bool GridRectEdit::execute()
{
    const GridView grid = view();
    // Stays clipped from here on, so the copies need no bounds checks.
    area = clipRect(area, grid.width, grid.height);
    if (grid.data == nullptr || area.empty())
        return false;
    gridWidth = grid.width;
    gridHeight = grid.height;
    cellBytes = grid.cellBytes;
    copyOut(grid, before);
    change();
    copyOut(view(), after);
    // A change without effect reports false and skips the refresh.
    if (before == after)
        return false;
    refresh(area);
    return true;
}

bool GridRectEdit::restore(const std::vector<unsigned char>& cells)
{
    const GridView grid = view();
    // a grid of another size (a world loaded since) holds other cells there
    if (grid.data == nullptr || grid.width != gridWidth || grid.height != gridHeight || grid.cellBytes != cellBytes)
    {
        problem = "the grid is no longer the one the step was made on";
        return false;
    }
    // The size check above makes the clipped area valid here; the cells go in before the refresh
    // reads them.
    copyIn(grid, cells);
    refresh(area);
    return true;
}

bool GridRectEdit::undo()
{
    return restore(before);
}

bool GridRectEdit::redo()
{
    return restore(after);
}

size_t GridRectEdit::bytes() const
{
    // Counts capacity, not size, as that is the memory held.
    return before.capacity() + after.capacity() + sizeof(*this) + title.capacity();
}

} // namespace kafle
