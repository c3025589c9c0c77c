// Cost of one stamp of the scatter brush on the default world, headless: a
// click of the largest brush (radius 100 samples, 20 m) that places the
// instances of its disc and keeps them as one step of the history, and an
// erase click of the same disc over them. Arguments: the density per 100 m²
// (3, the tool's default, and 125, that of 50,000 objects over the default
// world) and how many objects the scene holds besides the default world's
// (0 or 50,000, spread over the map), since a drag gathers the scene's
// objects once. Counters: instances placed or erased per stamp.

#include "EngineRoot.h"

#include "characters/CharacterSpawner.h"
#include "scene/InstanceNames.h"
#include "scene/ObjectKind.h"
#include "scene/PlacedNodeEvents.h"
#include "scene/PlacedIndex.h"
#include "scene/PlacedNodeIndex.h"
#include "scene/SceneQueries.h"
#include "scene/SceneReader.h"
#include "terrain/TerrainPager.h"
#include "world/ScatterStroke.h"
#include "world/WorldEdits.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

using namespace kafle;

namespace
{

std::string worldDir()
{
    const char* dir = std::getenv("KAFLE_WORLD");
    return dir ? dir : KAFLE_WORLD_DIR;
}

EngineRoot::Options headless()
{
    EngineRoot::Options options;
    options.logName = "bench-scatter.log";
    return options;
}

struct World
{
    explicit World(int extra) : engine(headless())
    {
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        const std::string media = worldDir() + "/Media";
        for (const char* sub : {"", "/materials", "/models", "/objects", "/otherobjects"})
            groups.addResourceLocation(media + sub, "FileSystem", "General");
        groups.initialiseAllResourceGroups();
        Ogre::SceneManager* scene = engine.scene;
        // as the editor's world has them: objects found by name through the index
        events = std::make_unique<PlacedNodeEvents>(scene);
        index = std::make_unique<PlacedNodeIndex>(scene, *events);
        // and near a point through the spatial index
        grid = std::make_unique<PlacedIndex>(scene, *events);
        pager = std::make_unique<TerrainPager>(scene->getRootSceneNode()->createChildSceneNode("Kafle"));
        pager->loadTerrain("mapa.bin", 1000, 1000);
        characters = std::make_unique<CharacterSpawner>();
        loader = std::make_unique<SceneReader>(characters.get());
        loader->parseDotScene("scene.xml", "General", scene);
        edits = std::make_unique<WorldEdits>(scene, pager.get(), loader.get());
        edits->setClock([this] { return clock += 10000; });
        stroke = std::make_unique<ScatterStroke>(scene, pager.get(), edits.get());
        if (extra > 0)
        {
            // objects spread over the map as a forest would be (not in the
            // stamp's disc, so that the disc's count stays the density's)
            const ObjectKind* tree = stroke->kind("tree.oxml");
            InstanceNames names;
            names.begin(SceneQueries::nodeNames(scene->getRootSceneNode()), nullptr);
            for (int i = 0; i < extra; ++i)
            {
                const float x = float((i * 7919) % 19000 - 9500), z = float((i * 104729) % 19000 - 9500);
                if (std::abs(x - AT.x) < 2500 && std::abs(z - AT.z) < 2500)
                    continue;
                tree->instantiate(scene, scene->getRootSceneNode(), Ogre::Vector3(x, 0, z),
                                  Ogre::Quaternion::IDENTITY, 1, names);
            }
            names.end();
        }
    }

    ~World()
    {
        stroke.reset();
        edits.reset();
        loader.reset();
        characters.reset();
        pager.reset();
        grid.reset();
        index.reset();
        events.reset();
    }

    static ScatterSettings settings(double density, bool erase)
    {
        ScatterSettings s;
        s.density = density;
        s.minSpacing = density > 50 ? 50.0f : 150.0f;
        s.slopeLimit = 90;
        s.erase = erase;
        return s;
    }

    static constexpr long RADIUS = 100;
    static const Ogre::Vector3 AT;
    EngineRoot engine;
    std::unique_ptr<PlacedNodeEvents> events;
    std::unique_ptr<PlacedNodeIndex> index;
    std::unique_ptr<PlacedIndex> grid;
    std::unique_ptr<TerrainPager> pager;
    std::unique_ptr<CharacterSpawner> characters;
    std::unique_ptr<SceneReader> loader;
    std::unique_ptr<WorldEdits> edits;
    std::unique_ptr<ScatterStroke> stroke;
    uint64_t clock = 0;
};
// open ground west of the village
const Ogre::Vector3 World::AT(-5000, 0, 5000);

const std::vector<std::string> KINDS = {"tree.oxml", "pine.oxml", "rock.oxml"};

void BM_ScatterStamp(benchmark::State& state)
{
    World world(int(state.range(1)));
    size_t placed = 0, stamps = 0;
    for (auto _ : state)
    {
        world.stroke->begin(World::AT, World::settings(double(state.range(0)), false), World::RADIUS, KINDS);
        placed += world.stroke->end();
        ++stamps;
        state.PauseTiming();
        world.edits->undo();
        state.ResumeTiming();
    }
    state.counters["placed"] = double(placed) / double(stamps);
}
BENCHMARK(BM_ScatterStamp)->Args({3, 0})->Args({125, 0})->Args({3, 50000})->Args({125, 50000})
    ->Unit(benchmark::kMillisecond);

void BM_EraseStamp(benchmark::State& state)
{
    World world(int(state.range(1)));
    size_t erased = 0, stamps = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        world.stroke->begin(World::AT, World::settings(double(state.range(0)), false), World::RADIUS, KINDS);
        world.stroke->end();
        state.ResumeTiming();
        world.stroke->begin(World::AT, World::settings(double(state.range(0)), true), World::RADIUS, KINDS);
        erased += world.stroke->end();
        ++stamps;
        state.PauseTiming();
        world.edits->undo();
        world.edits->undo();
        state.ResumeTiming();
    }
    state.counters["erased"] = double(erased) / double(stamps);
}
BENCHMARK(BM_EraseStamp)->Args({3, 0})->Args({125, 0})->Args({3, 50000})->Args({125, 50000})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
