#include "picking/MeshTriangles.h"

#include <OgreHardwareBuffer.h>
#include <OgreHardwareIndexBuffer.h>
#include <OgreHardwareVertexBuffer.h>
#include <OgreSubMesh.h>

#include <memory>
#include "Kafle.h"

namespace kafle
{

namespace
{

// Writes the transformed positions of one vertex block to out[0 .. count).
void copyPositions(const Ogre::VertexData* data, Ogre::Vector3* out,
                   const Ogre::Vector3& position, const Ogre::Quaternion& orientation,
                   const Ogre::Vector3& scale)
{
    const size_t count = data->vertexCount;
    const Ogre::VertexElement* element =
        data->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
    if (element == nullptr)
    {
        // Nothing to read: keep the block defined so indices into it stay harmless.
        for (size_t j = 0; j < count; ++j)
            out[j] = position;
        return;
    }
    Ogre::HardwareVertexBufferSharedPtr buffer =
        data->vertexBufferBinding->getBuffer(element->getSource());
    Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
    const size_t stride = buffer->getVertexSize();
    auto* vertex = static_cast<unsigned char*>(lock.pData);
    for (size_t j = 0; j < count; ++j, vertex += stride)
    {
        float* p = nullptr;
        element->baseVertexPointerToElement(vertex, &p);
        const Ogre::Vector3 local(p[0], p[1], p[2]);
        out[j] = orientation * (local * scale) + position;
    }
}

// Copies the whole triangles of one sub-mesh, widened to 32 bits and moved
// by `base`; returns the number of entries written.
uint32_t copyIndices(const Ogre::IndexData* data, uint32_t base, uint32_t* out)
{
    const uint32_t used = static_cast<uint32_t>(data->indexCount / 3 * 3);
    if (used == 0 || !data->indexBuffer)
        return 0;
    const Ogre::HardwareIndexBufferSharedPtr& buffer = data->indexBuffer;
    Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
    // indexStart matters when several sub-meshes share one index buffer.
    if (buffer->getType() == Ogre::HardwareIndexBuffer::IT_32BIT)
    {
        const auto* in = static_cast<const uint32_t*>(lock.pData) + data->indexStart;
        for (uint32_t k = 0; k < used; ++k)
            out[k] = in[k] + base;
    }
    else
    {
        const auto* in = static_cast<const uint16_t*>(lock.pData) + data->indexStart;
        for (uint32_t k = 0; k < used; ++k)
            out[k] = static_cast<uint32_t>(in[k]) + base;
    }
    return used;
}

} // namespace

void MeshTriangles::getMeshInformation(const Ogre::MeshPtr& mesh,
                                  uint32_t& vertexCount, Ogre::Vector3*& vertices,
                                  uint32_t& indexCount, uint32_t*& indices,
                                  const Ogre::Vector3& position,
                                  const Ogre::Quaternion& orientation,
                                  const Ogre::Vector3& scale)
{
    const unsigned short subMeshCount = mesh->getNumSubMeshes();

    // First pass: sizes. The shared block is counted once.
    bool sharedCounted = false;
    uint32_t totalVertices = 0;
    uint32_t totalIndices = 0;
    for (unsigned short i = 0; i < subMeshCount; ++i)
    {
        const Ogre::SubMesh* sub = mesh->getSubMesh(i);
        if (sub->useSharedVertices)
        {
            if (!sharedCounted && mesh->sharedVertexData != nullptr)
            {
                totalVertices += static_cast<uint32_t>(mesh->sharedVertexData->vertexCount);
                sharedCounted = true;
            }
        }
        else if (sub->vertexData != nullptr)
        {
            totalVertices += static_cast<uint32_t>(sub->vertexData->vertexCount);
        }
        totalIndices += static_cast<uint32_t>(sub->indexData->indexCount);
    }

    // Owned until the copy has succeeded, so a failed lock leaks nothing.
    std::unique_ptr<Ogre::Vector3[]> outVertices(new Ogre::Vector3[totalVertices]);
    std::unique_ptr<uint32_t[]> outIndices(new uint32_t[totalIndices]);

    // Second pass: copy blocks and rebase indices.
    bool sharedWritten = false;
    uint32_t currentOffset = 0;
    uint32_t sharedOffset = 0;
    uint32_t nextOffset = 0;
    uint32_t indexWrite = 0;
    for (unsigned short i = 0; i < subMeshCount; ++i)
    {
        const Ogre::SubMesh* sub = mesh->getSubMesh(i);
        const Ogre::VertexData* data = sub->useSharedVertices ? mesh->sharedVertexData
                                                               : sub->vertexData;
        if (data != nullptr && (!sub->useSharedVertices || !sharedWritten))
        {
            if (sub->useSharedVertices)
            {
                sharedOffset = currentOffset;
                sharedWritten = true;
            }
            copyPositions(data, outVertices.get() + currentOffset, position, orientation, scale);
            nextOffset += static_cast<uint32_t>(data->vertexCount);
        }

        const uint32_t base = sub->useSharedVertices ? sharedOffset : currentOffset;
        indexWrite += copyIndices(sub->indexData, base, outIndices.get() + indexWrite);

        currentOffset = nextOffset;
    }

    vertexCount = totalVertices;
    vertices = outVertices.release();
    // Only whole triangles were copied: the count covers exactly what was written.
    indexCount = indexWrite;
    indices = outIndices.release();
}

} // namespace kafle
