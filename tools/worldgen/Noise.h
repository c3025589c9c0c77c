#pragma once

#include <cstdint>

// Deterministic noise for the media generator. Everything is derived from
// integer hashes, so the output does not depend on the standard library's
// random engines and is the same on every run and machine.
namespace worldgen
{

// 32-bit integer hash of a lattice point and a seed.
std::uint32_t hash2(std::int32_t x, std::int32_t y, std::uint32_t seed);

// Uniform value in [0, 1) from a lattice point.
float hashUnit(std::int32_t x, std::int32_t y, std::uint32_t seed);

// Gradient noise in roughly [-1, 1]. With period > 0 the lattice wraps every
// `period` units in x and y, which makes textures built from it tile.
float gradientNoise(float x, float y, std::uint32_t seed, int period = 0);
// The same with separate periods along x and y (for stretched patterns).
float gradientNoise(float x, float y, std::uint32_t seed, int periodX, int periodY);

// Sum of `octaves` gradient-noise layers; each layer doubles the frequency
// (and the period) and multiplies the amplitude by `gain`. Normalised so the
// result stays roughly in [-1, 1].
float fbm(float x, float y, int octaves, std::uint32_t seed, int period = 0, float gain = 0.5f);

// 1 - |noise| summed over octaves: sharp crests, used for cracks and strata.
float ridged(float x, float y, int octaves, std::uint32_t seed, int period = 0);

// Distance to the nearest feature point of a jittered grid, in cell units
// (0 at a point, up to about 1). The grid wraps every `period` cells.
// Optionally gives the distance to the second nearest point (cell borders
// lie where the two are equal) and a hash identifying the nearest cell.
float cellular(float x, float y, std::uint32_t seed, int period, float* secondDistance = nullptr,
               std::uint32_t* nearestId = nullptr);

// Hermite step between edge0 and edge1, clamped; edge0 may exceed edge1.
float smoothstep(float edge0, float edge1, float x);

// Small sequential generator (SplitMix32 style) for placing things.
class Sequence
{
public:
    explicit Sequence(std::uint32_t seed) : state(seed) {}
    std::uint32_t next();
    // Uniform in [lo, hi).
    float uniform(float lo, float hi);

private:
    std::uint32_t state;
};

} // namespace worldgen
