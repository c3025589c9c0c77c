#pragma once

#include <OgrePrerequisites.h>
#include <OgreString.h>

#include <unordered_map>
#include <unordered_set>
#include "Kafle.h"

namespace kafle
{

// Placed objects taken out of the scene graph by a delete (or by undoing an
// insert) and kept whole for undo: not drawn, not picked, not saved, but
// their node names stay taken, so that an undo brings each back under the
// name it had.
class DetachedNodes
{
public:
    // The subtree's names are taken in as it is now: a held subtree does not
    // change until it is put back or destroyed.
    void add(Ogre::SceneNode* node);
    // Before the subtree is destroyed: its names are read to let them go.
    void remove(Ogre::SceneNode* node);
    // Whether a node of that name is held (at any depth): one look-up.
    bool holdsName(const Ogre::String& name) const;
    size_t size() const { return nodes.size(); }

private:
    std::unordered_set<Ogre::SceneNode*> nodes;
    // name -> how many held nodes have it
    std::unordered_map<Ogre::String, size_t> names;
};

} // namespace kafle
