// CPU cost of the overview map's picture: drawing it whole (when the map
// first opens, or after an import) on worlds of 1000², 4096² and 8192²
// samples, and drawing again what one brush stamp of radius 40 touched (what
// an open map pays every few frames during a stroke), which should not grow
// with the world. Rolling ground and a painted layer image of the world's
// size. Links with kafle_lib and Google Benchmark; no engine is started.

#include "gui/ReliefPicture.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

using namespace kafle;
using kafle::gui::ReliefPicture;
using kafle::gui::ReliefSource;

namespace
{
struct World
{
    long side;
    std::vector<uint16_t> heights;
    std::vector<unsigned char> layers;

    explicit World(long s) : side(s), heights(size_t(s * s)), layers(size_t(s * s) * 3)
    {
        for (long r = 0; r < side; ++r)
            for (long c = 0; c < side; ++c)
            {
                const size_t i = size_t(c + r * side);
                heights[i] = uint16_t(int16_t(800 * std::sin(c * 0.013) * std::cos(r * 0.021)));
                layers[i * 3] = (unsigned char)(c * 7);
                layers[i * 3 + 1] = (unsigned char)(r * 3);
                layers[i * 3 + 2] = (unsigned char)((c + r) * 5);
            }
    }
    ReliefSource source() const
    {
        ReliefSource s;
        s.heights = heights.data();
        s.columns = s.rows = side;
        s.layers = layers.data();
        s.layerColumns = s.layerRows = side;
        return s;
    }
};

const World& world(long side)
{
    static World w1000(1000), w4096(4096), w8192(8192);
    return side == 1000 ? w1000 : (side == 4096 ? w4096 : w8192);
}

void WholePicture(benchmark::State& state)
{
    const World& w = world(state.range(0));
    ReliefPicture picture;
    for (auto _ : state)
    {
        picture.build(w.source());
        benchmark::DoNotOptimize(picture.pixels().data());
    }
}
BENCHMARK(WholePicture)->Arg(1000)->Arg(4096)->Arg(8192)->Unit(benchmark::kMillisecond)->UseRealTime();

void StampRedrawn(benchmark::State& state)
{
    const World& w = world(state.range(0));
    ReliefPicture picture;
    picture.build(w.source());
    long k = 0;
    for (auto _ : state)
    {
        // the stamp's square walks over the world, as a stroke's do
        const long c = 100 + (k * 37) % (w.side - 200), r = 100 + (k * 53) % (w.side - 200);
        ++k;
        benchmark::DoNotOptimize(picture.update(w.source(), CellRect{c - 40, r - 40, c + 41, r + 41}));
    }
}
BENCHMARK(StampRedrawn)->Arg(1000)->Arg(4096)->Arg(8192)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
