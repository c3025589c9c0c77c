#include "SceneFixture.h"

#include "scene/DetachedNodes.h"
#include "scene/NodeLookup.h"
#include "scene/PlacedNodeEvents.h"
#include "scene/PlacedNodeIndex.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>

#include <memory>
#include <string>

using namespace kafle;

namespace
{

// NodeLookup::find with the index against the walk it replaces (the same
// call with no index installed), over the scene's changes a user makes:
// insert, delete kept for undo, undo, release, and nodes that are not placed.
class PlacedNodeIndexTest : public SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        events = std::make_unique<PlacedNodeEvents>(sceneManager);
        index = std::make_unique<PlacedNodeIndex>(sceneManager, *events);
    }
    void TearDown() override
    {
        destroyPlacedNodes(sceneManager);
        index.reset();
        events.reset();
        SceneFixture::TearDown();
    }

    PlacedNode* placed(const std::string& name, Ogre::SceneNode* parent)
    {
        auto* node = name.empty() ? new PlacedNode(sceneManager) : new PlacedNode(sceneManager, name);
        parent->addChild(node);
        return node;
    }

    // find through the index, checked against the walk.
    Ogre::SceneNode* find(const std::string& key)
    {
        Ogre::SceneNode* indexed = NodeLookup::find(sceneManager, key);
        index.reset();
        Ogre::SceneNode* walked = NodeLookup::find(sceneManager, key);
        index = std::make_unique<PlacedNodeIndex>(sceneManager, *events);
        EXPECT_EQ(indexed, walked) << "the index and the walk disagree on '" << key << "'";
        return indexed;
    }

    std::unique_ptr<PlacedNodeEvents> events;
    std::unique_ptr<PlacedNodeIndex> index;
};

TEST_F(PlacedNodeIndexTest, FindsWhatTheWalkFinds)
{
    Ogre::SceneNode* root = sceneManager->getRootSceneNode();
    Ogre::SceneNode* terrain = root->createChildSceneNode("Kafle");
    root->createChildSceneNode("FirstCameraNode");
    PlacedNode* house = placed("house", root);
    PlacedNode* door = placed("door", house);
    PlacedNode* unnamed = placed("", root);
    unnamed->attachObject(sceneManager->createEntity("crate", "box.mesh"));
    placed("underTerrain", terrain);
    placed("Kafle", root);
    PlacedNode* well = placed("well", root);
    PlacedNode* bucket = placed("bucket", well);

    const struct
    {
        const char* why;
        const char* key;
        bool found;
    } before[] = {
        {"a placed object below the root", "house", true},
        {"a part below an object", "door", true},
        {"an unnamed node by its first entity", "#crate", true},
        {"a node the program made through the scene manager", "FirstCameraNode", true},
        {"nothing below the terrain's node", "underTerrain", false},
        {"no placed node named like the terrain's", "Kafle", false},
        {"a name nothing has", "nobody", false},
        {"the empty key", "", false},
    };
    for (const auto& c : before)
        EXPECT_EQ(find(c.key) != nullptr, c.found) << c.why;

    // a delete kept for undo: out of the graph, alive, its part still on it
    DetachedNodes held;
    root->removeChild(well);
    held.add(well);
    EXPECT_EQ(find("well"), nullptr) << "a held object is not in the scene";
    EXPECT_EQ(find("bucket"), nullptr) << "nor is a part of it";
    EXPECT_TRUE(held.holdsName("well"));
    EXPECT_TRUE(held.holdsName("bucket"));
    EXPECT_FALSE(held.holdsName("house"));

    // undone: back, and found again
    held.remove(well);
    root->addChild(well);
    EXPECT_EQ(find("bucket"), bucket);
    EXPECT_FALSE(held.holdsName("bucket"));

    // parts come and go below an object in the scene
    house->removeChild(door);
    EXPECT_EQ(find("door"), nullptr);
    well->addChild(door);
    EXPECT_EQ(find("door"), door);

    // destroyed (a released step): gone from the index with its parts
    well->destroyAllNodes();
    EXPECT_EQ(find("well"), nullptr);
    EXPECT_EQ(find("door"), nullptr);
    EXPECT_EQ(find("house"), house);
}

TEST_F(PlacedNodeIndexTest, ANodeDeletedWhileInTheGraphLeavesTheIndex)
{
    PlacedNode* tree = placed("tree", sceneManager->getRootSceneNode());
    delete tree;
    EXPECT_EQ(find("tree"), nullptr);
    EXPECT_FALSE(index->listed("tree"));
}

TEST_F(PlacedNodeIndexTest, TwoNodesOfOneNameOneOfThemHeld)
{
    // the reader never gives a name twice, but a held object's name and a
    // new node's must still be told apart by where they are
    Ogre::SceneNode* root = sceneManager->getRootSceneNode();
    PlacedNode* first = placed("twin", root);
    root->removeChild(first);
    PlacedNode* holder = placed("holder", root);
    root->removeChild(holder);
    holder->addChild(first);
    PlacedNode* second = placed("twin", root);
    EXPECT_EQ(find("twin"), second);
    root->removeChild(second);
    root->addChild(holder);
    EXPECT_EQ(find("twin"), first);
    root->addChild(second);
    second->destroyAllNodes();
    holder->destroyAllNodes();
}

TEST_F(PlacedNodeIndexTest, ObjectsThereBeforeTheIndexAreListed)
{
    Ogre::SceneNode* root = sceneManager->getRootSceneNode();
    index.reset();
    PlacedNode* lamp = placed("lamp", root);
    placed("lantern", lamp);
    index = std::make_unique<PlacedNodeIndex>(sceneManager, *events);
    EXPECT_TRUE(index->listed("lamp"));
    EXPECT_EQ(find("lantern")->getParent(), lamp);
}

} // namespace
