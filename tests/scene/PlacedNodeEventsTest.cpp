/*
 * Records what a listener hears as a placed node joins the scene graph, moves, is reported changed
 * and leaves. Moves are told when the graph is updated, so the tests run the updates by hand. A
 * scene whose events object has ended must still take nodes in and update them.
 */
#include "SceneFixture.h"

#include "scene/PlacedNodeEvents.h"

#include <OgreSceneManager.h>

#include <string>
#include <vector>

using namespace kafle;

namespace
{

// Writes what it is told as "attached A", "moved A", ...
class Recorder : public PlacedNodeListener
{
public:
    std::vector<std::string> heard;
    void placedNodeAttached(PlacedNode& node) override { heard.push_back("attached " + node.getName()); }
    void placedNodeDetached(PlacedNode& node) override { heard.push_back("detached " + node.getName()); }
    void placedNodeMoved(PlacedNode& node) override { heard.push_back("moved " + node.getName()); }
    void placedNodeChanged(PlacedNode& node) override { heard.push_back("changed " + node.getName()); }
};

class PlacedNodeEventsTest : public SceneFixture
{
protected:
    // Updates the whole tree without saying that a parent changed, so a node that stayed put has
    // no move to tell.
    void update() { sceneManager->getRootSceneNode()->_update(true, false); }
};

TEST_F(PlacedNodeEventsTest, JoinsLeavesAndMovesAreTold)
{
    PlacedNodeEvents events(sceneManager);
    ASSERT_EQ(PlacedNodeEvents::of(sceneManager), &events);
    Recorder recorder;
    events.add(&recorder);
    events.add(&recorder); // once only

    auto* node = new PlacedNode(sceneManager, "A");
    SceneNode* root = sceneManager->getRootSceneNode();
    root->addChild(node);
    update();
    update(); // nothing changed: nothing told
    node->setPosition(10, 0, 0);
    update();
    events.changed(*node);
    root->removeChild(node);
    node->setPosition(20, 0, 0); // out of the graph: no update reaches it
    update();

    // The first move comes from the update after joining, the second from the step to x = 10.
    // Single entries also show that adding the recorder twice had no effect.
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"attached A", "moved A", "moved A", "changed A", "detached A"}));

    events.remove(&recorder);
    root->addChild(node);
    EXPECT_EQ(recorder.heard.size(), 5u);
    node->destroyAllNodes();
}

TEST_F(PlacedNodeEventsTest, ASceneWithoutEventsTellsNobody)
{
    {
        // The inner scope ends the events object before the node is made.
        PlacedNodeEvents events(sceneManager);
    }
    EXPECT_EQ(PlacedNodeEvents::of(sceneManager), nullptr);
    auto* node = new PlacedNode(sceneManager, "B");
    sceneManager->getRootSceneNode()->addChild(node);
    update();
    node->destroyAllNodes();
}

} // namespace
