#pragma once

#include "scene/PlacedNodeEvents.h"
#include "scene/SpatialGrid.h"

#include <OgreAxisAlignedBox.h>
#include <OgreSceneManager.h>

#include <unordered_map>
#include <vector>
#include "Kafle.h"

namespace kafle
{

// Where the placed objects are, kept current from their nodes' events: the
// movables a ray query could list (entities and the like, by world box) and
// the joints (by origin and world box), each in a SpatialGrid. Picking and
// the walk rays meet the placed objects through it, cell by cell, instead of
// testing every movable of the scene; area questions (a rectangle, a disc, a
// box) answer from it too.
//
// It is as current as the scene graph's last update (that update tells the
// moves); refresh() brings it up to date between frames. Installed in the
// scene root's bindings like PlacedNodeEvents, so a ray caster finds it.
class PlacedIndex : public PlacedNodeListener, public SceneManager::Listener
{
public:
    // Indexes the placed nodes already in the scene graph and listens from
    // then on. The events must outlive it.
    PlacedIndex(SceneManager* scene, PlacedNodeEvents& events);
    ~PlacedIndex() override;
    PlacedIndex(const PlacedIndex&) = delete;
    PlacedIndex& operator=(const PlacedIndex&) = delete;

    // The index of the scene, or null.
    static PlacedIndex* of(SceneManager* scene);
    // Whether of() finds it (from construction on). Taken out, it still
    // follows the nodes, and rays ask the engine's full query: the
    // reference benchmarks measure it against.
    void setInstalled(bool on);

    // Updates the parts of the scene graph that wait for an update (the
    // root's children it holds for that), which tells the index every move
    // and attach still pending. Does nothing while the scene
    // manager itself updates the graph or finds visible objects (the walks
    // of the characters cast rays from there): it is current for that
    // frame already. The root itself is taken to stay put with nothing
    // attached to it (its own change would mark every child at once, and
    // those are then seen at the frame's update).
    void refresh();

    // Joints whose origin (derived position) lies in the xz rectangle /
    // disc, edges included; or whose world box (xz footprint) meets it; or
    // whose world box meets the box. Each joint once, in a fixed order for
    // the same history of joins and leaves. As of the last update: call
    // refresh() first to see edits made since.
    std::vector<PlacedNode*> jointsWithOriginIn(Real minX, Real minZ, Real maxX, Real maxZ) const;
    std::vector<PlacedNode*> jointsWithOriginIn(Real centreX, Real centreZ, Real radius) const;
    std::vector<PlacedNode*> jointsWithBoxIn(Real minX, Real minZ, Real maxX, Real maxZ) const;
    std::vector<PlacedNode*> jointsWithBoxIn(Real centreX, Real centreZ, Real radius) const;
    std::vector<PlacedNode*> jointsMeeting(const AxisAlignedBox& box) const;

    // The movables of placed nodes a ray query could list, by world box,
    // and the movable behind an id of that grid.
    const SpatialGrid& objects() const { return objectGrid; }
    MovableObject* object(uint32_t id) const { return objectOf[id]; }
    // Whether the node is one the index keeps (a placed node in the graph).
    bool holds(const Node* node) const { return nodes.count(node) != 0; }

    // The scene's movables a ray query could list that the index does not
    // keep (terrain pages, the player, the pointer, anything on a plain
    // node): they hang below the few root children that are not placed, and
    // those are remembered between calls. Current (no refresh); the list
    // is the index's own, good until the next call.
    std::vector<MovableObject*>& unplacedObjects();

    // Movables of these types only are listed by the engine's ray query by
    // default (it leaves out lights and effects).
    static uint32 rayTypeMask();
    // Whether a ray query could ever list the movable: made by a registered
    // factory, of a listed type.
    static bool rayListable(const MovableObject& movable);

    void placedNodeAttached(PlacedNode& node) override;
    void placedNodeDetached(PlacedNode& node) override;
    void placedNodeMoved(PlacedNode& node) override;
    void placedNodeChanged(PlacedNode& node) override;

    void preUpdateSceneGraph(SceneManager*, Camera*) override { ++busy; }
    void postUpdateSceneGraph(SceneManager*, Camera*) override { --busy; }
    void preFindVisibleObjects(SceneManager*, SceneManager::IlluminationRenderStage, Viewport*) override { ++busy; }
    void postFindVisibleObjects(SceneManager*, SceneManager::IlluminationRenderStage, Viewport*) override { --busy; }

private:
    struct Kept
    {
        std::vector<MovableObject*> movables;
        std::vector<uint32_t> ids;
        uint32_t joint = SpatialGrid::NONE;
        bool rootChild = false;
    };
    static constexpr uint32_t NONE = 0xFFFFFFFF;

    void keep(PlacedNode& node);
    void keepTree(SceneNode& node);
    void forget(const Node& node);
    void forgetTree(SceneNode& node);
    void reread(PlacedNode& node, Kept& kept);
    std::vector<PlacedNode*> joints(const std::vector<uint32_t>& ids) const;
    void findUnplacedRoots();
    void collect(SceneNode& node, std::vector<MovableObject*>& out) const;

    SceneManager* scene;
    PlacedNodeEvents& events;
    SpatialGrid objectGrid;
    SpatialGrid jointGrid;
    std::vector<MovableObject*> objectOf;
    std::vector<PlacedNode*> jointOf;
    std::unordered_map<const Node*, Kept> nodes;
    size_t placedRootChildren = 0;
    // root children the index does not keep, with their place among the children
    std::vector<std::pair<size_t, Node*>> unplacedRoots;
    int busy = 0;
    std::vector<MovableObject*> unplacedFound;
    std::vector<MovableObject*> reread_;
    std::vector<Node*> waiting;
};

} // namespace kafle
