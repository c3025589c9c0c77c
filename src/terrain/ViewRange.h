#pragma once
#include "Kafle.h"

namespace kafle
{

// Clip distances for a camera at world (x, y, z), heightAbove the ground,
// over a map of width x height samples `spacing` world units apart centred
// on the origin: the far clip reaches the map's farthest corner from
// anywhere (never under 5000), the near clip grows a little with the height
// (depth precision over a far clip of a whole world) but stays 25 near the
// ground, where objects are edited up close.
struct ViewRange
{
    float nearClip = 25.0f;
    float farClip = 5000.0f;
};
ViewRange viewRange(float x, float y, float z, float heightAbove, long width, long height, float spacing);

// The ground's default distance haze (linear, world units) when the scene
// names no fog: clear over the near part of the map, thick at its far side.
struct HazeRange
{
    float start = 0.0f;
    float end = 0.0f;
};
HazeRange defaultHazeRange(long width, long height, float spacing);
// The default haze lies in a layer this thick (world units) on the ground.
constexpr float DEFAULT_HAZE_LAYER = 3000.0f;

} // namespace kafle
