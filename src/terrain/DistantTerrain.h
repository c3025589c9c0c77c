#pragma once

#include "terrain/ChunkGeometry.h"
#include "terrain/GroundMaterial.h"
#include "terrain/LayerPyramid.h"
#include "terrain/LodQuadtree.h"

#include <OgreImage.h>
#include <OgreVector.h>

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include "Kafle.h"

namespace Ogre
{
class SceneNode;
}

namespace kafle
{

class Heightmap;
class LayerImage;
class TerrainChunk;
class TerrainPage;
struct GroundSurface;

// The whole map to its edges: every frame chooses the pieces of ground to
// draw (LodQuadtree), shows the editing pages it wants with every sample and
// hides the others, and draws the rest with coarse chunks made on demand and
// kept for a while. Edits reach the chunks that show the samples they touch
// (heights and normals; paint through the layer image's reduced copies).
class DistantTerrain
{
public:
    DistantTerrain(SceneNode* root, Heightmap* heightmap, LayerImage* layers, int pageSize, int samplesPerPage);
    ~DistantTerrain();
    DistantTerrain(const DistantTerrain&) = delete;
    DistantTerrain& operator=(const DistantTerrain&) = delete;

    // viewer: the camera's world position; heightAbove: over the ground under it.
    void update(const Vector3& viewer, float heightAbove, const std::list<TerrainPage*>& pages);
    // After a change of samples x0 <= c < x1, y0 <= r < y1: heights
    // (geometry) or layer pixels.
    void refresh(long x0, long y0, long x1, long y1, bool geometry);
    // The layer image or heightmap was replaced or changed everywhere.
    void rebuildAll();

    void setHaze(const GroundHaze& haze);
    const GroundHaze& getHaze() const { return haze; }
    void setAmbient(const ColourValue& colour);

    const LodQuadtree& lod() const { return *tree; }
    // Chunks drawn by the last update and their triangles (skirts included).
    size_t shownChunks() const { return shown; }
    size_t shownTriangles() const { return triangles; }
    size_t cachedChunks() const { return chunks.size(); }
    size_t pyramidBytes() const { return pyramid.memoryBytes(); }
    // The chunk of node (level, a, b) when one is made, else null.
    const TerrainChunk* findChunk(int level, int32_t a, int32_t b) const;

private:
    struct Key
    {
        int level;
        int32_t a, b;
        bool operator==(const Key& o) const { return level == o.level && a == o.a && b == o.b; }
    };
    struct KeyHash
    {
        size_t operator()(const Key& k) const
        {
            return std::hash<uint64_t>()((uint64_t(k.level) << 56) ^ (uint64_t(uint32_t(k.a)) << 28) ^
                                         uint64_t(uint32_t(k.b)));
        }
    };

    GroundSurface ground() const;
    TerrainChunk* chunkFor(const Key& key);
    struct Span
    {
        long c0, r0, samples, step;
        int cells;
        // the blend texture's texels: from the image itself (level 0) or a
        // reduced copy
        int level;
        BlendFrame blend;
    };
    Span spanOf(const Key& key) const;
    Image blendFor(const Key& key) const;
    void rebuildPyramid();

    SceneNode* root;
    Heightmap* heightmap;
    LayerImage* layers;
    int pageSize, samplesPerPage;
    std::unique_ptr<LodQuadtree> tree;
    std::unordered_map<Key, std::unique_ptr<TerrainChunk>, KeyHash> chunks;
    LayerPyramid pyramid;
    GroundHaze haze;
    ColourValue ambient = ColourValue::White;
    size_t shown = 0, triangles = 0;
    uint64_t made = 0;
};

} // namespace kafle
