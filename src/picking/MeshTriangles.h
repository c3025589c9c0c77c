#pragma once

#include <OgreMesh.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <cstdint>
#include "Kafle.h"

namespace kafle
{

// Copies the triangles of a mesh into plain arrays in world space, so that a
// ray can be tested against them without touching hardware buffers again.
class MeshTriangles
{
public:
    // Fills `vertices` (vertexCount world positions) and `indices` (indexCount
    // entries, consecutive triples are triangles) with arrays made by new[];
    // the caller releases both with delete[]. The mesh's shared vertex data is
    // copied once; each sub-mesh with its own vertex data adds its own block
    // and its indices are rebased to it. Positions are transformed by
    // orientation * (p * scale) + position, normally the derived transform of
    // the node carrying the entity.
    static void getMeshInformation(const Ogre::MeshPtr& mesh,
                                   uint32_t& vertexCount, Ogre::Vector3*& vertices,
                                   uint32_t& indexCount, uint32_t*& indices,
                                   const Ogre::Vector3& position,
                                   const Ogre::Quaternion& orientation,
                                   const Ogre::Vector3& scale);
};

} // namespace kafle
