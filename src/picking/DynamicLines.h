#pragma once

#include "picking/DynamicRenderable.h"

#include <OgreVector.h>

#include <cstdint>
#include <vector>
#include "Kafle.h"

namespace kafle
{

// A changeable list of points drawn as points, lines or a line strip with the
// engine's "BaseWhiteNoLighting" material. Change the points, then call
// update() to refill the hardware buffer.
class DynamicLines : public DynamicRenderable
{
public:
    explicit DynamicLines(
        Ogre::RenderOperation::OperationType operationType = Ogre::RenderOperation::OT_LINE_STRIP);

    void addPoint(const Ogre::Vector3& p);
    void addPoint(Ogre::Real x, Ogre::Real y, Ogre::Real z);
    // Both throw Ogre::InvalidParametersException ("Point index is out of
    // bounds!!") for an index not below getNumPoints().
    const Ogre::Vector3& getPoint(uint16_t index) const;
    void setPoint(uint16_t index, const Ogre::Vector3& value);
    // Number of points, truncated to 16 bits.
    uint16_t getNumPoints() const;
    void clear();

    // Refills the buffer if the points changed since the last fill.
    void update();

    void setOperationType(Ogre::RenderOperation::OperationType operationType);
    Ogre::RenderOperation::OperationType getOperationType() const;

protected:
    void createVertexDeclaration() override;
    void fillHardwareBuffers() override;

private:
    void checkIndex(uint16_t index, const char* source) const;

    std::vector<Ogre::Vector3> points;
    bool dirty = true;
};

} // namespace kafle
