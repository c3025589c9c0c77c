/*
 * Does the terrain's arithmetic as plain functions without shared state: converting samples to and
 * from bytes, finding and naming pages, and mapping world positions to samples. Choosing pages
 * runs in two steps: a world position gives the centre page, and a disc around that page gives the
 * indices to load.
 */
#include "terrain/TerrainMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include "Kafle.h"

namespace kafle
{

namespace TerrainMath
{
size_t decodeSamples(const unsigned char* data, size_t byteCount, uint16_t* out, size_t count)
{
    // An odd last byte makes no sample: 5 bytes give 2, and the rest of out is zeroed.
    const size_t available = std::min(count, byteCount / 2);
    for (size_t k = 0; k < available; ++k)
        out[k] = static_cast<uint16_t>(data[2 * k] | (data[2 * k + 1] << 8));
    std::fill(out + available, out + count, uint16_t(0));
    return available;
}

void encodeSamples(const uint16_t* samples, size_t count, unsigned char* out)
{
    for (size_t k = 0; k < count; ++k)
    {
        out[2 * k] = static_cast<unsigned char>(samples[k] & 0xFF);
        out[2 * k + 1] = static_cast<unsigned char>(samples[k] >> 8);
    }
}

std::string pageName(int32_t firstColumn, int32_t firstRow)
{
    // The row follows x and the column follows y: column 5, row 7 gives "x:7y:5".
    return "x:" + std::to_string(firstRow) + "y:" + std::to_string(firstColumn);
}

int32_t pageOfCoordinate(int32_t v, int32_t pageSize)
{
    // With pages of 1000, 1500 gives page 2 and -1500 gives page -2.
    return static_cast<int32_t>(std::roundf(static_cast<float>(v) / static_cast<float>(pageSize)));
}

Cell centrePage(float x, float z, int32_t pageSize)
{
    return {pageOfCoordinate(static_cast<int32_t>(x), pageSize),
            pageOfCoordinate(static_cast<int32_t>(z), pageSize)};
}

float pageDistance(float ci, float cj, int32_t i, int32_t j)
{
    const float di = ci - static_cast<float>(i);
    const float dj = cj - static_cast<float>(j);
    return std::sqrt(di * di + dj * dj);
}

std::vector<Cell> pagesInDisc(int32_t b, int32_t c, int32_t radius)
{
    std::vector<Cell> pages;
    const float r = static_cast<float>(radius);
    for (int32_t i = b - radius; i <= b + radius; ++i)
        for (int32_t j = c - radius; j <= c + radius; ++j)
            if (r > pageDistance(static_cast<float>(b), static_cast<float>(c), i, j))
                pages.push_back({i, j});
    return pages;
}

int32_t refreshHalfWidth(int32_t pageRadius)
{
    // A radius of 5 gives 1, a radius of 7 gives 2.
    return static_cast<int32_t>(std::lround(static_cast<double>(pageRadius) / 3.5));
}

float worldToSample(float v, int32_t pageSize, int32_t samplesPerPage, int32_t gridSize)
{
    // pageSize must be at least samplesPerPage, or the step becomes 0. With 1000 and 50 the step
    // is 20, so v = -30 in a grid of 1024 gives -2 + 512 = 510.
    const int32_t step = pageSize / samplesPerPage;
    return std::floor(v / static_cast<float>(step)) + static_cast<float>(gridSize / 2);
}

HeightRange pageHeightRange(float min, float max)
{
    if (min == 0.0f && max == 0.0f)
        max = 2.0f;
    return {min, max};
}

float paintGain(int32_t strength)
{
    return static_cast<float>(strength) / 150.0f * 0.5f;
}

}

} // namespace kafle
