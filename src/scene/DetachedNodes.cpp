#include "scene/DetachedNodes.h"

#include <OgreSceneNode.h>

#include <algorithm>

#include "scene/NodeLookup.h"
#include "Kafle.h"

namespace kafle
{

void DetachedNodes::add(Ogre::SceneNode* node)
{
    if (node != nullptr && std::find(nodes.begin(), nodes.end(), node) == nodes.end())
        nodes.push_back(node);
}

void DetachedNodes::remove(Ogre::SceneNode* node)
{
    nodes.erase(std::remove(nodes.begin(), nodes.end(), node), nodes.end());
}

bool DetachedNodes::holdsName(const Ogre::String& name) const
{
    if (name.empty())
        return false;
    for (Ogre::SceneNode* node : nodes)
        if (NodeLookup::findBelow(node, name) != nullptr)
            return true;
    return false;
}

} // namespace kafle
