/*
 * Keeps a list of points on the CPU and copies it to a vertex buffer on request. Changes to the
 * list only set dirty; update() then runs fillHardwareBuffers, which has the base class size the
 * buffer, writes the positions and recomputes the bounding box. Until then the drawn vertices and
 * the box remain those of the last fill.
 */
#include "picking/DynamicLines.h"

#include <OgreException.h>
#include <OgreHardwareBuffer.h>
#include <OgreMaterialManager.h>
#include <OgreNode.h>
#include <OgreVertexIndexData.h>
#include "Kafle.h"

namespace kafle
{

DynamicLines::DynamicLines(Ogre::RenderOperation::OperationType operationType)
{
    // Creates the vertex data without indices, so points are drawn in list order. The virtual
    // createVertexDeclaration call inside reaches this class's version, as the base constructor
    // has already finished.
    initialize(operationType, false);
    setMaterial(Ogre::MaterialManager::getSingleton().getByName("BaseWhiteNoLighting"));
    dirty = true;
}

void DynamicLines::addPoint(const Ogre::Vector3& p)
{
    points.push_back(p);
    dirty = true;
}

void DynamicLines::addPoint(Ogre::Real x, Ogre::Real y, Ogre::Real z)
{
    addPoint(Ogre::Vector3(x, y, z));
}

// The index is unsigned, so one upper test is enough; source names the calling method in the
// exception.
void DynamicLines::checkIndex(uint16_t index, const char* source) const
{
    if (index >= points.size())
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "Point index is out of bounds!!", source);
}

// The reference points into the vector: addPoint or clear can invalidate it.
const Ogre::Vector3& DynamicLines::getPoint(uint16_t index) const
{
    checkIndex(index, "DynamicLines::getPoint");
    return points[index];
}

void DynamicLines::setPoint(uint16_t index, const Ogre::Vector3& value)
{
    checkIndex(index, "DynamicLines::setPoint");
    points[index] = value;
    dirty = true;
}

uint16_t DynamicLines::getNumPoints() const
{
    return static_cast<uint16_t>(points.size());
}

void DynamicLines::clear()
{
    points.clear();
    dirty = true;
}

void DynamicLines::update()
{
    if (dirty)
        fillHardwareBuffers();
}

void DynamicLines::setOperationType(Ogre::RenderOperation::OperationType operationType)
{
    // Needs no refill, because the stored vertices are the same for each type.
    mRenderOp.operationType = operationType;
}

Ogre::RenderOperation::OperationType DynamicLines::getOperationType() const
{
    return mRenderOp.operationType;
}

void DynamicLines::createVertexDeclaration()
{
    // Three floats at offset 0 of source 0; the fill loop must write exactly this layout.
    mRenderOp.vertexData->vertexDeclaration->addElement(0, 0, Ogre::VET_FLOAT3,
                                                        Ogre::VES_POSITION);
}

void DynamicLines::fillHardwareBuffers()
{
    const size_t count = points.size();
    // Must come before the buffer is fetched, since it may bind a new one.
    prepareHardwareBuffers(count, 0);

    if (count == 0)
    {
        mBox.setExtents(Ogre::Vector3::ZERO, Ogre::Vector3::ZERO);
    }
    else
    {
        Ogre::HardwareVertexBufferSharedPtr buffer =
            mRenderOp.vertexData->vertexBufferBinding->getBuffer(0);
        // Discard gives up the old contents, so all points are rewritten, even after a single
        // setPoint.
        Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_DISCARD);
        auto* out = static_cast<float*>(lock.pData);
        // Starting from a real point keeps the origin out of the box: (2,5,1) and (4,3,1) give
        // (2,3,1) to (4,5,1).
        Ogre::Vector3 lower = points.front();
        Ogre::Vector3 upper = points.front();
        for (const Ogre::Vector3& p : points)
        {
            *out++ = p.x;
            *out++ = p.y;
            *out++ = p.z;
            lower.makeFloor(p);
            upper.makeCeil(p);
        }
        lock.unlock();
        mBox.setExtents(lower, upper);
    }
    // The node caches world bounds: tell it they changed, or culling uses stale ones.
    if (mParentNode != nullptr)
        mParentNode->needUpdate();
    // Cleared last, so a fill that throws is tried again by the next update().
    dirty = false;
}

} // namespace kafle
