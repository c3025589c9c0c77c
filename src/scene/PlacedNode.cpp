#include "scene/PlacedNode.h"

#include <OgreMovableObject.h>
#include <OgreSceneManager.h>

#include <vector>
#include "scene/PlacedNodeEvents.h"
#include "Kafle.h"

namespace kafle
{

PlacedNode::PlacedNode(SceneManager* creator) : SceneNode(creator)
{
}

PlacedNode::PlacedNode(SceneManager* creator, const String& name)
    : SceneNode(creator, name)
{
}

PlacedNode::~PlacedNode()
{
    // The scene manager keeps a list of tracking nodes; leaving this one in
    // it would leave a dangling pointer behind for the next update.
    if (getAutoTrackTarget() != nullptr)
        setAutoTracking(false);
    // Leave the parent while still a PlacedNode, so that the listeners hear
    // of it: one that keeps the node by pointer must not be left holding it.
    if (Node* parent = getParent())
        parent->removeChild(this);
}

void PlacedNode::setParent(Node* parent)
{
    const bool had = getParent() != nullptr;
    SceneNode::setParent(parent);
    if (PlacedNodeEvents* events = PlacedNodeEvents::of(getCreator()))
    {
        if (had)
            events->detached(*this);
        if (parent != nullptr)
            events->attached(*this);
    }
}

void PlacedNode::_updateBounds()
{
    SceneNode::_updateBounds();
    if (PlacedNodeEvents* events = PlacedNodeEvents::of(getCreator()))
        events->moved(*this);
}

void PlacedNode::destroyAllAttachedMovableObjects()
{
    // Destroying an object detaches it and so changes the node's list:
    // work on a copy.
    const ObjectMap attached = getAttachedObjects();
    for (MovableObject* object : attached)
        getCreator()->destroyMovableObject(object);
}

void PlacedNode::destroyAllNodes()
{
    // A destroyed child leaves this node's child list: work on a copy.
    const ChildNodeMap children = getChildren();
    for (Node* child : children)
    {
        if (auto* placed = dynamic_cast<PlacedNode*>(child))
            placed->destroyAllNodes();
        else
            removeChild(child); // not ours to delete; just let go of it
    }

    detachAllObjects();
    if (Node* parent = getParent())
        parent->removeChild(this);
    delete this;
}

} // namespace kafle
