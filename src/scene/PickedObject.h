#pragma once

#include <cstddef>
#include "Kafle.h"

namespace Ogre
{
class MovableObject;
}

namespace kafle
{

class PlacedNode;

// The form in which the program holds a picked engine object (the world's
// selected object, the inspectors). It is a handle type, not a subclass: no
// object of this type ever exists, a PickedObject* is the engine object's
// address under another pointer type. Converting it back with engineObject()
// gives the original pointer; nothing is ever called through the handle, so no
// engine object is treated as a type it is not.
class PickedObject
{
public:
    PickedObject() = delete;

    // The handle of an engine object (null for null).
    static PickedObject* from(MovableObject* object);
    // The engine object behind a handle (null for null).
    static MovableObject* engineObject(const PickedObject* held);

    // The joint node of the placed object the held object belongs to: the
    // first node with the joint flag on the way from the object's node to the
    // root. Null for a null handle, an object on no node, or when no joint
    // node lies above it.
    static PlacedNode* getJointNode(const PickedObject* held);

    // The same climb, from a start node (which is tested first). Stops with
    // null at the root or at any node that is not a PlacedNode.
    static PlacedNode* getJointNode(PlacedNode* start);
    static PlacedNode* getJointNode(std::nullptr_t) { return nullptr; }

    // The climb for an engine object that is not held as a handle.
    static PlacedNode* jointNodeOf(const MovableObject* object);
};

} // namespace kafle
