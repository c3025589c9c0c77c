#pragma once

#include <OgreRenderOperation.h>
#include <OgreSimpleRenderable.h>
#include "Kafle.h"

namespace kafle
{

// Capacity of a buffer that must hold `count` elements when it now holds
// `capacity`: grows by doubling (from 1 when empty), shrinks by halving while
// count is below half of it, and otherwise stays, so refills of a similar
// size never reallocate.
unsigned nextBufferCapacity(unsigned capacity, unsigned count);

// A renderable whose hardware buffers are refilled from the CPU whenever its
// content changes. Derived classes declare the vertex format and fill the
// buffers; this class keeps the buffers sized.
class DynamicRenderable : public Ogre::SimpleRenderable
{
public:
    DynamicRenderable();
    ~DynamicRenderable() override;

    // Sets the render operation and creates fresh vertex (and index) data,
    // then asks the derived class for its vertex declaration.
    void initialize(Ogre::RenderOperation::OperationType operationType, bool useIndices);

    // sqrt of the larger squared length of the box's two corners.
    Ogre::Real getBoundingRadius() const override;
    // Squared distance from the camera to the centre of the (local) box.
    Ogre::Real getSquaredViewDepth(const Ogre::Camera* cam) const override;

    unsigned getVertexBufferCapacity() const { return vertexBufferCapacity; }
    unsigned getIndexBufferCapacity() const { return indexBufferCapacity; }

protected:
    virtual void createVertexDeclaration() = 0;
    virtual void fillHardwareBuffers() = 0;

    // Makes the buffers hold vertexCount vertices and indexCount indices,
    // re-creating them only when the capacity changes. Index buffers are
    // 16-bit: more than 65535 indices throw Ogre::InvalidParametersException
    // ("indexCount exceeds 16 bit") before anything changes.
    void prepareHardwareBuffers(size_t vertexCount, size_t indexCount);

    unsigned vertexBufferCapacity = 0;
    unsigned indexBufferCapacity = 0;
};

} // namespace kafle
