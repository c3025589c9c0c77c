#include "scene/ObjectDistance.h"

#include "scene/ViewDistance.h"

#include <algorithm>
#include <cmath>

#include <OgreEntity.h>
#include <OgreNode.h>
#include <OgreSceneNode.h>
#include "Kafle.h"

namespace kafle
{

namespace
{
// The scale the node's parents and its own give it, as the engine derives it.
// Read from the nodes themselves: derived scales stay stale until the scene
// graph's next update (a file's <nodes> scale comes after its nodes).
Vector3 wholeScale(const Node* node)
{
    Vector3 scale = Vector3::UNIT_SCALE;
    for (; node != nullptr; node = node->getInheritScale() ? node->getParent() : nullptr)
        scale *= node->getScale();
    return scale;
}
} // namespace

namespace ObjectDistance
{
void apply(Entity* entity)
{
    if (entity == nullptr)
        return;
    const Vector3 scale = wholeScale(entity->getParentNode());
    const float factor = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    entity->setRenderingDistance(ViewDistance::forRadius(entity->getBoundingRadius() * factor));
}

void applyBelow(SceneNode* node)
{
    if (node == nullptr)
        return;
    for (MovableObject* object : node->getAttachedObjects())
        if (object->getMovableType() == EntityFactory::FACTORY_TYPE_NAME)
            apply(static_cast<Entity*>(object));
    for (Node* child : node->getChildren())
        if (SceneNode* childNode = dynamic_cast<SceneNode*>(child))
            applyBelow(childNode);
}
}

} // namespace kafle
