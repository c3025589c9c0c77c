// Cost of the terrain's editing and paging work on a headless engine: one
// brush stroke of radius 20 (stamp plus refresh of the pages around it) for
// heights and for paint, creating the disc of 69 pages around the viewer, and
// one followViewer call that moves the centre page by one.
//
// Without a render system the blend textures are registered but not uploaded,
// so paint strokes and page creation measure the CPU side only. Writes its
// heightmap and layer image into a temporary folder. Links with kafle_lib,
// OgreMain and Google Benchmark.

#include "EngineRoot.h"
#include "terrain/TerrainPager.h"
#include "terrain/Heightmap.h"

#include <Ogre.h>
#include <OgreHighLevelGpuProgramManager.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace kafle;

namespace
{
// One headless engine for the whole run, with a 1000 x 1000 world.
struct Engine
{
    Engine() : engine(options())
    {
        scene = engine.scene;
        std::string pattern = (std::filesystem::temp_directory_path() / "kafle-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        {
            std::vector<char> heights(1000 * 1000 * 2, 0);
            std::ofstream(folder + "/mapa.bin", std::ios::binary).write(heights.data(), heights.size());
        }
        {
            Ogre::Image image(Ogre::PF_BYTE_RGB, 1000, 1000);
            std::fill(image.getData(), image.getData() + image.getSize(), Ogre::uchar(40));
            image.save(folder + "/terrain.png");
        }
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(folder, "FileSystem", "General");
        groups.initialiseAllResourceGroups();
        // Stand-ins for the terrain shaders, which need a render system.
        auto& shaders = Ogre::HighLevelGpuProgramManager::getSingleton();
        shaders.createProgram("TerrainVP", "General", "glsl", Ogre::GPT_VERTEX_PROGRAM);
        shaders.createProgram("TerrainFP", "General", "glsl", Ogre::GPT_FRAGMENT_PROGRAM);
    }

    ~Engine()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::unique_ptr<kafle::TerrainPager> pager()
    {
        std::unique_ptr<kafle::TerrainPager> made(
            new kafle::TerrainPager(scene->getRootSceneNode()->createChildSceneNode()));
        made->loadTerrain("mapa.bin", 1000, 1000);
        made->loadLayers("terrain.png");
        return made;
    }

    static EngineRoot::Options options()
    {
        EngineRoot::Options o;
        o.logName = "bench.log";
        return o;
    }

    std::string folder;
    EngineRoot engine;
    Ogre::SceneManager* scene = nullptr;
};

Engine& engine()
{
    static Engine e;
    return e;
}

// Stroke as the mouse handler makes it: world point to sample, stamp, refresh.
void stroke(benchmark::State& state, int layer)
{
    std::unique_ptr<kafle::TerrainPager> pager = engine().pager();
    pager->followViewer(Ogre::Vector3(0, 0, 0));
    kafle::Brush brush;
    brush.layer = layer;
    brush.size = 20;
    int k = 0;
    for (auto _ : state)
    {
        const float x = float(k % 200) * 5.0f, z = 120.0f;
        const Ogre::Vector2 sample = pager->getPixeltoVertexCoords(x, z);
        const long column = long(sample.x), row = long(sample.y);
        brush.strength = (k % 2) ? 40 : -40;
        pager->stamp(column, row, brush);
        pager->refreshSamples(column - 20, row - 20, column + 21, row + 21, layer == 0);
        ++k;
    }
}

void BM_BrushStrokeHeights(benchmark::State& state)
{
    stroke(state, 0);
}
BENCHMARK(BM_BrushStrokeHeights)->Unit(benchmark::kMillisecond);

void BM_BrushStrokePaint(benchmark::State& state)
{
    stroke(state, 2);
}
BENCHMARK(BM_BrushStrokePaint)->Unit(benchmark::kMillisecond);

void BM_CreateDisc(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        std::unique_ptr<kafle::TerrainPager> pager = engine().pager();
        state.ResumeTiming();
        pager->followViewer(Ogre::Vector3(100, 0, 350));
        state.PauseTiming();
        pager.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateDisc)->Unit(benchmark::kMillisecond);

// Walks the viewer east one page per call across the map, starting over with
// a fresh pager at the far edge.
void BM_MoveCentreByOnePage(benchmark::State& state)
{
    std::unique_ptr<kafle::TerrainPager> pager;
    int page = 9;
    for (auto _ : state)
    {
        if (page == 9)
        {
            state.PauseTiming();
            pager.reset();
            pager = engine().pager();
            page = -9;
            pager->followViewer(Ogre::Vector3(page * 1000.0f, 0, 0));
            state.ResumeTiming();
        }
        ++page;
        pager->followViewer(Ogre::Vector3(page * 1000.0f, 0, 0));
    }
    pager.reset();
}
BENCHMARK(BM_MoveCentreByOnePage)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
