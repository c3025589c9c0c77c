/*
 * Walks the scene graph by recursion to collect names or to join bounds, and asks the scene
 * manager for its lights. The name lists are copies with duplicates kept, so they stay usable when
 * the graph changes.
 */
#include "scene/SceneQueries.h"

#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreNode.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include "Kafle.h"

namespace kafle
{

namespace SceneQueries
{

namespace
{
void appendNodeNames(const Node* node, std::vector<String>& names)
{
    for (const Node* child : node->getChildren())
    {
        names.push_back(child->getName());
        appendNodeNames(child, names);
    }
}
} // namespace

std::vector<String> nodeNames(const Node* top)
{
    std::vector<String> names;
    if (top != nullptr)
        appendNodeNames(top, names);
    return names;
}

std::vector<String> lightNames(SceneManager* sceneManager)
{
    std::vector<String> names;
    if (sceneManager == nullptr)
        return names;
    for (const auto& entry : sceneManager->getMovableObjects(LightFactory::FACTORY_TYPE_NAME))
        names.push_back(entry.first);
    return names;
}

// Adds to the box without clearing it, so a caller who wants fresh bounds passes an empty one. The
// node must not be null.
void mergeEntityBounds(SceneNode* node, AxisAlignedBox& box)
{
    // Passing true has the box derived again from the present transform, not taken from an earlier
    // frame.
    for (MovableObject* object : node->getAttachedObjects())
        if (object->getMovableType() == EntityFactory::FACTORY_TYPE_NAME)
            box.merge(object->getWorldBoundingBox(true));
    for (Node* child : node->getChildren())
        if (SceneNode* childNode = dynamic_cast<SceneNode*>(child))
            mergeEntityBounds(childNode, box);
}

} // namespace SceneQueries

} // namespace kafle
