/*
 * Builds picking meshes directly in hardware buffers and hangs them in the scene as flagged
 * entities. Hand-made geometry goes through makeVertexData and fillIndices into a manual mesh with
 * bounds. The terrain-like grid writes its own vertex layout but shares the index writer. Box
 * meshes start as a triangle list from boxSoup and then take the hand-made route. Placing is a
 * separate, later step, so one mesh can back several entities.
 */
#include "TestMeshes.h"

namespace
{

const size_t COLOUR_BYTES = 4;
const size_t VERTEX_BYTES = COLOUR_BYTES + 3 * sizeof(float);

// The result is handed to a mesh or sub-mesh, which then owns and frees it. buildMesh calls this
// only for non-empty lists, so the buffer has at least one vertex. The last argument of
// createVertexBuffer asks for a shadow copy, which lets the CPU read back a write-only buffer.
Ogre::VertexData* makeVertexData(const std::vector<Ogre::Vector3>& positions)
{
    auto* data = new Ogre::VertexData();
    data->vertexCount = positions.size();
    Ogre::VertexDeclaration* decl = data->vertexDeclaration;
    decl->addElement(0, 0, Ogre::VET_COLOUR_ABGR, Ogre::VES_DIFFUSE);
    decl->addElement(0, COLOUR_BYTES, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    Ogre::HardwareVertexBufferSharedPtr buffer =
        Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
            VERTEX_BYTES, positions.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
    {
        // The inner block ends the lock before the buffer is bound. Discarding the old contents is
        // fine because every vertex is written.
        Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_DISCARD);
        auto* bytes = static_cast<unsigned char*>(lock.pData);
        for (const Ogre::Vector3& p : positions)
        {
            const uint32_t colour = 0xDEADBEEF; // must never be read as a coordinate
            std::memcpy(bytes, &colour, COLOUR_BYTES);
            std::memcpy(bytes + COLOUR_BYTES, p.ptr(), 3 * sizeof(float));
            bytes += VERTEX_BYTES;
        }
    }
    data->vertexBufferBinding->setBinding(0, buffer);
    return data;
}

// With start 3 and 6 indices the buffer gets 9 entries: 0 to 2 are filler, 3 to 8 the real ones,
// and indexCount stays 6. An empty list still allocates one entry, since a buffer cannot have size
// zero. Without index32 each index must fit in 16 bits, because the cast drops the higher ones.
void fillIndices(Ogre::IndexData* data, const std::vector<uint32_t>& indices, size_t start,
                 bool index32)
{
    const size_t total = start + indices.size();
    data->indexStart = start;
    data->indexCount = indices.size();
    data->indexBuffer = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
        index32 ? Ogre::HardwareIndexBuffer::IT_32BIT : Ogre::HardwareIndexBuffer::IT_16BIT,
        std::max<size_t>(total, 1), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
    Ogre::HardwareBufferLockGuard lock(data->indexBuffer, Ogre::HardwareBuffer::HBL_DISCARD);
    for (size_t k = 0; k < total; ++k)
    {
        // Entries before indexStart belong to nobody: make them obviously wrong.
        const uint32_t value = k < start ? 0xFFFF : indices[k - start];
        if (index32)
            static_cast<uint32_t*>(lock.pData)[k] = value;
        else
            static_cast<uint16_t*>(lock.pData)[k] = static_cast<uint16_t>(value);
    }
}

} // namespace

