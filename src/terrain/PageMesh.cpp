/*
 * Turns a plane, a page size and a sample count into an Ogre mesh: a flat lattice plus a second
 * copy of its edge vertices for the skirt. The setters must run before build, which reads their
 * values, fills a parameter set and passes it to loadManualPlane. That writes the vertices, has
 * tesselate2DMesh make the indices and sets the bounds last. The vertex count, the order of the
 * skirt copies and the skirt's first index must stay in step, since they are worked out in
 * separate places.
 */
#include "terrain/PageMesh.h"

#include "terrain/ChunkGeometry.h"
#include "terrain/PageGrid.h"
#include "terrain/TerrainMath.h"

#include <OgreException.h>
#include <OgreHardwareBufferManager.h>
#include <OgreMatrix3.h>
#include <OgreMeshManager.h>
#include <OgreSubMesh.h>

#include <algorithm>
#include <cstring>
#include "Kafle.h"

namespace kafle
{

PageMesh::PageMesh() = default;

void PageMesh::build(const std::string& name)
{
    // No loader is given, so Ogre cannot refill this mesh after an unload; its geometry comes from
    // the loadManualPlane call at the end of build.
    mesh = MeshManager::getSingleton().createManual(name, RGN_DEFAULT);
    mesh->load();

    MeshBuildParams params;
    params.type = MBT_PLANE;
    params.plane = plane;
    params.width = static_cast<Real>(pageSize);
    params.height = static_cast<Real>(pageSize);
    params.xsegments = TerrainMath::pageSegments(samplesPerPage);
    params.ysegments = params.xsegments;
    params.normals = true;
    params.numTexCoordSets = 1;
    params.surfaceNormals = true;
    params.skirt = true;
    params.xTile = 1.0f;
    params.yTile = 1.0f;
    params.upVector = Vector3::UNIT_Z;
    params.orientation = Quaternion::IDENTITY;
    params.vertexBufferUsage = HardwareBuffer::HBU_STATIC_WRITE_ONLY;
    params.indexBufferUsage = HardwareBuffer::HBU_STATIC_WRITE_ONLY;
    params.vertexShadowBuffer = true;
    params.indexShadowBuffer = true;
    loadManualPlane(mesh.get(), params);
}

void PageMesh::loadManualPlane(Mesh* target, MeshBuildParams& params)
{
    SubMesh* subMesh = target->createSubMesh();
    target->sharedVertexData = new VertexData();
    VertexData* vertexData = target->sharedVertexData;
    VertexDeclaration* decl = vertexData->vertexDeclaration;

    // The write loop further down fills the elements in exactly this order, so a change here needs
    // the same change there. With the parameters from build the offsets are position 0, colour 12,
    // normal 16, texture 28 and surface normal 36, which makes 48 bytes or 12 floats a vertex.
    size_t offset = 0;
    decl->addElement(0, offset, VET_FLOAT3, VES_POSITION);
    offset += VertexElement::getTypeSize(VET_FLOAT3);
    decl->addElement(0, offset, VET_UBYTE4_NORM, VES_DIFFUSE);
    offset += VertexElement::getTypeSize(VET_UBYTE4_NORM);
    if (params.normals)
    {
        decl->addElement(0, offset, VET_FLOAT3, VES_NORMAL);
        offset += VertexElement::getTypeSize(VET_FLOAT3);
    }
    for (unsigned short set = 0; set < params.numTexCoordSets; ++set)
    {
        decl->addElement(0, offset, VET_FLOAT2, VES_TEXTURE_COORDINATES, set);
        offset += VertexElement::getTypeSize(VET_FLOAT2);
    }
    if (params.surfaceNormals)
    {
        decl->addElement(0, offset, VET_FLOAT3, VES_TEXTURE_COORDINATES, params.numTexCoordSets);
        offset += VertexElement::getTypeSize(VET_FLOAT3);
    }

    const size_t gridVertices = size_t(params.xsegments + 1) * size_t(params.ysegments + 1);
    // The skirt's edge formulas use one segment count for both directions, so only a square grid
    // gets a skirt. With 2 segments there are 9 lattice vertices and 4 * 3 for the skirt, 21 in
    // all.
    const bool skirt = params.skirt && params.xsegments == params.ysegments;
    vertexData->vertexCount = gridVertices + (skirt ? 4 * size_t(params.xsegments + 1) : 0);
    HardwareVertexBufferSharedPtr buffer = HardwareBufferManager::getSingleton().createVertexBuffer(
        offset, vertexData->vertexCount, params.vertexBufferUsage, params.vertexShadowBuffer);
    vertexData->vertexBufferBinding->setBinding(0, buffer);

    Vector3 zAxis = params.plane.normal.normalisedCopy();
    Vector3 yAxis = params.upVector.normalisedCopy();
    // With the normal at +Y and upVector at +Z this gives -X, so columns run towards -X and column
    // 0 lies on the high-X side. The result is not normalised: upVector has to be perpendicular to
    // the normal for the grid to get its full width.
    Vector3 xAxis = yAxis.crossProduct(zAxis);
    if (xAxis.length() == 0)
        OGRE_EXCEPT(Exception::ERR_INVALIDPARAMS,
                    "The upVector you supplied is parallel to the plane normal, so is not valid.",
                    "MeshManager::createPlane");

    // Rotation with the axes as columns, then the shift along the normal.
    Matrix3 rot3;
    rot3.FromAxes(xAxis, yAxis, zAxis);
    // An Ogre plane holds the points where normal . p + d = 0, so it lies at -d along its normal.
    const Vector3 translation = params.plane.normal * -params.plane.d;

    float* out = static_cast<float*>(buffer->lock(HardwareBuffer::HBL_DISCARD));
    const Real xSpace = params.width / params.xsegments;
    const Real ySpace = params.height / params.ysegments;
    const Real halfWidth = params.width * 0.5f;
    const Real halfHeight = params.height * 0.5f;
    const Real xTex = params.xTile / params.xsegments;
    const Real yTex = params.yTile / params.ysegments;
    const Vector3 normal = rot3 * Vector3::UNIT_Z;
    const uint32 white = 0xFFFFFFFF;

    Vector3 vMin, vMax;
    Real maxSquaredLength = 0;
    bool first = true;
    for (int y = 0; y <= params.ysegments; ++y)
    {
        for (int x = 0; x <= params.xsegments; ++x)
        {
            const Vector3 position =
                rot3 * Vector3(x * xSpace - halfWidth, y * ySpace - halfHeight, 0) + translation;
            *out++ = position.x;
            *out++ = position.y;
            *out++ = position.z;
            // Copies the colour's four bytes into one float slot; a plain assignment would convert
            // the number to a float and store other bytes.
            std::memcpy(out++, &white, sizeof(white));

            if (first)
            {
                vMin = vMax = position;
                maxSquaredLength = position.squaredLength();
                first = false;
            }
            else
            {
                vMin.makeFloor(position);
                vMax.makeCeil(position);
                maxSquaredLength = std::max(maxSquaredLength, position.squaredLength());
            }

            if (params.normals)
            {
                *out++ = normal.x;
                *out++ = normal.y;
                *out++ = normal.z;
            }
            for (unsigned short set = 0; set < params.numTexCoordSets; ++set)
            {
                *out++ = x * xTex;
                *out++ = 1 - y * yTex;
            }
            if (params.surfaceNormals)
            {
                *out++ = normal.x;
                *out++ = normal.y;
                *out++ = normal.z;
            }
        }
    }
    if (skirt)
    {
        // copies of the edge vertices, lowered by the page when it lifts the
        // lattice to the heightmap
        const size_t floats = buffer->getVertexSize() / sizeof(float);
        const float* start = out - gridVertices * floats;
        const int n = params.xsegments + 1;
        for (int side = 0; side < 4; ++side)
            for (int k = 0; k < n; ++k)
            {
                const int cells = params.xsegments;
                // Goes once round the border, each side starting on the corner where the one
                // before ended, so every corner is copied twice. With 2 cells (n = 3) the sides
                // read 0 1 2, then 2 5 8, 8 7 6 and 6 3 0.
                const int edge = side == 0 ? k : side == 1 ? k * n + cells : side == 2 ? cells * n + (cells - k)
                                                                                     : (cells - k) * n;
                std::memcpy(out, start + size_t(edge) * floats, floats * sizeof(float));
                out += floats;
            }
    }
    buffer->unlock();

    subMesh->useSharedVertices = true;
    tesselate2DMesh(subMesh, static_cast<unsigned short>(params.xsegments + 1),
                    static_cast<unsigned short>(params.ysegments + 1), false, params.indexBufferUsage,
                    params.indexShadowBuffer, skirt ? int(gridVertices) : -1);

    // Box and radius are gathered from the lattice alone; the skirt copies lie on the same points
    // here and would add nothing. The radius is measured from the mesh's origin, not from the
    // middle of the box.
    target->_setBounds(AxisAlignedBox(vMin, vMax), true);
    target->_setBoundingSphereRadius(Math::Sqrt(maxSquaredLength));
}

void PageMesh::tesselate2DMesh(SubMesh* subMesh, unsigned short meshWidth, unsigned short meshHeight,
                              bool doubleSided, HardwareBuffer::Usage indexUsage, bool indexShadowBuffer,
                              int firstSkirtVertex)
{
    std::vector<uint16_t> indices = pageGridIndices(meshWidth, meshHeight, doubleSided);
    if (firstSkirtVertex >= 0 && meshWidth == meshHeight && meshWidth > 1)
        appendSkirtIndices(indices, meshWidth - 1, firstSkirtVertex);
    IndexData* indexData = subMesh->indexData;
    indexData->indexStart = 0;
    indexData->indexCount = indices.size();
    // A grid with fewer than two vertices along a side has no cells: the index count stays 0 and
    // no buffer is created.
    if (indices.empty())
        return;
    indexData->indexBuffer = HardwareBufferManager::getSingleton().createIndexBuffer(
        HardwareIndexBuffer::IT_16BIT, indices.size(), indexUsage, indexShadowBuffer);
    indexData->indexBuffer->writeData(0, indices.size() * sizeof(uint16_t), indices.data(), true);
}

} // namespace kafle
