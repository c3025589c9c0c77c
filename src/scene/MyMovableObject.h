#pragma once

#include <OgreMovableObject.h>

namespace Ogre
{

class MySceneNode;

// The program's view of a picked engine object: it adds no fields, only the
// rule that resolves an object to the placed object's joint node. The
// registry's selected object and the inspectors hold objects in this form.
class MyMovableObject : public MovableObject
{
public:
    // The form in which a picked object is held. The class adds no fields,
    // so this is the same object seen through the program's type.
    static MyMovableObject* from(MovableObject* object)
    {
        return static_cast<MyMovableObject*>(object);
    }

    // The joint node of the placed object this object belongs to: the first
    // node with the joint flag on the way from the object's node to the root.
    // Null when the object hangs on no node or no joint node lies above it.
    MySceneNode* getJointNode() const;

    // The same climb, from a start node (which is tested first). Stops with
    // null at the root or at any node that is not a MySceneNode.
    static MySceneNode* getJointNode(MySceneNode* start);

    // The climb for any engine object, without the cast.
    static MySceneNode* jointNodeOf(const MovableObject* object);

private:
    MyMovableObject() = delete;
};

} // namespace Ogre
