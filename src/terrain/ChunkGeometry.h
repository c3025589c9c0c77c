#pragma once

#include "terrain/GroundSurface.h"

#include <cstdint>
#include <vector>
#include "Kafle.h"

namespace kafle
{

// Surface normal at sample (column, row) from the heights `step` samples to
// each side (clamped to the map), in world units. Every piece of ground takes
// step 1, so that a sample is lit the same whichever piece draws it.
void sampleNormal(const GroundSurface& ground, long column, long row, long step, float normal[3]);

// How far below a piece's lowest vertex its skirt hangs: deep enough to
// close the gap to a neighbour drawn with other samples.
constexpr float SKIRT_DEPTH = 60.0f;

// How a piece's blend texture lies over the samples: texel k (along x)
// averages samples (originX + k - 1) * block .. + block - 1 (the texture has
// one texel of border all round, so that neighbouring pieces blend across
// their edge), `texels` along each edge, border included.
struct BlendFrame
{
    long block = 1;
    long originX = 0;
    long originY = 0;
    long texels = 52;
    // Texture coordinate of sample column (or row) c: the centre of the
    // texel that averages it lands on the samples' middle.
    float u(long column) const { return ((float(column) + 0.5f) / float(block) - float(originX - 1)) / float(texels); }
    float v(long row) const { return ((float(row) + 0.5f) / float(block) - float(originY - 1)) / float(texels); }
};

// Vertices and triangles of one coarse piece of ground: a lattice of
// cells x cells over samples c0 + k * step, r0 + k * step (clamped to the
// map), positions relative to world (originX, originZ), with a skirt along
// its four edges hanging SKIRT_DEPTH below its lowest vertex.
struct ChunkMeshData
{
    // Per vertex: position (3), normal (3), detail coordinates (2: minus
    // world x and z over a page's edge, so that the ground textures repeat
    // as on the pages), blend coordinates (2: BlendFrame's).
    static constexpr int FLOATS = 10;
    std::vector<float> vertices;
    std::vector<uint16_t> indices;
    float minY = 0.0f;
    float maxY = 0.0f;
    int gridVertices = 0;  // the lattice's; the skirt's follow
};

ChunkMeshData buildChunkMesh(const GroundSurface& ground, long c0, long r0, long step, int cells, float originX,
                             float originZ, const BlendFrame& blend = BlendFrame());
// Rewrites heights and normals of a piece built with the same arguments.
void refreshChunkMesh(ChunkMeshData& data, const GroundSurface& ground, long c0, long r0, long step, int cells);

// Skirt triangles along the edges of a (cells + 1)^2 lattice whose skirt
// vertices follow it: bottom edge, right, top, left, each cells + 1 long.
void appendSkirtIndices(std::vector<uint16_t>& indices, int cells, int firstSkirtVertex);

} // namespace kafle
