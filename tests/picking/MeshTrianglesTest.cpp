/*
 * Checks the flat vertex and index arrays that MeshTriangles::getMeshInformation builds from a
 * mesh and a world transform. Each test makes a mesh, either a terrain page or a small
 * hand-written one from buildMesh, passes it through extract() and compares the result with
 * literal or separately extracted values. The cases cover which vertex blocks are copied and in
 * what order, how indices are rebased onto them, the order of the transform steps, both index
 * widths, and index ranges that are ragged or start late. Vertex coordinates encode their source,
 * so a wrong block or base shows up as a wrong number.
 */
#include "TestMeshes.h"

#include "terrain/PageMesh.h"
#include "picking/MeshTriangles.h"

#include <algorithm>
#include <memory>

using namespace kafle;

namespace
{

// The outputs of one extraction, released when the test ends.
struct Extracted
{
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    // Owns the array handed back by the extraction. The array form of unique_ptr frees it with
    // delete[], so the extraction has to allocate with new[].
    std::unique_ptr<Ogre::Vector3[]> vertices;
    std::unique_ptr<uint32_t[]> indices;

    // Copies the indices into a vector so that a whole list can be compared at once. With
    // indexCount 0 the range is empty and nothing is read.
    std::vector<uint32_t> indexList() const
    {
        return std::vector<uint32_t>(indices.get(), indices.get() + indexCount);
    }
};

Extracted extract(const Ogre::MeshPtr& mesh, const Ogre::Vector3& position = Ogre::Vector3::ZERO,
                  const Ogre::Quaternion& orientation = Ogre::Quaternion::IDENTITY,
                  const Ogre::Vector3& scale = Ogre::Vector3::UNIT_SCALE)
{
    Extracted out;
    // The extraction returns its arrays through these raw pointers, and ownership passes to out
    // straight after the call. The default arguments leave mesh coordinates unchanged.
    Ogre::Vector3* v = nullptr;
    uint32_t* i = nullptr;
    MeshTriangles::getMeshInformation(mesh, out.vertexCount, v, out.indexCount, i, position,
                                 orientation, scale);
    out.vertices.reset(v);
    out.indices.reset(i);
    return out;
}

// The three coordinates differ for nonzero x, so swapped axes are noticed: pt(100) is (100, 100.5,
// -100). The values used here are exact in float, which allows comparison with plain equality.
Ogre::Vector3 pt(float x) { return Ogre::Vector3(x, x + 0.5f, -x); }
std::vector<Ogre::Vector3> points(float first, int n)
{
    std::vector<Ogre::Vector3> out;
    for (int k = 0; k < n; ++k)
        out.push_back(pt(first + k));
    return out;
}

using MeshTrianglesTest = HeadlessOgre;

} // namespace

// A terrain page mesh on a node moved to the page's place: every vertex (the
// 51 x 51 lattice and the skirt's 4 x 51 after it) is copied once, moved by
// the node, and the indices are the page's own, the skirt's included.
TEST_F(MeshTrianglesTest, TerrainPageMeshIsCopiedAndTranslated)
{
    kafle::PageMesh plane;
    plane.setPlane(Ogre::Plane(Ogre::Vector3::UNIT_Y, 0));
    plane.setSamplesPerPage(50);
    plane.setPageSize(1000);
    plane.build("x:0y:0");
    const Ogre::MeshPtr& grid = plane.getMesh();
    const Ogre::Vector3 pageCentre(1500, 0, -2500);
    Extracted page = extract(grid, pageCentre);
    // The same mesh without a transform is the reference for both the moved vertices and the
    // unchanged indices.
    const Extracted local = extract(grid);

    ASSERT_EQ(page.vertexCount, 51u * 51u + 4u * 51u);
    // Six indices for each of the 50 x 50 quads plus twelve for each of the 50 segments on four
    // skirt edges: 15000 + 2400 = 17400.
    ASSERT_EQ(page.indexCount, 50u * 50u * 6u + 4u * 50u * 12u);
    for (uint32_t j = 0; j < page.vertexCount; ++j)
        ASSERT_EQ(page.vertices[j], local.vertices[j] + pageCentre) << "vertex " << j;
    EXPECT_EQ(local.vertices[0], Ogre::Vector3(500, 0, -500));
    EXPECT_EQ(local.vertices[50 * 51 + 50], Ogre::Vector3(-500, 0, 500)) << "the lattice's last vertex";
    EXPECT_EQ(local.vertices[51 * 51], local.vertices[0]) << "the skirt starts at the first edge vertex";
    EXPECT_EQ(page.indexList(), local.indexList());
    // The first quad joins vertices 0 and 1 of the first row to 51 and 52 of the second, as a row
    // holds 51 vertices.
    EXPECT_EQ(std::vector<uint32_t>(page.indices.get(), page.indices.get() + 6),
              (std::vector<uint32_t>{51, 0, 52, 52, 0, 1}));
    EXPECT_EQ(*std::max_element(page.indices.get(), page.indices.get() + page.indexCount), page.vertexCount - 1)
        << "the skirt's vertices are drawn";
}

