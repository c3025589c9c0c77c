#pragma once

#include <cstddef>

namespace Ogre
{

class MovableObject;
class MySceneNode;

// The form in which the program holds a picked engine object (the registry's
// selected object, the inspectors). It is a handle type, not a subclass: no
// object of this type ever exists, a MyMovableObject* is the engine object's
// address under another pointer type. Converting it back with engineObject()
// gives the original pointer; nothing is ever called through the handle, so no
// engine object is treated as a type it is not.
class MyMovableObject
{
public:
    MyMovableObject() = delete;

    // The handle of an engine object (null for null).
    static MyMovableObject* from(MovableObject* object);
    // The engine object behind a handle (null for null).
    static MovableObject* engineObject(const MyMovableObject* held);

    // The joint node of the placed object the held object belongs to: the
    // first node with the joint flag on the way from the object's node to the
    // root. Null for a null handle, an object on no node, or when no joint
    // node lies above it.
    static MySceneNode* getJointNode(const MyMovableObject* held);

    // The same climb, from a start node (which is tested first). Stops with
    // null at the root or at any node that is not a MySceneNode.
    static MySceneNode* getJointNode(MySceneNode* start);
    static MySceneNode* getJointNode(std::nullptr_t) { return nullptr; }

    // The climb for an engine object that is not held as a handle.
    static MySceneNode* jointNodeOf(const MovableObject* object);
};

} // namespace Ogre
