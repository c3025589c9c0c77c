// Our terrain editing and paging against OGRE's own terrain component, under
// one GL render system so that both sides upload real textures and buffers:
//
//  - a brush stroke (radius 10, 20, 40 samples; sculpt and paint) made by our
//    drawCircle + refreshSamples on the default world, and the same disc
//    edit on OgreTerrain over the same map at the same 20 units a sample
//    (65-vertex slots of a TerrainGroup) finished with dirtyRect +
//    updateGeometry, or for paint with the blend map's setBlendValue +
//    dirtyRect + update;
//  - the 69-page disc at start and a one-page move of the centre, against a
//    TerrainGroup whose slots are our pages (1000 units) loading the same
//    slots, at 17, 33 and 65 vertices a slot edge (ours: 17 vertices over 51
//    samples);
//  - this machine's memory copy speed on large buffers, the floor each stroke
//    is held against.
//
// Counters give what each stroke must touch (bytes_floor) so that the summary
// (scripts/bench) can set it against the copy speed. Needs a display (the
// script starts its own Xvfb). The world comes from KAFLE_WORLD or the
// build's default world.

#include "../common/GlEngine.h"
#include "terrain/LayerImage.h"
#include "terrain/PageId.h"
#include "terrain/TerrainPage.h"
#include "terrain/TerrainPager.h"
#include "terrain/Heightmap.h"
#include "terrain/TerrainMath.h"

#include <Ogre.h>
#include <Terrain/OgreTerrain.h>
#include <Terrain/OgreTerrainGroup.h>
#include <Terrain/OgreTerrainLayerBlendMap.h>
#include <Terrain/OgreTerrainMaterialGeneratorA.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace kafle;

namespace
{
const int MAP = 1000;             // our heightmap, samples along an edge
const float SAMPLE = 20.0f;       // world units per sample
const int STROKE_SLOT = 64;       // samples along the edge of a peer slot for strokes
const int VERTEX_BYTES = 36;      // our page vertex
const int PAGE_VERTICES = 17 * 17;
const int RGB_BYTES = 3;          // terrain.png is 8-bit RGB

// Samples whose offset from the centre lies inside the brush disc.
long discSamples(long r)
{
    long n = 0;
    for (long y = -r; y <= r; ++y)
        for (long x = -r; x <= r; ++x)
            n += TerrainMath::inDisc(x, y, r) ? 1 : 0;
    return n;
}

// One GL engine for the whole run, with the default world's resources and
// the peer's global options.
struct Engine : bench::GlEngine
{
    Engine() : bench::GlEngine("bench-peer.log")
    {
        // The terrain component's generated shaders include these, from the
        // engine's runtime package.
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation("/usr/share/OGRE/Media/RTShaderLib/GLSL", "FileSystem", "OgreInternal");
        groups.addResourceLocation("/usr/share/OGRE/Media/Terrain", "FileSystem", "OgreInternal");
        initialiseGroups();

        options_ = new Ogre::TerrainGlobalOptions();
        options_->setMaxPixelError(8);
        options_->setCastsDynamicShadows(false);
        // Our pages have neither a light map nor a composite map: the peer
        // keeps only its normal map, which its lighting needs.
        Ogre::TerrainMaterialGenerator::Profile* profile =
            options_->getDefaultMaterialGenerator()->getActiveProfile();
        profile->setLightmapEnabled(false);
        if (auto* sm2 = dynamic_cast<Ogre::TerrainMaterialGeneratorA::SM2Profile*>(profile))
            sm2->setCompositeMapEnabled(false);
        options_->setCompositeMapDistance(1e9f);
    }

    ~Engine() { delete options_; }

    std::unique_ptr<kafle::TerrainPager> pager()
    {
        std::unique_ptr<kafle::TerrainPager> made(
            new kafle::TerrainPager(scene->getRootSceneNode()->createChildSceneNode()));
        made->loadTerrain("mapa.bin", MAP, MAP);
        made->loadLayers("terrain.png");
        return made;
    }

