/*
 * Builds the mesh of one square terrain piece: a lattice of heights taken every `step` samples,
 * then a skirt hanging from each of its four sides. fill writes the vertices for both entry
 * points; a refresh reuses the buffers of an earlier build and rewrites heights, normals and
 * skirts only. The skirt vertices are written in the order in which appendSkirtIndices numbers
 * them, so the two must change together.
 */
#include "terrain/ChunkGeometry.h"

#include <algorithm>
#include <cmath>
#include "Kafle.h"

namespace kafle
{

namespace
{
long clampTo(long v, long size)
{
    // An empty ground gives 0, not -1, as the upper bound.
    return std::clamp(v, 0L, std::max(size - 1, 0L));
}

// The lattice vertex k of an edge walk: bottom (row 0, left to right),
// right (column cells, bottom to top), top (row cells, right to left), left.
int edgeVertex(int cells, int side, int k)
{
    const int n = cells + 1;
    // With 4 cells the rows are 5 wide: the bottom runs 0 to 4, the right 4 to 24, the top 24 to
    // 20 and the left 20 to 0. Each side starts at the corner where the last one ended, so corners
    // occur twice.
    switch (side)
    {
    case 0: return k;
    case 1: return k * n + cells;
    case 2: return cells * n + (cells - k);
    default: return (cells - k) * n;
    }
}

void fill(ChunkMeshData& data, const GroundSurface& ground, long c0, long r0, long step, int cells, bool positions,
          float originX, float originZ, const BlendFrame& blend)
{
    const int n = cells + 1;
    const float page = float(ground.pageSize);
    float lowest = 0, highest = 0;
    for (int v = 0; v < n; ++v)
        for (int u = 0; u < n; ++u)
        {
            // Past the ground's edge vertices pile up on the last sample: width 65, c0 48 and step
            // 8 give columns 48, 56, 64, 64, 64. The cells there have no area, and the vertex
            // count stays the same.
            const long column = clampTo(c0 + u * step, ground.width);
            const long row = clampTo(r0 + v * step, ground.height);
            float* out = &data.vertices[size_t(v * n + u) * ChunkMeshData::FLOATS];
            const float y = ground.sample(column, row);
            if (positions)
            {
                const float x = ground.xOf(float(column)), z = ground.zOf(float(row));
                out[0] = x - originX;
                out[2] = z - originZ;
                // Texture coordinates use the world position, not the one relative to the origin,
                // so that the texture runs on from piece to piece.
                out[6] = -x / page;
                out[7] = -z / page;
                out[8] = blend.u(column);
                out[9] = blend.v(row);
            }
            out[1] = y;
            // the normal of the sample itself, whatever the piece's step:
            // pieces of different detail light their shared edge alike
            sampleNormal(ground, column, row, 1, out + 3);
            // The first vertex starts the range; starting from 0 would be wrong for ground wholly
            // above or below it.
            if (u == 0 && v == 0)
                lowest = highest = y;
            lowest = std::min(lowest, y);
            highest = std::max(highest, y);
        }
    data.minY = lowest - SKIRT_DEPTH;
    data.maxY = highest;
    // skirt vertices: copies of the edge vertices, lowered
    int s = data.gridVertices;
    for (int side = 0; side < 4; ++side)
        for (int k = 0; k <= cells; ++k, ++s)
        {
            const float* edge = &data.vertices[size_t(edgeVertex(cells, side, k)) * ChunkMeshData::FLOATS];
            float* out = &data.vertices[size_t(s) * ChunkMeshData::FLOATS];
            // The whole vertex is copied, so the skirt has its edge's normal and texture
            // coordinates and differs in height alone.
            std::copy(edge, edge + ChunkMeshData::FLOATS, out);
            out[1] = data.minY;
        }
}
}

void sampleNormal(const GroundSurface& ground, long column, long row, long step, float normal[3])
{
    const long s = std::max(step, 1L);
    const long left = clampTo(column - s, ground.width), right = clampTo(column + s, ground.width);
    const long down = clampTo(row - s, ground.height), up = clampTo(row + s, ground.height);
    const float spacing = ground.spacing();
    // The slope is divided by the distance really spanned, since clamping makes it one-sided at
    // the border. A rise of 20 over a distance of 20 is a slope of 1 and gives a normal of about
    // (-0.707, 0.707, 0).
    const float dx = right > left ? (ground.sample(right, row) - ground.sample(left, row)) / (float(right - left) * spacing)
                                  : 0.0f;
    const float dz = up > down ? (ground.sample(column, up) - ground.sample(column, down)) / (float(up - down) * spacing)
                               : 0.0f;
    const float length = std::sqrt(dx * dx + 1.0f + dz * dz);
    normal[0] = -dx / length;
    normal[1] = 1.0f / length;
    normal[2] = -dz / length;
}

void appendSkirtIndices(std::vector<uint16_t>& indices, int cells, int firstSkirtVertex)
{
    for (int side = 0; side < 4; ++side)
        for (int k = 0; k < cells; ++k)
        {
            const uint16_t e0 = uint16_t(edgeVertex(cells, side, k)), e1 = uint16_t(edgeVertex(cells, side, k + 1));
            const uint16_t s0 = uint16_t(firstSkirtVertex + side * (cells + 1) + k), s1 = uint16_t(s0 + 1);
            // both faces: a gap may be looked through from either side
            const uint16_t quad[12] = {e0, s0, e1, e1, s0, s1, e0, e1, s0, e1, s1, s0};
            indices.insert(indices.end(), quad, quad + 12);
        }
}

ChunkMeshData buildChunkMesh(const GroundSurface& ground, long c0, long r0, long step, int cells, float originX,
                             float originZ, const BlendFrame& blend)
{
    ChunkMeshData data;
    const int n = cells + 1;
    // Indices have 16 bits, so `cells` may be at most 253: that makes 254 * 254 + 4 * 254 = 65532
    // vertices, while 254 cells would need 66045.
    data.gridVertices = n * n;
    data.vertices.assign(size_t(data.gridVertices + 4 * n) * ChunkMeshData::FLOATS, 0.0f);
    fill(data, ground, c0, r0, step, cells, true, originX, originZ, blend);

    // Six indices for each cell, and twelve for each of the 4 * cells edge segments of the skirts.
    data.indices.reserve(size_t(cells) * cells * 6 + size_t(cells) * 48);
    for (int v = 0; v < cells; ++v)
        for (int u = 0; u < cells; ++u)
        {
            // cut from (high x, low z) to (low x, high z), as the pages cut
            const uint16_t p00 = uint16_t(v * n + u), p10 = uint16_t(p00 + 1);
            const uint16_t p01 = uint16_t(p00 + n), p11 = uint16_t(p01 + 1);
            const uint16_t cell[6] = {p00, p01, p10, p10, p01, p11};
            data.indices.insert(data.indices.end(), cell, cell + 6);
        }
    appendSkirtIndices(data.indices, cells, data.gridVertices);
    return data;
}

void refreshChunkMesh(ChunkMeshData& data, const GroundSurface& ground, long c0, long r0, long step, int cells)
{
    // The data must come from buildChunkMesh with the same c0, r0, step and cells: x, z and the
    // indices are kept, so other values would put heights at the wrong places. The origin and
    // blend arguments are not read in this mode.
    fill(data, ground, c0, r0, step, cells, false, 0, 0, BlendFrame());
}

} // namespace kafle
