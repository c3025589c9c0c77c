// What paging costs on a world of any size, under the GL render system so
// that pages upload real buffers and textures:
//
//  - page_move: the viewer crosses into the next page east (the new pages of
//    the disc created, far ones deleted), along the map's middle row between
//    x = -8000 and 8000, which every world size has;
//  - walk_across_and_back: the viewer walks page by page from the west edge
//    to the east edge and back along the middle row, a frame drawn at every
//    page; counters give the resident memory after the first disc, its peak
//    and its end, and the most pages loaded at once. Paging keeps only a disc
//    around the viewer, so memory should end where it started whatever the
//    world's size.
//
// The world comes from KAFLE_WORLD (a folder made by tools/worldgen, with its
// Media/world.cfg) or the build's default world. Needs a display;
// scripts/bench-scale runs it for each size.

#include "../common/GlEngine.h"
#include "terrain/TerrainPager.h"
#include "terrain/WorldDescription.h"
#include "world/WorldLayout.h"

#include <Ogre.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>

using namespace kafle;

namespace
{
const float PAGE = 1000.0f;  // world units a page
const float SAMPLE = 20.0f;  // world units a sample

// This process's resident or peak memory in MB, from /proc/self/status.
double statusMB(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, key.size() + 1, key + ":") == 0)
            return std::stod(line.substr(key.size() + 1)) / 1024.0;
    return 0.0;
}

struct Engine : bench::GlEngine
{
    Engine() : bench::GlEngine("bench-paging.log")
    {
        initialiseGroups();
        size = WorldDescription::read(WorldLayout(bench::worldDir()).description());
    }

    std::unique_ptr<kafle::TerrainPager> pager()
    {
        std::unique_ptr<kafle::TerrainPager> made(
            new kafle::TerrainPager(scene->getRootSceneNode()->createChildSceneNode()));
        made->loadTerrain("mapa.bin", size.width, size.height);
        made->loadLayers("terrain.png");
        return made;
    }

    // Moves the pager's centre and the camera above (x, 0), as the follow
    // camera sees the ground around the player.
    void viewAt(kafle::TerrainPager& pager, float x)
    {
        pager.followViewer(Ogre::Vector3(x, 0, 0));
        cameraNode->setPosition(x, 2500.0f, 4000.0f);
        cameraNode->lookAt(Ogre::Vector3(x, 0, 0), Ogre::Node::TS_WORLD);
    }

    WorldDescription size;
};

Engine& engine()
{
    static Engine e;
    return e;
}

void page_move(benchmark::State& state)
{
    Engine& e = engine();
    std::unique_ptr<kafle::TerrainPager> pager;
    float x = 8000.0f;
    for (auto _ : state)
    {
        if (x >= 8000.0f)
        {
            state.PauseTiming();
            pager.reset();
            pager = e.pager();
            x = -8000.0f;
            e.viewAt(*pager, x);
            e.root->renderOneFrame();
            state.ResumeTiming();
        }
        x += PAGE;
        pager->followViewer(Ogre::Vector3(x, 0, 0));
        state.PauseTiming();
        e.viewAt(*pager, x);
        e.root->renderOneFrame();
        state.ResumeTiming();
    }
    pager.reset();
    state.counters["world_samples"] = double(e.size.width);
}
BENCHMARK(page_move)->Unit(benchmark::kMillisecond)->Iterations(32);

void walk_across_and_back(benchmark::State& state)
{
    Engine& e = engine();
    const float half = float(e.size.width) * SAMPLE / 2.0f;
    const float west = -half + PAGE / 2.0f, east = half - PAGE / 2.0f;
    for (auto _ : state)
    {
        std::unique_ptr<kafle::TerrainPager> pager = e.pager();
        e.viewAt(*pager, west);
        e.root->renderOneFrame();
        const double start = statusMB("VmRSS");
        double peak = start;
        size_t most = pager->getPages().size();
        int steps = 0;
        auto step = [&](float x) {
            e.viewAt(*pager, x);
            e.root->renderOneFrame();
            peak = std::max(peak, statusMB("VmRSS"));
            most = std::max(most, pager->getPages().size());
            ++steps;
        };
        for (float x = west + PAGE; x <= east; x += PAGE)
            step(x);
        const double across = statusMB("VmRSS");
        for (float x = east - PAGE; x >= west; x -= PAGE)
            step(x);
        state.counters["rss_start_MB"] = start;
        state.counters["rss_across_MB"] = across;
        state.counters["rss_end_MB"] = statusMB("VmRSS");
        state.counters["rss_peak_MB"] = peak;
        state.counters["pages_most"] = double(most);
        state.counters["steps"] = double(steps);
        pager.reset();
    }
    state.counters["world_samples"] = double(e.size.width);
}
BENCHMARK(walk_across_and_back)->Unit(benchmark::kMillisecond)->Iterations(1);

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
