#pragma once

#include <OgreHardwareBuffer.h>
#include <OgreMesh.h>
#include <OgrePlane.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <cstdint>
#include <string>
#include "Kafle.h"

namespace kafle
{

// Builds the flat grid mesh a terrain page starts from: page size x page size
// world units in the plane, centred on its origin, with upward normals, one
// texture coordinate set and white vertex colours. Buffers keep shadow copies
// so the page can read and rewrite heights in place.
class PageMesh
{
public:
    enum MeshBuildType
    {
        MBT_PLANE = 0
    };

    // Description of the grid handed to loadManualPlane.
    struct MeshBuildParams
    {
        MeshBuildType type = MBT_PLANE;
        Plane plane;
        Real width = 0;
        Real height = 0;
        Real curve = 0; // unused for a plane
        int xsegments = 1;
        int ysegments = 1;
        bool normals = true;
        unsigned short numTexCoordSets = 1;
        // One more texture coordinate set of three: the surface normal the
        // terrain programs shade with (the normal element stays upward for the
        // lit pass).
        bool surfaceNormals = false;
        // Copies of the edge vertices after the lattice, with triangles down
        // to them: a skirt that closes gaps to ground drawn coarser.
        bool skirt = false;
        Real xTile = 1;
        Real yTile = 1;
        Vector3 upVector = Vector3::UNIT_Z;
        Quaternion orientation = Quaternion::IDENTITY;
        HardwareBuffer::Usage vertexBufferUsage = HardwareBuffer::HBU_STATIC_WRITE_ONLY;
        HardwareBuffer::Usage indexBufferUsage = HardwareBuffer::HBU_STATIC_WRITE_ONLY;
        bool vertexShadowBuffer = true;
        bool indexShadowBuffer = true;
        int ySegmentsToKeep = 0; // unused for a plane
    };

    PageMesh();

    // Creates the manual mesh name in the default group and builds the page
    // grid into it (one cell a sample, with surface normals and a skirt).
    void build(const std::string& name);
    // Fills an empty mesh with the grid described by params.
    void loadManualPlane(Mesh* mesh, MeshBuildParams& params);
    // Index list of a meshWidth x meshHeight vertex grid into subMesh, with
    // the skirt's triangles when its vertices start at firstSkirtVertex.
    void tesselate2DMesh(SubMesh* subMesh, unsigned short meshWidth, unsigned short meshHeight,
                         bool doubleSided, HardwareBuffer::Usage indexUsage, bool indexShadowBuffer,
                         int firstSkirtVertex = -1);

    Plane getPlane() const { return plane; }
    void setPlane(const Plane& p) { plane = p; }
    int getSamplesPerPage() const { return samplesPerPage; }
    void setSamplesPerPage(int samples) { samplesPerPage = static_cast<int8_t>(samples); }
    int getPageSize() const { return pageSize; }
    void setPageSize(int size) { pageSize = size; }
    const MeshPtr& getMesh() const { return mesh; }

private:
    MeshPtr mesh;
    Plane plane;
    int8_t samplesPerPage = 0;
    int32_t pageSize = 0;
};

} // namespace kafle
