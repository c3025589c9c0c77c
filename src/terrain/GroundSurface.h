#pragma once

#include <cstdint>

// The ground a heightmap describes, in world units: sample (column, row)
// stands at world x = (column - width / 2) * spacing, z = (row - height / 2)
// * spacing (integer halves, as the pages place their vertices), at its
// signed height. Between samples the height is blended from the four around.
// The brush outline, Drop to ground and the objects that follow an edit read
// the ground through it; no engine types, so tests call it directly.
struct GroundSurface
{
    const uint16_t* grid = nullptr;  // width x height samples, row after row
    long width = 0;
    long height = 0;
    float spacing = 20.0f;  // world units between neighbouring samples

    // Optional: the cells x0 <= c < x1, y0 <= r < y1 read from `patch` (row
    // after row) instead of the grid, e.g. the ground as it was before an
    // edit that has already been made.
    const uint16_t* patch = nullptr;
    long patchX0 = 0, patchY0 = 0, patchX1 = 0, patchY1 = 0;

    // Height of one sample (the patch's where it covers it); 0 outside the grid.
    float sample(long column, long row) const;

    // Column (or row) as a real of a world x (or z), and back.
    float columnOf(float x) const { return x / spacing + float(width / 2); }
    float rowOf(float z) const { return z / spacing + float(height / 2); }
    float xOf(float column) const { return (column - float(width / 2)) * spacing; }
    float zOf(float row) const { return (row - float(height / 2)) * spacing; }

    // The cell (its lowest column and row) that holds world (x, z): its four
    // corner samples give the height there. False off the grid (before the
    // first or beyond the last sample) or for a grid under 2 x 2.
    bool cellAt(float x, float z, long& column, long& row) const;
    // Bilinear height at world (x, z); false off the grid.
    bool heightAt(float x, float z, float& y) const;
    // The higher of the two heights the cell's two ways of cutting it into
    // triangles give at (x, z): a line drawn there is never under the drawn
    // ground, whichever diagonal the page mesh uses. False off the grid.
    bool ceilingAt(float x, float z, float& y) const;
};
