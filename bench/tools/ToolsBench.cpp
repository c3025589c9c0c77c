// CPU cost of the sculpt tools and of heightmap and layer image interchange.
//
// The brush outline: the lines of one outline draped over the ground (what a
// frame pays when the cursor, the brush or the heights moved), Smooth
// fall-off (three rings) at radius 10, 40 and 100.
// Stamps: one stamp of each tool at radius 10 and 40 on a 1000 x 1000 grid of
// rolling ground, against Raise / lower (the original brush); the centre
// walks over the grid and the strength alternates in sign, as strokes do.
// Interchange: import and export of the 1000 x 1000 world as 16-bit PNG and
// as raw, a 257 x 257 PNG fitted up to the world, and the 1000 x 1000 layer
// image as PNG; what the import dialog reads of the largest accepted file
// (8193 x 8193, 16-bit PNG) to preview it: its header, at once, and its
// values, on a worker. Files go to a temporary folder (on disk, so writes include
// the safe-file path's flush). A headless engine supplies the image codec.
// Links with kafle_lib, OgreMain and Google Benchmark.

#include "EngineRoot.h"
#include "terrain/BrushTools.h"
#include "terrain/HeightmapInterchange.h"
#include "terrain/OutlineMath.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace kafle;

namespace
{
const long SIDE = 1000;

std::vector<uint16_t> rollingGround()
{
    std::vector<uint16_t> grid(size_t(SIDE * SIDE));
    for (long r = 0; r < SIDE; ++r)
        for (long c = 0; c < SIDE; ++c)
            grid[size_t(c + r * SIDE)] =
                uint16_t(int16_t(800 * std::sin(c * 0.013) * std::cos(r * 0.021) + 40 * std::sin(c * 0.3 + r * 0.2)));
    return grid;
}

// A headless engine (for the layer image codec) and a scratch folder for the
// whole run.
struct Setting
{
    Setting() : engine(options())
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kafle-tools-bench-XXXXXX").string();
        folder = mkdtemp(pattern.data());
    }
    ~Setting()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    static EngineRoot::Options options()
    {
        EngineRoot::Options o;
        o.logName = "bench.log";
        return o;
    }
    std::string path(const std::string& name) const { return folder + "/" + name; }

    EngineRoot engine;
    std::string folder;
};

Setting& setting()
{
    static Setting s;
    return s;
}

void stamp(benchmark::State& state, BrushTools::Tool tool)
{
    std::vector<uint16_t> grid = rollingGround();
    const long radius = long(state.range(0));
    BrushTools::Parameters p;
    p.target = 300;
    long k = 0;
    for (auto _ : state)
    {
        const long column = 100 + (k * 37) % 800, row = 100 + (k * 53) % 800;
        BrushTools::stamp(grid.data(), SIDE, SIDE, column, row, radius, (k % 2) ? 60 : -60, tool,
                          BrushTools::Falloff::Linear, p);
        benchmark::DoNotOptimize(grid.data());
        ++k;
    }
    state.SetLabel("radius " + std::to_string(radius));
}

void BM_StampRaiseLower(benchmark::State& state) { stamp(state, BrushTools::Tool::RaiseLower); }
void BM_StampSmooth(benchmark::State& state) { stamp(state, BrushTools::Tool::Smooth); }
void BM_StampFlatten(benchmark::State& state) { stamp(state, BrushTools::Tool::Flatten); }
void BM_StampSetHeight(benchmark::State& state) { stamp(state, BrushTools::Tool::SetHeight); }
void BM_StampNoise(benchmark::State& state) { stamp(state, BrushTools::Tool::Noise); }
BENCHMARK(BM_StampRaiseLower)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StampSmooth)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StampFlatten)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StampSetHeight)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StampNoise)->Arg(10)->Arg(40)->Unit(benchmark::kMicrosecond);

void BM_OutlineDrape(benchmark::State& state)
{
    const std::vector<uint16_t> grid = rollingGround();
    GroundSurface ground;
    ground.grid = grid.data();
    ground.width = ground.height = SIDE;
    const long radius = long(state.range(0));
    long k = 0;
    size_t points = 0;
    for (auto _ : state)
    {
        const OutlineMath::Outline o =
            OutlineMath::outline(ground, 200 + (k * 37) % 600, 200 + (k * 53) % 600, radius, BrushTools::Falloff::Smooth, 4);
        points = o.rim.size() + o.marks.size();
        benchmark::DoNotOptimize(o.rim.data());
        ++k;
    }
    state.SetLabel("radius " + std::to_string(radius) + ", " + std::to_string(points) + " points");
}
BENCHMARK(BM_OutlineDrape)->Arg(10)->Arg(40)->Arg(100)->Unit(benchmark::kMicrosecond);

