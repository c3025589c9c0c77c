#pragma once

#include "terrain/ChunkGeometry.h"
#include "terrain/GroundMaterial.h"

#include <OgreImage.h>
#include <OgreMaterial.h>
#include <OgreMesh.h>

#include <string>
#include "Kafle.h"

namespace Ogre
{
class Entity;
class SceneNode;
}

namespace kafle
{

// Where a distant piece of ground lies: its lattice over the heightmap and
// the world corner its node stands on.
struct ChunkPlacement
{
    long firstColumn = 0;
    long firstRow = 0;
    long step = 2;
    int cells = 25;
    float originX = 0.0f;
    float originZ = 0.0f;
    BlendFrame blend;
    // Near pieces take the shadows of objects as the pages do; far ones
    // lie beyond the shadows' reach and spare the pass.
    bool receiveShadows = false;
};

// One distant piece of ground: a coarse lattice of the heightmap with a
// skirt, under its own node, drawn with the ground's material and a blend
// texture cut from a reduced copy of the layer image. Not picked (query flags
// 0): clicks on far ground are answered from the heightmap.
class TerrainChunk
{
public:
    TerrainChunk(SceneNode* parent, const std::string& name, const ChunkPlacement& placement,
                 const GroundSurface& ground, const Image& blend, const ColourValue& ambient,
                 const GroundHaze& haze);
    ~TerrainChunk();
    TerrainChunk(const TerrainChunk&) = delete;
    TerrainChunk& operator=(const TerrainChunk&) = delete;

    void refreshGeometry(const GroundSurface& ground);
    void refreshBlend(const Image& blend);
    void setHaze(const GroundHaze& haze);
    void setAmbient(const ColourValue& ambient);
    void setVisible(bool visible);
    bool isVisible() const { return visible; }
    size_t triangleCount() const { return data.indices.size() / 3; }
    const ChunkMeshData& geometry() const { return data; }
    Entity* getEntity() const { return entity; }
    const ChunkPlacement& getPlacement() const { return placement; }

    // frames since it was last chosen (the owner drops long-unused ones)
    unsigned idleFrames = 0;

private:
    void writeVertices();

    ChunkPlacement placement;
    ChunkMeshData data;
    std::string name;
    SceneNode* node = nullptr;
    Entity* entity = nullptr;
    MeshPtr mesh;
    MaterialPtr material;
    TexturePtr texture;
    bool visible = true;
};

} // namespace kafle
