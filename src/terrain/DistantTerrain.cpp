/*
 * Draws the map as a changing mix of full-detail pages and coarse chunks. Each update asks the
 * quadtree for tiles, shows the loaded pages among them and fills the other tiles with chunks from
 * a cache or built on the spot. A chunk's key fixes its sample range, step and blend frame, so an
 * edit finds the chunks it touches by recomputing their ranges. Paint reaches large chunks through
 * a pyramid of reduced layer copies, which must be current before their blend images are cut.
 */
#include "terrain/DistantTerrain.h"

#include "ExceptionText.h"
#include "terrain/GroundSurface.h"
#include "terrain/Heightmap.h"
#include "terrain/ImageCut.h"
#include "terrain/LayerImage.h"
#include "terrain/TerrainChunk.h"
#include "terrain/TerrainMath.h"
#include "terrain/TerrainPage.h"

#include <OgreException.h>
#include <OgreLogManager.h>
#include <OgrePixelFormat.h>

#include <algorithm>
#include <set>
#include "Kafle.h"

namespace kafle
{

namespace
{
// A chunk not drawn for this many frames is dropped (made again when needed).
constexpr unsigned IDLE_FRAMES = 240;
// Blend texture pixels along a chunk's edge.
constexpr long BLEND_PIXELS = 50;

// Rounds down for negative a too, where plain division goes toward zero: floorDiv(-513, 100) is
// -(612 / 100) = -6, not -5. b has to be positive.
long floorDiv(long a, long b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// First page index i whose samples reach the grid, and how many follow.
void pageRange(int samplesPerPage, long gridSize, int32_t& first, int32_t& count)
{
    // Starts a page below the estimate and steps up, so that the page test and not the division
    // decides where the range begins.
    first = int32_t(floorDiv(-(gridSize / 2), samplesPerPage)) - 1;
    while (!TerrainMath::pageOnGrid(TerrainMath::firstSample(first, samplesPerPage, int32_t(gridSize)),
                                    samplesPerPage, int32_t(gridSize)))
        ++first;
    count = 0;
    while (TerrainMath::pageOnGrid(TerrainMath::firstSample(first + count, samplesPerPage, int32_t(gridSize)),
                                   samplesPerPage, int32_t(gridSize)))
        ++count;
}
}

DistantTerrain::DistantTerrain(SceneNode* root, Heightmap* heightmap, LayerImage* layers, int pageSize,
                               int samplesPerPage)
    : root(root), heightmap(heightmap), layers(layers), pageSize(pageSize), samplesPerPage(samplesPerPage)
{
    // Without a heightmap the tree still covers one page, so that lod() has something to return.
    int32_t firstI = 0, countI = 1, firstJ = 0, countJ = 1;
    if (heightmap != nullptr)
    {
        pageRange(samplesPerPage, heightmap->getWidth(), firstI, countI);
        pageRange(samplesPerPage, heightmap->getHeight(), firstJ, countJ);
    }
    LodSettings settings;
    settings.pageSize = float(pageSize);
    tree = std::make_unique<LodQuadtree>(firstI, firstJ, countI, countJ, settings);
    rebuildPyramid();
}

// Defined here, where TerrainChunk is complete: the header only declares it, and the map's
// unique_ptrs need its destructor.
DistantTerrain::~DistantTerrain() = default;

GroundSurface DistantTerrain::ground() const
{
    GroundSurface g;
    if (heightmap == nullptr)
        return g;
    g.grid = heightmap->getTerrainDataPtr();
    g.width = heightmap->getWidth();
    g.height = heightmap->getHeight();
    g.pageSize = pageSize;
    g.samplesPerPage = samplesPerPage;
    return g;
}

void DistantTerrain::rebuildPyramid()
{
    // Emptied first, so that a missing image or an unsuitable format leaves no stale copies;
    // spanOf() then has large chunks sample the image.
    pyramid = LayerPyramid();
    if (layers == nullptr)
        return;
    const Image& image = layers->getImage();
    // Averaging bytes is right only for one byte a channel; other formats
    // are sampled from the image itself.
    if (ImageCut::channelByte(image.getFormat(), 0) < 0)
        return;
    pyramid.build(image.getData(), long(image.getWidth()), long(image.getHeight()),
                  int(PixelUtil::getNumElemBytes(image.getFormat())));
}

// Works from the key alone, so that building and refreshing a chunk agree. With 50 samples a page,
// level 3 covers 400 samples in 25 cells of step 16; the block is 8, and pyramid level 3, if held,
// gives 50 texels plus 2 of border.
DistantTerrain::Span DistantTerrain::spanOf(const Key& key) const
{
    Span s;
    const int32_t i0 = tree->firstPageI() + int32_t(int64_t(key.a) << key.level);
    const int32_t j0 = tree->firstPageJ() + int32_t(int64_t(key.b) << key.level);
    s.c0 = TerrainMath::firstSample(i0, samplesPerPage, int32_t(heightmap->getWidth()));
    s.r0 = TerrainMath::firstSample(j0, samplesPerPage, int32_t(heightmap->getHeight()));
    s.samples = long(samplesPerPage) << key.level;
    // 25 cells whatever the level: half a page's samples at level 0
    s.step = std::max(1L, (2L << key.level) * samplesPerPage / 50);
    // With 20 samples a page, level 0 computes a step of 40 / 50 = 0; raised to 1 it gives 20
    // cells and no division by zero.
    s.cells = int(std::max(1L, s.samples / s.step));
    // Blend texels: the image's own pixels up to two pages' worth, else the
    // reduced copy that gives about BLEND_PIXELS along the edge.
    s.level = 0;
    const long block = s.samples / BLEND_PIXELS;
    if (s.samples > 2 * BLEND_PIXELS && !pyramid.empty() && block >= 2)
    {
        int p = 0;
        while ((1L << (p + 1)) <= block)
            ++p;
        // p is the largest exponent with 2^p <= block; the clamp keeps it to the levels the
        // pyramid holds.
        s.level = std::clamp(p, pyramid.firstLevel(), pyramid.lastLevel());
    }
    else if (s.samples > 2 * BLEND_PIXELS)
        s.level = -1;  // sampled from the image
    // Follows the clamped level rather than the wanted block, so that the texture coordinates fit
    // the copy that is really cut.
    s.blend.block = s.level > 0 ? 1L << s.level : s.level < 0 ? std::max(1L, block) : 1;
    // A negative c0 must round down as well: -30 with a block of 8 belongs to texel -4, not -3.
    s.blend.originX = floorDiv(s.c0, s.blend.block);
    s.blend.originY = floorDiv(s.r0, s.blend.block);
    s.blend.texels = (s.samples + s.blend.block - 1) / s.blend.block + 2;
    return s;
}

Image DistantTerrain::blendFor(const Key& key) const
{
    const Image& image = layers->getImage();
    const Span s = spanOf(key);
    const BlendFrame& f = s.blend;
    const unsigned side = unsigned(f.texels);
    // Starting one texel before the origin supplies the border BlendFrame counts on.
    if (s.level == 0)
        return ImageCut::cropClamped(image, f.originX - 1, f.originY - 1, side, side);
    if (s.level > 0)
    {
        const int p = s.level;
        Image level;
        // Wraps the pyramid's bytes without copying or owning them (autoDelete is false), so this
        // image must not outlive the pyramid's buffer.
        level.loadDynamicImage(const_cast<uchar*>(pyramid.level(p)), uint32(pyramid.levelWidth(p)),
                               uint32(pyramid.levelHeight(p)), 1, image.getFormat(), false);
        return ImageCut::cropClamped(level, f.originX - 1, f.originY - 1, side, side);
    }
    // the image's pixel in the middle of each texel's block
    Image cut(image.getFormat(), side, side);
    const long w = long(image.getWidth()), h = long(image.getHeight());
    for (long y = 0; y < long(side); ++y)
        for (long x = 0; x < long(side); ++x)
        {
            // The border falls outside the map at its edges and repeats the edge pixel: origin 0
            // and block 4 give pixel -2 for x = 0, clamped to 0, then 2 for x = 1.
            const long px = std::clamp((f.originX - 1 + x) * f.block + f.block / 2, 0L, w - 1);
            const long py = std::clamp((f.originY - 1 + y) * f.block + f.block / 2, 0L, h - 1);
            cut.setColourAt(image.getColourAt(size_t(px), size_t(py), 0), size_t(x), size_t(y), 0);
        }
    return cut;
}

TerrainChunk* DistantTerrain::chunkFor(const Key& key)
{
    auto found = chunks.find(key);
    if (found != chunks.end())
        return found->second.get();
    const Span s = spanOf(key);
    ChunkPlacement where;
    where.firstColumn = s.c0;
    where.firstRow = s.r0;
    where.step = s.step;
    where.cells = s.cells;
    where.originX = tree->nodeX(key.level, key.a);
    where.originZ = tree->nodeZ(key.level, key.b);
    where.blend = s.blend;
    // pieces up to 2 x 2 pages (within about 2.4 pages' edge of the
    // viewer) take shadows; an object's shadow is too small to see beyond,
    // and each receiver costs a pass
    where.receiveShadows = key.level <= 1;
    // The running number keeps names unique when a dropped chunk is made again for the same key.
    const std::string name = std::to_string(key.level) + ":" + std::to_string(key.a) + ":" +
                             std::to_string(key.b) + "#" + std::to_string(made++);
    // Built before it enters the map, so that a failed construction leaves no entry and a later
    // update tries again.
    auto chunk = std::make_unique<TerrainChunk>(root, name, where, ground(), blendFor(key), ambient, haze);
    TerrainChunk* raw = chunk.get();
    chunks.emplace(key, std::move(chunk));
    return raw;
}

// A plain lookup: it neither makes a chunk nor resets its idle count.
const TerrainChunk* DistantTerrain::findChunk(int level, int32_t a, int32_t b) const
{
    auto found = chunks.find(Key{level, a, b});
    return found == chunks.end() ? nullptr : found->second.get();
}

void DistantTerrain::update(const Vector3& viewer, float heightAbove, const std::list<TerrainPage*>& pages)
{
    if (heightmap == nullptr || layers == nullptr)
        return;
    const std::vector<LodTile>& tiles = tree->select(viewer.x, heightAbove, viewer.z);
    std::set<std::pair<int32_t, int32_t>> wanted;
    // Tile indices count from the tree's first page, while pages carry map indices, hence the
    // offsets.
    for (const LodTile& t : tiles)
        if (t.page)
            wanted.insert({tree->firstPageI() + t.a, tree->firstPageJ() + t.b});
    std::set<std::pair<int32_t, int32_t>> loaded;
    for (TerrainPage* page : pages)
    {
        const bool show = wanted.count({page->getI(), page->getJ()}) > 0;
        page->setShown(show);
        if (show)
            loaded.insert({page->getI(), page->getJ()});
    }

    // Every chunk ages first and the drawn ones are set back to 0 below, so a count above 0 after
    // the loop means not drawn this time.
    for (auto& entry : chunks)
        entry.second->idleFrames++;
    shown = 0;
    triangles = 0;
    try
    {
        for (const LodTile& t : tiles)
        {
            // A wanted page that isn't loaded falls through and is covered by a level's chunk
            // instead of leaving a hole.
            if (t.page && loaded.count({tree->firstPageI() + t.a, tree->firstPageJ() + t.b}))
                continue;
            TerrainChunk* chunk = chunkFor(Key{t.level, t.a, t.b});
            chunk->idleFrames = 0;
            chunk->setVisible(true);
            ++shown;
            triangles += chunk->triangleCount();
        }
    }
    catch (const Exception& e)
    {
        // An Ogre exception ends the loop, but the sweep below still hides the chunks that weren't
        // reached.
        LogManager::getSingleton().logMessage(exceptionText(e));
    }
    for (auto it = chunks.begin(); it != chunks.end();)
    {
        TerrainChunk* chunk = it->second.get();
        if (chunk->idleFrames > 0)
            chunk->setVisible(false);
        if (chunk->idleFrames > IDLE_FRAMES)
            it = chunks.erase(it);
        else
            ++it;
    }
}

void DistantTerrain::refresh(long x0, long y0, long x1, long y1, bool geometry)
{
    if (heightmap == nullptr || layers == nullptr || x1 <= x0 || y1 <= y0)
        return;
    // Must precede blendFor() below, which cuts large chunks' textures from these copies.
    if (!geometry && !pyramid.empty())
    {
        const Image& image = layers->getImage();
        pyramid.update(image.getData(), x0, y0, x1, y1);
    }
    try
    {
        const GroundSurface g = ground();
        for (auto& entry : chunks)
        {
            const Span s = spanOf(entry.first);
            // a vertex's normal reads the samples beside it; the blend
            // texture has a texel of border
            const long reach = geometry ? 1 : s.blend.block;
            // The far side is inclusive because the lattice's last vertices lie on c0 + samples.
            // With c0 = 100, 50 samples and reach 1, a height edit starting at 151 still counts,
            // for the last normal reads that sample; one starting at 152 doesn't.
            if (s.c0 - reach >= x1 || s.c0 + s.samples + reach < x0 || s.r0 - reach >= y1 ||
                s.r0 + s.samples + reach < y0)
                continue;
            if (geometry)
                entry.second->refreshGeometry(g);
            else
                entry.second->refreshBlend(blendFor(entry.first));
        }
    }
    catch (const Exception& e)
    {
        LogManager::getSingleton().logMessage(exceptionText(e));
    }
}

void DistantTerrain::rebuildAll()
{
    rebuildPyramid();
    if (heightmap == nullptr)
        return;
    // Heights and paint take separate passes, since refresh() handles one kind a call.
    refresh(-1, -1, heightmap->getWidth() + 1, heightmap->getHeight() + 1, true);
    refresh(-1, -1, heightmap->getWidth() + 1, heightmap->getHeight() + 1, false);
}

void DistantTerrain::setHaze(const GroundHaze& h)
{
    // Spares the chunks' materials when the same haze is set repeatedly.
    if (h == haze)
        return;
    haze = h;
    for (auto& entry : chunks)
        entry.second->setHaze(haze);
}

void DistantTerrain::setAmbient(const ColourValue& colour)
{
    // Kept as well as passed on, because chunkFor() gives it to chunks made later.
    ambient = colour;
    for (auto& entry : chunks)
        entry.second->setAmbient(colour);
}

} // namespace kafle
