/*
 * Owns the vertex and index data of a render operation and resizes its hardware buffers to suit
 * changing content. A derived class calls initialize first, which triggers its vertex declaration,
 * and then prepareHardwareBuffers before each fill. Capacity and drawn count are kept apart, so a
 * buffer may be larger than what is drawn. The bounding box is left to the derived class, and the
 * radius and view depth are computed from it.
 */
#include "picking/DynamicRenderable.h"

#include <OgreCamera.h>
#include <OgreException.h>
#include <OgreHardwareBufferManager.h>
#include <OgreVertexIndexData.h>

#include <algorithm>
#include <limits>
#include "Kafle.h"

namespace kafle
{

unsigned nextBufferCapacity(unsigned capacity, unsigned count)
{
    // Capacity 4 with count 9 goes 8, 16 and returns 16; capacity 0 with count 0 returns 1, so a
    // buffer is made even for no elements.
    if (count > capacity || capacity == 0)
    {
        unsigned grown = capacity == 0 ? 1u : capacity;
        while (grown < count)
        {
            if (grown > std::numeric_limits<unsigned>::max() / 2)
                return count; // doubling would wrap around
            grown *= 2;
        }
        return grown;
    }
    // Capacity 16 with count 3 halves to 8 and then 4, and stops there because 3 is not below 2.
    unsigned shrunk = capacity;
    // Integer halves: stops at 1, never at 0.
    while (count < shrunk / 2)
        shrunk /= 2;
    return shrunk;
}

DynamicRenderable::DynamicRenderable()
{
    // Nothing drawn yet: a zero-size box at the origin, not the engine's null box.
    mBox.setExtents(Ogre::Vector3::ZERO, Ogre::Vector3::ZERO);
}

// Deleting a null pointer does nothing, so this also holds when initialize never ran or no indices
// are used.
DynamicRenderable::~DynamicRenderable()
{
    delete mRenderOp.vertexData;
    delete mRenderOp.indexData;
}

void DynamicRenderable::initialize(Ogre::RenderOperation::OperationType operationType,
                                   bool useIndices)
{
    mRenderOp.operationType = operationType;
    mRenderOp.useIndexes = useIndices;

    // A second initialize must not leak the data of the first.
    delete mRenderOp.vertexData;
    delete mRenderOp.indexData;
    mRenderOp.vertexData = new Ogre::VertexData();
    mRenderOp.indexData = useIndices ? new Ogre::IndexData() : nullptr;

    // The new data has no buffers bound; zero capacities make the next prepareHardwareBuffers
    // create them.
    vertexBufferCapacity = 0;
    indexBufferCapacity = 0;

    // Comes last because the derived class adds its elements to the vertexData made above. As it
    // is pure virtual here, initialize cannot be called from this class's constructor.
    createVertexDeclaration();
}

void DynamicRenderable::prepareHardwareBuffers(size_t vertexCount, size_t indexCount)
{
    if (mRenderOp.useIndexes && indexCount > 65535)
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "indexCount exceeds 16 bit",
                    "DynamicRenderable::prepareHardwareBuffers");

    Ogre::HardwareBufferManager& manager = Ogre::HardwareBufferManager::getSingleton();

    // Counts are narrowed to unsigned for the capacity.
    const unsigned newVertexCapacity =
        nextBufferCapacity(vertexBufferCapacity, static_cast<unsigned>(vertexCount));
    if (newVertexCapacity != vertexBufferCapacity)
    {
        vertexBufferCapacity = newVertexCapacity;
        // The vertex size comes from the declaration, so that must be complete by now. The new
        // buffer does not receive the old contents: the caller has to write all vertices after
        // this call.
        Ogre::HardwareVertexBufferSharedPtr buffer = manager.createVertexBuffer(
            mRenderOp.vertexData->vertexDeclaration->getVertexSize(0), vertexBufferCapacity,
            Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY, false);
        // Rebinding releases the previous buffer.
        mRenderOp.vertexData->vertexBufferBinding->setBinding(0, buffer);
    }
    mRenderOp.vertexData->vertexStart = 0;
    // The real count, not the capacity, so spare room at the end is not drawn.
    mRenderOp.vertexData->vertexCount = vertexCount;

    if (mRenderOp.useIndexes)
    {
        const unsigned newIndexCapacity =
            nextBufferCapacity(indexBufferCapacity, static_cast<unsigned>(indexCount));
        if (newIndexCapacity != indexBufferCapacity)
        {
            indexBufferCapacity = newIndexCapacity;
            mRenderOp.indexData->indexBuffer = manager.createIndexBuffer(
                Ogre::HardwareIndexBuffer::IT_16BIT, indexBufferCapacity,
                Ogre::HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY, false);
        }
        // Set on every call, as the count can change while the buffer stays.
        mRenderOp.indexData->indexStart = 0;
        mRenderOp.indexData->indexCount = indexCount;
    }
}

// Measured from the local origin, not the box's centre: corners (-4,0,0) and (1,2,2) have squared
// lengths 16 and 9, giving 4.
Ogre::Real DynamicRenderable::getBoundingRadius() const
{
    return Ogre::Math::Sqrt(std::max(mBox.getMaximum().squaredLength(),
                                     mBox.getMinimum().squaredLength()));
}

Ogre::Real DynamicRenderable::getSquaredViewDepth(const Ogre::Camera* cam) const
{
    // Half the extent added to the lower corner: 2 to 6 on one axis gives 4 * 0.5 + 2 = 4.
    const Ogre::Vector3 centre =
        (mBox.getMaximum() - mBox.getMinimum()) * 0.5f + mBox.getMinimum();
    return cam->getDerivedPosition().squaredDistance(centre);
}

} // namespace kafle
