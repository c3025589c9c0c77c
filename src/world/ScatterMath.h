#pragma once

#include "terrain/GroundSurface.h"
#include "world/SpacingGrid.h"

#include <cstdint>
#include <unordered_set>
#include <vector>
#include "Kafle.h"

namespace kafle
{

// What one drag of the scatter brush places or erases. Lengths in world
// units (1 cm), angles in degrees.
struct ScatterSettings
{
    // Instances per 100 m² (10^6 square units) before the slope limit and the
    // spacing take their share. Three trees per 100 m² make a light wood.
    double density = 3.0;
    float scaleMin = 0.8f;
    float scaleMax = 1.2f;
    // A random turn about the vertical (else each instance faces as its file).
    bool randomTurn = true;
    // The instance's up follows the ground's normal (else it stands upright).
    bool leanWithSlope = false;
    // Ground steeper than this gets nothing.
    float slopeLimit = 35.0f;
    // No instance closer than this to another object, old or new.
    float minSpacing = 150.0f;
    uint32_t seed = 1;
    // The drag removes instances of the chosen kinds instead of placing.
    bool erase = false;

    bool operator==(const ScatterSettings& o) const
    {
        return density == o.density && scaleMin == o.scaleMin && scaleMax == o.scaleMax &&
               randomTurn == o.randomTurn && leanWithSlope == o.leanWithSlope && slopeLimit == o.slopeLimit &&
               minSpacing == o.minSpacing && seed == o.seed && erase == o.erase;
    }
};

// Where the scatter brush puts instances and which it erases. No engine:
// reads the ground through a GroundSurface and old objects through a
// SpacingGrid.
//
// Placing: the world is cut into square cells of 1 / density each, anchored
// at world (0, 0); each cell holds one candidate whose place in the cell,
// kind, scale and turn are hashed from (seed, cell). A stamp offers the
// candidates of the cells whose candidate lies in its disc and that the
// drag has not offered yet, row by row. So the result depends only on the
// seed and the stamps' centres (no clock, no shared generator); overlapping
// stamps of one drag never offer a cell twice, and the density comes out as
// chosen however the stamps overlap. A candidate is dropped over no ground,
// on ground steeper than the limit, or closer than the spacing (at least 1
// unit, so a drag repeated with the same seed never stacks copies) to a
// point of the grid; an accepted one is added to the grid with id -1.
namespace ScatterMath
{

struct Placement
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
    // Orientation as a unit quaternion (w, x, y, z), the engine's order.
    float qw = 1.0f, qx = 0.0f, qy = 0.0f, qz = 0.0f;
    float scale = 1.0f;
    int kind = 0;  // 0 .. kindCount - 1
    bool operator==(const Placement& o) const
    {
        return x == o.x && y == o.y && z == o.z && qw == o.qw && qx == o.qx && qy == o.qy && qz == o.qz &&
               scale == o.scale && kind == o.kind;
    }
};

// Side of a candidate's cell for a density per 100 m², in world units;
// densities are clamped to MIN_DENSITY .. MAX_DENSITY.
constexpr double MIN_DENSITY = 0.01;
constexpr double MAX_DENSITY = 1000.0;
double cellSide(double density);

// The slope of the ground at world (x, z) in degrees, from the normal of the
// nearest sample; false off the map.
bool slopeAt(const GroundSurface& ground, float x, float z, float& degrees, float normal[3]);

// One stamp of radius `radius` (world units) centred at world (cx, cz):
// the instances it places, `kindCount` kinds to choose from (none when 0).
// `offered` keeps the cells the drag has offered (start each drag empty);
// `taken` holds the points instances keep their spacing from.
std::vector<Placement> stamp(const GroundSurface& ground, const ScatterSettings& settings, int kindCount, float cx,
                             float cz, float radius, SpacingGrid& taken, std::unordered_set<uint64_t>& offered);

// Erasing: the ids of the grid's points within the disc whose kind
// (`kindOfId[id]`) is one of the chosen (`chosen[kind]`), smallest id first;
// ids outside kindOfId, negative kinds and unchosen kinds are kept.
std::vector<int64_t> eraseUnder(const SpacingGrid& objects, const std::vector<int>& kindOfId,
                                const std::vector<bool>& chosen, float cx, float cz, float radius);

} // namespace ScatterMath

} // namespace kafle