    // Our heights as floats on an n x n grid covering `samples` of our map
    // from (column, row), nearest sample, clamped to the map.
    static std::vector<float> heights(const kafle::Heightmap& map, int column, int row, int samples, int n)
    {
        std::vector<float> out(size_t(n) * n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
            {
                const int c = std::clamp(column + x * samples / (n - 1), 0, MAP - 1);
                const int r = std::clamp(row + y * samples / (n - 1), 0, MAP - 1);
                out[size_t(y) * n + x] = float(TerrainMath::sampleHeight(map.getPixel(c, r)));
            }
        return out;
    }

    static Ogre::Terrain::LayerInstanceList layers(float textureWorldSize)
    {
        // Base plus three blended layers: the peer's counterpart of our three
        // channels over a base texture. Both samplers of generator A named.
        Ogre::Terrain::LayerInstanceList list(4);
        const char* names[] = {"Dirt.jpg", "Dirt.jpg", "terr_rock6.jpg", "grass_1024.jpg"};
        for (int i = 0; i < 4; ++i)
        {
            list[i].worldSize = textureWorldSize;
            list[i].textureNames = {names[i], names[i]};
        }
        return list;
    }

    // Lets background derived-data work of a terrain finish on this thread.
    static void waitForDerivedData(Ogre::Terrain& t)
    {
        while (t.isDerivedDataUpdateInProgress())
            Ogre::Root::getSingleton().getWorkQueue()->processResponses();
    }

    Ogre::TerrainGlobalOptions* options_ = nullptr;
};

Engine& engine()
{
    static Engine e;
    return e;
}

// Brush centres: a row of points inside the 3 x 3 pages around page (0, 0),
// as world X and Z and as samples.
struct Spot
{
    float x, z;
    long column, row;
};

Spot spot(int k)
{
    const float x = float(k % 200) * 5.0f, z = 120.0f;
    return {x, z, long(std::floor(x / SAMPLE)) + MAP / 2, long(std::floor(z / SAMPLE)) + MAP / 2};
}

int strength(int k)
{
    return (k % 2) ? 40 : -40;
}

// --- ours ------------------------------------------------------------------

void ourStroke(benchmark::State& state, int layer)
{
    const long r = long(state.range(0));
    std::unique_ptr<kafle::TerrainPager> pager = engine().pager();
    pager->followViewer(Ogre::Vector3(0, 0, 0));
    kafle::Brush brush;
    brush.layer = layer;
    brush.size = r;
    int k = 0;
    for (auto _ : state)
    {
        // as the editor stamps: the disc, then the pages that show its square
        const Spot s = spot(k);
        brush.strength = strength(k);
        pager->stamp(s.column, s.row, brush);
        pager->refreshSamples(s.column - r, s.row - r, s.column + r + 1, s.row + r + 1, layer == 0);
        ++k;
    }
    // The pages the last stroke refreshed (the pager's rule: a page shows
    // samples first .. first + samples) and, for paint, the texels it wrote.
    const Spot s = spot(k - 1);
    const int per = pager->getSamplesPerPage();
    int pages = 0;
    double texels = 0;
    for (const kafle::TerrainPage* page : pager->getPages())
    {
        const PageId* id = page->getId();
        if (id->firstColumn >= s.column + r + 1 || id->firstColumn + per < s.column - r ||
            id->firstRow >= s.row + r + 1 || id->firstRow + per < s.row - r)
            continue;
        ++pages;
        const long w = std::min<long>(s.column + r + 1, id->firstColumn + per) - std::max<long>(s.column - r, id->firstColumn);
        const long h = std::min<long>(s.row + r + 1, id->firstRow + per) - std::max<long>(s.row - r, id->firstRow);
        texels += double(std::max(0L, w) * std::max(0L, h));
    }
    const double samples = double(discSamples(r));
    // What the stroke must touch: the disc's samples (2 bytes) and the
    // refreshed pages' vertices (sculpt), or the disc's layer texels (3
    // bytes) and the blend texels written (paint).
    const double bytes = layer == 0 ? samples * 2 + double(pages) * PAGE_VERTICES * VERTEX_BYTES
                                    : samples * RGB_BYTES + texels * RGB_BYTES;
    state.counters["disc_samples"] = samples;
    state.counters["pages"] = pages;
    state.counters["bytes_floor"] = bytes;
}

void ours_sculpt(benchmark::State& state) { ourStroke(state, 0); }
void ours_paint(benchmark::State& state) { ourStroke(state, 2); }
BENCHMARK(ours_sculpt)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(ours_paint)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

// Where a stroke's time goes: the stamp into the heightmap or the layer image
// alone, no page refreshed.
void ourStampOnly(benchmark::State& state, int layer)
{
    const long r = long(state.range(0));
    std::unique_ptr<kafle::TerrainPager> pager = engine().pager();
    kafle::Brush brush;
    brush.layer = layer;
    brush.size = r;
    int k = 0;
    for (auto _ : state)
    {
        const Spot s = spot(k);
        brush.strength = strength(k);
        pager->stamp(s.column, s.row, brush);
        ++k;
    }
    state.counters["disc_samples"] = double(discSamples(r));
}
void ours_sculpt_stamp(benchmark::State& state) { ourStampOnly(state, 0); }
void ours_paint_stamp(benchmark::State& state) { ourStampOnly(state, 2); }
BENCHMARK(ours_sculpt_stamp)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(ours_paint_stamp)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

// --- the peer ----------------------------------------------------------------

// A TerrainGroup over our heightmap: slot (i, j) has `vertices` along an edge
// and covers `samples` of our samples from first sample (i * samples + offset,
// j * samples + offset), 20 units a sample, heights from the default world.
struct PeerGroup
{
    PeerGroup(kafle::Heightmap& map, int vertices, int samples, int offset, int blendSize)
        : map(map), vertices(vertices), samples(samples), offset(offset)
    {
        Engine& e = engine();
        e.options_->setLayerBlendMapSize(Ogre::uint16(blendSize));
        group.reset(new Ogre::TerrainGroup(e.scene, Ogre::Terrain::ALIGN_X_Z, Ogre::uint16(vertices),
                                           SAMPLE * samples));
        group->setOrigin(Ogre::Vector3(0, 0, 50000));  // away from our pages
        Ogre::Terrain::ImportData& d = group->getDefaultImportSettings();
        d.maxBatchSize = Ogre::uint16(std::min(vertices, 65));
        d.minBatchSize = 17;
        d.layerDeclaration = e.options_->getDefaultMaterialGenerator()->getLayerDeclaration();
        d.layerList = Engine::layers(200);
    }

