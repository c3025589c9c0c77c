#pragma once

#include <cstdint>
#include <vector>

namespace worldgen
{

// Blue sky with soft clouds, size x size RGB pixels, tiling seamlessly
// (the sky dome repeats it).
std::vector<std::uint8_t> makeSkyTexture(int size);

} // namespace worldgen
