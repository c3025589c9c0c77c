#pragma once

#include <OgrePrerequisites.h>
#include <OgreString.h>
#include "Kafle.h"

namespace kafle
{

// Stable names of scene nodes for steps of the edit history: a node's own
// name, or, for an unnamed node, "#" plus the name of the first entity or
// light attached to it (those names are unique in the scene manager).
namespace NodeLookup
{

Ogre::String keyOf(const Ogre::SceneNode* node);

// The node with that key below the scene root (the terrain's subtree
// "Kafle" aside), or null. One look-up where the scene has a
// PlacedNodeIndex installed, a walk of the graph otherwise.
Ogre::SceneNode* find(Ogre::SceneManager* sceneManager, const Ogre::String& key);

// The node with that name in the subtree of `top` (top included), or null.
Ogre::SceneNode* findBelow(Ogre::SceneNode* top, const Ogre::String& name);

} // namespace NodeLookup

} // namespace kafle
