/*
 * Keeps a set of held nodes and, beside it, a count of the names in their subtrees. add() and
 * remove() walk the same subtree, one counting up and the other down, so the counts match only if
 * the subtree is unchanged in between.
 */
#include "scene/DetachedNodes.h"

#include <OgreSceneNode.h>

#include "Kafle.h"

namespace kafle
{

namespace
{
template <class Visit>
void forEachNamed(Ogre::Node* node, Visit visit)
{
    if (!node->getName().empty())
        visit(node->getName());
    for (Ogre::Node* child : node->getChildren())
        forEachNamed(child, visit);
}
} // namespace

void DetachedNodes::add(Ogre::SceneNode* node)
{
    if (node == nullptr || !nodes.insert(node).second)
        return;
    forEachNamed(node, [this](const Ogre::String& name) { ++names[name]; });
}

void DetachedNodes::remove(Ogre::SceneNode* node)
{
    if (nodes.erase(node) == 0)
        return;
    forEachNamed(node, [this](const Ogre::String& name) {
        const auto it = names.find(name);
        // Two held nodes called "rock" count 2; the name becomes free only when the second goes.
        if (it != names.end() && --it->second == 0)
            names.erase(it);
    });
}

bool DetachedNodes::holdsName(const Ogre::String& name) const
{
    return !name.empty() && names.count(name) != 0;
}

} // namespace kafle
