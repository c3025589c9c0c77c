#pragma once

#include <OgreSceneNode.h>
#include "Kafle.h"

namespace kafle
{

// Scene node of a placed object. The joint flag marks the node that stands
// for one object (the unit that is selected, moved, inspected and deleted);
// the type tells object nodes (1) from light nodes (2), 0 until classified.
// The program owns these nodes: they are made with `new` by the scene loader,
// hung into the graph with addChild and end through destroyAllNodes.
class PlacedNode : public SceneNode
{
public:
    static constexpr int TYPE_UNCLASSIFIED = 0;
    static constexpr int TYPE_OBJECT = 1;
    static constexpr int TYPE_LIGHT = 2;

    explicit PlacedNode(SceneManager* creator);
    // An empty name gives an unnamed node.
    PlacedNode(SceneManager* creator, const String& name);
    ~PlacedNode() override;

    bool isJoint() const { return joint; }
    void setJoint(bool on) { joint = on; }
    int getTyp() const { return typ; }
    void setTyp(int newTyp) { typ = newTyp; }

    // Destroys the movable objects attached directly to this node through
    // the scene manager; objects on descendant nodes are left alone.
    void destroyAllAttachedMovableObjects();

    // Destroys every descendant node, children before parents, then this
    // node itself. Objects still attached are detached, not destroyed.
    // `this` is deleted: do not touch the node afterwards.
    void destroyAllNodes();

protected:
    // Tell the scene's placed-node listeners (PlacedNodeEvents) about
    // parents and moves.
    void setParent(Node* parent) override;
    void _updateBounds() override;

private:
    bool joint = false;
    int typ = TYPE_UNCLASSIFIED;
};

} // namespace kafle
