#pragma once

// The walk-mode view as the window tests and the whole-program benchmark
// predict it: the camera 1200 units east of and 700 above the player, looking
// at it, vertical field of view 45 degrees, in the 1024 x 768 window of the
// shipped ogre.cfg. World creation puts the player at (100, 0, 350). No
// engine: the prediction is checked against what the editor does.

#include "HeightmapFile.h"

#include <optional>

// A point or a direction in world space.
struct World
{
    double x = 0, y = 0, z = 0;
};

// A fractional heightmap position (column, row).
struct Sample
{
    double column, row;
};

constexpr World kPlayerStart{100, 0, 350};
constexpr int kViewWidth = 1024, kViewHeight = 768;

// Where the camera is when it follows a player standing at `player`.
World eyeOf(const World& player);
// Unit direction of the camera ray through a window pixel; the camera keeps
// its direction wherever the player goes.
World viewDirection(double px, double py);

// The first terrain point on the camera ray through a window pixel, found by
// marching the ray in steps of one unit over the heightmap; none within
// `reach` units of the eye. Off the map there is no ground.
std::optional<World> groundUnder(double px, double py, const HeightmapFile& heights,
                                 const World& player = kPlayerStart, double reach = 20000);

Sample sampleOf(const World& w);
