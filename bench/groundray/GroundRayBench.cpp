// Cost of a ground pick marched over the heightmap (HeightmapRay) on the
// largest world, 8192 x 8192 samples (164 km a side): a click or a mouse
// move of the brush outline asks it once. No engine: the march reads the
// samples only.
//
//  - Near: from 1200 units up, 30 degrees down, onto ground some 600
//    units away (a click on a loaded page, where the march is not needed);
//  - FarHill: from the map's corner, low over the ground, onto a hill on
//    the other side of the map;
//  - Across: level over every hill, corner to corner, a miss: the whole
//    diagonal, 3700 lattice cells, the worst case;
//  - AcrossCold: the same along 160 parallel diagonals a kilometre apart in
//    turn, so that the samples each reads are no longer in the caches from
//    the last time (as for a first click after other work);
//  - Random: rays from random places over the map in random directions,
//    down by 0 to 20 degrees (the most looked-at part of a view).

#include "terrain/GroundSurface.h"
#include "terrain/HeightmapRay.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using namespace kafle;

namespace
{
constexpr long SIZE = 8192;

// Rolling hills up to about 1500, one 6000 high hill near the high corner.
struct World
{
    std::vector<uint16_t> samples;
    GroundSurface ground;
    World() : samples(size_t(SIZE * SIZE))
    {
        for (long row = 0; row < SIZE; ++row)
            for (long column = 0; column < SIZE; ++column)
            {
                double h = 600 * std::sin(column * 0.013) * std::cos(row * 0.011) + 400 * std::sin(column * 0.002 + row * 0.003) + 500;
                const double dx = column - 7600.0, dz = row - 7600.0;
                h += 6000 * std::exp(-(dx * dx + dz * dz) / (2 * 150.0 * 150.0));
                samples[size_t(row * SIZE + column)] = uint16_t(int16_t(h));
            }
        ground.grid = samples.data();
        ground.width = ground.height = SIZE;
    }
};

World& world()
{
    static World w;
    return w;
}

HeightmapRay::Ray ray(float ox, float oy, float oz, float dx, float dy, float dz)
{
    HeightmapRay::Ray r;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    r.originX = ox;
    r.originY = oy;
    r.originZ = oz;
    r.directionX = dx / length;
    r.directionY = dy / length;
    r.directionZ = dz / length;
    return r;
}

void march(benchmark::State& state, const HeightmapRay::Ray& r, bool expectHit)
{
    const GroundSurface& g = world().ground;
    HeightmapRay::Hit hit;
    if (HeightmapRay::firstHit(g, r, hit) != expectHit)
        state.SkipWithError("the ray does not do what the benchmark says");
    for (auto _ : state)
    {
        bool got = HeightmapRay::firstHit(g, r, hit);
        benchmark::DoNotOptimize(got);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["distance"] = hit.t;
}

void Near(benchmark::State& state)
{
    march(state, ray(1000, 1200, 1000, 1, -std::tan(0.5236f), 0), true);
}

void FarHill(benchmark::State& state)
{
    // from (-80000, 2000, -80000) towards the hill at about (74000, 74000)
    march(state, ray(-80000, 2000, -80000, 1, 0.0035f * 0.7f, 1), true);
}

void Across(benchmark::State& state)
{
    march(state, ray(-81900, 20000, -81900, 1, 0, 1), false);
}

void AcrossCold(benchmark::State& state)
{
    const GroundSurface& g = world().ground;
    std::vector<HeightmapRay::Ray> rays;
    for (int k = 0; k < 160; ++k)
        rays.push_back(ray(-81900, 20000, -81900 + 1000.0f * float(k), 1, 0, 1));
    size_t k = 0;
    for (auto _ : state)
    {
        HeightmapRay::Hit hit;
        bool got = HeightmapRay::firstHit(g, rays[k++ % rays.size()], hit);
        benchmark::DoNotOptimize(got);
    }
}

void Random(benchmark::State& state)
{
    const GroundSurface& g = world().ground;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-80000, 80000), angle(0, 6.2831853f), down(0, 0.35f);
    std::vector<HeightmapRay::Ray> rays;
    for (int k = 0; k < 256; ++k)
    {
        const float a = angle(random), d = down(random);
        rays.push_back(ray(place(random), 2500, place(random), std::cos(a), -std::tan(d), std::sin(a)));
    }
    size_t k = 0, hits = 0;
    for (auto _ : state)
    {
        HeightmapRay::Hit hit;
        hits += HeightmapRay::firstHit(g, rays[k++ % rays.size()], hit);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit share"] = double(hits) / double(k);
}
}

BENCHMARK(Near)->Unit(benchmark::kMicrosecond);
BENCHMARK(FarHill)->Unit(benchmark::kMicrosecond);
BENCHMARK(Across)->Unit(benchmark::kMicrosecond);
BENCHMARK(AcrossCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(Random)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
