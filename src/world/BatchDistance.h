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

    // The full mesh out to FULL_PER_RADIUS radii, shortened for a costly
    // mesh by sqrt(FULL_TRIANGLES / its triangles) (what a kind draws near
    // the viewer grows with the square of the distance), within its bounds;
    // the stand-in from there as far as a single entity of the kind's size
    // is drawn (ViewDistance::forRadius), so that a painted forest stays in
    // view from across the map. The default world's tree (about 1,860
    // triangles, radius 5.4 m): full within 10 m; the pine (under 800) and
    // the rock: 10 m. A kind without a stand-in is drawn in full as far as a
    // single entity of its size.
    static constexpr float FULL_PER_RADIUS = 1.5f;
    static constexpr float FULL_TRIANGLES = 800.0f;
    static constexpr float FULL_LEAST = 1000.0f, FULL_MOST = 2000.0f;

    // `triangles`: the full mesh's (0: not known, no shortening).
    static BatchDistance forRadius(float radius, bool hasStandIn, float triangles = 0.0f);
};

} // namespace kafle
