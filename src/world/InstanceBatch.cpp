/*
 * Keeps the rows of all instances in memory and copies those to draw into the buffers of up to two
 * parts, each a renderable of its own. setInstances only stores the rows and marks the split
 * stale; _notifyCurrentCamera, which Ogre calls before _updateRenderQueue, refreshes it when
 * needed, and the queue and shadow queries then read the counts it left. An instance is three rows
 * of four floats, with its translation in elements 3, 7 and 11.
 */
#include "world/InstanceBatch.h"

#include <OgreCamera.h>
#include <OgreSphere.h>
#include <OgreHardwareBufferManager.h>
#include <OgreNode.h>
#include <OgreRenderQueue.h>
#include <OgreSubMesh.h>

#include <algorithm>
#include <cstring>
#include "world/InstanceRegions.h"
#include "Kafle.h"

namespace kafle
{

const String InstanceBatch::MOVABLE_TYPE = "KafleInstanceBatch";

namespace
{
// The instance stream's binding: the generated meshes use 0 and 1.
constexpr unsigned short INSTANCE_SOURCE = 7;
constexpr size_t FLOATS = InstanceRegions::FLOATS_PER_INSTANCE;
constexpr size_t STRIDE = FLOATS * sizeof(float);
static_assert(STRIDE == InstanceBatch::ROW_BYTES, "one row of an instance buffer");

} // namespace

// The declaration and bindings are copied, not the buffers, so the instance stream can be added
// without altering the mesh. Only sub-mesh 0 is read, and the held mesh pointer keeps the borrowed
// index data alive.
InstanceBatch::Part::Part(InstanceBatch& batch, const MeshPtr& partMesh) : owner(batch), mesh(partMesh)
{
    SubMesh* sub = mesh->getSubMesh(0);
    VertexData* source = sub->useSharedVertices ? mesh->sharedVertexData : sub->vertexData;
    indices = sub->indexData;
    // the mesh's buffers, shared, and one more stream for the instances
    vertices = std::make_unique<VertexData>();
    vertices->vertexStart = source->vertexStart;
    vertices->vertexCount = source->vertexCount;
    for (const VertexElement& e : source->vertexDeclaration->getElements())
        vertices->vertexDeclaration->addElement(e.getSource(), e.getOffset(), e.getType(), e.getSemantic(),
                                                e.getIndex());
    for (const auto& binding : source->vertexBufferBinding->getBindings())
        vertices->vertexBufferBinding->setBinding(binding.first, binding.second);
    // Offsets 0, 16 and 32 lay the three rows over the 48-byte stride; the mesh itself must not
    // use these texture coordinate sets.
    for (unsigned short row = 0; row < 3; ++row)
        vertices->vertexDeclaration->addElement(INSTANCE_SOURCE, row * 16, VET_FLOAT4, VES_TEXTURE_COORDINATES,
                                                row + 1);
}

InstanceBatch::Part::~Part() = default;

void InstanceBatch::Part::setRows(const float* rows, size_t count)
{
    // Grows with half as much again to spare, at least 16 rows: 100 instances make room for 150,
    // and counts up to 150 then reuse the buffer. A first call with zero rows still builds one, so
    // the declared stream has a binding.
    if (count > capacity || !buffer)
    {
        capacity = std::max<size_t>(count + count / 2, 16);
        buffer = HardwareBufferManager::getSingleton().createVertexBuffer(
            STRIDE, capacity, HardwareBuffer::HBU_DYNAMIC_WRITE_ONLY_DISCARDABLE);
        buffer->setIsInstanceData(true);
        buffer->setInstanceDataStepRate(1);
        vertices->vertexBufferBinding->setBinding(INSTANCE_SOURCE, buffer);
    }
    // Discarding the old contents spares a wait for a draw that still reads them.
    if (count > 0)
        buffer->writeData(0, count * STRIDE, rows, true);
    instances = count;
}

void InstanceBatch::Part::getRenderOperation(RenderOperation& op)
{
    op.operationType = RenderOperation::OT_TRIANGLE_LIST;
    op.useIndexes = true;
    op.vertexData = vertices.get();
    op.indexData = indices;
    op.numberOfInstances = std::max<size_t>(instances, 1);
    op.srcRenderable = this;
}

void InstanceBatch::Part::getWorldTransforms(Matrix4* xform) const
{
    // the instances carry their own transforms
    *xform = Matrix4::IDENTITY;
}

Real InstanceBatch::Part::getSquaredViewDepth(const Camera* camera) const
{
    return owner.getWorldBoundingBox().getCenter().squaredDistance(camera->getDerivedPosition());
}

InstanceBatch::InstanceBatch(const String& name, const MeshPtr& full, const MeshPtr& standIn,
                             const MaterialPtr& batchMaterial, const BatchDistance& batchDistance)
    : MovableObject(name), material(batchMaterial), distance(batchDistance)
{
    parts[1] = std::make_unique<Part>(*this, full);
    meshCentre = full->getBounds().getCenter();
    meshRadius = full->getBounds().getHalfSize().length();
    if (standIn)
        parts[0] = std::make_unique<Part>(*this, standIn);
    box.setNull();
}

InstanceBatch::~InstanceBatch() = default;

void InstanceBatch::setInstances(const float* newRows, size_t count, const AxisAlignedBox& bounds)
{
    rows.assign(newRows, newRows + count * FLOATS);
    instances = count;
    box = bounds;
    radius = bounds.isFinite() ? bounds.getHalfSize().length() : 0;
    // The parts still hold rows copied from the old set, so the next camera must split again even
    // if it has not moved.
    splitValid = false;
    if (Node* node = getParentNode())
        node->needUpdate();
}

size_t InstanceBatch::drawnCount(int level) const
{
    return parts[level] ? parts[level]->count() : 0;
}

size_t InstanceBatch::bytes() const
{
    size_t n = sizeof(*this) + (rows.capacity() + scratch[0].capacity() + scratch[1].capacity()) * sizeof(float);
    for (const auto& part : parts)
        if (part)
            n += sizeof(Part) + part->bufferBytes();
    return n;
}

void InstanceBatch::split(const Camera& camera)
{
    const Vector3 viewer = camera.getDerivedPosition();
    splitValid = true;
    splitAt = viewer;
    splitTurn = camera.getDerivedOrientation();
    const Real nearest = box.isFinite() ? box.distance(viewer) : 0;
    const bool standIn = bool(parts[0]);
    const Real fullReach = standIn ? distance.full : distance.far;
    // Both parts are emptied, not left as they were, because the render queue goes by their
    // counts. A null box is never visible, so it ends here too.
    if (nearest > distance.far || !camera.isVisible(box))
    {
        parts[1]->setRows(nullptr, 0);
        if (standIn)
            parts[0]->setRows(nullptr, 0);
        return;
    }
    const Real full2 = fullReach * fullReach, far2 = distance.far * distance.far;
    scratch[0].clear();
    scratch[1].clear();
    for (size_t i = 0; i < instances; ++i)
    {
        const float* m = &rows[i * FLOATS];
        const Vector3 at(m[3], m[7], m[11]);
        const Real d2 = at.squaredDistance(viewer);
        if (d2 > far2 && (standIn || d2 > full2))
            continue;
        const Vector3 centre(m[0] * meshCentre.x + m[1] * meshCentre.y + m[2] * meshCentre.z + m[3],
                             m[4] * meshCentre.x + m[5] * meshCentre.y + m[6] * meshCentre.z + m[7],
                             m[8] * meshCentre.x + m[9] * meshCentre.y + m[10] * meshCentre.z + m[11]);
        // The length of the first column is the scale along x and serves for all axes, so the
        // sphere fits rows that scale evenly.
        const Real scale = Vector3(m[0], m[4], m[8]).length();
        if (!camera.isVisible(Sphere(centre, meshRadius * scale)))
            continue;
        if (d2 <= full2)
            scratch[1].insert(scratch[1].end(), m, m + FLOATS);
        else if (standIn && d2 <= far2)
            scratch[0].insert(scratch[0].end(), m, m + FLOATS);
    }
    parts[1]->setRows(scratch[1].data(), scratch[1].size() / FLOATS);
    if (standIn)
        parts[0]->setRows(scratch[0].data(), scratch[0].size() / FLOATS);
}

void InstanceBatch::_notifyCurrentCamera(Camera* camera)
{
    MovableObject::_notifyCurrentCamera(camera);
    // the shadow camera draws what the viewer's camera chose
    const Camera* viewer = camera->getLodCamera();
    shadowPass = viewer != camera;
    const Vector3 at = viewer->getDerivedPosition();
    // The dot of two unit quaternions is the cosine of half the angle between them, so 0.99999
    // allows about half a degree; the absolute value is needed because a quaternion and its
    // negative are the same turn.
    if (!splitValid || at.squaredDistance(splitAt) > RESPLIT_DISTANCE * RESPLIT_DISTANCE ||
        std::abs(viewer->getDerivedOrientation().Dot(splitTurn)) < 0.99999f)
        split(*viewer);
}

bool InstanceBatch::getCastShadows() const
{
    return MovableObject::getCastShadows() && parts[1]->count() > 0;
}

void InstanceBatch::_updateRenderQueue(RenderQueue* queue)
{
    if (parts[1]->count() > 0)
        queue->addRenderable(parts[1].get(), mRenderQueueID, mRenderQueuePriority);
    if (!shadowPass && parts[0] && parts[0]->count() > 0)
        queue->addRenderable(parts[0].get(), mRenderQueueID, mRenderQueuePriority);
}

void InstanceBatch::visitRenderables(Renderable::Visitor* visitor, bool)
{
    for (auto& part : parts)
        if (part)
            visitor->visit(part.get(), 0, false);
}

} // namespace kafle
