#pragma once

#include <vector>

#include "terrain/BrushTools.h"
#include "terrain/GroundSurface.h"
#include "Kafle.h"

namespace kafle
{

// The brush's outline on the ground: where a stamp at the cursor reaches and
// how its weight falls off, as lines draped over the heightmap. No engine
// types; the engine's line renderable only draws the points.
namespace OutlineMath
{
// Distance from the centre, as a fraction of the radius, at which the
// fall-off's weight has fallen to w (0 < w < 1): Linear 1 - w, Smooth where
// its smoothstep gives w. Constant keeps 1 over the whole disc and has no
// such distance: -1.
float reachOfWeight(BrushTools::Falloff falloff, float w);

// The rings that show the brush, as fractions of its radius, outermost
// first: the rim (1), where the disc ends; Linear and Smooth add the ring
// where the weight is half; Smooth also the edge of its flat top (weight
// 0.9). Constant shows the rim alone: the same weight up to it.
std::vector<float> ringFractions(BrushTools::Falloff falloff);

// Straight pieces a ring of that radius (in samples) is drawn with: about
// one per sample of its length, at least 24 and at most 512.
int ringSegments(float radiusSamples);

struct Point
{
    float x = 0, y = 0, z = 0;
};

// Two line lists (each pair of points one line): the rim, and the marks
// inside it (the fall-off's rings and a small cross on the centre sample).
struct Outline
{
    std::vector<Point> rim;
    std::vector<Point> marks;
};

// The outline of a stamp of `radius` samples at sample (column, row) — the
// sample a stamp at the cursor centres on. Its pieces are cut where they
// cross the edges of the pages' triangles, so that every point of every
// line lies `lift` world units above the ground as the pages draw it
// (GroundSurface::heightAt); pieces off the map are left out. A radius under
// one sample draws its rim at half a sample, so that the single stamped
// sample is ringed.
Outline outline(const GroundSurface& ground, long column, long row, long radius, BrushTools::Falloff falloff,
                float lift);
}

} // namespace kafle
