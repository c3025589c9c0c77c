#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>
#include "Kafle.h"

namespace kafle
{

// Triangle list of a regular grid of meshWidth x meshHeight vertices stored
// row after row. Each cell gives two triangles wound counter-clockwise when
// grid columns run towards -X and rows towards +Z, seen from +Y. A double
// sided list repeats the cells with the rows walked downwards, which reverses
// the winding.
std::vector<uint16_t> pageGridIndices(unsigned meshWidth, unsigned meshHeight, bool doubleSided);

} // namespace kafle
