/*
 * Keeps two grids in step with the scene's placed nodes: one of the movables a ray query could
 * list, one of the joints. Attach and detach notices take in or drop whole subtrees, while move
 * and change notices end in reread, which compares a node's present objects with its Kept record
 * and inserts, updates or removes grid entries to match. Grid ids double as positions in objectOf
 * and jointOf, so a query turns them into pointers without a search. What hangs from the root
 * outside the placed nodes is gathered on request by unplacedObjects.
 */
#include "scene/PlacedIndex.h"

#include "scene/PlacedNode.h"

#include <OgreMovableObject.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cfloat>
#include <set>
#include <typeinfo>
#include "Kafle.h"

namespace kafle
{

namespace
{
constexpr const char* INDEX_KEY = "kafle.placedObjectGrid";

// Callers rule out a null box first. An infinite box has no corners to read, so it becomes the
// widest box that floats can hold.
SpatialGrid::Box gridBox(const AxisAlignedBox& box)
{
    if (box.isInfinite())
        return SpatialGrid::Box{{-FLT_MAX, -FLT_MAX, -FLT_MAX}, {FLT_MAX, FLT_MAX, FLT_MAX}};
    const Vector3& a = box.getMinimum();
    const Vector3& b = box.getMaximum();
    return SpatialGrid::Box{{a.x, a.y, a.z}, {b.x, b.y, b.z}};
}

// The children a node holds for its next update are protected; a pointer
// to the member, formed through a derived class, reads them.
struct PendingChildren : SceneNode
{
    static const std::set<Node*>& of(const Node& node) { return node.*(&PendingChildren::mChildrenToUpdate); }
};

// What the engine's ray query leaves out by default: lights and effects.
constexpr uint32 RAY_TYPES = ~(uint32(SceneManager::FX_TYPE_MASK) | uint32(SceneManager::LIGHT_TYPE_MASK));
}

PlacedIndex::PlacedIndex(SceneManager* scene, PlacedNodeEvents& events) : scene(scene), events(events)
{
    // Nodes already in the graph were attached before this index could listen, so they are walked
    // here once.
    SceneNode* root = scene->getRootSceneNode();
    for (Node* child : root->getChildren())
        keepTree(*static_cast<SceneNode*>(child));
    events.add(this);
    scene->addListener(this);
    root->getUserObjectBindings().setUserAny(INDEX_KEY, Any(this));
}

PlacedIndex::~PlacedIndex()
{
    setInstalled(false);
    scene->removeListener(this);
    events.remove(this);
}

PlacedIndex* PlacedIndex::of(SceneManager* scene)
{
    if (scene == nullptr)
        return nullptr;
    const Any& bound = scene->getRootSceneNode()->getUserObjectBindings().getUserAny(INDEX_KEY);
    return bound.has_value() ? any_cast<PlacedIndex*>(bound) : nullptr;
}

void PlacedIndex::setInstalled(bool on)
{
    // The entry is erased only while it still names this index, so taking out or destroying one
    // index leaves another that was installed later in place.
    UserObjectBindings& bindings = scene->getRootSceneNode()->getUserObjectBindings();
    if (on)
        bindings.setUserAny(INDEX_KEY, Any(this));
    else if (of(scene) == this)
        bindings.eraseUserAny(INDEX_KEY);
}

uint32 PlacedIndex::rayTypeMask()
{
    return RAY_TYPES;
}

bool PlacedIndex::rayListable(const MovableObject& movable)
{
    // the query lists what the factories made (a camera or a hand-made
    // renderable is in no list it reads)
    return movable._getCreator() != nullptr && (movable.getTypeFlags() & RAY_TYPES) != 0;
}

void PlacedIndex::refresh()
{
    // A count rather than a flag: the scene manager's update, its visibility pass and this method
    // each raise it, and work may start only when none is running.
    if (busy > 0)
        return;
    ++busy;
    // Only the root's children waiting for an update, not the root itself:
    // the root's own update merges the bounds of every child (all the
    // placed objects), which the frame's update does anyway.
    const std::set<Node*>& pending = PendingChildren::of(*scene->getRootSceneNode());
    // Copied first, as a child leaving the root's set during an update would invalidate a loop
    // over the set itself. For a placed node the update runs _updateBounds, which reaches
    // placedNodeMoved through the events.
    waiting.assign(pending.begin(), pending.end());
    for (Node* child : waiting)
        child->_update(true, false);
    --busy;
}

void PlacedIndex::placedNodeAttached(PlacedNode& node)
{
    if (node.isInSceneGraph())
        keepTree(node);
}

void PlacedIndex::placedNodeDetached(PlacedNode& node)
{
    // The notice comes only for the node whose own parent changed, so the nodes below it must be
    // dropped here too.
    forgetTree(node);
}

void PlacedIndex::placedNodeMoved(PlacedNode& node)
{
    auto found = nodes.find(&node);
    if (found != nodes.end())
        reread(node, found->second);
    else if (node.isInSceneGraph())
        keep(node); // hung below a node that joined the graph later
}

void PlacedIndex::placedNodeChanged(PlacedNode& node)
{
    placedNodeMoved(node);
}

void PlacedIndex::keep(PlacedNode& node)
{
    if (nodes.count(&node) != 0)
        return;
    Kept& kept = nodes[&node];
    // Stored now because forget needs it after the node has left its parent, when getParent can no
    // longer tell.
    kept.rootChild = node.getParent() == scene->getRootSceneNode();
    if (kept.rootChild)
        ++placedRootChildren;
    reread(node, kept);
}

void PlacedIndex::keepTree(SceneNode& node)
{
    if (auto* placed = dynamic_cast<PlacedNode*>(&node))
        keep(*placed);
    for (Node* child : node.getChildren())
        keepTree(*static_cast<SceneNode*>(child));
}

void PlacedIndex::forget(const Node& node)
{
    auto found = nodes.find(&node);
    if (found == nodes.end())
        return;
    // only ids and pointers compared: the node's objects may be gone already
    for (uint32_t id : found->second.ids)
    {
        objectGrid.remove(id);
        objectOf[id] = nullptr;
    }
    if (found->second.joint != NONE)
    {
        jointGrid.remove(found->second.joint);
        jointOf[found->second.joint] = nullptr;
    }
    if (found->second.rootChild)
        --placedRootChildren;
    nodes.erase(found);
}

void PlacedIndex::forgetTree(SceneNode& node)
{
    forget(node);
    for (Node* child : node.getChildren())
        forgetTree(*static_cast<SceneNode*>(child));
}

// Appends to out without clearing it, so unplacedObjects can gather several root children into one
// list. The descent turns back at nodes the index keeps.
void PlacedIndex::collect(SceneNode& node, std::vector<MovableObject*>& out) const
{
    for (MovableObject* movable : node.getAttachedObjects())
        if (rayListable(*movable))
            out.push_back(movable);
    for (Node* child : node.getChildren())
        // a plain node is never kept: only a placed one needs the look-up
        if (typeid(*child) == typeid(SceneNode) || nodes.count(child) == 0)
            collect(*static_cast<SceneNode*>(child), out);
}

// Works in three steps: drop the entries whose movable is gone, update or insert those present,
// then bring the joint entry into line. The movables and ids lists run in parallel, so position i
// means the same object in both and an erase must hit both.
void PlacedIndex::reread(PlacedNode& node, Kept& kept)
{
    // this node's objects and those of plain nodes below it (placed ones
    // below are kept on their own)
    std::vector<MovableObject*>& now = reread_;
    now.clear();
    for (MovableObject* movable : node.getAttachedObjects())
        if (rayListable(*movable))
            now.push_back(movable);
    for (Node* child : node.getChildren())
        if (dynamic_cast<PlacedNode*>(child) == nullptr)
            collect(*static_cast<SceneNode*>(child), now);

    // After an erase i stays put, because the next entry has slid into its place. With A, B, C
    // kept and A, C found, B goes at i = 1 and C is then tested at i = 1.
    for (size_t i = 0; i < kept.movables.size();)
    {
        if (std::find(now.begin(), now.end(), kept.movables[i]) == now.end())
        {
            objectGrid.remove(kept.ids[i]);
            objectOf[kept.ids[i]] = nullptr;
            kept.movables.erase(kept.movables.begin() + long(i));
            kept.ids.erase(kept.ids.begin() + long(i));
        }
        else
            ++i;
    }
    for (MovableObject* movable : now)
    {
        const AxisAlignedBox& world = movable->getWorldBoundingBox(true);
        auto at = std::find(kept.movables.begin(), kept.movables.end(), movable);
        if (world.isNull())
        {
            // a ray never meets an empty box
            if (at != kept.movables.end())
            {
                const size_t i = size_t(at - kept.movables.begin());
                objectGrid.remove(kept.ids[i]);
                objectOf[kept.ids[i]] = nullptr;
                kept.movables.erase(at);
                kept.ids.erase(kept.ids.begin() + long(i));
            }
            continue;
        }
        const SpatialGrid::Box box = gridBox(world);
        const float centre[3] = {(box.min[0] + box.max[0]) / 2, (box.min[1] + box.max[1]) / 2,
                                 (box.min[2] + box.max[2]) / 2};
        // A finite box is placed by its middle: x from 2 to 6 gives 4. For an infinite one the
        // middle would come out as 0, a place like any other, so its minimum corner is used
        // instead.
        const float* origin = world.isInfinite() ? box.min : centre;
        if (at != kept.movables.end())
            objectGrid.update(kept.ids[size_t(at - kept.movables.begin())], box, origin);
        else
        {
            const uint32_t id = objectGrid.insert(box, origin);
            // The id may lie past the end of the table: with 4 slots and id 6 it grows to 7, and
            // the slots between stay null.
            if (objectOf.size() <= id)
                objectOf.resize(id + 1, nullptr);
            objectOf[id] = movable;
            kept.movables.push_back(movable);
            kept.ids.push_back(id);
        }
    }

    // setJoint sends no notice, so a changed flag reaches the grid only when the node is next
    // reread.
    if (node.isJoint())
    {
        const Vector3 p = node._getDerivedPosition();
        const float origin[3] = {p.x, p.y, p.z};
        const AxisAlignedBox& world = node._getWorldAABB();
        // A joint with an empty world box still gets an entry, a single point at its origin, so
        // box queries find it too: at (3, 0, 5) both corners are (3, 0, 5).
        const SpatialGrid::Box box =
            world.isNull() ? SpatialGrid::Box{{p.x, p.y, p.z}, {p.x, p.y, p.z}} : gridBox(world);
        if (kept.joint != NONE)
            jointGrid.update(kept.joint, box, origin);
        else
        {
            kept.joint = jointGrid.insert(box, origin);
            if (jointOf.size() <= kept.joint)
                jointOf.resize(kept.joint + 1, nullptr);
            jointOf[kept.joint] = &node;
        }
    }
    else if (kept.joint != NONE)
    {
        jointGrid.remove(kept.joint);
        jointOf[kept.joint] = nullptr;
        kept.joint = NONE;
    }
}

std::vector<PlacedNode*> PlacedIndex::joints(const std::vector<uint32_t>& ids) const
{
    std::vector<PlacedNode*> out;
    out.reserve(ids.size());
    // The ids must come fresh from jointGrid, since a removed joint leaves a null slot. The result
    // keeps the grid's order.
    for (uint32_t id : ids)
        out.push_back(jointOf[id]);
    return out;
}

std::vector<PlacedNode*> PlacedIndex::jointsWithOriginIn(Real minX, Real minZ, Real maxX, Real maxZ) const
{
    return joints(jointGrid.originsInRect(minX, minZ, maxX, maxZ));
}

std::vector<PlacedNode*> PlacedIndex::jointsWithOriginIn(Real centreX, Real centreZ, Real radius) const
{
    return joints(jointGrid.originsInDisc(centreX, centreZ, radius));
}

std::vector<PlacedNode*> PlacedIndex::jointsWithBoxIn(Real minX, Real minZ, Real maxX, Real maxZ) const
{
    return joints(jointGrid.boxesInRect(minX, minZ, maxX, maxZ));
}

std::vector<PlacedNode*> PlacedIndex::jointsWithBoxIn(Real centreX, Real centreZ, Real radius) const
{
    return joints(jointGrid.boxesInDisc(centreX, centreZ, radius));
}

std::vector<PlacedNode*> PlacedIndex::jointsMeeting(const AxisAlignedBox& box) const
{
    if (box.isNull())
        return {};
    return joints(jointGrid.boxesMeeting(gridBox(box)));
}

void PlacedIndex::findUnplacedRoots()
{
    const Node::ChildNodeMap& children = scene->getRootSceneNode()->getChildren();
    // With 5 root children, 3 placed and 2 remembered, 3 + 2 fits, and the loop then checks that
    // those 2 still sit in their slots. A sixth child that is not placed breaks the sum, and the
    // list is built anew.
    bool valid = children.size() == placedRootChildren + unplacedRoots.size();
    // pointers only compared with the root's own list: a node gone since is never touched
    for (size_t i = 0; valid && i < unplacedRoots.size(); ++i)
        valid = unplacedRoots[i].first < children.size() && children[unplacedRoots[i].first] == unplacedRoots[i].second;
    if (valid)
        return;
    unplacedRoots.clear();
    for (size_t i = 0; i < children.size(); ++i)
        if (nodes.count(children[i]) == 0)
            unplacedRoots.emplace_back(i, children[i]);
}

std::vector<MovableObject*>& PlacedIndex::unplacedObjects()
{
    std::vector<MovableObject*>& out = unplacedFound;
    out.clear();
    findUnplacedRoots();
    SceneNode* root = scene->getRootSceneNode();
    for (MovableObject* movable : root->getAttachedObjects())
        if (rayListable(*movable))
            out.push_back(movable);
    for (const auto& unplaced : unplacedRoots)
        collect(*static_cast<SceneNode*>(unplaced.second), out);
    return out;
}

} // namespace kafle
