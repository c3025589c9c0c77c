#pragma once

#include <cstdint>
#include <vector>

// Seamless ground textures for the terrain layers: size x size RGB pixels,
// 3 bytes each, row-major. Every pattern is built on lattices that wrap at
// the texture's edge, so the images tile without seams.
namespace worldgen
{

std::vector<std::uint8_t> makeDirtTexture(int size);
std::vector<std::uint8_t> makeRockTexture(int size);
std::vector<std::uint8_t> makeGrassTexture(int size);

} // namespace worldgen