    ~PeerGroup() { group->removeAllTerrains(); }

    void load(int i, int j)
    {
        if (group->getTerrain(i, j))
            return;
        std::vector<float> h = Engine::heights(map, i * samples + offset, j * samples + offset, samples, vertices);
        group->defineTerrain(i, j, h.data());
        group->loadTerrain(i, j, true);
        Engine::waitForDerivedData(*group->getTerrain(i, j));
    }

    // The slots our pager keeps around centre (b, c): the disc of radius 5
    // loaded, those farther than 10 removed.
    void disc(int b, int c)
    {
        for (const TerrainMath::Cell& cell : TerrainMath::pagesInDisc(b, c, 5))
            load(cell.a, cell.b);
        std::vector<std::pair<long, long>> far;
        for (auto it = group->getTerrainIterator(); it.hasMoreElements();)
        {
            const Ogre::TerrainGroup::TerrainSlot* slot = it.getNext();
            if (TerrainMath::pageDistance(float(b), float(c), int(slot->x), int(slot->y)) > 10.0f)
                far.emplace_back(slot->x, slot->y);
        }
        for (const auto& p : far)
            group->removeTerrain(p.first, p.second);
    }

    size_t slots()
    {
        size_t n = 0;
        for (auto it = group->getTerrainIterator(); it.hasMoreElements(); it.getNext())
            ++n;
        return n;
    }

