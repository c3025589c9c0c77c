/*
 * Passes notices about placed nodes to the registered listeners, one after another in the order
 * they were added. The object leaves its own address in the scene root's bindings, where
 * PlacedNode looks it up through of to report new parents, lost parents and moves.
 */
#include "scene/PlacedNodeEvents.h"

#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include "Kafle.h"

namespace kafle
{

namespace
{
constexpr const char* EVENTS_KEY = "kafle.placedEvents";
}

PlacedNodeEvents::PlacedNodeEvents(SceneManager* scene) : scene(scene)
{
    scene->getRootSceneNode()->getUserObjectBindings().setUserAny(EVENTS_KEY, Any(this));
}

PlacedNodeEvents::~PlacedNodeEvents()
{
    scene->getRootSceneNode()->getUserObjectBindings().eraseUserAny(EVENTS_KEY);
}

PlacedNodeEvents* PlacedNodeEvents::of(SceneManager* scene)
{
    if (scene == nullptr)
        return nullptr;
    const Any& bound = scene->getRootSceneNode()->getUserObjectBindings().getUserAny(EVENTS_KEY);
    return bound.has_value() ? any_cast<PlacedNodeEvents*>(bound) : nullptr;
}

void PlacedNodeEvents::add(PlacedNodeListener* listener)
{
    // A listener added twice is stored once, so it hears a notice only once.
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.push_back(listener);
}

void PlacedNodeEvents::remove(PlacedNodeListener* listener)
{
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void PlacedNodeEvents::attached(PlacedNode& node)
{
    // A listener must not add or remove listeners from inside a notice, here or in the three
    // methods below: changing the vector can invalidate the loop's iterators.
    for (PlacedNodeListener* listener : listeners)
        listener->placedNodeAttached(node);
}

void PlacedNodeEvents::detached(PlacedNode& node)
{
    for (PlacedNodeListener* listener : listeners)
        listener->placedNodeDetached(node);
}

void PlacedNodeEvents::moved(PlacedNode& node)
{
    for (PlacedNodeListener* listener : listeners)
        listener->placedNodeMoved(node);
}

void PlacedNodeEvents::changed(PlacedNode& node)
{
    for (PlacedNodeListener* listener : listeners)
        listener->placedNodeChanged(node);
}

} // namespace kafle
