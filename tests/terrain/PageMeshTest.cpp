/*
 * Builds ground meshes through PageMesh and reads their buffers back to check layout, positions,
 * winding, skirt and bounds. The fixture's build sets the plane, page size and sample count,
 * builds under a name and hands back the mesh; readVertices and readIndices copy its buffers into
 * plain vectors that the tests walk. Two tests skip build and pass a manual mesh of their own, to
 * reach the argument check and the index generator directly. A name cannot be built again while
 * its first mesh is registered, so builds within one test take different names.
 */
#include "support/HeadlessOgre.h"

#include "terrain/PageMesh.h"

#include <OgreSubMesh.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>

using namespace kafle;

namespace
{
struct GridVertex
{
    Ogre::Vector3 position;
    uint32_t colour;
    Ogre::Vector3 normal;
    Ogre::Vector2 uv;
    Ogre::Vector3 surfaceNormal;
};

// Reads the page layout back: position 0, colour 12, normal 16, uv 28,
// surface normal 36.
std::vector<GridVertex> readVertices(const Ogre::MeshPtr& mesh)
{
    // The offsets below are fixed while the stride comes from the buffer, so a changed layout
    // would read as nonsense rather than fail here. StandardPageGrid compares the declaration with
    // the same offsets before it uses these values.
    const Ogre::VertexData* data = mesh->sharedVertexData;
    Ogre::HardwareVertexBufferSharedPtr buffer = data->vertexBufferBinding->getBuffer(0);
    std::vector<GridVertex> out(data->vertexCount);
    const unsigned char* base = static_cast<const unsigned char*>(buffer->lock(Ogre::HardwareBuffer::HBL_READ_ONLY));
    for (size_t v = 0; v < out.size(); ++v)
    {
        const unsigned char* p = base + v * buffer->getVertexSize();
        std::memcpy(out[v].position.ptr(), p, 12);
        std::memcpy(&out[v].colour, p + 12, 4);
        std::memcpy(out[v].normal.ptr(), p + 16, 12);
        std::memcpy(out[v].uv.ptr(), p + 28, 8);
        std::memcpy(out[v].surfaceNormal.ptr(), p + 36, 12);
    }
    buffer->unlock();
    return out;
}

std::vector<uint16_t> readIndices(const Ogre::SubMesh* subMesh)
{
    Ogre::HardwareIndexBufferSharedPtr buffer = subMesh->indexData->indexBuffer;
    std::vector<uint16_t> out(subMesh->indexData->indexCount);
    // Two bytes an index, so the result has meaning for 16-bit index buffers only.
    buffer->readData(0, out.size() * 2, out.data());
    return out;
}
}

class PageMeshBuild : public HeadlessOgre
{
protected:
    // The page stays 1000 units wide whatever the sample count, so a cell is 1000 / samples units:
    // 20 for 50 samples, 1000 for one.
    Ogre::MeshPtr build(int samples, const std::string& name = "ground")
    {
        plane.setPlane(Ogre::Plane(Ogre::Vector3::UNIT_Y, 0));
        plane.setPageSize(1000);
        plane.setSamplesPerPage(samples);
        plane.build(name);
        return plane.getMesh();
    }
    void TearDown() override
    {
        // Mesh pointers local to a test body are already gone here; assigning an empty PageMesh
        // lets go of the one the fixture may still hold.
        plane = kafle::PageMesh(); // its mesh must go before the engine
        HeadlessOgre::TearDown();
    }
    kafle::PageMesh plane;
};

