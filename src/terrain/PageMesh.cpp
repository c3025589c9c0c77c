#include "terrain/PageMesh.h"

#include "terrain/PageGrid.h"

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
    mesh = MeshManager::getSingleton().createManual(name, RGN_DEFAULT);
    mesh->load();

    MeshBuildParams params;
    params.type = MBT_PLANE;
    params.plane = plane;
    params.width = static_cast<Real>(pageSize);
    params.height = static_cast<Real>(pageSize);
    // Fewer than 3 samples would make no cell at all and divide by zero.
    params.xsegments = std::max(1, samplesPerPage / 3);
    params.ysegments = params.xsegments;
    params.normals = true;
    params.numTexCoordSets = 1;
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

    vertexData->vertexCount = size_t(params.xsegments + 1) * size_t(params.ysegments + 1);
    HardwareVertexBufferSharedPtr buffer = HardwareBufferManager::getSingleton().createVertexBuffer(
        offset, vertexData->vertexCount, params.vertexBufferUsage, params.vertexShadowBuffer);
    vertexData->vertexBufferBinding->setBinding(0, buffer);

    Vector3 zAxis = params.plane.normal.normalisedCopy();
    Vector3 yAxis = params.upVector.normalisedCopy();
    Vector3 xAxis = yAxis.crossProduct(zAxis);
    if (xAxis.length() == 0)
        OGRE_EXCEPT(Exception::ERR_INVALIDPARAMS,
                    "The upVector you supplied is parallel to the plane normal, so is not valid.",
                    "MeshManager::createPlane");

    // Rotation with the axes as columns, then the shift along the normal.
    Matrix3 rot3;
    rot3.FromAxes(xAxis, yAxis, zAxis);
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
        }
    }
    buffer->unlock();

    subMesh->useSharedVertices = true;
    tesselate2DMesh(subMesh, static_cast<unsigned short>(params.xsegments + 1),
                    static_cast<unsigned short>(params.ysegments + 1), false, params.indexBufferUsage,
                    params.indexShadowBuffer);

    target->_setBounds(AxisAlignedBox(vMin, vMax), true);
    target->_setBoundingSphereRadius(Math::Sqrt(maxSquaredLength));
}

void PageMesh::tesselate2DMesh(SubMesh* subMesh, unsigned short meshWidth, unsigned short meshHeight,
                              bool doubleSided, HardwareBuffer::Usage indexUsage, bool indexShadowBuffer)
{
    const std::vector<uint16_t> indices = pageGridIndices(meshWidth, meshHeight, doubleSided);
    IndexData* indexData = subMesh->indexData;
    indexData->indexStart = 0;
    indexData->indexCount = indices.size();
    if (indices.empty())
        return;
    indexData->indexBuffer = HardwareBufferManager::getSingleton().createIndexBuffer(
        HardwareIndexBuffer::IT_16BIT, indices.size(), indexUsage, indexShadowBuffer);
    indexData->indexBuffer->writeData(0, indices.size() * sizeof(uint16_t), indices.data(), true);
}

} // namespace kafle
