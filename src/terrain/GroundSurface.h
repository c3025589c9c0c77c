#pragma once

#include <cstdint>
#include "Kafle.h"

namespace kafle
{

// The ground as the terrain pages draw it, in world units. Sample (column,
// row) of the heightmap stands at world x = (column - width / 2) * spacing,
// z = (row - height / 2) * spacing (spacing = pageSize / samplesPerPage,
// integer halves). Page (i, j) covers x from i * pageSize to (i + 1) *
// pageSize with a lattice of TerrainMath::pageSegments cells each way (one a
// sample), each vertex showing the sample TerrainMath::vertexSampleOffset
// gives for its place (0 past the map's edge), each cell cut into two triangles along the
// diagonal from its (high x, low z) corner to its (low x, high z) corner.
// The brush outline, Drop to ground and the objects that follow an edit read
// the ground through this; no engine types, so tests call it directly.
struct GroundSurface
{
    const uint16_t* grid = nullptr;  // width x height samples, row after row
    long width = 0;
    long height = 0;
    int pageSize = 1000;
    int samplesPerPage = 50;

    // Optional: the cells x0 <= c < x1, y0 <= r < y1 read from `patch` (row
    // after row) instead of the grid, e.g. the ground as it was before an
    // edit that has already been made.
    const uint16_t* patch = nullptr;
    long patchX0 = 0, patchY0 = 0, patchX1 = 0, patchY1 = 0;

    // Height of one sample (the patch's where it covers it); 0 outside the grid.
    float sample(long column, long row) const;

    // World units between neighbouring samples.
    float spacing() const { return float(pageSize / samplesPerPage); }
    // Column (or row) as a real of a world x (or z), and back.
    float columnOf(float x) const { return x / spacing() + float(width / 2); }
    float rowOf(float z) const { return z / spacing() + float(height / 2); }
    float xOf(float column) const { return (column - float(width / 2)) * spacing(); }
    float zOf(float row) const { return (row - float(height / 2)) * spacing(); }

    // The drawn height at world (x, z): on the triangle of the page's lattice
    // there. False where no page of the map stands.
    bool heightAt(float x, float z, float& y) const;
    // The higher of the heights the lattice cell's two possible cuts give at
    // (x, z): a line drawn there is never under the drawn ground, even were
    // the pages to cut their cells the other way. False where heightAt is.
    bool ceilingAt(float x, float z, float& y) const;

    // How many samples a page vertex may stand from the sample it shows, so
    // that the ground drawn over a sample may change when a sample this far
    // away does.
    long reach() const;
};

} // namespace kafle