// The shipped page: one cell a sample (50 x 50 cells, 51 x 51 vertices 20
// units apart), then a skirt of 4 x 51 copies of the edge vertices.
TEST_F(PageMeshBuild, StandardPageGrid)
{
    Ogre::MeshPtr mesh = build(50);
    ASSERT_EQ(mesh->getNumSubMeshes(), 1u);
    const Ogre::SubMesh* subMesh = mesh->getSubMesh(0);
    EXPECT_TRUE(subMesh->useSharedVertices);
    // 51 x 51 + 4 x 51 = 2805 vertices, well within the reach of 16-bit indices.
    EXPECT_EQ(subMesh->indexData->indexBuffer->getType(), Ogre::HardwareIndexBuffer::IT_16BIT);

    // what the terrain programs and the lit pass bind to
    const Ogre::VertexDeclaration* decl = mesh->sharedVertexData->vertexDeclaration;
    // 12 position + 4 colour + 12 normal + 8 uv + 12 surface normal, with no padding between.
    EXPECT_EQ(decl->getVertexSize(0), 48u);
    const struct
    {
        Ogre::VertexElementSemantic semantic;
        unsigned short index;
        Ogre::VertexElementType type;
        size_t offset;
    } elements[] = {
        {Ogre::VES_POSITION, 0, Ogre::VET_FLOAT3, 0},
        {Ogre::VES_DIFFUSE, 0, Ogre::VET_UBYTE4_NORM, 12},
        {Ogre::VES_NORMAL, 0, Ogre::VET_FLOAT3, 16},
        {Ogre::VES_TEXTURE_COORDINATES, 0, Ogre::VET_FLOAT2, 28},
        {Ogre::VES_TEXTURE_COORDINATES, 1, Ogre::VET_FLOAT3, 36},
    };
    // With the count equal and each listed element found below, the declaration can hold nothing
    // extra.
    ASSERT_EQ(decl->getElementCount(), std::size(elements));
    for (const auto& e : elements)
    {
        const Ogre::VertexElement* found = decl->findElementBySemantic(e.semantic, e.index);
        ASSERT_NE(found, nullptr) << "semantic " << e.semantic << " index " << e.index;
        EXPECT_EQ(found->getType(), e.type) << "semantic " << e.semantic << " index " << e.index;
        EXPECT_EQ(found->getOffset(), e.offset) << "semantic " << e.semantic << " index " << e.index;
        EXPECT_EQ(found->getSource(), 0u);
    }

    // 50 cells need 51 vertices a side. The lattice comes first in the buffer and the skirt
    // follows, so an index below 2601 is surface and one from 2601 on is skirt.
    const size_t n = 51, lattice = n * n;
    const std::vector<GridVertex> vertices = readVertices(mesh);
    ASSERT_EQ(vertices.size(), lattice + 4 * n);
    // Vertex row * 51 + column sits at (500 - 20 * column, 0, -500 + 20 * row); vertex 25 * 51 +
    // 25 = 1300 is the page's centre. With X falling along a row, u grows towards -X and v falls
    // towards +Z.
    EXPECT_EQ(vertices.front().position, Ogre::Vector3(500, 0, -500));
    EXPECT_EQ(vertices.front().uv, Ogre::Vector2(0, 1));
    EXPECT_EQ(vertices[lattice - 1].position, Ogre::Vector3(-500, 0, 500));
    EXPECT_EQ(vertices[lattice - 1].uv, Ogre::Vector2(1, 0));
    EXPECT_EQ(vertices[1].position, Ogre::Vector3(480, 0, -500)) << "columns run towards -X";
    EXPECT_EQ(vertices[n].position, Ogre::Vector3(500, 0, -480)) << "rows run towards +Z";
    for (const GridVertex& v : vertices)
    {
        EXPECT_EQ(v.colour, 0xFFFFFFFFu);
        EXPECT_EQ(v.normal, Ogre::Vector3::UNIT_Y);
        EXPECT_EQ(v.surfaceNormal, Ogre::Vector3::UNIT_Y) << "flat until the page lifts it";
    }
    // The skirt walks the edges: bottom (row 0), right (column 50), top (row
    // 50, backwards), left (column 0, backwards), each 51 long, every vertex
    // a copy of the edge vertex it hangs from.
    const auto edge = [&](size_t side, size_t k) {
        // The four sides form one closed loop, so each corner is copied twice: side 0 ends on
        // vertex 50 and side 1 starts there. Side 1, k = 2 gives 2 * 51 + 50 = 152; side 2 starts
        // at 2600, side 3 at 2550 and ends at 0.
        const size_t last = n - 1;
        return side == 0 ? k : side == 1 ? k * n + last : side == 2 ? last * n + (last - k) : (last - k) * n;
    };
    for (size_t side = 0; side < 4; ++side)
        for (size_t k = 0; k < n; ++k)
        {
            // Colour and both normals were compared for all vertices above, so place and uv
            // complete the copy. The place includes the height: a freshly built skirt is not
            // lowered yet.
            const GridVertex& copy = vertices[lattice + side * n + k];
            const GridVertex& from = vertices[edge(side, k)];
            EXPECT_EQ(copy.position, from.position) << "side " << side << ", vertex " << k;
            EXPECT_EQ(copy.uv, from.uv) << "side " << side << ", vertex " << k;
        }

    const std::vector<uint16_t> indices = readIndices(subMesh);
    // 15000 surface indices, then 2400 for the skirt. Each of the 4 x 50 skirt cells takes 12: two
    // triangles, drawn from two sides, three indices each.
    const size_t surface = 50 * 50 * 6;
    ASSERT_EQ(indices.size(), surface + 4 * 50 * 12);
    for (size_t t = 0; t < surface; t += 3)
    {
        // A surface triangle must not borrow a skirt vertex. The two share a place in the fresh
        // mesh, so the position checks below would miss it, but the triangle would tear once the
        // skirt is lowered.
        ASSERT_LT(indices[t], lattice);
        ASSERT_LT(indices[t + 1], lattice);
        ASSERT_LT(indices[t + 2], lattice);
        const Ogre::Vector3& a = vertices[indices[t]].position;
        // The cross product is as long as twice the triangle's area, which for half a 20 x 20 cell
        // is 400. Its direction gives the winding, so a positive y means the face looks up.
        const Ogre::Vector3 n = (vertices[indices[t + 1]].position - a).crossProduct(vertices[indices[t + 2]].position - a);
        ASSERT_GT(n.y, 0) << "triangle " << t / 3 << " must wind counter-clockwise seen from +Y";
        ASSERT_NEAR(n.length(), 20 * 20, 1e-3) << "triangle " << t / 3 << " is half a cell";
    }
    // Skirt triangles, with the skirt lowered as a page lowers it: upright,
    // within one cell of one edge, and each seen from both sides.
    std::vector<Ogre::Vector3> lowered;
    // Before lowering, skirt and edge vertices coincide and the skirt triangles have no area,
    // hence no normal to test. The 60 is just a drop for this test; it gives the expected length
    // 20 * 60 = 1200 below.
    for (size_t v = 0; v < vertices.size(); ++v)
        lowered.push_back(vertices[v].position - (v >= lattice ? Ogre::Vector3(0, 60, 0) : Ogre::Vector3::ZERO));
    // each triangle's corners, sorted, and the faces drawn with them
    std::map<std::array<uint16_t, 3>, std::vector<Ogre::Vector3>> faces;
    for (size_t t = surface; t < indices.size(); t += 3)
    {
        const Ogre::Vector3 &a = lowered[indices[t]], &b = lowered[indices[t + 1]], &c = lowered[indices[t + 2]];
        const Ogre::Vector3 n = (b - a).crossProduct(c - a);
        ASSERT_NEAR(n.y, 0, 1e-3) << "skirt triangle " << (t - surface) / 3 << " stands upright";
        ASSERT_NEAR(n.length(), 20 * 60, 1e-2) << "skirt triangle " << (t - surface) / 3 << " spans one cell";
        // The comparison is exact because the three corners should carry one and the same edge
        // coordinate, 500 or -500.
        const bool alongX = std::abs(a.z) == 500 && b.z == a.z && c.z == a.z;
        const bool alongZ = std::abs(a.x) == 500 && b.x == a.x && c.x == a.x;
        ASSERT_TRUE(alongX || alongZ) << "skirt triangle " << (t - surface) / 3 << " hangs from an edge";
        // A skirt cell splits into one triangle with two corners on the edge and one with a single
        // corner there. Three on the edge or none would leave the gap open.
        int upper = 0;
        for (size_t k = 0; k < 3; ++k)
            upper += indices[t + k] < lattice;
        ASSERT_TRUE(upper == 1 || upper == 2) << "joins the edge to the skirt";
        // Sorting makes the key independent of winding: corners 1, 0, 2601 and 0, 1, 2601 both
        // file under 0, 1, 2601, which pairs front and back faces.
        std::array<uint16_t, 3> corners{indices[t], indices[t + 1], indices[t + 2]};
        std::sort(corners.begin(), corners.end());
        faces[corners].push_back(n.normalisedCopy());
    }
    // a gap may be looked through from either side: both faces of each
    for (const auto& f : faces)
    {
        // Two entries alone could be the same face drawn twice, so the unit normals must also
        // cancel when added.
        ASSERT_EQ(f.second.size(), 2u) << "skirt triangle on " << f.first[0] << ", " << f.first[1] << ", " << f.first[2];
        EXPECT_LT((f.second[0] + f.second[1]).length(), 1e-3) << "drawn facing both ways";
    }

    // the bounds are the surface's, not the skirt's
    const float pad = Ogre::MeshManager::getSingleton().getBoundsPaddingFactor() * 1000;
    // The engine widens the box on each side by its padding factor times the box's size along that
    // axis, which is 1000 for X and Z.
    const Ogre::AxisAlignedBox& box = mesh->getBounds();
    EXPECT_NEAR(box.getMinimum().x, -500 - pad, 1e-3);
    EXPECT_NEAR(box.getMinimum().z, -500 - pad, 1e-3);
    EXPECT_NEAR(box.getMaximum().x, 500 + pad, 1e-3);
    EXPECT_NEAR(box.getMaximum().z, 500 + pad, 1e-3);
    // A flat surface has no height for the padding to scale, so Y stays at 0 exactly where a
    // lowered skirt would have shown.
    EXPECT_NEAR(box.getMinimum().y, 0, 1e-3);
    EXPECT_NEAR(box.getMaximum().y, 0, 1e-3);
    // The distance from the centre to a corner, about 707.1; the padding is not part of it.
    EXPECT_NEAR(mesh->getBoundingSphereRadius(), std::sqrt(2.0f) * 500, 1e-2);
    EXPECT_EQ(mesh->getName(), "ground");
    EXPECT_EQ(mesh->getGroup(), Ogre::RGN_DEFAULT);
}

