// Cost of the edit history on the default world under the GL render system,
// as the editor runs: a sculpt and a paint click of radius 10 and 40 through
// the edit path (the stamp, its refresh and the step kept), their undo and
// redo (the kept rectangle written back and the pages showing it refreshed),
// and deleting an object and undoing that. Counters give the bytes a step
// keeps against the bytes the stamp touched, and how many of 10,000 strokes
// the default budget keeps.
//
// Needs a display (scripts/bench starts its own Xvfb). The world comes from
// KAFLE_WORLD or the build's default world.

#include "../common/GlEngine.h"

#include "world/WorldEdits.h"
#include "characters/CharacterSpawner.h"
#include "scene/SceneReader.h"
#include "scene/NodeLookup.h"
#include "terrain/LayerImage.h"
#include "terrain/TerrainPager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace kafle;

namespace
{

const Ogre::Vector3 START(100, 0, 350);

struct World
{
    World() : engine("bench-history.log")
    {
        for (const char* sub : {"/objects", "/otherobjects"})
            Ogre::ResourceGroupManager::getSingleton().addResourceLocation(bench::worldDir() + "/Media" + sub,
                                                                           "FileSystem", "General");
        engine.initialiseGroups();
        Ogre::SceneManager* scene = engine.scene;
        Ogre::SceneNode* kafle = scene->getRootSceneNode()->createChildSceneNode("Kafle");
        pager.reset(new kafle::TerrainPager(kafle));
        pager->loadTerrain("mapa.bin", 1000, 1000);
        pager->loadLayers("terrain.png");
        pager->followViewer(START);
        characters = std::make_unique<kafle::CharacterSpawner>();
        loader.reset(new kafle::SceneReader(characters.get()));
        loader->parseDotScene("scene.xml", "General", scene);
        edits.reset(new WorldEdits(scene, pager.get(), loader.get()));
        // every step its own: nothing merges
        edits->setClock([this] { return clock += 10000; });
    }

    ~World()
    {
        edits.reset();
        loader.reset();
        characters.reset();
        pager.reset();
    }

    // A stamp at one of a few points around the start, strength alternating.
    bool stamp(int layer, long radius, int k)
    {
        kafle::Brush brush;
        brush.layer = layer;
        brush.size = radius;
        brush.strength = (k % 2) ? 60 : -60;
        const Ogre::Vector3 p(START.x + float(k % 8) * 150.0f, 0, START.z + float(k % 3) * 150.0f);
        return edits->stamp(p, brush);
    }

    bench::GlEngine engine;
    std::unique_ptr<kafle::TerrainPager> pager;
    std::unique_ptr<kafle::CharacterSpawner> characters;
    std::unique_ptr<kafle::SceneReader> loader;
    std::unique_ptr<WorldEdits> edits;
    uint64_t clock = 0;
};

World& world()
{
    static World w;
    return w;
}

// The edit itself: stamp, refresh, and the step kept (before and after).
void BM_Stroke(benchmark::State& state)
{
    World& w = world();
    const int layer = int(state.range(0));
    const long radius = long(state.range(1));
    EditHistory& history = w.edits->history();
    int k = 0;
    for (auto _ : state)
        w.stamp(layer, radius, k++);
    // bytes kept by one step against the bytes the stamp's square touched
    const double cell = layer == 0 ? 2.0 : double(w.pager->getLayerImage()->getImage().getBPP() / 8);
    const double touched = double((2 * radius + 1) * (2 * radius + 1)) * cell;
    state.counters["kept_per_step_B"] = double(history.bytes()) / double(history.undoCount());
    state.counters["touched_B"] = touched;
    state.counters["kept_over_touched"] = double(history.bytes()) / double(history.undoCount()) / touched;
    while (history.canUndo())
        w.edits->undo();
}

void undoRedo(benchmark::State& state, bool timeUndo)
{
    World& w = world();
    const int layer = int(state.range(0));
    const long radius = long(state.range(1));
    w.stamp(layer, radius, 1);
    for (auto _ : state)
    {
        if (!timeUndo)
            state.PauseTiming();
        w.edits->undo();
        if (!timeUndo)
            state.ResumeTiming();
        else
            state.PauseTiming();
        w.edits->redo();
        if (timeUndo)
            state.ResumeTiming();
    }
    w.edits->undo();
}

void BM_Undo(benchmark::State& state)
{
    undoRedo(state, true);
}

void BM_Redo(benchmark::State& state)
{
    undoRedo(state, false);
}

// Delete (out of the scene, kept whole) and its undo (back at its place).
void deleteObject(benchmark::State& state, bool timeUndo)
{
    World& w = world();
    for (auto _ : state)
    {
        if (timeUndo)
            state.PauseTiming();
        w.edits->deleteObject(NodeLookup::find(w.engine.scene, "well"));
        if (timeUndo)
            state.ResumeTiming();
        else
            state.PauseTiming();
        w.edits->undo();
        if (!timeUndo)
            state.ResumeTiming();
    }
}

void BM_DeleteObject(benchmark::State& state)
{
    deleteObject(state, false);
}

void BM_UndoDelete(benchmark::State& state)
{
    deleteObject(state, true);
}

// 10,000 strokes of radius 40 under the default budget: the history keeps
// what fits and lets the oldest go.
void BM_TenThousandStrokes(benchmark::State& state)
{
    World& w = world();
    EditHistory& history = w.edits->history();
    size_t most = 0;
    for (auto _ : state)
    {
        for (int k = 0; k < 10000; ++k)
        {
            w.stamp(0, 40, k);
            most = std::max(most, history.bytes());
        }
    }
    state.counters["steps_kept"] = double(history.undoCount());
    state.counters["most_MiB"] = double(most) / (1 << 20);
    state.counters["budget_MiB"] = double(history.budget()) / (1 << 20);
    while (history.canUndo())
        w.edits->undo();
}

} // namespace

BENCHMARK(BM_Stroke)->ArgsProduct({{0, 2}, {10, 40}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Undo)->ArgsProduct({{0, 2}, {10, 40}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redo)->ArgsProduct({{0, 2}, {10, 40}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteObject)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoDelete)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenThousandStrokes)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
