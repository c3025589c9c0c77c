#pragma once
#include "Kafle.h"

namespace kafle
{

// How far away a placed object is still drawn, by its size: far land is not
// littered with meshes too small to see, each costing a batch. Distances in
// world units, measured from the surface of the object's bounding sphere (the
// engine adds the radius). No engine types.
namespace ViewDistance
{
// Drawn while nearer than this many times its bounding radius: there the
// sphere is still about 18 pixels across in a 768-pixel-high view with the
// editor's 45-degree field of view (768 / (2 tan 22.5) / 100 x 2).
constexpr float PER_RADIUS = 100.0f;
// Nothing small vanishes within 30 m of the camera...
constexpr float NEAREST = 3000.0f;
// ...and nothing big is drawn beyond 1 km.
constexpr float FARTHEST = 100000.0f;

// The drawing distance of an object whose bounding radius, at its scale, is
// `radius`: PER_RADIUS x radius, within NEAREST..FARTHEST. A radius that is
// negative or not finite counts as 0 (an infinite one as the farthest).
float forRadius(float radius);
}

} // namespace kafle
