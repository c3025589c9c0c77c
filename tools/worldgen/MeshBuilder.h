#pragma once

#include <OgreAxisAlignedBox.h>
#include <OgreColourValue.h>
#include <OgreMatrix4.h>
#include <OgreVector.h>

#include <cstdint>
#include <string>
#include <vector>

namespace worldgen
{

struct MeshVertex
{
    Ogre::Vector3 position;
    Ogre::Vector3 normal;
    Ogre::Vector2 uv;
    std::uint8_t rgba[4];
    unsigned short bone; // the single bone that moves this vertex (skinned meshes)
};

// Collects triangles of simple solids, grouped by material, in engine-neutral
// arrays. Every solid goes through the current transform, colour and bone, so
// a model is built like a drawing: set the state, add a part, repeat.
class MeshBuilder
{
public:
    struct Part
    {
        std::string material;
        std::vector<MeshVertex> vertices;
        std::vector<std::uint32_t> indices;
    };

    // Following solids go to the part of this material (created on first use).
    void setMaterial(const std::string& material);
    void setColour(const Ogre::ColourValue& colour);
    // Per-vertex brightness variation of +-amount/2, from a hash of the position.
    void setJitter(float amount);
    void setBone(unsigned short bone);
    void setTransform(const Ogre::Affine3& transform);
    void resetTransform();

    // Axis-aligned box (before the transform) with flat faces.
    void addBox(const Ogre::Vector3& centre, const Ogre::Vector3& halfSize);
    // Round tube from `base` to `top`; a radius of 0 makes a cone tip.
    void addTube(const Ogre::Vector3& base, const Ogre::Vector3& top, float baseRadius, float topRadius,
                 int segments, bool capBase, bool capTop);
    // Ellipsoid; `bumps` displaces the surface by noise (0 keeps it smooth).
    void addEllipsoid(const Ogre::Vector3& centre, const Ogre::Vector3& radii, int slices, int stacks,
                      float bumps = 0.0f, std::uint32_t seed = 0);
    // Flat four-sided face, counter-clockwise seen from the front.
    void addQuad(const Ogre::Vector3& a, const Ogre::Vector3& b, const Ogre::Vector3& c, const Ogre::Vector3& d);
    // Flat triangle, counter-clockwise seen from the front.
    void addTriangle(const Ogre::Vector3& a, const Ogre::Vector3& b, const Ogre::Vector3& c);

    const std::vector<Part>& parts() const { return partList; }
    Ogre::AxisAlignedBox bounds() const;
    std::size_t vertexCount() const;
    std::size_t triangleCount() const;

private:
    std::uint32_t addVertex(const Ogre::Vector3& localPosition, const Ogre::Vector3& localNormal,
                            const Ogre::Vector2& uv);
    void addIndex(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    Part& current();

    std::vector<Part> partList;
    std::size_t currentPart = 0;
    Ogre::ColourValue colour = Ogre::ColourValue::White;
    float jitter = 0.0f;
    unsigned short bone = 0;
    Ogre::Affine3 transform = Ogre::Affine3::IDENTITY;
    Ogre::Matrix3 normalMatrix = Ogre::Matrix3::IDENTITY;
};

} // namespace worldgen
