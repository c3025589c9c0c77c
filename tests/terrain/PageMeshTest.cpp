#include "support/HeadlessOgre.h"

#include "terrain/PageMesh.h"

#include <OgreSubMesh.h>

#include <cstring>

using namespace kafle;

namespace
{
struct GridVertex
{
    Ogre::Vector3 position;
    uint32_t colour;
    Ogre::Vector3 normal;
    Ogre::Vector2 uv;
};

// Reads the page layout back: position 0, colour 12, normal 16, uv 28.
std::vector<GridVertex> readVertices(const Ogre::MeshPtr& mesh)
{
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
    }
    buffer->unlock();
    return out;
}

std::vector<uint16_t> readIndices(const Ogre::SubMesh* subMesh)
{
    Ogre::HardwareIndexBufferSharedPtr buffer = subMesh->indexData->indexBuffer;
    std::vector<uint16_t> out(subMesh->indexData->indexCount);
    buffer->readData(0, out.size() * 2, out.data());
    return out;
}
}

class PageMeshBuild : public HeadlessOgre
{
protected:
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
        plane = kafle::PageMesh(); // its mesh must go before the engine
        HeadlessOgre::TearDown();
    }
    kafle::PageMesh plane;
};

TEST_F(PageMeshBuild, StandardPageGrid)
{
    Ogre::MeshPtr mesh = build(50);
    ASSERT_EQ(mesh->getNumSubMeshes(), 1u);
    const Ogre::SubMesh* subMesh = mesh->getSubMesh(0);
    EXPECT_TRUE(subMesh->useSharedVertices);
    EXPECT_EQ(subMesh->indexData->indexBuffer->getType(), Ogre::HardwareIndexBuffer::IT_16BIT);
    EXPECT_EQ(mesh->sharedVertexData->vertexDeclaration->getVertexSize(0), 36u);

    const std::vector<GridVertex> vertices = readVertices(mesh);
    ASSERT_EQ(vertices.size(), 289u);
    EXPECT_EQ(vertices.front().position, Ogre::Vector3(500, 0, -500));
    EXPECT_EQ(vertices.front().uv, Ogre::Vector2(0, 1));
    EXPECT_EQ(vertices.back().position, Ogre::Vector3(-500, 0, 500));
    EXPECT_EQ(vertices.back().uv, Ogre::Vector2(1, 0));
    EXPECT_EQ(vertices[1].position, Ogre::Vector3(437.5f, 0, -500)) << "columns run towards -X";
    EXPECT_EQ(vertices[17].position, Ogre::Vector3(500, 0, -437.5f)) << "rows run towards +Z";
    for (const GridVertex& v : vertices)
    {
        EXPECT_EQ(v.colour, 0xFFFFFFFFu);
        EXPECT_EQ(v.normal, Ogre::Vector3::UNIT_Y);
    }

    const std::vector<uint16_t> indices = readIndices(subMesh);
    ASSERT_EQ(indices.size(), 1536u);
    for (size_t t = 0; t < indices.size(); t += 3)
    {
        const Ogre::Vector3& a = vertices[indices[t]].position;
        const Ogre::Vector3 n = (vertices[indices[t + 1]].position - a).crossProduct(vertices[indices[t + 2]].position - a);
        ASSERT_GT(n.y, 0) << "triangle " << t / 3 << " must wind counter-clockwise seen from +Y";
    }

    const float pad = Ogre::MeshManager::getSingleton().getBoundsPaddingFactor() * 1000;
    const Ogre::AxisAlignedBox& box = mesh->getBounds();
    EXPECT_NEAR(box.getMinimum().x, -500 - pad, 1e-3);
    EXPECT_NEAR(box.getMinimum().z, -500 - pad, 1e-3);
    EXPECT_NEAR(box.getMaximum().x, 500 + pad, 1e-3);
    EXPECT_NEAR(box.getMaximum().z, 500 + pad, 1e-3);
    EXPECT_NEAR(box.getMinimum().y, 0, 1e-3);
    EXPECT_NEAR(box.getMaximum().y, 0, 1e-3);
    EXPECT_NEAR(mesh->getBoundingSphereRadius(), std::sqrt(2.0f) * 500, 1e-2);
    EXPECT_EQ(mesh->getName(), "ground");
    EXPECT_EQ(mesh->getGroup(), Ogre::RGN_DEFAULT);
}

TEST_F(PageMeshBuild, ThreeSamplesMakeOneCell)
{
    Ogre::MeshPtr mesh = build(3);
    EXPECT_EQ(mesh->sharedVertexData->vertexCount, 4u);
    EXPECT_EQ(mesh->getSubMesh(0)->indexData->indexCount, 6u);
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
    EXPECT_EQ(mesh->getSubMesh(0)->indexData->indexCount, 0u) << "stopped before the grid was built";
}

TEST_F(PageMeshBuild, DoubleSidedTesselationDoublesTheIndices)
{
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual("grid", Ogre::RGN_DEFAULT);
    mesh->load();
    Ogre::SubMesh* subMesh = mesh->createSubMesh();
    plane.tesselate2DMesh(subMesh, 4, 3, true, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
    EXPECT_EQ(subMesh->indexData->indexCount, 3u * 2u * 6u * 2u);
    const std::vector<uint16_t> indices = readIndices(subMesh);
    EXPECT_EQ(*std::max_element(indices.begin(), indices.end()), 11);
}

TEST_F(PageMeshBuild, DuplicateNameRaises)
{
    build(50, "twice");
    EXPECT_THROW(build(50, "twice"), Ogre::Exception);
}
