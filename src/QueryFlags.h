#pragma once

#include <cstdint>
#include "Kafle.h"

namespace kafle
{

// Query flags of the world's entities, and the masks of the ray queries that
// look for them. Picking compares an entity's whole flag value with
// TERRAIN_QUERY_FLAG.

// Terrain pages.
constexpr uint32_t TERRAIN_QUERY_FLAG = 4;
// What stops a walk: the player, the 3D pointer, and the scene objects whose
// file gives them `queryflag` 1 (houses, trees, rocks...).
constexpr uint32_t OBSTACLE_QUERY_FLAG = 2;

// The key under which a terrain page's entity carries, in its user object
// bindings, the ground it draws (a GroundSurface): rays meet a page through
// the heightmap rather than through its thousands of triangles.
constexpr const char* PAGE_GROUND_KEY = "kafle.ground";

} // namespace kafle
