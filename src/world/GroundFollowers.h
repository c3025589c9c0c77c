#pragma once

#include "terrain/GridRectEdit.h"
#include "terrain/GroundSurface.h"
#include "world/GroundFollowEdit.h"

#include <OgreVector.h>

#include <string>
#include <vector>
#include "Kafle.h"

namespace Ogre
{
class SceneManager;
}

namespace kafle
{

// The placed objects that follow the ground an edit moves under them.
namespace GroundFollowers
{

// A placed object by its node's name, where it stands and the height of the
// ground under it before the edit.
struct Follower
{
    std::string key;
    Ogre::Vector3 position;
    float ground = 0.0f;
};

// The placed objects (joint nodes below the root with an entity, no
// character) whose origin stands over a cell of `area`, with the height of
// `ground` under them.
std::vector<Follower> over(Ogre::SceneManager* sceneManager, const CellRect& area, const GroundSurface& ground);

// Where the followers go on `ground` as it is now; those whose ground did
// not move stay out.
std::vector<ObjectMove> moves(const std::vector<Follower>& followers, const GroundSurface& ground);

} // namespace GroundFollowers

} // namespace kafle
