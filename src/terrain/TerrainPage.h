#pragma once

#include "terrain/GroundMaterial.h"
#include "terrain/PageMesh.h"
#include "terrain/GridRectEdit.h"
#include "terrain/PageId.h"

#include <OgreColourValue.h>
#include <OgreMaterial.h>
#include <OgreTexture.h>

#include <cstdint>
#include <vector>
#include "Kafle.h"

namespace Ogre
{
class Entity;
class Image;
class SceneNode;
}

namespace kafle
{

class Heightmap;
class LayerImage;

// One square terrain page: its grid mesh lifted to the heightmap, a node under
// the terrain root at the page centre, an entity (query flag 4) and a material
// blending the ground textures through the page's cut of the layer image.
// Engine objects are named from the page name: "ground", "gr",
// "GroundEntity", "Mat" and "AlphaBlendTexture" + name.
class TerrainPage
{
public:
    TerrainPage(SceneNode* parent, Heightmap* terrain, LayerImage* layers, bool showBoundingBox);
    virtual ~TerrainPage();

    TerrainPage(const TerrainPage&) = delete;
    TerrainPage& operator=(const TerrainPage&) = delete;

    // World units along an edge and heightmap samples along an edge.
    void setPlainSize(int size, int samples);
    void setAmbient(const ColourValue& colour) { ambient = colour; }
    ColourValue getAmbient() const { return ambient; }
    // Shows or hides the node's bounding box (at once when the node exists).
    void setBoundingBox(bool show);
    // Drawn or not (a hidden page is still picked and walked on: the
    // distant ground draws its place).
    void setShown(bool shown);
    bool isShown() const { return shown; }
    void setHaze(const GroundHaze& haze);

    // A new id record for page (i, j); the caller owns it.
    PageId* createId(int i, int j);
    // Creates the page's engine objects: 1, or -1 when the page lies off the
    // heightmap or creation failed (logged).
    int add(int i, int j);
    // Copies the heights of the page's samples into its vertices, with their
    // surface normals; the skirt hangs below the lowest.
    void refresh();
    // Brings the blend texture up to date with the layer image: written in
    // place when the page's texture has pixels of the cut's size, else the
    // material and blend texture are rebuilt.
    void refreshMaterial();
    // The same after a change of the layer image's pixels in `samples`
    // (columns x0 <= c < x1, rows y0 <= r < y1): only those of the page's
    // pixels are written into its blend texture; nothing when it shows none
    // of them.
    void refreshMaterial(const CellRect& samples);

    int getI() const { return pageI; }
    int getJ() const { return pageJ; }
    const PageId* getId() const { return id; }
    SceneNode* getNode() const { return node; }
    Entity* getEntity() const { return entity; }
    const MaterialPtr& getMaterial() const { return material; }
    Plane getPlane() const { return plane.getPlane(); }

private:
    bool onHeightmap() const;
    void destroyMaterial();
    // The blend texture when it can take new pixels in place (width x
    // height, no mipmaps, a render system to upload with), else null.
    TexturePtr writableBlendTexture(size_t width, size_t height) const;
    // What a write into the blend texture keeps up to date besides its pixels.
    void blendTextureWritten();
    // Writes the cut into the existing blend texture; false when it cannot.
    bool writeBlendTexture(const Image& cut);
    // The page's pixels of the layer image, the blend texture's content.
    Image blendCut() const;

    PageMesh plane;
    // Heightmap index of the sample each vertex shows, or -1.
    std::vector<int64_t> vertexSamples;
    SceneNode* parent = nullptr;
    SceneNode* node = nullptr;
    Entity* entity = nullptr;
    int32_t pageI = 0;
    int32_t pageJ = 0;
    PageId* id = nullptr;
    bool showBoundingBox = false;
    MaterialPtr material;
    Heightmap* terrain = nullptr;
    LayerImage* layers = nullptr;
    ColourValue ambient = ColourValue::White;
    GroundHaze haze;
    bool shown = true;
};

} // namespace kafle