    kafle::Heightmap& map;
    int vertices;
    int samples;
    int offset;
    std::unique_ptr<Ogre::TerrainGroup> group;
};

// The peer for strokes: our map as 65-vertex slots of 64 samples (1280
// units), the same 20 units a sample as ours, with one blend texel a sample.
// The 5 x 5 slots around the strokes are loaded. (A single 1025-vertex
// terrain would be the other natural choice, but this library build asserts
// in its vertex update for any dirty rectangle smaller than the whole
// terrain once the terrain has more than one vertex-data node; a 65-vertex
// slot has one, so partial updates work.)
struct StrokePeer
{
    StrokePeer() : map("mapa.bin", MAP, MAP), peer(map, STROKE_SLOT + 1, STROKE_SLOT, 0, STROKE_SLOT)
    {
        for (int i = 6; i <= 10; ++i)
            for (int j = 6; j <= 10; ++j)
                peer.load(i, j);
    }
    kafle::Heightmap map;
    PeerGroup peer;
};

PeerGroup& strokePeer()
{
    // Made after the engine, so released before it.
    static StrokePeer made;
    return made.peer;
}

// Calls fn(terrain, slotColumn, slotRow, left, top, right, bottom) for every
// loaded peer slot that holds part of the sample box [c0, c1] x [r0, r1],
// with the part in the slot's own sample coordinates (inclusive), `last`
// being the highest local index kept (64 for vertices, 63 for blend texels).
template <typename Fn>
void forSlots(PeerGroup& peer, long c0, long r0, long c1, long r1, long last, Fn fn)
{
    const long s = peer.samples;
    for (long sx = std::max(0L, (c0 - 1) / s); sx <= c1 / s; ++sx)
        for (long sy = std::max(0L, (r0 - 1) / s); sy <= r1 / s; ++sy)
        {
            Ogre::Terrain* t = peer.group->getTerrain(sx, sy);
            if (!t)
                continue;
            const long left = std::max(0L, c0 - sx * s), right = std::min(last, c1 - sx * s);
            const long top = std::max(0L, r0 - sy * s), bottom = std::min(last, r1 - sy * s);
            if (left > right || top > bottom)
                continue;
            fn(*t, sx * s, sy * s, left, top, right, bottom);
        }
}

// Calls fn(x, y, falloff) for the slot-local samples of [left, right] x
// [top, bottom] (the slot's first sample at global (bx, by)) that lie in the
// brush disc around the spot, with our brush's fall-off.
template <typename Fn>
void forDiscPart(const Spot& s, long r, long bx, long by, long left, long top, long right, long bottom, Fn fn)
{
    for (long y = top; y <= bottom; ++y)
        for (long x = left; x <= right; ++x)
        {
            const long dx = bx + x - s.column, dy = by + y - s.row;
            if (TerrainMath::inDisc(dx, dy, r))
                fn(x, y, TerrainMath::brushFalloff(dx * dx + dy * dy, r));
        }
}

// Same disc, fall-off and strength on the peer's heights, slot by slot (a
// sample on a slot edge belongs to both slots), then each touched slot's
// dirty rectangle and geometry update; with `derived` also what the peer
// derives from heights (error metrics, normal map), on this thread.
void peerSculpt(benchmark::State& state, bool derived)
{
    const long r = long(state.range(0));
    PeerGroup& peer = strokePeer();
    int k = 0, touched = 0;
    for (auto _ : state)
    {
        const Spot s = spot(k);
        const int st = strength(k);
        touched = 0;
        forSlots(peer, s.column - r, s.row - r, s.column + r, s.row + r, STROKE_SLOT,
                 [&](Ogre::Terrain& t, long bx, long by, long left, long top, long right, long bottom) {
                     forDiscPart(s, r, bx, by, left, top, right, bottom, [&](long x, long y, float f) {
                         float* h = t.getHeightData(x, y);
                         *h = float(TerrainMath::sculptHeight(int16_t(*h), TerrainMath::sculptWeight(f), st));
                     });
                     t.dirtyRect(Ogre::Rect(left, top, right + 1, bottom + 1));
                     if (derived)
                         t.update(true);
                     else
                         t.updateGeometry();
                     ++touched;
                 });
        ++k;
    }
    state.counters["disc_samples"] = double(discSamples(r));
    state.counters["slots"] = touched;
}

void peer_sculpt(benchmark::State& state) { peerSculpt(state, false); }
void peer_sculpt_derived(benchmark::State& state) { peerSculpt(state, true); }

// The same dab on the peer's blend map of layer 2 (its counterpart of our
// green channel), then each touched slot's dirty rectangle and upload.
void peer_paint(benchmark::State& state)
{
    const long r = long(state.range(0));
    PeerGroup& peer = strokePeer();
    int k = 0, touched = 0;
    for (auto _ : state)
    {
        const Spot s = spot(k);
        const float gain = TerrainMath::paintGain(strength(k));
        touched = 0;
        forSlots(peer, s.column - r, s.row - r, s.column + r, s.row + r, STROKE_SLOT - 1,
                 [&](Ogre::Terrain& t, long bx, long by, long left, long top, long right, long bottom) {
                     Ogre::TerrainLayerBlendMap* blend = t.getLayerBlendMap(2);
                     forDiscPart(s, r, bx, by, left, top, right, bottom, [&](long x, long y, float f) {
                         const float v = blend->getBlendValue(size_t(x), size_t(y));
                         blend->setBlendValue(size_t(x), size_t(y), TerrainMath::paintChannel(v, f, gain));
                     });
                     blend->dirtyRect(Ogre::Rect(left, top, right + 1, bottom + 1));
                     blend->update();
                     ++touched;
                 });
        ++k;
    }
    state.counters["disc_samples"] = double(discSamples(r));
    state.counters["slots"] = touched;
}

BENCHMARK(peer_sculpt)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(peer_sculpt_derived)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);
BENCHMARK(peer_paint)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

// --- pages -------------------------------------------------------------------

void ours_disc(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        std::unique_ptr<kafle::TerrainPager> pager = engine().pager();
        state.ResumeTiming();
        pager->followViewer(Ogre::Vector3(100, 0, 350));
        state.PauseTiming();
        state.counters["pages"] = double(pager->getPages().size());
        pager.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(ours_disc)->Unit(benchmark::kMillisecond)->Iterations(5);

// Centre (0, 0) to (1, 0): the pages of the new disc are created and none is
// far enough to go.
void ours_move(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        std::unique_ptr<kafle::TerrainPager> pager = engine().pager();
        pager->followViewer(Ogre::Vector3(0, 0, 0));
        const size_t before = pager->getPages().size();
        state.ResumeTiming();
        pager->followViewer(Ogre::Vector3(1000, 0, 0));
        state.PauseTiming();
        state.counters["created"] = double(pager->getPages().size() - before);
        pager.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(ours_move)->Unit(benchmark::kMillisecond)->Iterations(5);

void peer_disc(benchmark::State& state)
{
    std::unique_ptr<kafle::TerrainPager> ours = engine().pager();
    for (auto _ : state)
    {
        state.PauseTiming();
        std::unique_ptr<PeerGroup> peer(new PeerGroup(*ours->getHeightmap(), int(state.range(0)), 50, MAP / 2, 64));
        state.ResumeTiming();
        peer->disc(0, 0);
        state.PauseTiming();
        state.counters["slots"] = double(peer->slots());
        peer.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(peer_disc)->Arg(17)->Arg(33)->Arg(65)->Unit(benchmark::kMillisecond)->Iterations(3);

void peer_move(benchmark::State& state)
{
    std::unique_ptr<kafle::TerrainPager> ours = engine().pager();
    for (auto _ : state)
    {
        state.PauseTiming();
        std::unique_ptr<PeerGroup> peer(new PeerGroup(*ours->getHeightmap(), int(state.range(0)), 50, MAP / 2, 64));
        peer->disc(0, 0);
        const size_t before = peer->slots();
        state.ResumeTiming();
        peer->disc(1, 0);
        state.PauseTiming();
        state.counters["created"] = double(peer->slots() - before);
        peer.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(peer_move)->Arg(17)->Arg(33)->Arg(65)->Unit(benchmark::kMillisecond)->Iterations(3);

// --- the floor ---------------------------------------------------------------

// memcpy between two buffers far larger than the caches; bytes_per_second is
// the copy speed (bytes copied per second).
void floor_memcpy(benchmark::State& state)
{
    const size_t n = size_t(state.range(0)) << 20;
    std::vector<char> a(n, 1), b(n, 2);
    for (auto _ : state)
    {
        std::memcpy(b.data(), a.data(), n);
        benchmark::ClobberMemory();
        std::swap(a, b);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(n));
}
BENCHMARK(floor_memcpy)->Arg(256)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    engine();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
