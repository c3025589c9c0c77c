#pragma once

#include <OgreMovableObject.h>
#include <OgreRenderable.h>
#include <OgreRenderOperation.h>
#include <OgreMesh.h>

#include <memory>
#include <vector>
#include "world/BatchDistance.h"
#include "Kafle.h"

namespace kafle
{

// Draws many instances of one single-sub-mesh mesh in few calls: the mesh's
// own vertex and index buffers, and an instance buffer of 3x4 world
// transforms (texture coordinates 1 to 3, one step per instance) that the
// instanced vertex program applies. Each instance is drawn by its distance
// from the viewer: the full mesh near, the stand-in mesh (when the kind has
// one) farther off, nothing beyond the far distance or outside the view;
// only full-mesh instances cast shadows. The split is made again when the
// viewer has moved or turned a little; a batch wholly on one side of a
// distance and inside the view needs none. Its bounds
// are the instances' world bounds; its node sits at the origin.
class InstanceBatch : public MovableObject
{
public:
    static const String MOVABLE_TYPE;
    // The viewer moves this far before the instances are split again.
    static constexpr Real RESPLIT_DISTANCE = 50;
    static constexpr size_t ROW_BYTES = 48;

    // `standIn` may be null. The meshes outlive the batch.
    InstanceBatch(const String& name, const MeshPtr& full, const MeshPtr& standIn, const MaterialPtr& material,
                  const BatchDistance& distance);
    ~InstanceBatch() override;

    // The instances' rows (InstanceRegions::FLOATS_PER_INSTANCE floats each)
    // and their world bounds.
    void setInstances(const float* rows, size_t count, const AxisAlignedBox& bounds);
    size_t instanceCount() const { return instances; }
    // Instances drawn for the last viewer: 0 the stand-in, 1 the full mesh.
    size_t drawnCount(int level) const;
    // The memory it holds: its rows, the split's scratch and the instance
    // buffers.
    size_t bytes() const;

    const String& getMovableType() const override { return MOVABLE_TYPE; }
    const AxisAlignedBox& getBoundingBox() const override { return box; }
    Real getBoundingRadius() const override { return radius; }
    void _notifyCurrentCamera(Camera* camera) override;
    void _updateRenderQueue(RenderQueue* queue) override;
    void visitRenderables(Renderable::Visitor* visitor, bool debugRenderables = false) override;
    bool getCastShadows() const override;

private:
    // One mesh's draw call over the instances that show it.
    class Part : public Renderable
    {
    public:
        Part(InstanceBatch& batch, const MeshPtr& mesh);
        ~Part() override;
        void setRows(const float* rows, size_t count);
        size_t count() const { return instances; }
        size_t bufferBytes() const { return capacity * InstanceBatch::ROW_BYTES; }

        const MaterialPtr& getMaterial() const override { return owner.material; }
        void getRenderOperation(RenderOperation& op) override;
        void getWorldTransforms(Matrix4* xform) const override;
        Real getSquaredViewDepth(const Camera* camera) const override;
        const LightList& getLights() const override { return owner.queryLights(); }

    private:
        InstanceBatch& owner;
        MeshPtr mesh;
        std::unique_ptr<VertexData> vertices;
        IndexData* indices = nullptr; // the mesh's
        HardwareVertexBufferSharedPtr buffer;
        size_t capacity = 0;
        size_t instances = 0;
    };

    void split(const Camera& viewer);

    MaterialPtr material;
    BatchDistance distance;
    std::unique_ptr<Part> parts[2]; // 0 stand-in (may be null), 1 full
    std::vector<float> rows;
    std::vector<float> scratch[2];
    size_t instances = 0;
    AxisAlignedBox box;
    Real radius = 0;
    bool shadowPass = false;
    bool splitValid = false;
    Vector3 splitAt = Vector3::ZERO;
    Quaternion splitTurn = Quaternion::IDENTITY;
    // the full mesh's bounding sphere in its own space
    Vector3 meshCentre = Vector3::ZERO;
    Real meshRadius = 0;
};

} // namespace kafle
