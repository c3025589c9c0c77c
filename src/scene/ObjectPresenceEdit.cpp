/*
 * Takes one object's subtree out of the scene and puts it back, as a step that can be undone and
 * redone. takeOut() and putBack() do the moving, and kind decides which of them undo() and redo()
 * call. While the subtree is out, held points to it, and the keys of its parent and siblings and
 * the names of its switched-off lights wait for its return. Parent and siblings are kept as keys
 * and looked up anew each time. A call that returns false leaves its message in problem.
 */
#include "scene/ObjectPresenceEdit.h"

#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>

#include "scene/DetachedNodes.h"
#include "scene/PlacedNode.h"
#include "scene/NodeLookup.h"
#include "Kafle.h"

namespace kafle
{

namespace
{
// Visits a node before its children and iterates the live child lists, so visit must not add or
// remove nodes.
template <class Visit>
void forEachNode(SceneNode* node, const Visit& visit)
{
    visit(node);
    for (Node* child : node->getChildren())
        forEachNode(static_cast<SceneNode*>(child), visit);
}
}

ObjectPresenceEdit::ObjectPresenceEdit(Kind kind, SceneManager* sceneManager, const String& nodeKey,
                                       DetachedNodes& detached, Leaving leaving)
    : kind(kind), sceneManager(sceneManager), key(nodeKey), detached(detached), leaving(std::move(leaving))
{
}

ObjectPresenceEdit::~ObjectPresenceEdit()
{
    // The history calls release() first; a step dropped without it keeps its
    // subtree out of the scene rather than destroy what it cannot account for.
    if (held != nullptr)
        detached.remove(held);
}

bool ObjectPresenceEdit::execute()
{
    if (kind == DELETE)
        return takeOut();
    // an insert is done already; remember where the object stands
    SceneNode* node = NodeLookup::find(sceneManager, key);
    if (node == nullptr)
    {
        problem = "no object '" + key + "' in the scene";
        return false;
    }
    SceneNode* parent = node->getParentSceneNode();
    // An empty parentKey stands for the scene root; putBack() reads it that way.
    parentKey = parent == sceneManager->getRootSceneNode() ? String() : NodeLookup::keyOf(parent);
    return true;
}

bool ObjectPresenceEdit::undo()
{
    return kind == INSERT ? takeOut() : putBack();
}

bool ObjectPresenceEdit::redo()
{
    return kind == INSERT ? putBack() : takeOut();
}

bool ObjectPresenceEdit::takeOut()
{
    SceneNode* node = NodeLookup::find(sceneManager, key);
    if (node == nullptr || node->getParentSceneNode() == nullptr)
    {
        problem = "no object '" + key + "' in the scene";
        return false;
    }
    SceneNode* parent = node->getParentSceneNode();
    parentKey = parent == sceneManager->getRootSceneNode() ? String() : NodeLookup::keyOf(parent);
    // The list includes the object itself, so it records the object's own slot as well as the
    // order around it.
    siblingKeys.clear();
    for (Node* sibling : parent->getChildren())
        siblingKeys.push_back(NodeLookup::keyOf(static_cast<SceneNode*>(sibling)));

    // Called while the node still hangs in the scene, before its lights or its parent change.
    if (leaving)
        leaving(node);
    // a light out of the graph may still be counted by the scene: switch it off
    litLights.clear();
    forEachNode(node, [&](SceneNode* n) {
        for (MovableObject* object : n->getAttachedObjects())
            if (object->getMovableType() == LightFactory::FACTORY_TYPE_NAME && object->getVisible())
            {
                object->setVisible(false);
                // Only lights that were visible are noted, so one that was hidden before stays
                // hidden when the object returns.
                litLights.push_back(object->getName());
            }
    });
    parent->removeChild(node);
    held = node;
    detached.add(held);
    return true;
}

bool ObjectPresenceEdit::putBack()
{
    if (held == nullptr)
    {
        problem = "the object '" + key + "' is not held";
        return false;
    }
    SceneNode* parent =
        parentKey.empty() ? sceneManager->getRootSceneNode() : NodeLookup::find(sceneManager, parentKey);
    if (parent == nullptr)
    {
        problem = "the place of '" + key + "' (below '" + parentKey + "') is gone";
        return false;
    }
    // The last of the checks; up to here nothing has changed, so a refused putBack() leaves the
    // subtree held and can be tried again.
    if (!held->getName().empty() && NodeLookup::find(sceneManager, held->getName()) != nullptr)
    {
        problem = "another object took the name '" + held->getName() + "'";
        return false;
    }
    detached.remove(held);
    parent->addChild(held);
    for (const String& light : litLights)
        if (sceneManager->hasLight(light))
            sceneManager->getLight(light)->setVisible(true);

    // back at its place among its siblings: the ones that followed it are
    // taken out and added again in their order
    std::vector<Node*> wanted;
    // Say the children were A, B, C and B was taken out. Adding B again gives A, C, B, while
    // wanted becomes A, B, C. The two lists agree up to index 1, so B and C are removed and added
    // again in that order.
    for (const String& k : siblingKeys)
        for (Node* child : parent->getChildren())
            if (!k.empty() && NodeLookup::keyOf(static_cast<SceneNode*>(child)) == k)
            {
                wanted.push_back(child);
                break;
            }
    // Children that match no recorded key, such as ones added since, follow after the recorded
    // ones.
    for (Node* child : parent->getChildren())
        if (std::find(wanted.begin(), wanted.end(), child) == wanted.end())
            wanted.push_back(child);
    const Node::ChildNodeMap current = parent->getChildren();
    size_t first = 0;
    while (first < current.size() && first < wanted.size() && current[first] == wanted[first])
        ++first;
    // All are removed before the first is added again, because addChild() appends at the end.
    for (size_t i = first; i < wanted.size(); ++i)
        parent->removeChild(wanted[i]);
    for (size_t i = first; i < wanted.size(); ++i)
        parent->addChild(wanted[i]);
    held = nullptr;
    return true;
}

// With the object in the scene held is null and nothing is destroyed; only a subtree that is still
// out belongs to this step.
void ObjectPresenceEdit::release(bool)
{
    if (held == nullptr)
        return;
    detached.remove(held);
    destroySubtree(sceneManager, held);
    held = nullptr;
}

size_t ObjectPresenceEdit::bytes() const
{
    // the subtree's engine objects are counted as one small fixed cost
    return sizeof(*this) + key.capacity() + parentKey.capacity() + siblingKeys.size() * 48 + 4096;
}

void ObjectPresenceEdit::destroySubtree(SceneManager* sceneManager, SceneNode* node)
{
    if (node == nullptr)
        return;
    forEachNode(node, [&](SceneNode* n) {
        // A copy, because destroying an object detaches it and so changes the node's own list
        // during the loop.
        const SceneNode::ObjectMap attached = n->getAttachedObjects();
        for (MovableObject* object : attached)
            sceneManager->destroyMovableObject(object);
    });
    // ObjectKind::make() creates PlacedNodes with new, not through the scene manager, so they are
    // not handed to destroySceneNode().
    if (auto* placed = dynamic_cast<PlacedNode*>(node))
        placed->destroyAllNodes();
    else
        sceneManager->destroySceneNode(node);
}

} // namespace kafle
