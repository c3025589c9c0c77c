#pragma once

#include <string>
#include "Kafle.h"

namespace Ogre
{
class Light;
class MovableObject;
class Node;
class SceneNode;
}

namespace kafle
{

class PlacedNode;

// The inspectors' changes to the scene graph, apart from their widgets.
namespace gui
{

// Shadow casting for the object and for everything attached to the joint
// node's direct children; deeper nodes and the joint's other objects keep
// their setting.
void setShadowsOneLevel(Ogre::MovableObject* object, Ogre::SceneNode* joint, bool cast);

// Whether `node` is `top` or lies below it.
bool isBelow(const Ogre::Node* node, const Ogre::Node* top);

// Destroys what hangs on the joint node and the node with all below it.
// False, with the engine's description in `error`, when the engine refuses;
// nothing is then known to be gone.
bool deletePlacedObject(PlacedNode* joint, std::string& error);

} // namespace gui

} // namespace kafle
