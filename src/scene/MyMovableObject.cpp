#include "scene/MyMovableObject.h"

#include "scene/MySceneNode.h"

namespace Ogre
{

MySceneNode* MyMovableObject::getJointNode() const
{
    return jointNodeOf(this);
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
