/*
 * Applies one operation to the whole selection, read afresh from the world each time, and passes
 * the result to the world's edits to be kept as a step. A drag spans three calls: beginDrag notes
 * keys and starting transforms, dragTo moves the nodes directly, and endDrag records the move as a
 * whole. duplicate and paste both end in placeCopies, which places, records and then selects.
 */
#include "app/SelectionActions.h"

#include "gui/EditorMath.h"
#include "scene/NodeLookup.h"
#include "scene/PlacedNode.h"
#include "scene/SceneQueries.h"
#include "terrain/TerrainPager.h"
#include "world/EditorWorld.h"

#include <OgreEntity.h>
#include <OgreLogManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include "Kafle.h"

namespace kafle
{

namespace
{
// Searches the node and everything below it. `character` is only ever raised, never lowered, so
// the caller must start it at false; an entity with a listener counts as a character.
bool hasEntity(const SceneNode* node, bool& character)
{
    bool found = false;
    for (MovableObject* object : node->getAttachedObjects())
        if (object->getMovableType() == EntityFactory::FACTORY_TYPE_NAME)
        {
            found = true;
            character = character || object->getListener() != nullptr;
        }
    // The recursive call stands before `|| found` so that it always runs: a later child may hold
    // the listener that marks a character.
    for (Node* child : node->getChildren())
        found = hasEntity(static_cast<SceneNode*>(child), character) || found;
    return found;
}

GroundSurface groundOf(EditorWorld& world)
{
    return world.pager() ? world.pager()->getGround() : GroundSurface();
}
} // namespace

SelectionActions::SelectionActions(EditorWorld& world) : world(world)
{
    // The scene is asked for at each call, not captured once. The world is held by reference and
    // must outlive this object.
    candidatesOf = [&world] { return selectableJoints(world.scene()); };
}

std::vector<PlacedNode*> SelectionActions::selectableJoints(SceneManager* sceneManager)
{
    std::vector<PlacedNode*> joints;
    if (sceneManager == nullptr)
        return joints;
    for (Node* child : sceneManager->getRootSceneNode()->getChildren())
    {
        auto* placed = dynamic_cast<PlacedNode*>(child);
        bool character = false;
        if (placed != nullptr && placed->isJoint() && hasEntity(placed, character) && !character)
            joints.push_back(placed);
    }
    return joints;
}

std::vector<SceneNode*> SelectionActions::members() const
{
    const std::vector<PlacedNode*> joints = world.selectedJoints();
    return std::vector<SceneNode*>(joints.begin(), joints.end());
}

void SelectionActions::beginDrag()
{
    dragKeys.clear();
    dragStart.clear();
    for (SceneNode* joint : members())
    {
        // Keys are kept instead of pointers, so a node that is gone by a later dragTo or endDrag
        // is not found and is skipped. Both lists share one index.
        dragKeys.push_back(NodeLookup::keyOf(joint));
        dragStart.push_back(WorldEdits::transformOf(joint));
    }
}

void SelectionActions::dragTo(const Vector3& primaryPosition, float grid)
{
    if (dragKeys.empty())
        return;
    Vector3 to = primaryPosition;
    if (grid > 0.0f)
    {
        // Only the primary's position is snapped, so the spacing between members survives; y is
        // left as given.
        to.x = gui::snapToGrid(to.x, grid);
        to.z = gui::snapToGrid(to.z, grid);
    }
    // The first member is taken as the primary. Measuring from the starts keeps repeated calls
    // from adding up: with starts at x 100 and 250 and the primary sent to 160, the shift is 60
    // and they stand at 160 and 310.
    const Vector3 shift = to - dragStart.front().position;
    for (size_t i = 0; i < dragKeys.size(); ++i)
        if (SceneNode* node = NodeLookup::find(world.scene(), dragKeys[i]))
            node->setPosition(dragStart[i].position + shift);
}

bool SelectionActions::endDrag()
{
    std::vector<SceneNode*> nodes;
    std::vector<NodeTransform> before;
    for (size_t i = 0; i < dragKeys.size(); ++i)
        if (SceneNode* node = NodeLookup::find(world.scene(), dragKeys[i]))
        {
            nodes.push_back(node);
            before.push_back(dragStart[i]);
        }
    // Cleared before the result is known, so the drag is over even when nothing gets recorded.
    dragKeys.clear();
    dragStart.clear();
    return !nodes.empty() && world.edits()->recordTransforms(nodes, before, "Move");
}

size_t SelectionActions::selectInRectangle(const RectangleMath::PixelRect& rect, const Matrix4& viewProjection,
                                           float width, float height, bool add)
{
    std::vector<SceneNode*> inside;
    for (PlacedNode* joint : candidatesOf())
        if (RectangleMath::projectsInto(viewProjection, joint->_getDerivedPosition(), rect, width, height))
            inside.push_back(joint);
    world.selectJoints(inside, add);
    // Counts all objects found, including any that were selected already.
    return inside.size();
}

bool SelectionActions::deleteSelected()
{
    const std::vector<SceneNode*> joints = members();
    if (joints.empty())
        return false;
    // the leaving hook takes each out of the selection and the windows
    return world.edits()->deleteObjects(joints, "Delete");
}

bool SelectionActions::setShadows(bool cast)
{
    const std::vector<SceneNode*> joints = members();
    return !joints.empty() && world.edits()->setShadows(joints, cast);
}

size_t SelectionActions::copy()
{
    copied.take(members());
    return copied.size();
}

bool SelectionActions::duplicate()
{
    const std::vector<SceneNode*> joints = members();
    if (joints.empty())
        return false;
    AxisAlignedBox box;
    for (SceneNode* joint : joints)
        SceneQueries::mergeEntityBounds(joint, box);
    // Without any entity bounds the box is not finite and only the gap is used. A box from x 200
    // to 500 gives 300 + 100 = 400 units of shift.
    const float width = box.isFinite() ? box.getSize().x : 0.0f;
    // A local set of copies leaves the clipboard as copy() left it.
    ObjectCopies copies;
    copies.take(joints);
    return placeCopies(copies, copies.centre() + Vector3(width + DUPLICATE_GAP, 0, 0), "Duplicate");
}

bool SelectionActions::paste(const Vector3& at)
{
    if (copied.empty())
        return false;
    // the copies' centre goes to the point on the ground: their heights are
    // kept above the ground, not from the point
    Vector3 target = at;
    target.y = copied.centre().y;
    return placeCopies(copied, target, "Paste");
}

bool SelectionActions::placeCopies(const ObjectCopies& copies, const Vector3& at, const std::string& stepName)
{
    if (world.reader() == nullptr || world.edits() == nullptr)
        return false;
    const std::vector<SceneNode*> made = copies.place(at, *world.reader(), world.scene(), groundOf(world));
    if (made.empty())
        return false;
    if (!world.edits()->recordInserted(made, stepName))
    {
        LogManager::getSingleton().logMessage("Edit history: the copies have no names to find them by");
        return false;
    }
    world.selectJoints(made, false);
    LogManager::getSingleton().logMessage(stepName + ": " + std::to_string(made.size()) + " objects");
    return true;
}

} // namespace kafle
