#pragma once

#include <OgrePrerequisites.h>
#include <OgreString.h>

#include <vector>
#include "Kafle.h"

namespace kafle
{

// Names in the scene graph and the scene manager, for the name-clash rule
// and for tests that compare what a read built.
namespace SceneQueries
{

// Names of all nodes below `top` (not `top` itself), depth first, parents
// before their children; none for a null node. Unnamed nodes give "".
std::vector<Ogre::String> nodeNames(const Ogre::Node* top);

// Names of all lights the scene manager holds, in the manager's order.
std::vector<Ogre::String> lightNames(Ogre::SceneManager* sceneManager);

// Merges the world boxes of the entities on `node` and below it into `box`.
void mergeEntityBounds(Ogre::SceneNode* node, Ogre::AxisAlignedBox& box);

} // namespace SceneQueries

} // namespace kafle
