#pragma once
#include "Kafle.h"

namespace kafle
{

// How far the instances of one kind are drawn from a batch, by the kind's
// bounding radius (world units, at scale 1). The software rasteriser's time
// goes with the triangles and pixels drawn, so the full mesh is kept to the
// few instances near the viewer, a few-dozen-triangle stand-in (when the kind
// has one) draws the middle distance, and beyond that a kind is not drawn.
// Distances are from the viewer to the nearest point of a batch's region.
// No engine types.
struct BatchDistance
{
    float full = 0.0f;  // the full mesh within this
    float far = 0.0f;   // the stand-in (or, without one, the full mesh) within this
    float shadow = 0.0f; // casts shadows within this

    // Full detail out to FULL_PER_RADIUS radii, the stand-in out to
    // FAR_PER_RADIUS radii, each within its bounds (the 5 m tree: about 16 m
    // and 43 m: nearer, the stand-in's coarse crown shows; where objects stand as thick as a forest, nearer ones hide
    // everything beyond that). A kind without a stand-in is drawn in full as far as a
    // single entity of its size (ViewDistance::forRadius).
    static constexpr float FULL_PER_RADIUS = 3.0f;
    static constexpr float FAR_PER_RADIUS = 8.0f;
    static constexpr float FULL_LEAST = 600.0f, FULL_MOST = 2000.0f;
    static constexpr float FAR_LEAST = 1500.0f, FAR_MOST = 4500.0f;

    static BatchDistance forRadius(float radius, bool hasStandIn);
};

} // namespace kafle