// A page of fewer samples still gets one cell a sample and its skirt; the
// smallest, one sample, is one cell.
TEST_F(PageMeshBuild, OneCellASampleDownToOne)
{
    // For s samples there are (s + 1)^2 + 4 * (s + 1) vertices and 6 * s^2 + 48 * s indices: 12
    // and 54 for one sample, 32 and 198 for three.
    const struct
    {
        int samples;
        size_t vertices, indices;
    } cases[] = {
        {1, 4 + 4 * 2, 6 + 4 * 12},
        {3, 16 + 4 * 4, 9 * 6 + 4 * 3 * 12},
    };
    for (const auto& c : cases)
    {
        Ogre::MeshPtr mesh = build(c.samples, "ground" + std::to_string(c.samples));
        EXPECT_EQ(mesh->sharedVertexData->vertexCount, c.vertices) << c.samples << " samples";
        EXPECT_EQ(mesh->getSubMesh(0)->indexData->indexCount, c.indices) << c.samples << " samples";
    }
}

TEST_F(PageMeshBuild, UpVectorAlongTheNormalIsRefused)
{
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual("bad", Ogre::RGN_DEFAULT);
    mesh->load(); // an unloaded mesh never frees its sub-meshes
    kafle::PageMesh::MeshBuildParams params;
    params.plane = Ogre::Plane(Ogre::Vector3::UNIT_Y, 0);
    params.width = params.height = 100;
    params.xsegments = params.ysegments = 2;
    params.upVector = Ogre::Vector3::UNIT_Y;
    // Caught by hand rather than with EXPECT_THROW, because the message and the source are
    // compared as well as the type.
    try
    {
        plane.loadManualPlane(mesh.get(), params);
        FAIL() << "expected an invalid-parameters exception";
    }
    catch (const Ogre::InvalidParametersException& e)
    {
        EXPECT_EQ(e.getDescription(), "The upVector you supplied is parallel to the plane normal, so is not valid.");
        EXPECT_EQ(e.getSource(), "MeshManager::createPlane");
    }
    // The sub-mesh exists already when the check throws, so a refused call leaves it behind empty.
    EXPECT_EQ(mesh->getSubMesh(0)->indexData->indexCount, 0u) << "stopped before the grid was built";
}

TEST_F(PageMeshBuild, DoubleSidedTesselationDoublesTheIndices)
{
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual("grid", Ogre::RGN_DEFAULT);
    mesh->load();
    Ogre::SubMesh* subMesh = mesh->createSubMesh();
    // The sizes count vertices, not cells: 4 x 3 vertices make 3 x 2 cells, so 36 indices for one
    // side and 72 for both. The sub-mesh has no vertices yet; generating indices does not need
    // them.
    plane.tesselate2DMesh(subMesh, 4, 3, true, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
    EXPECT_EQ(subMesh->indexData->indexCount, 3u * 2u * 6u * 2u);
    const std::vector<uint16_t> indices = readIndices(subMesh);
    // 11 is the last of 4 * 3 vertices, so the back faces reuse the front's vertices instead of
    // counting on past them.
    EXPECT_EQ(*std::max_element(indices.begin(), indices.end()), 11);
}

TEST_F(PageMeshBuild, DuplicateNameRaises)
{
    // The first mesh stays registered under its name even though the same PageMesh does the second
    // build.
    build(50, "twice");
    EXPECT_THROW(build(50, "twice"), Ogre::Exception);
}
