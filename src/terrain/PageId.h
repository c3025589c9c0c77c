#pragma once

#include <cstdint>
#include <string>
#include "Kafle.h"

namespace kafle
{

// Name and heightmap origin of one terrain page.
struct PageId
{
    std::string name;         // "x:" + first row + "y:" + first column
    int32_t firstColumn = 0;  // sample at the page's low-X edge
    int32_t firstRow = 0;     // sample at the page's low-Z edge
};

} // namespace kafle
