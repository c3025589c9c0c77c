/*
 * Builds one distant piece of ground as engine objects and keeps them in step with the heightmap,
 * the layer image and the light. The constructor computes the mesh data, makes the mesh, blend
 * texture, material, entity and node, then runs the same geometry refresh that later edits use.
 * That refresh recomputes the kept data, writes it whole to the vertex buffer and sets new bounds,
 * while the indices are uploaded once. The engine's managers hold these objects under names made
 * from the chunk's name, and the destructor takes them out again.
 */
#include "terrain/TerrainChunk.h"

#include "ExceptionText.h"

#include <OgreEntity.h>
#include <OgreLogManager.h>
#include <OgreHardwareBufferManager.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubMesh.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>

#include "Kafle.h"

namespace kafle
{

namespace
{
// The hardware vertex: position, an upward normal (the lit pass shades the
// ground as it shades the pages), detail coordinates, the surface normal
// (for the terrain programs) and blend coordinates.
constexpr int HARDWARE_FLOATS = 13;

// Without a render system nothing can be uploaded, so the texture is only registered, with the
// image's size and format.
TexturePtr makeTexture(const String& name, const Image& blend)
{
    TextureManager& textures = TextureManager::getSingleton();
    if (Root::getSingleton().getRenderSystem() == nullptr)
    {
        TexturePtr placeholder = textures.create(name, RGN_DEFAULT, true);
        placeholder->setWidth(blend.getWidth());
        placeholder->setHeight(blend.getHeight());
        placeholder->setFormat(blend.getFormat());
        return placeholder;
    }
    // Asks for no mipmaps: refreshBlend later writes the top level alone, and smaller levels could
    // go stale.
    return textures.loadImage(name, RGN_DEFAULT, blend, TEX_TYPE_2D, 0, 1.0f, false, blend.getFormat(), false);
}
}

TerrainChunk::TerrainChunk(SceneNode* parent, const std::string& chunkName, const ChunkPlacement& where,
                           const GroundSurface& ground, const Image& blend, const ColourValue& ambient,
                           const GroundHaze& haze)
    : placement(where), name(chunkName)
{
    data = buildChunkMesh(ground, where.firstColumn, where.firstRow, where.step, where.cells, where.originX,
                          where.originZ, where.blend);

    // Names in the manager must be unique: making a second chunk of the same name while this one
    // lives throws here.
    mesh = MeshManager::getSingleton().createManual("chunk" + name, RGN_DEFAULT);
    // The chunk keeps its vertices itself and always writes them whole: its
    // buffers need no copy in system memory beside the driver's.
    SubMesh* sub = mesh->createSubMesh();
    mesh->sharedVertexData = new VertexData();
    VertexData* vertexData = mesh->sharedVertexData;
    VertexDeclaration* decl = vertexData->vertexDeclaration;
    size_t offset = 0;
    // The offsets run 0, 12, 24, 32, 44 and end at 52 bytes, which is 13 floats. writeVertices
    // fills the buffer by this order and size, so the two must change together with
    // HARDWARE_FLOATS.
    decl->addElement(0, offset, VET_FLOAT3, VES_POSITION);
    offset += 12;
    decl->addElement(0, offset, VET_FLOAT3, VES_NORMAL);
    offset += 12;
    decl->addElement(0, offset, VET_FLOAT2, VES_TEXTURE_COORDINATES, 0);
    offset += 8;
    decl->addElement(0, offset, VET_FLOAT3, VES_TEXTURE_COORDINATES, 1);
    offset += 12;
    decl->addElement(0, offset, VET_FLOAT2, VES_TEXTURE_COORDINATES, 2);
    offset += 8;
    vertexData->vertexCount = data.vertices.size() / ChunkMeshData::FLOATS;
    HardwareVertexBufferSharedPtr buffer = HardwareBufferManager::getSingleton().createVertexBuffer(
        offset, vertexData->vertexCount, HardwareBuffer::HBU_STATIC_WRITE_ONLY, false);
    vertexData->vertexBufferBinding->setBinding(0, buffer);
    writeVertices();

    sub->useSharedVertices = true;
    sub->indexData->indexStart = 0;
    sub->indexData->indexCount = data.indices.size();
    // 16-bit indices reach vertices 0 to 65535, which bounds how many cells a chunk may have.
    sub->indexData->indexBuffer = HardwareBufferManager::getSingleton().createIndexBuffer(
        HardwareIndexBuffer::IT_16BIT, data.indices.size(), HardwareBuffer::HBU_STATIC_WRITE_ONLY, false);
    sub->indexData->indexBuffer->writeData(0, data.indices.size() * sizeof(uint16_t), data.indices.data(), true);
    mesh->load();

    texture = makeTexture("ChunkBlend" + name, blend);
    try
    {
        material = createGroundMaterial("ChunkMat" + name, texture, "TerrainChunkVP", ambient, haze);
        material->setReceiveShadows(where.receiveShadows);
    }
    catch (const Exception& e)
    {
        // drawn plain rather than not at all, as a page is
        LogManager::getSingleton().logMessage("Terrain: distant ground without its material: " +
                                              exceptionText(e));
        if (material)
            MaterialManager::getSingleton().remove(material->getHandle());
        material.reset();
        // A throw inside createGroundMaterial leaves the pointer unset though a material may
        // already be registered, so it is looked up by name as well; otherwise the name would stay
        // taken.
        if (MaterialManager::getSingleton().resourceExists("ChunkMat" + name, RGN_DEFAULT))
            MaterialManager::getSingleton().remove("ChunkMat" + name, RGN_DEFAULT);
    }

    SceneManager* sm = parent->getCreator();
    entity = sm->createEntity("ChunkEntity" + name, mesh);
    entity->setQueryFlags(0);
    entity->setCastShadows(false);
    if (material)
        entity->setMaterial(material);
    node = parent->createChildSceneNode("chunk" + name, Vector3(where.originX, 0, where.originZ));
    node->attachObject(entity);
    // Comes last because it needs the mesh, its buffer and the node: it gives the mesh its bounds
    // and has the node take them up.
    refreshGeometry(ground);
}

// Goes from user to used: the entity is destroyed before the material, texture and mesh it draws
// with leave their managers.
TerrainChunk::~TerrainChunk()
{
    SceneManager* sm = node ? node->getCreator() : nullptr;
    if (sm)
    {
        node->detachAllObjects();
        sm->destroyEntity(entity);
        sm->destroySceneNode(node);
    }
    if (material)
        MaterialManager::getSingleton().remove(material->getHandle());
    if (texture)
        TextureManager::getSingleton().remove(texture->getHandle());
    if (mesh)
        MeshManager::getSingleton().remove(mesh->getHandle());
}

void TerrainChunk::writeVertices()
{
    HardwareVertexBufferSharedPtr buffer = mesh->sharedVertexData->vertexBufferBinding->getBuffer(0);
    const size_t count = data.vertices.size() / ChunkMeshData::FLOATS;
    std::vector<float> out(count * HARDWARE_FLOATS);
    for (size_t v = 0; v < count; ++v)
    {
        // The two layouts differ in order: the surface normal moves from floats 3 to 5 to floats 8
        // to 10, and the blend coordinates from 8 and 9 to 11 and 12. The fixed upward normal has
        // no source float.
        const float* in = &data.vertices[v * ChunkMeshData::FLOATS];
        float* o = &out[v * HARDWARE_FLOATS];
        o[0] = in[0], o[1] = in[1], o[2] = in[2];
        o[3] = 0, o[4] = 1, o[5] = 0;
        o[6] = in[6], o[7] = in[7];
        o[8] = in[3], o[9] = in[4], o[10] = in[5];
        o[11] = in[8], o[12] = in[9];
    }
    // The last argument lets the driver discard the old contents, which is right only because
    // every vertex is rewritten.
    buffer->writeData(0, out.size() * sizeof(float), out.data(), true);
}

void TerrainChunk::refreshGeometry(const GroundSurface& ground)
{
    // The vertex count must stay as it was at construction, since the hardware buffer is not made
    // again.
    refreshChunkMesh(data, ground, placement.firstColumn, placement.firstRow, placement.step, placement.cells);
    writeVertices();
    // Starting at 0 keeps the node's own position within the box in x and z.
    float lowX = 0, highX = 0, lowZ = 0, highZ = 0;
    for (size_t v = 0; v < data.vertices.size(); v += ChunkMeshData::FLOATS)
    {
        lowX = std::min(lowX, data.vertices[v]);
        highX = std::max(highX, data.vertices[v]);
        lowZ = std::min(lowZ, data.vertices[v + 2]);
        highZ = std::max(highZ, data.vertices[v + 2]);
    }
    // The box is at least 1 unit tall, so flat ground does not get an empty one: minY and maxY
    // both 5 give 5 to 6.
    mesh->_setBounds(AxisAlignedBox(lowX, data.minY, lowZ, highX, std::max(data.maxY, data.minY + 1), highZ), true);
    if (node)
    {
        node->needUpdate();
        node->_updateBounds();
    }
}

void TerrainChunk::refreshBlend(const Image& blend)
{
    if (Root::getSingleton().getRenderSystem() == nullptr || !texture || !texture->isLoaded())
        return;
    // An image of another size is ignored and the old picture stays, because the texture is not
    // made again here.
    if (texture->getWidth() == blend.getWidth() && texture->getHeight() == blend.getHeight())
        texture->getBuffer()->blitFromMemory(blend.getPixelBox());
}

void TerrainChunk::setHaze(const GroundHaze& haze)
{
    setGroundHaze(material, haze);
}

void TerrainChunk::setAmbient(const ColourValue& ambient)
{
    // The ambient colour belongs to the second pass; a material with a single pass is left alone.
    if (material && material->getTechnique(0)->getNumPasses() > 1)
        material->getTechnique(0)->getPass(1)->setAmbient(ambient);
}

void TerrainChunk::setVisible(bool show)
{
    if (show == visible)
        return;
    visible = show;
    node->setVisible(show);
}

} // namespace kafle
