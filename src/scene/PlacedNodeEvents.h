#pragma once

#include <OgrePrerequisites.h>

#include <vector>
#include "Kafle.h"

namespace kafle
{

class PlacedNode;

// Told when a placed node joins or leaves the scene graph, when its place
// in the world changed, or when something about its objects changed that
// the node itself cannot see (shadows, a material). Whatever keeps its own
// picture of the placed objects (drawn batches, spatial indices) listens
// here instead of walking every object each frame.
class PlacedNodeListener
{
public:
    virtual ~PlacedNodeListener() = default;
    // The node got a parent.
    virtual void placedNodeAttached(PlacedNode& /*node*/) {}
    // The node lost its parent (taken out, or about to be destroyed).
    virtual void placedNodeDetached(PlacedNode& /*node*/) {}
    // The scene graph update brought the node's world transform and bounds
    // up to date after a change (called from that update).
    virtual void placedNodeMoved(PlacedNode& /*node*/) {}
    // Told by the edit that changed the node's objects.
    virtual void placedNodeChanged(PlacedNode& /*node*/) {}
};

// The listeners of one scene manager's placed nodes. Installed in the scene
// root's user object bindings, so that a node finds it without a global; a
// scene with none installed tells nobody.
class PlacedNodeEvents
{
public:
    explicit PlacedNodeEvents(SceneManager* scene);
    // Uninstalls itself.
    ~PlacedNodeEvents();
    PlacedNodeEvents(const PlacedNodeEvents&) = delete;
    PlacedNodeEvents& operator=(const PlacedNodeEvents&) = delete;

    // The events of the scene the node was made for, or null.
    static PlacedNodeEvents* of(SceneManager* scene);

    void add(PlacedNodeListener* listener);
    void remove(PlacedNodeListener* listener);

    void attached(PlacedNode& node);
    void detached(PlacedNode& node);
    void moved(PlacedNode& node);
    void changed(PlacedNode& node);

private:
    SceneManager* scene;
    std::vector<PlacedNodeListener*> listeners;
};

} // namespace kafle