// Vertex blocks and index bases for meshes mixing shared and own vertex data.
TEST_F(MeshTrianglesTest, BlocksAndIndexBases)
{
    // The blocks start 100 apart, so a vertex's value tells which block it came from.
    const std::vector<Ogre::Vector3> shared = points(100, 4);
    const std::vector<Ogre::Vector3> ownA = points(200, 3);
    const std::vector<Ogre::Vector3> ownB = points(300, 3);
    const std::vector<uint32_t> t012{0, 1, 2}, t023{0, 2, 3}, t210{2, 1, 0};

    struct Case
    {
        const char* why;
        std::vector<Ogre::Vector3> shared;
        // An empty vertex list in a spec means that the sub-mesh uses the shared vertices.
        std::vector<SubMeshSpec> subMeshes;
        std::vector<Ogre::Vector3> vertices;
        std::vector<uint32_t> indices;
    };
    // In the third case ownA takes base 0, the four shared vertices base 3 and ownB base 7, so {0,
    // 2, 3} on shared data becomes {3, 5, 6}. The last case has shared vertices but no user for
    // them, and expects none to be copied.
    const Case cases[] = {
        {"two sub-meshes on shared data: one block, both based at 0",
         shared, {{{}, t012}, {{}, t023}}, shared, {0, 1, 2, 0, 2, 3}},
        {"two sub-meshes with own data: the second is offset by the first's count",
         {}, {{ownA, t012}, {ownB, t210}}, {ownA[0], ownA[1], ownA[2], ownB[0], ownB[1], ownB[2]},
         {0, 1, 2, 5, 4, 3}},
        {"shared block written where first used, later users reuse its base",
         shared, {{ownA, t012}, {{}, t023}, {ownB, t210}, {{}, t012}},
         {ownA[0], ownA[1], ownA[2], shared[0], shared[1], shared[2], shared[3], ownB[0],
          ownB[1], ownB[2]},
         {0, 1, 2, 3, 5, 6, 9, 8, 7, 3, 4, 5}},
        {"a mesh without sub-meshes gives empty arrays", shared, {}, {}, {}},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        Extracted out = extract(buildMesh("blocks" + std::to_string(n++), c.shared, c.subMeshes,
                                          false));
        // Must stop the test on a mismatch, because the loop below indexes out.vertices by the
        // expected count.
        ASSERT_EQ(out.vertexCount, c.vertices.size());
        for (size_t j = 0; j < c.vertices.size(); ++j)
            EXPECT_EQ(out.vertices[j], c.vertices[j]) << "vertex " << j;
        EXPECT_EQ(out.indexList(), c.indices);
    }
}

