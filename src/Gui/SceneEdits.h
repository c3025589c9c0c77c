#pragma once

#include <string>

namespace Ogre
{
class Light;
class MovableObject;
class SceneNode;
class MySceneNode;
}

// The inspectors' changes to the scene graph, apart from their widgets.
namespace Gui
{

// Shadow casting for the object and for everything attached to the joint
// node's direct children; deeper nodes and the joint's other objects keep
// their setting.
void setShadowsOneLevel(Ogre::MovableObject* object, Ogre::SceneNode* joint, bool cast);

// Destroys what hangs on the joint node and the node with all below it.
// False, with the engine's description in `error`, when the engine refuses;
// nothing is then known to be gone.
bool deletePlacedObject(Ogre::MySceneNode* joint, std::string& error);

} // namespace Gui
