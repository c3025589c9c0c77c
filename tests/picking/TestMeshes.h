#pragma once

#include "support/HeadlessOgre.h"

#include <Ogre.h>

#include <cstdint>
#include <string>
#include <vector>

// One sub-mesh of a hand-made test mesh. With no vertices of its own it uses
// the mesh's shared vertex data. indexStart > 0 puts `indexStart` unused
// entries before its indices in the index buffer.
struct SubMeshSpec
{
    std::vector<Ogre::Vector3> ownVertices;
    std::vector<uint32_t> indices;
    size_t indexStart = 0;
};

// Builds a mesh whose vertices carry a colour before the position
// (position at byte 4 of a 16-byte vertex), so readers that assume a
// position-only layout go wrong. Bounds are those of all vertices unless
// given.
Ogre::MeshPtr buildMesh(const std::string& name, const std::vector<Ogre::Vector3>& shared,
                        const std::vector<SubMeshSpec>& subMeshes, bool index32,
                        const Ogre::AxisAlignedBox* bounds = nullptr);

// Corners and triangles of an axis-aligned box centred on the origin, every
// triangle wound counter-clockwise seen from outside.
struct TriangleSoup
{
    std::vector<Ogre::Vector3> vertices;
    std::vector<uint32_t> indices;
};
TriangleSoup boxSoup(const Ogre::Vector3& half);

// A flat grid like a terrain page: size x size units in the XZ plane centred
// on the origin, segments x segments cells, front faces up, shared vertex
// data with position, colour, normal and texture coordinates (36 bytes),
// 16-bit indices.
Ogre::MeshPtr buildGrid(const std::string& name, float size, int segments);

// Headless scene with helpers that place test entities.
class PickingScene : public HeadlessOgre
{
protected:
    Ogre::Entity* place(const Ogre::MeshPtr& mesh, const Ogre::Vector3& position, uint32_t flags,
                        const Ogre::Vector3& scale = Ogre::Vector3::UNIT_SCALE,
                        const Ogre::Quaternion& orientation = Ogre::Quaternion::IDENTITY);
    Ogre::MeshPtr box(const std::string& name, const Ogre::Vector3& half);

    int entityCount = 0;
};
