#pragma once

#include <OgrePrerequisites.h>
#include <OgreString.h>

#include <vector>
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
    void add(Ogre::SceneNode* node);
    void remove(Ogre::SceneNode* node);
    // Whether a node of that name is held (at any depth).
    bool holdsName(const Ogre::String& name) const;
    size_t size() const { return nodes.size(); }

private:
    std::vector<Ogre::SceneNode*> nodes;
};

} // namespace kafle
