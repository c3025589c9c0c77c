#include "terrain/TerrainPage.h"

#include "QueryFlags.h"
#include "ExceptionText.h"
#include "terrain/LayerImage.h"
#include "terrain/ChunkGeometry.h"
#include "terrain/GroundSurface.h"
#include "terrain/ImageCut.h"
#include "terrain/Heightmap.h"
#include "terrain/TerrainMath.h"

#include <OgreEntity.h>
#include <OgreGpuProgramParams.h>
#include <OgreHardwareBufferManager.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgrePass.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreSubMesh.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>

#include <algorithm>
#include <cstring>
#include "Kafle.h"

namespace kafle
{

namespace
{
void logFailure(const char* line, const Exception& e)
{
    LogManager::getSingleton().logMessage(line);
    LogManager::getSingleton().logMessage(exceptionText(e));
}

// Strips a material of its passes and takes it and the page's blend texture
// out of their managers.
void discardMaterial(const MaterialPtr& material, const String& textureName)
{
    material->unload();
    if (material->getNumTechniques() > 0 && material->getTechnique(0)->getNumPasses() > 0)
        material->getTechnique(0)->getPass(0)->removeAllTextureUnitStates();
    material->removeAllTechniques();
    MaterialManager::getSingleton().remove(material->getHandle());
    // A build that failed early never made the texture.
    if (TextureManager::getSingleton().resourceExists(textureName, RGN_DEFAULT))
        TextureManager::getSingleton().remove(textureName, RGN_DEFAULT);
}

// The page's blend texture from its cut of the layer image. Without a render
// system (tools, tests) pixels cannot be uploaded: the texture is only
// registered with the cut's size and format.
// No mipmaps: a 50 x 50 texture over a 1000-unit page is magnified almost
// everywhere it is seen, and a texture without them can take a new cut in
// place on every stroke (this GL regenerates mipmaps by drawing, on each
// upload).
TexturePtr loadBlendTexture(const String& name, const Image& cut)
{
    TextureManager& textures = TextureManager::getSingleton();
    if (Root::getSingleton().getRenderSystem() == nullptr)
    {
        TexturePtr placeholder = textures.create(name, RGN_DEFAULT, true);
        placeholder->setWidth(cut.getWidth());
        placeholder->setHeight(cut.getHeight());
        placeholder->setFormat(cut.getFormat());
        return placeholder;
    }
    return textures.loadImage(name, RGN_DEFAULT, cut, TEX_TYPE_2D, 0, 1.0f, false, cut.getFormat(), false);
}

// The material's blend unit (unit 0 of pass 0) and its shading pass (pass 1)
// when the material still has the shape refreshMaterial builds.
TextureUnitState* blendUnit(const MaterialPtr& material)
{
    if (material->getNumTechniques() == 0)
        return nullptr;
    Technique* technique = material->getTechnique(0);
    if (technique->getNumPasses() < 2 || technique->getPass(0)->getNumTextureUnitStates() == 0)
        return nullptr;
    return technique->getPass(0)->getTextureUnitState(0);
}
}

TerrainPage::TerrainPage(SceneNode* parent, Heightmap* terrain, LayerImage* layers, bool showBoundingBox)
    : parent(parent), showBoundingBox(showBoundingBox), terrain(terrain), layers(layers)
{
}

TerrainPage::~TerrainPage()
{
    SceneManager* sm = parent->getCreator();
    if (entity)
        entity->setVisible(false);
    if (node)
        node->setVisible(false, false);
    if (material)
        destroyMaterial();
    if (plane.getMesh())
    {
        const String meshName = plane.getMesh()->getName();
        MeshManager::getSingleton().unload(meshName, RGN_DEFAULT);
        MeshManager::getSingleton().remove(meshName, RGN_DEFAULT);
    }
    if (entity && sm)
        sm->destroyEntity(entity);
    if (node && sm)
    {
        node->removeAndDestroyAllChildren();
        sm->destroySceneNode(node);
    }
    delete id;
}

void TerrainPage::setPlainSize(int size, int samples)
{
    plane.setPageSize(size);
    plane.setSamplesPerPage(samples);
}

void TerrainPage::setShown(bool show)
{
    if (show == shown)
        return;
    shown = show;
    if (entity)
        entity->setVisible(show);
}

void TerrainPage::setHaze(const GroundHaze& h)
{
    haze = h;
    setGroundHaze(material, haze);
}

void TerrainPage::setBoundingBox(bool show)
{
    showBoundingBox = show;
    if (node)
        node->showBoundingBox(show);
}

PageId* TerrainPage::createId(int i, int j)
{
    const int samples = plane.getSamplesPerPage();
    PageId* made = new PageId();
    made->firstColumn = TerrainMath::firstSample(i, samples, terrain->getWidth());
    made->firstRow = TerrainMath::firstSample(j, samples, terrain->getHeight());
    made->name = TerrainMath::pageName(made->firstColumn, made->firstRow);
    plane.setPlane(Plane(Vector3::UNIT_Y, 0));
    return made;
}

bool TerrainPage::onHeightmap() const
{
    const int samples = plane.getSamplesPerPage();
    return id && TerrainMath::pageOnGrid(id->firstColumn, samples, terrain->getWidth()) &&
           TerrainMath::pageOnGrid(id->firstRow, samples, terrain->getHeight());
}

int TerrainPage::add(int i, int j)
{
    pageI = i;
    pageJ = j;
    vertexSamples.clear();
    delete id;
    id = createId(i, j);
    if (!onHeightmap())
        return -1;

    SceneManager* sm = parent->getCreator();
    const String& name = id->name;
    try
    {
        plane.build("ground" + name);

        try
        {
            node = parent->createChildSceneNode("gr" + name, Vector3(0, 1, 0), Quaternion::IDENTITY);
        }
        catch (const Exception&)
        {
            node = sm->getSceneNode("gr" + name);
        }

        try
        {
            entity = sm->createEntity("GroundEntity" + name, "ground" + name);
            entity->setQueryFlags(TERRAIN_QUERY_FLAG);
            entity->setCastShadows(false);
        }
        catch (const Exception&)
        {
            entity = sm->getEntity("GroundEntity" + name);
        }

        const int size = plane.getPageSize();
        node->setPosition(Real(i * size + size / 2), 0, Real(j * size + size / 2));
        // rays meet the page through the heightmap it draws
        GroundSurface ground;
        ground.grid = terrain->getTerrainDataPtr();
        ground.width = terrain->getWidth();
        ground.height = terrain->getHeight();
        ground.pageSize = size;
        ground.samplesPerPage = plane.getSamplesPerPage();
        entity->getUserObjectBindings().setUserAny(PAGE_GROUND_KEY, Any(ground));

        refresh();
        refreshMaterial();

        if (material)
        {
            try
            {
                entity->setMaterial(material);
            }
            catch (const Exception&)
            {
                // Shown without its material rather than not at all.
            }
        }
        node->attachObject(entity);
        return 1;
    }
    catch (const Exception& e)
    {
        logFailure("Exception: Add/refresh", e);
        return -1;
    }
}

void TerrainPage::refresh()
{
    if (!onHeightmap() || !entity)
        return;
    try
    {
        MeshPtr mesh = entity->getMesh();
        SubMesh* subMesh = nullptr;
        for (SubMesh* s : mesh->getSubMeshes())
            subMesh = s;
        VertexData* vertexData = subMesh->useSharedVertices ? mesh->sharedVertexData : subMesh->vertexData;
        const VertexElement* position = vertexData->vertexDeclaration->findElementBySemantic(VES_POSITION);
        HardwareVertexBufferSharedPtr buffer =
            vertexData->vertexBufferBinding->getBuffer(position->getSource());

        const int size = plane.getPageSize();
        const int samples = plane.getSamplesPerPage();
        const int width = terrain->getWidth();
        const int height = terrain->getHeight();
        float minHeight = 0;
        float maxHeight = 0;

        const uint16_t* heights = terrain->getTerrainDataPtr();
        unsigned char* base = static_cast<unsigned char*>(buffer->lock(HardwareBuffer::HBL_NORMAL));
        const size_t stride = buffer->getVertexSize();
        if (vertexSamples.size() != vertexData->vertexCount)
        {
            // A vertex keeps its place on the page: which sample it shows is
            // worked out once (-1: past the map's edge, left at 0).
            vertexSamples.assign(vertexData->vertexCount, -1);
            for (size_t v = 0; v < vertexData->vertexCount; ++v)
            {
                float* xyz;
                position->baseVertexPointerToElement(base + v * stride, &xyz);
                const int column = id->firstColumn + TerrainMath::vertexSampleOffset(xyz[0], size, samples);
                const int row = id->firstRow + TerrainMath::vertexSampleOffset(xyz[2], size, samples);
                if (TerrainMath::insideGrid(column, row, width, height))
                    vertexSamples[v] = TerrainMath::sampleIndex(column, row, width);
            }
        }
        // (plain locals for the extremes: the compiler keeps them in
        // registers, not on the stack the handler below can see)
        float lowest = 0, highest = 0, bottom = 0;
        bool any = false;
        const size_t yOffset = position->getOffset() + sizeof(float);
        const VertexElement* surface =
            vertexData->vertexDeclaration->findElementBySemantic(VES_TEXTURE_COORDINATES, 1);
        const size_t segments = size_t(TerrainMath::pageSegments(samples));
        const size_t gridVertices = std::min(vertexData->vertexCount, (segments + 1) * (segments + 1));
        GroundSurface ground;
        ground.grid = heights;
        ground.width = width;
        ground.height = height;
        ground.pageSize = size;
        ground.samplesPerPage = samples;
        for (size_t v = 0; v < gridVertices; ++v)
        {
            if (vertexSamples[v] < 0)
            {
                // past the map's edge the vertex stays at 0, and the skirt
                // must hang below it as well
                bottom = !any || 0.0f < bottom ? 0.0f : bottom;
                any = true;
                continue;
            }
            const float y = TerrainMath::sampleHeight(heights[vertexSamples[v]]);
            std::memcpy(base + v * stride + yOffset, &y, sizeof y);
            if (surface)
            {
                float normal[3];
                sampleNormal(ground, long(vertexSamples[v] % width), long(vertexSamples[v] / width), 1, normal);
                std::memcpy(base + v * stride + surface->getOffset(), normal, sizeof normal);
            }
            lowest = y < lowest ? y : lowest;
            highest = y > highest ? y : highest;
            bottom = !any || y < bottom ? y : bottom;
            any = true;
        }
        // the skirt: the edge vertices again, below the page's lowest vertex
        const float skirt = bottom - SKIRT_DEPTH;
        for (size_t v = gridVertices; v < vertexData->vertexCount; ++v)
        {
            std::memcpy(base + v * stride + yOffset, &skirt, sizeof skirt);
            if (surface && vertexSamples[v] >= 0)
            {
                float normal[3];
                sampleNormal(ground, long(vertexSamples[v] % width), long(vertexSamples[v] / width), 1, normal);
                std::memcpy(base + v * stride + surface->getOffset(), normal, sizeof normal);
            }
        }
        // (the bounds are the surface's: the skirt only shows through gaps
        // beside it, and rays are not to find it)
        minHeight = lowest;
        maxHeight = highest;
        buffer->unlock();

        const TerrainMath::HeightRange range = TerrainMath::pageHeightRange(minHeight, maxHeight);
        const Real half = Real(size / 2);
        mesh->_setBounds(AxisAlignedBox(-half, range.min, -half, half, range.max, half), true);

        node->needUpdate(false);
        node->showBoundingBox(showBoundingBox);
        node->_updateBounds();
    }
    catch (const Exception& e)
    {
        logFailure("Exception: Add strona main-loop", e);
    }
}

void TerrainPage::destroyMaterial()
{
    discardMaterial(material, "AlphaBlendTexture" + id->name);
    material.reset();
}

TexturePtr TerrainPage::writableBlendTexture(size_t width, size_t height) const
{
    if (!material || Root::getSingleton().getRenderSystem() == nullptr)
        return TexturePtr();
    TextureUnitState* unit = blendUnit(material);
    if (!unit)
        return TexturePtr();
    const TexturePtr& blend = unit->_getTexturePtr();
    // Only a texture with pixels of the cut's size and no mipmaps to go stale
    // can take the cut as it is; anything else is rebuilt.
    if (!blend || blend->getName() != "AlphaBlendTexture" + id->name || !blend->isLoaded() ||
        blend->getNumMipmaps() != 0 || blend->getWidth() != width || blend->getHeight() != height ||
        blend->getDepth() != 1)
        return TexturePtr();
    return blend;
}

void TerrainPage::blendTextureWritten()
{
    material->getTechnique(0)->getPass(1)->setAmbient(ambient);
    if (entity)
        entity->setCastShadows(false);
}

bool TerrainPage::writeBlendTexture(const Image& cut)
{
    TexturePtr blend = writableBlendTexture(cut.getWidth(), cut.getHeight());
    if (!blend)
        return false;
    blend->getBuffer()->blitFromMemory(cut.getPixelBox());
    blendTextureWritten();
    return true;
}

Image TerrainPage::blendCut() const
{
    const int samples = plane.getSamplesPerPage();
    const Image& image = layers->getImage();
    const bool edgePage = id->firstColumn < 0 || id->firstRow < 0 ||
                          id->firstColumn + samples > terrain->getWidth() ||
                          id->firstRow + samples > terrain->getHeight();
    // A page reaching past the map's edge repeats the edge pixels; a layer
    // image of another size than the heightmap keeps its old handling.
    if (edgePage && image.getWidth() == size_t(terrain->getWidth()) &&
        image.getHeight() == size_t(terrain->getHeight()))
        return ImageCut::cropClamped(image, id->firstColumn, id->firstRow, samples, samples);
    return layers->getCropImage(id->firstColumn, id->firstRow, samples, samples);
}

void TerrainPage::refreshMaterial(const CellRect& samples)
{
    if (!id)
        return;
    if (material && layers)
    {
        try
        {
            const Image& image = layers->getImage();
            const long size = plane.getSamplesPerPage();
            const long c0 = id->firstColumn, r0 = id->firstRow;
            // Texel (u, v) is pixel (c0 + u, r0 + v) of the layer image
            // whenever the page lies inside the image; pages past its edge
            // repeat edge pixels and are rebuilt whole.
            if (c0 >= 0 && r0 >= 0 && c0 + size <= long(image.getWidth()) && r0 + size <= long(image.getHeight()))
            {
                const long x0 = std::max(samples.x0, c0), x1 = std::min(samples.x1, c0 + size);
                const long y0 = std::max(samples.y0, r0), y1 = std::min(samples.y1, r0 + size);
                if (x0 >= x1 || y0 >= y1)
                    return;  // none of the page's pixels
                if (TexturePtr blend = writableBlendTexture(size_t(size), size_t(size)))
                {
                    // Straight from the layer image: a view of its rectangle.
                    PixelBox part(Box(uint32(x0), uint32(y0), uint32(x1), uint32(y1)), image.getFormat(),
                                  const_cast<uchar*>(image.getData()));
                    part.rowPitch = image.getWidth();
                    part.slicePitch = image.getWidth() * image.getHeight();
                    blend->getBuffer()->blitFromMemory(
                        part, Box(uint32(x0 - c0), uint32(y0 - r0), uint32(x1 - c0), uint32(y1 - r0)));
                    blendTextureWritten();
                    return;
                }
            }
        }
        catch (const Exception& e)
        {
            logFailure("Exception: Terrain - material0", e);
        }
    }
    refreshMaterial();
}

void TerrainPage::refreshMaterial()
{
    if (!id)
        return;
    const String& name = id->name;
    try
    {
        if (material && layers)
        {
            // A stroke changes only pixels: the page keeps its material and
            // texture objects and gets the new cut written into the texture.
            Image cut = blendCut();
            if (writeBlendTexture(cut))
                return;
        }

        bool giveToEntity = false;
        if (material)
        {
            destroyMaterial();
            giveToEntity = true;
        }
        if (!layers)
            OGRE_EXCEPT(Exception::ERR_INVALID_STATE, "no layer image for page " + name,
                        "TerrainPage::refreshMaterial");
        Image cut = blendCut();
        TexturePtr blend = loadBlendTexture("AlphaBlendTexture" + name, cut);
        try
        {
            material = createGroundMaterial("Mat" + name, blend, "TerrainVP", ambient, haze);
        }
        catch (const Exception&)
        {
            // Nothing half-made stays registered: the next refresh, or a page
            // made here again, would fail on the names.
            if (MaterialManager::getSingleton().resourceExists("Mat" + name, RGN_DEFAULT))
                MaterialManager::getSingleton().remove("Mat" + name, RGN_DEFAULT);
            TextureManager::getSingleton().remove(blend);
            throw;
        }

        cut.freeMemory();

        if (giveToEntity && entity)
            entity->setMaterial(material);
        if (entity)
            entity->setCastShadows(false);
    }
    catch (const Exception& e)
    {
        logFailure("Exception: Terrain - material0", e);
    }
}

} // namespace kafle
