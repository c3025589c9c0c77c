/*
 * Carries out scene graph changes on the nodes and objects it is handed, and keeps no state
 * between calls.
 */
#include "gui/SceneEdits.h"

#include <OgreException.h>
#include <OgreMovableObject.h>
#include <OgreSceneNode.h>

#include "ExceptionText.h"
#include "scene/PlacedNode.h"
#include "Kafle.h"

namespace kafle
{

namespace gui
{

void setShadowsOneLevel(Ogre::MovableObject* object, Ogre::SceneNode* joint, bool cast)
{
    if (object != nullptr)
        object->setCastShadows(cast);
    if (joint == nullptr)
        return;
    for (Ogre::Node* child : joint->getChildren())
    {
        // Children come as plain Ogre::Node, and only a SceneNode can have objects attached.
        Ogre::SceneNode* node = dynamic_cast<Ogre::SceneNode*>(child);
        if (node == nullptr)
            continue;
        for (Ogre::MovableObject* attached : node->getAttachedObjects())
            attached->setCastShadows(cast);
    }
}

bool isBelow(const Ogre::Node* node, const Ogre::Node* top)
{
    if (top == nullptr)
        return false;
    // The walk starts at the node itself, so a node counts as below itself; a null node gives
    // false.
    for (const Ogre::Node* n = node; n != nullptr; n = n->getParent())
        if (n == top)
            return true;
    return false;
}

bool deletePlacedObject(PlacedNode* joint, std::string& error)
{
    if (joint == nullptr)
    {
        error = "no joint node";
        return false;
    }
    try
    {
        // Attached objects go first, while the node that lists them still exists. After
        // destroyAllNodes the caller must not use `joint` again.
        joint->destroyAllAttachedMovableObjects();
        joint->destroyAllNodes();
        return true;
    }
    catch (const Ogre::Exception& e)
    {
        error = exceptionText(e);
        return false;
    }
}

} // namespace gui

} // namespace kafle
