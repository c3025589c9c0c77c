#include "scene/ObjectSetEdit.h"

#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "scene/DetachedNodes.h"
#include "scene/NodeLookup.h"
#include "scene/PlacedNode.h"
#include "Kafle.h"

namespace kafle
{

namespace
{
template <class Visit>
void forEachNode(SceneNode* node, const Visit& visit)
{
    visit(node);
    for (Node* child : node->getChildren())
        forEachNode(static_cast<SceneNode*>(child), visit);
}

// Position of a child among its parent's children, looked for from the end:
// the objects a step inserted were added last.
size_t indexAmongSiblings(const SceneNode* parent, const Node* child)
{
    const Node::ChildNodeMap& children = parent->getChildren();
    for (size_t i = children.size(); i > 0; --i)
        if (children[i - 1] == child)
            return i - 1;
    return children.size();
}

// The engine takes a child out by moving the last one into its slot; by
// index it need not look for the child first (the index form counts to
// 65,535 only).
void removeAt(SceneNode* parent, size_t index)
{
    if (index <= std::numeric_limits<unsigned short>::max())
        parent->removeChild(static_cast<unsigned short>(index));
    else
        parent->removeChild(parent->getChildren()[index]);
}
}

ObjectSetEdit::ObjectSetEdit(Kind kind, std::string stepName, SceneManager* sceneManager, std::vector<String> keys,
                             DetachedNodes& detached, Leaving leaving)
    : kind(kind), stepName(std::move(stepName)), sceneManager(sceneManager), detached(detached),
      leaving(std::move(leaving))
{
    std::unordered_set<String> seen;
    entries.reserve(keys.size());
    for (String& key : keys)
        if (seen.insert(key).second)
        {
            entries.emplace_back();
            entries.back().key = std::move(key);
        }
}

ObjectSetEdit::~ObjectSetEdit()
{
    // The history calls release() first; a step dropped without it keeps its
    // subtrees out of the scene rather than destroy what it cannot account for.
    for (Entry& entry : entries)
        if (entry.held != nullptr)
            detached.remove(entry.held);
}

bool ObjectSetEdit::execute()
{
    if (entries.empty())
        return false;
    if (kind == REMOVE)
        return takeOut();
    // an insert is done already; check that every object stands in the scene
    for (Entry& entry : entries)
    {
        SceneNode* node = NodeLookup::find(sceneManager, entry.key);
        if (node == nullptr || node->getParentSceneNode() == nullptr)
        {
            problem = "no object '" + entry.key + "' in the scene";
            return false;
        }
        SceneNode* parent = node->getParentSceneNode();
        entry.parentKey = parent == sceneManager->getRootSceneNode() ? String() : NodeLookup::keyOf(parent);
    }
    return true;
}

bool ObjectSetEdit::undo()
{
    return kind == INSERT ? takeOut() : putBack();
}

bool ObjectSetEdit::redo()
{
    return kind == INSERT ? putBack() : takeOut();
}

bool ObjectSetEdit::takeOut()
{
    // Every object must be there, and none may hang below another of the set
    // (it would leave with it): check before anything changes.
    std::vector<SceneNode*> nodes;
    nodes.reserve(entries.size());
    for (const Entry& entry : entries)
    {
        if (entry.held != nullptr)
        {
            problem = "the object '" + entry.key + "' is out of the scene already";
            return false;
        }
        SceneNode* node = NodeLookup::find(sceneManager, entry.key);
        if (node == nullptr || node->getParentSceneNode() == nullptr)
        {
            problem = "no object '" + entry.key + "' in the scene";
            return false;
        }
        nodes.push_back(node);
    }
    const std::unordered_set<const Node*> members(nodes.begin(), nodes.end());
    for (SceneNode* node : nodes)
        for (const Node* up = node->getParent(); up != nullptr; up = up->getParent())
            if (members.count(up) != 0)
            {
                problem = "the object '" + NodeLookup::keyOf(node) + "' hangs below another of the same step";
                return false;
            }

    // last first, so that an undone insert only ever takes the last child
    SceneNode* root = sceneManager->getRootSceneNode();
    for (size_t i = entries.size(); i > 0; --i)
    {
        Entry& entry = entries[i - 1];
        SceneNode* node = nodes[i - 1];
        SceneNode* parent = node->getParentSceneNode();
        entry.parentKey = parent == root ? String() : NodeLookup::keyOf(parent);
        entry.index = indexAmongSiblings(parent, node);

        if (leaving)
            leaving(node);
        // a light out of the graph may still be counted by the scene: switch it off
        entry.litLights.clear();
        forEachNode(node, [&](SceneNode* n) {
            for (MovableObject* object : n->getAttachedObjects())
                if (object->getMovableType() == LightFactory::FACTORY_TYPE_NAME && object->getVisible())
                {
                    object->setVisible(false);
                    entry.litLights.push_back(object->getName());
                }
        });
        removeAt(parent, entry.index);
        entry.held = node;
        detached.add(node);
    }
    return true;
}

SceneNode* ObjectSetEdit::parentOf(const Entry& entry) const
{
    return entry.parentKey.empty() ? sceneManager->getRootSceneNode()
                                   : NodeLookup::find(sceneManager, entry.parentKey);
}

bool ObjectSetEdit::putBack()
{
    for (const Entry& entry : entries)
    {
        if (entry.held == nullptr)
        {
            problem = "the object '" + entry.key + "' is not held";
            return false;
        }
        if (entry.parentKey.empty())
            continue;
        // a parent may be one of the set's own objects only if it comes back
        // first; the set never holds such pairs (see takeOut)
        if (parentOf(entry) == nullptr)
        {
            problem = "the place of '" + entry.key + "' (below '" + entry.parentKey + "') is gone";
            return false;
        }
    }
    for (const Entry& entry : entries)
    {
        const String& name = entry.held->getName();
        if (!name.empty() && NodeLookup::find(sceneManager, name) != nullptr)
        {
            problem = "another object took the name '" + name + "'";
            return false;
        }
    }

    // the reverse of takeOut: each object comes back at the end and trades
    // places with the sibling that took its slot, which goes back to the end
    for (Entry& entry : entries)
    {
        SceneNode* parent = parentOf(entry);
        detached.remove(entry.held);
        parent->addChild(entry.held);
        const size_t last = parent->numChildren() > 0 ? parent->getChildren().size() - 1 : 0;
        if (entry.index < last)
        {
            Node* displaced = parent->getChildren()[entry.index];
            removeAt(parent, entry.index);
            parent->addChild(displaced);
        }
        for (const String& light : entry.litLights)
            if (sceneManager->hasLight(light))
                sceneManager->getLight(light)->setVisible(true);
        entry.litLights.clear();
        entry.held = nullptr;
    }
    return true;
}

void ObjectSetEdit::release(bool)
{
    for (Entry& entry : entries)
    {
        if (entry.held == nullptr)
            continue;
        detached.remove(entry.held);
        destroySubtree(sceneManager, entry.held);
        entry.held = nullptr;
    }
}

size_t ObjectSetEdit::bytes() const
{
    // each object's engine objects (node, entity) are counted as one small
    // fixed cost, held or not
    size_t total = sizeof(*this) + stepName.capacity() + entries.capacity() * sizeof(Entry);
    for (const Entry& entry : entries)
        total += entry.key.capacity() + entry.parentKey.capacity() + 2048;
    return total;
}

void ObjectSetEdit::destroySubtree(SceneManager* sceneManager, SceneNode* node)
{
    if (node == nullptr)
        return;
    forEachNode(node, [&](SceneNode* n) {
        const SceneNode::ObjectMap attached = n->getAttachedObjects();
        for (MovableObject* object : attached)
            sceneManager->destroyMovableObject(object);
    });
    if (auto* placed = dynamic_cast<PlacedNode*>(node))
        placed->destroyAllNodes();
    else
        sceneManager->destroySceneNode(node);
}

} // namespace kafle