// The name must be unused in the default resource group, or createManual throws.
Ogre::MeshPtr buildMesh(const std::string& name, const std::vector<Ogre::Vector3>& shared,
                        const std::vector<SubMeshSpec>& subMeshes, bool index32,
                        const Ogre::AxisAlignedBox* bounds)
{
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(
        name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    Ogre::AxisAlignedBox box;
    if (!shared.empty())
    {
        mesh->sharedVertexData = makeVertexData(shared);
        for (const auto& p : shared)
            box.merge(p);
    }
    for (const SubMeshSpec& spec : subMeshes)
    {
        Ogre::SubMesh* sub = mesh->createSubMesh();
        sub->useSharedVertices = spec.ownVertices.empty();
        if (!sub->useSharedVertices)
        {
            sub->vertexData = makeVertexData(spec.ownVertices);
            for (const auto& p : spec.ownVertices)
                box.merge(p);
        }
        fillIndices(sub->indexData, spec.indices, spec.indexStart, index32);
    }
    // Given bounds replace the computed box instead of growing it, so a test can make the box
    // larger than the triangles or leave them outside it.
    if (bounds != nullptr)
        box = *bounds;
    // Passing false turns off Ogre's padding, so a box meant to start at x = 10 starts exactly
    // there.
    mesh->_setBounds(box, false);
    mesh->_setBoundingSphereRadius(
        std::max(box.getMaximum().length(), box.getMinimum().length()));
    mesh->load();
    return mesh;
}

TriangleSoup boxSoup(const Ogre::Vector3& half)
{
    TriangleSoup soup;
    // Bits 0, 1 and 2 of the corner number choose the sign of x, y and z: corner 5 is (+x, -y,
    // +z).
    for (int i = 0; i < 8; ++i)
        soup.vertices.emplace_back(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                   i & 4 ? half.z : -half.z);
    // Corners of each face; the winding is fixed below.
    const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                             {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& f : faces)
    {
        // Corners run around the face's edge, so both triangles share the diagonal from f[0] to
        // f[2].
        uint32_t tri[2][3] = {{uint32_t(f[0]), uint32_t(f[1]), uint32_t(f[2])},
                              {uint32_t(f[0]), uint32_t(f[2]), uint32_t(f[3])}};
        for (auto& t : tri)
        {
            // For half (1, 1, 1), triangle 0, 2, 6 has normal (4, 0, 0) and a = (-1, -1, -1). The
            // dot product is -4, so it becomes 0, 6, 2 and faces -X.
            const Ogre::Vector3& a = soup.vertices[t[0]];
            const Ogre::Vector3 normal =
                (soup.vertices[t[1]] - a).crossProduct(soup.vertices[t[2]] - a);
            // Centred on the origin: outward means pointing away from it.
            if (normal.dotProduct(a) < 0)
                std::swap(t[1], t[2]);
            soup.indices.insert(soup.indices.end(), t, t + 3);
        }
    }
    return soup;
}

// Needs at least one segment, as the step divides by it, and at most 255, where 256 x 256 vertices
// still fit 16-bit indices. Size 1000 with 16 segments gives 17 x 17 vertices, 62.5 apart.
Ogre::MeshPtr buildGrid(const std::string& name, float size, int segments)
{
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(
        name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    const int w = segments + 1;
    auto* data = new Ogre::VertexData();
    data->vertexCount = size_t(w) * w;
    Ogre::VertexDeclaration* decl = data->vertexDeclaration;
    // The write loop below must follow these offsets in order: nine 4-byte values per vertex.
    decl->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    decl->addElement(0, 12, Ogre::VET_COLOUR_ABGR, Ogre::VES_DIFFUSE);
    decl->addElement(0, 16, Ogre::VET_FLOAT3, Ogre::VES_NORMAL);
    decl->addElement(0, 28, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES);
    Ogre::HardwareVertexBufferSharedPtr buffer =
        Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
            decl->getVertexSize(0), data->vertexCount, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY,
            true);
    const float half = size / 2;
    const float step = size / segments;
    {
        Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_DISCARD);
        auto* f = static_cast<float*>(lock.pData);
        for (int y = 0; y < w; ++y)
            for (int x = 0; x < w; ++x)
            {
                *f++ = half - x * step;
                *f++ = 0;
                *f++ = y * step - half;
                // Copies the colour's bits into a float slot; assigning it would convert the
                // number.
                const uint32_t white = 0xFFFFFFFF;
                std::memcpy(f++, &white, 4);
                *f++ = 0;
                *f++ = 1;
                *f++ = 0;
                *f++ = float(x) / segments;
                *f++ = 1 - float(y) / segments;
            }
    }
    data->vertexBufferBinding->setBinding(0, buffer);
    mesh->sharedVertexData = data;

    std::vector<uint32_t> indices;
    for (int v = 0; v < segments; ++v)
        for (int u = 0; u < segments; ++u)
        {
            // X falls as u grows while Z rises with v, so this order faces +Y. The first cell at w
            // = 17 gives 17, 0, 18 and 18, 0, 1.
            const uint32_t next = (v + 1) * w + u, here = v * w + u;
            indices.insert(indices.end(), {next, here, next + 1, next + 1, here, here + 1});
        }
    Ogre::SubMesh* sub = mesh->createSubMesh();
    sub->useSharedVertices = true;
    fillIndices(sub->indexData, indices, 0, false);
    mesh->_setBounds(Ogre::AxisAlignedBox(-half, 0, -half, half, 0, half), false);
    // Distance from the centre to a corner: about 707 for size 1000.
    mesh->_setBoundingSphereRadius(half * std::sqrt(2.0f));
    mesh->load();
    return mesh;
}

// The scene manager owns the entity and node, so the returned pointer is valid only until they are
// destroyed. The counter is never reset, which keeps names unique even after a test clears the
// scene.
Ogre::Entity* PickingScene::place(const Ogre::MeshPtr& mesh, const Ogre::Vector3& position,
                                  uint32_t flags, const Ogre::Vector3& scale,
                                  const Ogre::Quaternion& orientation)
{
    Ogre::Entity* entity =
        sceneManager->createEntity("entity" + std::to_string(entityCount++), mesh);
    entity->setQueryFlags(flags);
    Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode(position,
                                                                                   orientation);
    node->setScale(scale);
    node->attachObject(entity);
    return entity;
}

// Takes half extents: {5, 5, 5} placed at z = -30 has its near face at z = -25.
Ogre::MeshPtr PickingScene::box(const std::string& name, const Ogre::Vector3& half)
{
    TriangleSoup soup = boxSoup(half);
    return buildMesh(name, {}, {{soup.vertices, soup.indices}}, false);
}
