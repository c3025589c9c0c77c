#include "scene/PickedObject.h"

#include <OgreMovableObject.h>

#include "scene/PlacedNode.h"
#include "Kafle.h"

namespace kafle
{

// reinterpret_cast there and back returns the original pointer; PickedObject
// has no alignment requirement stricter than the engine object's.
PickedObject* PickedObject::from(MovableObject* object)
{
    return reinterpret_cast<PickedObject*>(object);
}

MovableObject* PickedObject::engineObject(const PickedObject* held)
{
    return reinterpret_cast<MovableObject*>(const_cast<PickedObject*>(held));
}

PlacedNode* PickedObject::getJointNode(const PickedObject* held)
{
    return jointNodeOf(engineObject(held));
}

PlacedNode* PickedObject::getJointNode(PlacedNode* start)
{
    SceneNode* node = start;
    while (node != nullptr)
    {
        auto* placed = dynamic_cast<PlacedNode*>(node);
        if (placed == nullptr)
            return nullptr; // the root, "Kafle" or another engine-made node
        if (placed->isJoint())
            return placed;
        node = node->getParentSceneNode();
    }
    return nullptr;
}

PlacedNode* PickedObject::jointNodeOf(const MovableObject* object)
{
    if (object == nullptr)
        return nullptr;
    SceneNode* parent = object->getParentSceneNode();
    if (parent == nullptr)
        return nullptr;
    return getJointNode(dynamic_cast<PlacedNode*>(parent));
}

} // namespace kafle
