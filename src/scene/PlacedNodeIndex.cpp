/*
 * Finds placed nodes by name. Named nodes enter when their subtree is attached, even to a parent
 * outside the graph, and a node leaves when it loses its own parent. Nodes below a detached one
 * stay listed, so inScene uses reachable to check that a match really hangs under the root.
 */
#include "scene/PlacedNodeIndex.h"

#include "scene/PlacedNode.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include "Kafle.h"

namespace kafle
{

namespace
{
constexpr const char* INDEX_KEY = "kafle.placedIndex";
}

PlacedNodeIndex::PlacedNodeIndex(SceneManager* scene, PlacedNodeEvents& events) : scene(scene), events(events)
{
    scene->getRootSceneNode()->getUserObjectBindings().setUserAny(INDEX_KEY, Any(this));
    events.add(this);
    for (Node* child : scene->getRootSceneNode()->getChildren())
        listBelow(child);
}

PlacedNodeIndex::~PlacedNodeIndex()
{
    events.remove(this);
    scene->getRootSceneNode()->getUserObjectBindings().eraseUserAny(INDEX_KEY);
}

PlacedNodeIndex* PlacedNodeIndex::of(SceneManager* scene)
{
    if (scene == nullptr)
        return nullptr;
    const Any& bound = scene->getRootSceneNode()->getUserObjectBindings().getUserAny(INDEX_KEY);
    return bound.has_value() ? any_cast<PlacedNodeIndex*>(bound) : nullptr;
}

void PlacedNodeIndex::listBelow(Node* node)
{
    if (auto* placed = dynamic_cast<PlacedNode*>(node))
        list(*placed);
    for (Node* child : node->getChildren())
        listBelow(child);
}

// The climb starts at the node itself, so the root does not count as lying below itself, and a
// node named "Kafle" hides itself and whatever is under it. Running out of parents means the
// subtree is detached.
bool PlacedNodeIndex::reachable(const SceneNode* node, const SceneNode* root)
{
    for (const Node* n = node; n != nullptr; n = n->getParent())
    {
        if (n == root)
            return n != node;
        if (n->getName() == "Kafle")
            return false;
    }
    return false;
}

PlacedNode* PlacedNodeIndex::inScene(const String& name) const
{
    if (name.empty())
        return nullptr;
    const SceneNode* root = scene->getRootSceneNode();
    const auto range = byName.equal_range(name);
    for (auto it = range.first; it != range.second; ++it)
        if (reachable(it->second, root))
            return it->second;
    return nullptr;
}

void PlacedNodeIndex::list(PlacedNode& node)
{
    if (node.getName().empty())
        return;
    // Several nodes may share a name, but one node is entered once: attaching a subtree again
    // walks over parts that stayed listed.
    const auto range = byName.equal_range(node.getName());
    for (auto it = range.first; it != range.second; ++it)
        if (it->second == &node)
            return;
    byName.emplace(node.getName(), &node);
}

void PlacedNodeIndex::placedNodeAttached(PlacedNode& node)
{
    // with its parts: a subtree may have been put together out of the
    // graph, before this index was made
    listBelow(&node);
}

void PlacedNodeIndex::placedNodeDetached(PlacedNode& node)
{
    if (node.getName().empty())
        return;
    // Matched by pointer, so other nodes of the same name keep their entries.
    const auto range = byName.equal_range(node.getName());
    for (auto it = range.first; it != range.second; ++it)
        if (it->second == &node)
        {
            byName.erase(it);
            return;
        }
}

} // namespace kafle
