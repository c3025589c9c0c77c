#pragma once
#include "Kafle.h"

namespace kafle
{

// How a placed object rests on the ground: the rule of "Drop to ground" and
// of the objects that follow an edit of the ground under them. Heights in
// world units; no engine types.
namespace DropMath
{
// What of an object goes onto the ground.
enum class Rest
{
    // Its origin: the object files put it at the foot of a house, tree,
    // rock or crate, whose footing or trunk reaches on below it so that on
    // a slope the downhill side still meets the ground.
    Origin,
    // Its lowest point: an object placed by a point in its upper half (a
    // lamp post is placed by its lantern).
    LowestPoint
};

// bottom and top: the object's lowest and highest point relative to its
// origin (bottom <= top). The origin rests on the ground unless it lies
// above the object's middle; an object without extent (bottom == top)
// rests on its origin.
Rest restOf(float bottom, float top);

// Height of the origin that rests the object on ground of that height.
float restingHeight(float ground, float bottom, float top);

// An object follows ground that moved from `before` to `after` under its
// origin: it keeps its height above (or depth below) the ground, so what sat
// on the ground stays on it and what was placed above or sunk into it stays
// as far above or as deep.
inline float followingHeight(float originHeight, float before, float after)
{
    return originHeight + (after - before);
}
}

} // namespace kafle
