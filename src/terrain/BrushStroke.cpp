/*
 * Runs one drag of the brush: the path turns cursor samples into stamps, and apply saves the cells
 * under each stamp before the stamp function changes them. The saved copy and the touched
 * rectangle grow along the way, and end cuts the copy down to the touched part and hands it over.
 * begin must come first, as it sets the grid and the function that moveTo uses, and the grid's
 * memory must outlive the last stamp.
 */
#include "terrain/BrushStroke.h"

#include <algorithm>
#include <cstring>
#include "Kafle.h"

namespace kafle
{

namespace
{
// Copies the cells of `r` (inside both) from one grid-shaped buffer to another.
void copyCells(const unsigned char* from, const CellRect& fromRect, unsigned char* to, const CellRect& toRect,
               const CellRect& r, size_t cellBytes)
{
    const size_t bytes = size_t(r.width()) * cellBytes;
    for (long y = r.y0; y < r.y1; ++y)
        std::memcpy(to + (size_t(y - toRect.y0) * size_t(toRect.width()) + size_t(r.x0 - toRect.x0)) * cellBytes,
                    from + (size_t(y - fromRect.y0) * size_t(fromRect.width()) + size_t(r.x0 - fromRect.x0)) *
                               cellBytes,
                    bytes);
}

bool contains(const CellRect& outer, const CellRect& inner)
{
    return inner.empty() ||
           (inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1);
}
}

CellRect BrushStroke::begin(GridView g, long column, long row, long r, Stamp stamp)
{
    grid = g;
    radius = r;
    stampAt = std::move(stamp);
    touched = kept = CellRect{};
    original.clear();
    return apply(path.begin(column, row, radius));
}

CellRect BrushStroke::moveTo(long column, long row)
{
    return apply(path.moveTo(column, row));
}

void BrushStroke::keep(const CellRect& rect)
{
    if (contains(kept, rect))
        return;
    // Grow with some room, so that a long drag copies now and then, not at
    // every stamp. Cells outside `kept` have not been stamped yet: the grid
    // still holds them as they were.
    const long room = std::max(radius * 4, 16L);
    // The room is 40 samples for radius 10 and the minimum of 16 for radius 4 or less.
    CellRect grown = unionRect(kept, CellRect{rect.x0 - room, rect.y0 - room, rect.x1 + room, rect.y1 + room});
    grown = clipRect(grown, grid.width, grid.height);
    std::vector<unsigned char> cells(size_t(grown.width()) * size_t(grown.height()) * grid.cellBytes);
    copyCells(grid.data, CellRect{0, 0, grid.width, grid.height}, cells.data(), grown, grown, grid.cellBytes);
    // The old copy goes on top last: inside `kept` the grid may already be stamped, and only
    // `original` still has the earlier values.
    if (!kept.empty())
        copyCells(original.data(), kept, cells.data(), grown, kept, grid.cellBytes);
    original = std::move(cells);
    kept = grown;
}

CellRect BrushStroke::apply(const std::vector<StrokePath::Stamp>& stamps)
{
    CellRect changed;
    if (grid.data == nullptr)
        return changed;
    for (const StrokePath::Stamp& s : stamps)
    {
        const CellRect rect = clipRect(stampRect(s.column, s.row, radius), grid.width, grid.height);
        if (rect.empty())
            continue;
        keep(rect);
        stampAt(s.column, s.row);
        changed = unionRect(changed, rect);
    }
    touched = unionRect(touched, changed);
    return changed;
}

BrushStroke::Before BrushStroke::end()
{
    Before before;
    path.end();
    // `touched` lies inside `kept`, because each stamped rectangle went through keep first, so
    // this reads saved cells only.
    if (!touched.empty())
    {
        before.rect = touched;
        before.cells.resize(size_t(touched.width()) * size_t(touched.height()) * grid.cellBytes);
        copyCells(original.data(), kept, before.cells.data(), touched, touched, grid.cellBytes);
    }
    touched = kept = CellRect{};
    original.clear();
    original.shrink_to_fit();
    // Lets go of whatever the stamp function captured, rather than holding it until the next
    // stroke.
    stampAt = nullptr;
    return before;
}

} // namespace kafle
