#include "scene/MyMovableObject.h"

#include <OgreMovableObject.h>

#include "scene/MySceneNode.h"

namespace Ogre
{

// reinterpret_cast there and back returns the original pointer; MyMovableObject
// has no alignment requirement stricter than the engine object's.
MyMovableObject* MyMovableObject::from(MovableObject* object)
{
    return reinterpret_cast<MyMovableObject*>(object);
}

MovableObject* MyMovableObject::engineObject(const MyMovableObject* held)
{
    return reinterpret_cast<MovableObject*>(const_cast<MyMovableObject*>(held));
}

MySceneNode* MyMovableObject::getJointNode(const MyMovableObject* held)
{
    return jointNodeOf(engineObject(held));
}

MySceneNode* MyMovableObject::getJointNode(MySceneNode* start)
{
    SceneNode* node = start;
    while (node != nullptr)
    {
        auto* placed = dynamic_cast<MySceneNode*>(node);
        if (placed == nullptr)
            return nullptr; // the root, "Kafle" or another engine-made node
        if (placed->isJoint())
            return placed;
        node = node->getParentSceneNode();
    }
    return nullptr;
}

MySceneNode* MyMovableObject::jointNodeOf(const MovableObject* object)
{
    if (object == nullptr)
        return nullptr;
    SceneNode* parent = object->getParentSceneNode();
    if (parent == nullptr)
        return nullptr;
    return getJointNode(dynamic_cast<MySceneNode*>(parent));
}

} // namespace Ogre
