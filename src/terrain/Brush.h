#pragma once

#include "terrain/BrushTools.h"
#include "Kafle.h"

namespace kafle
{

// Everything a stamp or a stroke of the brush uses, as one value: the
// windows change the world's brush, and a stroke keeps its own copy from its
// first stamp to its end, so a change made during a drag waits for the next
// one. Layer 0 sculpts the heightmap with the tool; layers 1..3 paint the
// red, green or blue channel of the layer image (the tool is not used).
struct Brush
{
    BrushTools::Tool tool = BrushTools::Tool::RaiseLower;
    BrushTools::Falloff falloff = BrushTools::Falloff::Linear;
    // Radius in heightmap samples, and how hard one stamp pushes.
    long size = 10;
    int strength = 50;
    int layer = 0;
    // Set height's target and the noise seed; Flatten's target is the height
    // under the first stamp of each stroke.
    BrushTools::Parameters parameters;

    bool sculpts() const { return layer == 0; }
};

} // namespace kafle
