#pragma once

#include <cstdint>
#include <vector>

// The default world's terrain: heights of the heightmap (1000 x 1000 for the
// shipped world, any size for new ones) and the blend weights of its layer
// image. World <-> sample mapping follows the
// editor: X = (column - width/2) * 20, Z = (row - height/2) * 20.
namespace worldgen
{

constexpr int worldSamples = 1000;
constexpr float sampleSpacing = 20.0f;
// Where the player starts; the ground there is kept gentle and near 0.
constexpr float startX = 100.0f;
constexpr float startZ = 350.0f;

// Crest lines of the steep ridges (world X, Z of both ends).
struct RidgeLine
{
    float x1, z1, x2, z2;
};
const std::vector<RidgeLine>& ridgeLines();

// The plateau's ramp: from its foot up to the plateau's edge (world X, Z).
RidgeLine plateauRampLine();

// North edge (world Z) of the shipped 1000 x 1000 world.
constexpr float defaultNorthEdge = -(worldSamples / 2) * sampleSpacing;

// Height (world units) of the terrain at a world position. The mountains for
// the skyline follow the map's north edge; everything else keeps its world
// position, so a bigger map has more hills rather than stretched ones.
float terrainHeight(float worldX, float worldZ, float northEdge = defaultNorthEdge);

// width x height samples in row-major order, sample (c, r) at element c + r * width.
std::vector<std::int16_t> generateHeightmap(int width, int height);

// The same layout, every sample 0.
std::vector<std::int16_t> flatHeightmap(int width, int height);

// The file layout of "mapa.bin": samples in grid order, 2 bytes each, little-endian.
std::vector<std::uint8_t> encodeHeightmap(const std::vector<std::int16_t>& samples);

// Steepest rise (height units per world unit) at sample (c, r), by central
// differences clamped at the border.
float slopeAt(const std::vector<std::int16_t>& samples, int width, int height, int c, int r);

struct LayerWeights
{
    float dark;  // red: the dark layer over the dirt base
    float grass; // green
    float rock;  // blue
};

// Blend weights for one spot: rock on steep ground, grass on gentle ground,
// bare dirt in the low parts. `patch` in [-1, 1] breaks up the grass and
// darkens the dirt in places; `path` in [0, 1] wears the grass away.
LayerWeights layerWeights(float height, float slope, float patch, float path);

// The layer image: width x height RGB pixels (3 bytes each, row-major),
// pixel (c, r) belonging to sample (c, r).
std::vector<std::uint8_t> generateLayerImage(const std::vector<std::int16_t>& samples, int width, int height);

} // namespace worldgen
