/*
 * Builds the index list of a vertex grid by walking its rows of cells upwards and then, for a
 * double-sided list, downwards over the same cells.
 */
#include "terrain/PageGrid.h"
#include "Kafle.h"

namespace kafle
{

namespace
{
// Cells between row v and row v + step, for every column.
void emitRow(std::vector<uint16_t>& out, unsigned meshWidth, int v, int step)
{
    const int w = static_cast<int>(meshWidth);
    for (int u = 0; u + 1 < w; ++u)
    {
        // Indices are cut to 16 bits, so the grid may hold at most 65536 vertices. With w = 3, v =
        // 0, u = 0 and step 1 the two triangles are 3, 0, 4 and 4, 0, 1.
        const int here = v * w + u;
        const int next = (v + step) * w + u;
        out.push_back(static_cast<uint16_t>(next));
        out.push_back(static_cast<uint16_t>(here));
        out.push_back(static_cast<uint16_t>(next + 1));
        out.push_back(static_cast<uint16_t>(next + 1));
        out.push_back(static_cast<uint16_t>(here));
        out.push_back(static_cast<uint16_t>(here + 1));
    }
}
}

std::vector<uint16_t> pageGridIndices(unsigned meshWidth, unsigned meshHeight, bool doubleSided)
{
    std::vector<uint16_t> out;
    if (meshWidth < 2 || meshHeight < 2)
        return out;
    out.reserve(size_t(meshWidth - 1) * (meshHeight - 1) * 6 * (doubleSided ? 2 : 1));
    const int h = static_cast<int>(meshHeight);
    for (int v = 0; v + 1 < h; ++v)
        emitRow(out, meshWidth, v, 1);
    if (doubleSided)
        for (int v = h - 1; v > 0; --v)
            emitRow(out, meshWidth, v, -1);
    return out;
}

} // namespace kafle
