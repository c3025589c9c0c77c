#include "world/GroundFollowers.h"

#include "scene/DropMath.h"
#include "scene/NodeLookup.h"
#include "scene/PlacedNode.h"

#include <OgreMovableObject.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include "Kafle.h"

namespace kafle
{

namespace GroundFollowers
{

namespace
{
// What a placed object holds: whether it has an entity, and whether one of
// them is a character (it walks, with a render listener of its own).
void entitiesBelow(const SceneNode* node, bool& entity, bool& character)
{
    for (const MovableObject* m : node->getAttachedObjects())
        if (m->getMovableType() == "Entity")
        {
            entity = true;
            character = character || m->getListener() != nullptr;
        }
    for (const Node* child : node->getChildren())
        entitiesBelow(static_cast<const SceneNode*>(child), entity, character);
}
}

std::vector<Follower> over(SceneManager* sceneManager, const CellRect& area, const GroundSurface& ground)
{
    std::vector<Follower> followers;
    if (sceneManager == nullptr || area.empty())
        return followers;
    // the drawn ground under the origin reads samples up to reach() away
    const float margin = float(ground.reach());
    const float x0 = float(area.x0) - margin, x1 = float(area.x1) + margin;
    const float y0 = float(area.y0) - margin, y1 = float(area.y1) + margin;
    for (Node* child : sceneManager->getRootSceneNode()->getChildren())
    {
        // the place first: a stamp's area holds few of many objects, and
        // this test is a few multiplications
        const Vector3& position = child->getPosition();
        const float column = ground.columnOf(position.x), row = ground.rowOf(position.z);
        if (column < x0 || column > x1 || row < y0 || row > y1)
            continue;
        auto* joint = dynamic_cast<PlacedNode*>(child);
        if (joint == nullptr || !joint->isJoint())
            continue;
        bool entity = false, character = false;
        entitiesBelow(joint, entity, character);
        float height = 0.0f;
        if (!entity || character || !ground.heightAt(position.x, position.z, height))
            continue;
        followers.push_back(Follower{NodeLookup::keyOf(joint), position, height});
    }
    return followers;
}

std::vector<ObjectMove> moves(const std::vector<Follower>& followers, const GroundSurface& ground)
{
    std::vector<ObjectMove> moves;
    for (const Follower& f : followers)
    {
        float after = 0.0f;
        if (!ground.heightAt(f.position.x, f.position.z, after) || after == f.ground)
            continue;
        Vector3 moved = f.position;
        moved.y = DropMath::followingHeight(f.position.y, f.ground, after);
        moves.push_back(ObjectMove{f.key, f.position, moved});
    }
    return moves;
}

} // namespace GroundFollowers

} // namespace kafle
