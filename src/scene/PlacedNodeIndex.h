#pragma once

#include "scene/PlacedNodeEvents.h"

#include <OgrePrerequisites.h>
#include <OgreString.h>

#include <unordered_map>
#include "Kafle.h"

namespace kafle
{

// Placed nodes by name, kept current from the scene's placed-node events, so
// that the edit history finds an object by its name in one look-up instead
// of a walk of the whole graph. Installed in the scene root's user object
// bindings, like the events, so NodeLookup and the reader find it without a
// global; a scene with none installed is walked as before.
//
// A node is listed from when it (or a node above it) joins a parent until it
// leaves its own. The parts of a subtree taken out (a delete held for undo)
// keep their parents and so stay listed: `inScene` checks the chain of
// parents, which is a few nodes deep.
class PlacedNodeIndex : public PlacedNodeListener
{
public:
    // Listens to `events` and lists the placed nodes already below the root.
    PlacedNodeIndex(SceneManager* scene, PlacedNodeEvents& events);
    // Stops listening and uninstalls itself.
    ~PlacedNodeIndex() override;
    PlacedNodeIndex(const PlacedNodeIndex&) = delete;
    PlacedNodeIndex& operator=(const PlacedNodeIndex&) = delete;

    // The index of that scene, or null.
    static PlacedNodeIndex* of(SceneManager* scene);

    // The placed node of that name in the scene graph (below the root, not
    // in the terrain's subtree "Kafle"), or null.
    PlacedNode* inScene(const String& name) const;
    // Whether a listed placed node (in the graph or in a held subtree) has
    // that name.
    bool listed(const String& name) const { return !name.empty() && byName.count(name) != 0; }
    size_t size() const { return byName.size(); }

    // Whether NodeLookup::find would reach the node: its parents lead to the
    // root and neither it nor one of them is named "Kafle".
    static bool reachable(const SceneNode* node, const SceneNode* root);

    void placedNodeAttached(PlacedNode& node) override;
    void placedNodeDetached(PlacedNode& node) override;

private:
    void list(PlacedNode& node);
    // The node and the placed nodes below it.
    void listBelow(Node* node);

    SceneManager* scene;
    PlacedNodeEvents& events;
    std::unordered_multimap<String, PlacedNode*> byName;
};

} // namespace kafle
