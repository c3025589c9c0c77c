#include "terrain/ChunkGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using namespace kafle;

namespace
{
// A 256 x 256 map of rough hills (values as stored: two's complement).
struct RoughMap
{
    std::vector<uint16_t> grid;
    GroundSurface ground;
    explicit RoughMap(long width = 256, long height = 256)
    {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> noise(-200, 200);
        grid.resize(size_t(width * height));
        for (long r = 0; r < height; ++r)
            for (long c = 0; c < width; ++c)
                grid[size_t(r * width + c)] =
                    uint16_t(int16_t(800 * std::sin(c * 0.05) * std::cos(r * 0.07) + noise(random)));
        ground.grid = grid.data();
        ground.width = width;
        ground.height = height;
    }
};

const float* vertex(const ChunkMeshData& d, int index)
{
    return &d.vertices[size_t(index) * ChunkMeshData::FLOATS];
}
}

// Two neighbouring pieces of the same step share their edge: the same world
// positions, heights and normals there, so no crack and no seam in the light.
// A piece of half the step beside a coarser one shows the coarser one's edge
// samples with the same normal only where the steps agree; the skirts close
// the rest.
TEST(ChunkGeometry, NeighboursShareTheirEdge)
{
    RoughMap m;
    const struct
    {
        long step;
        int cells;
    } cases[] = {{1, 50}, {2, 25}, {4, 25}, {8, 16}};
    for (const auto& c : cases)
    {
        const long span = c.step * c.cells;
        const float originX = m.ground.xOf(0), originZ = m.ground.zOf(0);
        const ChunkMeshData left = buildChunkMesh(m.ground, 0, 0, c.step, c.cells, originX, originZ);
        const ChunkMeshData right =
            buildChunkMesh(m.ground, span, 0, c.step, c.cells, m.ground.xOf(float(span)), originZ);
        const int n = c.cells + 1;
        for (int v = 0; v < n; ++v)
        {
            const float* a = vertex(left, v * n + c.cells);
            const float* b = vertex(right, v * n);
            EXPECT_NEAR(a[0] + originX, b[0] + m.ground.xOf(float(span)), 1e-3f) << c.step;
            EXPECT_FLOAT_EQ(a[2], b[2]);
            EXPECT_FLOAT_EQ(a[1], b[1]) << "height at the shared edge, step " << c.step;
            for (int k = 3; k < 6; ++k)
                EXPECT_FLOAT_EQ(a[k], b[k]) << "normal at the shared edge, step " << c.step;
            // the ground textures run on across the edge
            EXPECT_FLOAT_EQ(a[6], b[6]);
            EXPECT_FLOAT_EQ(a[7], b[7]);
        }
    }
}

// Heights are the samples; normals are the heightmap's slope at the sample,
// as the pages have it; the skirt hangs below the lowest vertex under the edge.
TEST(ChunkGeometry, VerticesShowTheSamplesAndTheSkirtHangsBelow)
{
    RoughMap m;
    BlendFrame frame;
    frame.block = 4;
    frame.originX = 10;
    frame.originY = 15;
    frame.texels = 27;
    const ChunkMeshData d = buildChunkMesh(m.ground, 40, 60, 4, 25, 0, 0, frame);
    const int n = 26;
    ASSERT_EQ(d.gridVertices, n * n);
    ASSERT_EQ(d.vertices.size(), size_t(n * n + 4 * n) * ChunkMeshData::FLOATS);
    float lowest = 1e9f;
    for (int v = 0; v < n; ++v)
        for (int u = 0; u < n; ++u)
        {
            const float* p = vertex(d, v * n + u);
            const long column = 40 + 4 * u, row = 60 + 4 * v;
            EXPECT_EQ(p[1], m.ground.sample(column, row));
            float normal[3];
            sampleNormal(m.ground, column, row, 1, normal);
            EXPECT_FLOAT_EQ(p[3], normal[0]);
            EXPECT_FLOAT_EQ(p[5], normal[2]);
            EXPECT_NEAR(p[3] * p[3] + p[4] * p[4] + p[5] * p[5], 1.0f, 1e-5f);
            // texel k + 1 (after the border) averages samples 40 + 4k ..
            // 43 + 4k: sample 40 + 4k lands a quarter into it
            EXPECT_NEAR(p[8] * 27, 1 + u + 0.125f, 1e-4f);
            EXPECT_NEAR(p[9] * 27, 1 + v + 0.125f, 1e-4f);
            lowest = std::min(lowest, p[1]);
        }
    for (int s = d.gridVertices; s < int(d.vertices.size() / ChunkMeshData::FLOATS); ++s)
        EXPECT_FLOAT_EQ(vertex(d, s)[1], lowest - SKIRT_DEPTH);
    EXPECT_FLOAT_EQ(d.minY, lowest - SKIRT_DEPTH);
    // every triangle index is a vertex; the lattice's 2 x 25 x 25 triangles
    // and the skirt's 4 x 25 quads, both faces
    EXPECT_EQ(d.indices.size(), size_t(25 * 25 * 6 + 4 * 25 * 12));
    for (uint16_t i : d.indices)
        EXPECT_LT(i, d.vertices.size() / ChunkMeshData::FLOATS);
}

