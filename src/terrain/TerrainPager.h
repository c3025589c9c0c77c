#pragma once

#include <OgreColourValue.h>
#include <OgrePlane.h>
#include <OgreVector.h>

#include "terrain/Brush.h"
#include "terrain/GroundMaterial.h"
#include "terrain/GroundSurface.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <utility>
#include <string>
#include "Kafle.h"

namespace Ogre
{
class SceneNode;
}

namespace kafle
{

class Heightmap;
class LayerImage;

class TerrainPage;
class DistantTerrain;

// The terrain pager. Keeps a disc of pages loaded around the viewer, owns the
// heightmap and the layer image, maps world positions to samples, stamps the
// brush it is given and carries the 3D pointer.
class TerrainPager
{
public:
    // root is the parent of every page node and of the pointer node.
    explicit TerrainPager(SceneNode* root);
    // Deletes the pages, the heightmap and the layer image; needs the scene
    // manager of the pages still alive.
    ~TerrainPager();

    TerrainPager(const TerrainPager&) = delete;
    TerrainPager& operator=(const TerrainPager&) = delete;

    void loadTerrain(const std::string& name, int width, int height);
    void loadLayers(const std::string& name);
    // Takes a layer image made elsewhere (read ahead during start-up).
    void loadLayers(LayerImage* loaded);
    Heightmap* getHeightmap() { return terrain; }
    LayerImage* getLayerImage() { return layers; }

    // Creates missing pages near the position and deletes far ones, but only
    // when the position's centre page changed. Always 1.
    int followViewer(Vector3 position);
    // Chooses what is drawn for a viewer (the camera) there: the pages near
    // it with every sample, the rest of the map to its edges coarser. Pages
    // stay loaded around followViewer's position whether drawn or not.
    void updateView(const Vector3& viewer);
    // Null before the heightmap and layer image are loaded.
    DistantTerrain* getDistantTerrain() const { return distant.get(); }
    // The scene's fog as the ground's programs draw it.
    void setHaze(const GroundHaze& haze);
    // Heights (geometry) or materials of the loaded pages that show a sample
    // in columns x0 <= c < x1, rows y0 <= r < y1 (a stamp, a stroke, an
    // imprint, an undone or redone edit): only those pages, and of their
    // blend textures only those pixels.
    void refreshSamples(long x0, long y0, long x1, long y1, bool geometry);
    // Counts the refreshes of heights: what was drawn over the ground
    // before a change of this number may stand in the air or in the ground.
    uint64_t getHeightsRevision() const { return heightsRevision; }
    // Told of every refresh's rectangle, loaded pages or not (the overview
    // map redraws what an edit, an undo or an import changed).
    using RefreshListener = std::function<void(long x0, long y0, long x1, long y1, bool geometry)>;
    void setRefreshListener(RefreshListener listener) { refreshListener = std::move(listener); }

    void showPageBoxes(bool show);
    void setAmbient(const ColourValue& colour);
    ColourValue getAmbient() const { return ambient; }

    bool findPlaneOnList(int i, int j) const;
    // The loaded page (i, j), or null.
    TerrainPage* getPlaneFromList(int i, int j) const;
    // Distance in pages between (i, j) and the remembered centre page.
    float getDistanceToPlayerPos(int i, int j) const;
    // Heightmap (column, row) of world (x, z).
    Vector2 getPixeltoVertexCoords(float x, float z) const;
    // The heightmap as ground in world units (empty before loadTerrain).
    GroundSurface getGround() const;
    // Highest of the four samples around world (x, z): the ground there is
    // nowhere above it. False outside the heightmap.
    bool groundCeiling(float x, float z, float& height) const;

    void removeOldPlanes();
    void removeAllPlanes();

    // One brush stamp at sample (column, row): sculpts heights with the
    // brush's tool (layer 0) or paints the layer's channel of the layer
    // image, with the brush's fall-off.
    void stamp(long column, long row, const Brush& brush);
    // Creates the pointer sphere "sphare" on node "SphereNode".
    void createPointer();
    SceneNode* get3dPointer() const { return pointerNode; }

    const std::list<TerrainPage*>& getPages() const { return pages; }
    int getPageSize() const { return pageSize; }
    int getSamplesPerPage() const { return samplesPerPage; }

private:
    TerrainPage* createPage(int i, int j);
    // Logs when the layer image and the heightmap differ in size.
    void checkLayerSize() const;

    SceneNode* rootNode = nullptr;
    std::list<TerrainPage*> pages;
    float centreX = 1.0f;
    float centreZ = 1.0f;
    uint16_t pageRadius = 5;
    bool showBoundingBoxes = false;
    int32_t pageSize = 1000;
    int32_t samplesPerPage = 50;
    Heightmap* terrain = nullptr;
    LayerImage* layers = nullptr;
    SceneNode* pointerNode = nullptr;
    uint64_t heightsRevision = 0;
    RefreshListener refreshListener;
    ColourValue ambient = ColourValue::White;
    GroundHaze haze;
    std::unique_ptr<DistantTerrain> distant;
};

} // namespace kafle
