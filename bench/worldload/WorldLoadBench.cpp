// Where a world's start-up goes in reading its files, at any world size:
//
//  - heightmap_read: the heightmap ("mapa.bin") into the terrain's grid;
//  - layers_engine_codec: the layer image ("terrain.png") through the
//    engine's image codec, as the editor read it before it had its own PNG
//    reader;
//  - layers_own_reader: the layer image as the editor reads it now (libpng
//    straight into the image's memory; the engine's codec for other kinds).
//
// Each on one thread; at start the editor reads the layer image on a worker
// beside the window, resources and GUI being made. No render system needed.
// The world comes from KAFLE_WORLD (a folder made by tools/worldgen, with its
// Media/world.cfg) or the build's default world:
//   KAFLE_WORLD=/tmp/w8192 build/bench/bench_worldload

#include "../common/GlEngine.h"
#include "EngineRoot.h"
#include "terrain/LayerImage.h"
#include "terrain/Heightmap.h"
#include "terrain/WorldDescription.h"
#include "world/WorldLayout.h"

#include <Ogre.h>

#include <benchmark/benchmark.h>

#include <string>

using namespace kafle;

namespace
{

using bench::worldDir;

struct Engine
{
    Engine() : engine(EngineRoot::Options{"bench-worldload.log"})
    {
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(worldDir() + "/Media", "FileSystem",
                                                                       "General");
        size = WorldDescription::read(WorldLayout(worldDir()).description());
    }

    EngineRoot engine;
    WorldDescription size;
};

Engine& engine()
{
    static Engine e;
    return e;
}

void megabytes(benchmark::State& state, double bytes)
{
    state.counters["MB"] = bytes / (1024.0 * 1024.0);
}

void heightmap_read(benchmark::State& state)
{
    const WorldDescription& size = engine().size;
    for (auto _ : state)
    {
        Heightmap terrain("mapa.bin", size.width, size.height);
        benchmark::DoNotOptimize(terrain.getTerrainDataPtr());
    }
    megabytes(state, double(size.width) * size.height * 2);
}
BENCHMARK(heightmap_read)->Unit(benchmark::kMillisecond)->Iterations(3);

void layers_engine_codec(benchmark::State& state)
{
    engine();
    size_t bytes = 0;
    for (auto _ : state)
    {
        Ogre::Image image;
        image.load("terrain.png", "General");
        bytes = image.getSize();
        benchmark::DoNotOptimize(image.getData());
    }
    megabytes(state, double(bytes));
}
BENCHMARK(layers_engine_codec)->Unit(benchmark::kMillisecond)->Iterations(3);

void layers_own_reader(benchmark::State& state)
{
    engine();
    size_t bytes = 0;
    for (auto _ : state)
    {
        LayerImage layers("terrain.png");
        bytes = layers.getImage().getSize();
        benchmark::DoNotOptimize(layers.getImage().getData());
    }
    megabytes(state, double(bytes));
}
BENCHMARK(layers_own_reader)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // made before the runs, so the engine's set-up stays out of the first timing
    engine();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