// The lattice faces up, cut like the pages: from the (high x, low z) corner
// to the (low x, high z) corner.
TEST(ChunkGeometry, TrianglesFaceUpCutLikeThePages)
{
    RoughMap m;
    const ChunkMeshData d = buildChunkMesh(m.ground, 0, 0, 2, 25, 0, 0);
    for (size_t t = 0; t < size_t(25 * 25 * 2); ++t)
    {
        const float* a = vertex(d, d.indices[3 * t]);
        const float* b = vertex(d, d.indices[3 * t + 1]);
        const float* c = vertex(d, d.indices[3 * t + 2]);
        // y of (b - a) x (c - a): up means counter-clockwise seen from above
        const float y = (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]);
        EXPECT_GT(y, 0.0f) << t;
    }
    // first cell: its cut joins vertex 1 (high x, low z) and vertex 26
    EXPECT_EQ(d.indices[2], 1);
    EXPECT_EQ(d.indices[1], 26);
}

// Past the map's edge the lattice is held at the edge: the last vertices
// fold onto the edge sample instead of standing on made-up ground.
TEST(ChunkGeometry, TheMapsEdgeHoldsTheLattice)
{
    RoughMap m(100, 80);
    const ChunkMeshData d = buildChunkMesh(m.ground, 64, -20, 4, 25, 0, 0);
    const int n = 26;
    for (int v = 0; v < n; ++v)
        for (int u = 0; u < n; ++u)
        {
            const float* p = vertex(d, v * n + u);
            EXPECT_LE(p[0], m.ground.xOf(99) + 1e-3f);
            EXPECT_GE(p[2], m.ground.zOf(0) - 1e-3f);
            EXPECT_LE(p[2], m.ground.zOf(79) + 1e-3f);
            EXPECT_TRUE(std::isfinite(p[3]) && std::isfinite(p[4]) && std::isfinite(p[5]));
        }
}

// A refresh after an edit equals a new build.
TEST(ChunkGeometry, RefreshEqualsANewBuild)
{
    RoughMap m;
    ChunkMeshData d = buildChunkMesh(m.ground, 10, 10, 2, 25, 5, 7);
    for (long r = 20; r < 40; ++r)
        for (long c = 20; c < 40; ++c)
            m.grid[size_t(r * 256 + c)] = uint16_t(int16_t(3000));
    refreshChunkMesh(d, m.ground, 10, 10, 2, 25);
    const ChunkMeshData fresh = buildChunkMesh(m.ground, 10, 10, 2, 25, 5, 7);
    EXPECT_EQ(d.vertices, fresh.vertices);
    EXPECT_EQ(d.minY, fresh.minY);
    EXPECT_EQ(d.maxY, fresh.maxY);
}
