#pragma once

#include <functional>
#include <vector>

#include "terrain/GridRectEdit.h"
#include "terrain/StrokePath.h"
#include "Kafle.h"

namespace kafle
{

// A brush dragged with the button held: stamps along the path the cursor
// takes, and the cells the stroke touches as they were before it, so that
// the whole drag becomes one step of the edit history when the button comes
// up. Works on a plain grid (GridView) and a stamp function; no engine.
class BrushStroke
{
public:
    // Stamps the brush once at a sample.
    using Stamp = std::function<void(long column, long row)>;

    // Starts a stroke at the sample: the first stamp. Returns the cells it
    // may have changed (clipped to the grid), for the pages to refresh.
    CellRect begin(GridView grid, long column, long row, long radius, Stamp stamp);
    // The cursor is over another sample: the stamps on the way there.
    CellRect moveTo(long column, long row);
    bool active() const { return path.isActive(); }
    // The stroke's first sample.
    StrokePath::Stamp first() const { return path.first(); }

    // Ends the stroke: the rectangle it touched and those cells as they were
    // before its first stamp, row after row. Empty when nothing was stamped.
    struct Before
    {
        CellRect rect;
        std::vector<unsigned char> cells;
    };
    Before end();

private:
    CellRect apply(const std::vector<StrokePath::Stamp>& stamps);
    // Keeps the cells of `rect` that no stamp has changed yet.
    void keep(const CellRect& rect);

    StrokePath path;
    GridView grid;
    long radius = 0;
    Stamp stampAt;
    CellRect touched;               // every stamp's rectangle so far
    CellRect kept;                  // the cells held in `original`
    std::vector<unsigned char> original;
};

} // namespace kafle