void exportHeightmap(benchmark::State& state, const std::string& name)
{
    const std::vector<uint16_t> grid = rollingGround();
    const std::string path = setting().path(name);
    for (auto _ : state)
        if (!HeightmapInterchange::exportHeightmap(path, grid.data(), SIDE, SIDE).empty())
            state.SkipWithError("export failed");
}

void importHeightmap(benchmark::State& state, const std::string& name, long fileSide)
{
    const std::string path = setting().path(name);
    const std::vector<uint16_t> grid(size_t(fileSide * fileSide), 1234);
    HeightmapInterchange::exportHeightmap(path, grid.data(), fileSide, fileSide);
    for (auto _ : state)
    {
        const HeightmapInterchange::Heights h = HeightmapInterchange::importHeightmap(path, SIDE, SIDE);
        if (!h.ok())
            state.SkipWithError(h.error.c_str());
        benchmark::DoNotOptimize(h.samples.data());
    }
}

void BM_ExportHeightmapPng16(benchmark::State& state) { exportHeightmap(state, "export.png"); }
void BM_ExportHeightmapRaw(benchmark::State& state) { exportHeightmap(state, "export.r16"); }
void BM_ImportHeightmapPng16(benchmark::State& state) { importHeightmap(state, "import.png", SIDE); }
void BM_ImportHeightmapRaw(benchmark::State& state) { importHeightmap(state, "import.r16", SIDE); }
void BM_ImportHeightmapPng16Fitted(benchmark::State& state) { importHeightmap(state, "small.png", 257); }
BENCHMARK(BM_ExportHeightmapPng16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportHeightmapRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportHeightmapPng16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportHeightmapRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportHeightmapPng16Fitted)->Unit(benchmark::kMillisecond);

// The largest heightmap a user may import, 16-bit PNG of rolling ground
// (compressing about as a real terrain does), made once.
const std::string& largestFile()
{
    static const std::string path = [] {
        const long side = 8193;
        std::vector<uint16_t> grid(size_t(side) * size_t(side));
        for (long r = 0; r < side; ++r)
            for (long c = 0; c < side; ++c)
                grid[size_t(c + r * side)] = uint16_t(
                    int16_t(6000 * std::sin(c * 0.0021) * std::cos(r * 0.0017) + 300 * std::sin(c * 0.05 + r * 0.03)));
        const std::string file = setting().path("largest.png");
        HeightmapInterchange::exportHeightmap(file, grid.data(), side, side);
        return file;
    }();
    return path;
}

void BM_PreviewHeader8193(benchmark::State& state)
{
    const std::string& path = largestFile();
    for (auto _ : state)
    {
        HeightmapInterchange::HeightmapHeader header;
        if (!HeightmapInterchange::probeHeightmap(path, header).empty())
            state.SkipWithError("probe failed");
        benchmark::DoNotOptimize(header.width);
    }
}
void BM_PreviewValues8193(benchmark::State& state)
{
    const std::string& path = largestFile();
    for (auto _ : state)
    {
        HeightmapInterchange::HeightmapFile file;
        if (!HeightmapInterchange::readHeightmap(path, file).empty())
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(file.span.highest);
    }
}
BENCHMARK(BM_PreviewHeader8193)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreviewValues8193)->Unit(benchmark::kMillisecond)->Iterations(3);

Ogre::Image layerImage()
{
    Ogre::Image image(Ogre::PF_BYTE_RGB, SIDE, SIDE);
    Ogre::uchar* p = image.getData();
    for (long i = 0; i < SIDE * SIDE; ++i, p += 3)
    {
        p[0] = Ogre::uchar(i % 251);
        p[1] = Ogre::uchar((i / SIDE) % 256);
        p[2] = 40;
    }
    return image;
}

void BM_ExportLayerImagePng(benchmark::State& state)
{
    setting();
    const Ogre::Image image = layerImage();
    const std::string path = setting().path("layers-out.png");
    for (auto _ : state)
        if (!HeightmapInterchange::exportLayerImage(path, image).empty())
            state.SkipWithError("export failed");
}
BENCHMARK(BM_ExportLayerImagePng)->Unit(benchmark::kMillisecond);

void BM_ImportLayerImagePng(benchmark::State& state)
{
    const std::string path = setting().path("layers-in.png");
    HeightmapInterchange::exportLayerImage(path, layerImage());
    for (auto _ : state)
    {
        const HeightmapInterchange::ImportedLayers l =
            HeightmapInterchange::importLayerImage(path, SIDE, SIDE, Ogre::PF_BYTE_RGB);
        if (!l.ok())
            state.SkipWithError(l.error.c_str());
        benchmark::DoNotOptimize(l.image.getData());
    }
}
BENCHMARK(BM_ImportLayerImagePng)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