// World transform: orientation * (p * scale) + position.
TEST_F(MeshTrianglesTest, TransformsByScaleOrientationAndPosition)
{
    struct Case
    {
        const char* why;
        Ogre::Vector3 position;
        Ogre::Quaternion orientation;
        Ogre::Vector3 scale;
        Ogre::Vector3 expected;
    };
    const Ogre::Quaternion quarterTurnY(Ogre::Degree(90), Ogre::Vector3::UNIT_Y);
    // The last case tells the orders apart: (1, 1, 1) scales to (2, 1, 1), turns to (1, 1, -2) and
    // moves to (11, 1, -2). Rotating before scaling would give (12, 1, -1).
    const Case cases[] = {
        {"scale then move", {10, 0, 0}, Ogre::Quaternion::IDENTITY, {2, 2, 2}, {12, 2, 2}},
        {"scale is per axis", {0, 0, 0}, Ogre::Quaternion::IDENTITY, {1, 3, 5}, {1, 3, 5}},
        {"rotation after scale, before move", {10, 0, 0}, quarterTurnY, {2, 1, 1}, {11, 1, -2}},
    };
    Ogre::MeshPtr mesh = buildMesh("one", {{1, 1, 1}, {0, 0, 0}, {0, 0, 0}}, {{{}, {0, 1, 2}}},
                                   false);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        Extracted out = extract(mesh, c.position, c.orientation, c.scale);
        ASSERT_EQ(out.vertexCount, 3u);
        // A tolerance is needed because the quarter turn's quaternion is not exact in float.
        EXPECT_TRUE(out.vertices[0].positionEquals(c.expected, 1e-4f))
            << out.vertices[0] << " expected " << c.expected;
        // A vertex at the mesh origin is unaffected by scale and rotation, so it must land on the
        // position itself.
        EXPECT_TRUE(out.vertices[1].positionEquals(c.position, 1e-4f));
    }
}

// The same triangles through 16- and 32-bit index buffers give the same output,
// also with index values above 255 (a byte-wise misread shows there).
TEST_F(MeshTrianglesTest, SixteenAndThirtyTwoBitIndicesAgree)
{
    const std::vector<Ogre::Vector3> many = points(0, 300);
    const std::vector<uint32_t> tris{0, 299, 256, 1, 2, 3, 298, 297, 255};
    const std::vector<Ogre::Vector3> own = points(-10, 3);
    // The second sub-mesh has its own vertices after the 300 shared ones, so its {2, 1, 0} becomes
    // {302, 301, 300}.
    const std::vector<SubMeshSpec> subs{{{}, tris}, {own, {2, 1, 0}}};

    Extracted narrow = extract(buildMesh("i16", many, subs, false));
    Extracted wide = extract(buildMesh("i32", many, subs, true));

    const std::vector<uint32_t> expected{0, 299, 256, 1, 2, 3, 298, 297, 255, 302, 301, 300};
    EXPECT_EQ(narrow.indexList(), expected);
    EXPECT_EQ(wide.indexList(), expected);
    ASSERT_EQ(narrow.vertexCount, 303u);
    ASSERT_EQ(wide.vertexCount, 303u);
    for (uint32_t j = 0; j < narrow.vertexCount; ++j)
        ASSERT_EQ(narrow.vertices[j], wide.vertices[j]);
}

// Robustness: only whole triangles are reported, and a sub-mesh that starts
// later in its index buffer is read from its own start.
TEST_F(MeshTrianglesTest, ReportsOnlyWholeTrianglesFromTheSubMeshStart)
{
    const std::vector<Ogre::Vector3> shared = points(0, 4);
    SubMeshSpec ragged{{}, {0, 1, 2, 3}};          // a stray fourth index
    SubMeshSpec offsetStart{{}, {3, 2, 1}, 5};     // five foreign entries first
    Extracted out = extract(buildMesh("ragged", shared, {ragged, offsetStart}, false));

    // Four indices make one whole triangle, so the stray 3 is dropped and the second sub-mesh's
    // triangle follows directly. Both use the shared block at base 0, which leaves their values
    // unchanged.
    EXPECT_EQ(out.indexList(), (std::vector<uint32_t>{0, 1, 2, 3, 2, 1}));
    for (uint32_t k = 0; k < out.indexCount; ++k)
        EXPECT_LT(out.indices[k], out.vertexCount);
}
