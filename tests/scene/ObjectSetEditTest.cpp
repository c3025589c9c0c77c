/*
 * Runs edit steps over sets of named objects and checks the scene after execute, undo and redo.
 * While objects are out of the scene they are held in a list that the test owns and can ask by
 * name, and a hook records the objects that leave. Sibling order and the written scene text show
 * whether a step was fully taken back.
 */
#include "SceneFixture.h"

#include "scene/DetachedNodes.h"
#include "scene/ObjectSetEdit.h"
#include "scene/SceneWriter.h"

#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreSceneManager.h>

#include <string>
#include <vector>

using namespace kafle;

namespace
{

// Owns what the steps of one test share: the held objects and the record of leavings. The edits
// are locals of the test bodies, so these members are still there when an edit ends.
class ObjectSetEditTest : public SceneFixture
{
protected:
    // Placed objects o0 .. o<count-1> under the root, each with an entity;
    // the one named `lit` also carries a light.
    void place(int count, const std::string& lit = "")
    {
        for (int i = 0; i < count; ++i)
        {
            const std::string name = "o" + std::to_string(i);
            auto* node = new PlacedNode(sceneManager, name);
            node->setJoint(true);
            node->setPosition(float(i), 0, 0);
            // The entity is named e plus the node's name, so o4 carries eo4, and tests can look it
            // up after the node has left the scene.
            node->attachObject(sceneManager->createEntity("e" + name, "box.mesh"));
            if (name == lit)
                node->attachObject(sceneManager->createLight("light" + name));
            sceneManager->getRootSceneNode()->addChild(node);
        }
    }

    std::vector<std::string> order() const
    {
        std::vector<std::string> names;
        for (Node* child : sceneManager->getRootSceneNode()->getChildren())
            names.push_back(child->getName());
        return names;
    }

    std::vector<String> keys(std::initializer_list<int> numbers) const
    {
        std::vector<String> k;
        for (int n : numbers)
            k.push_back("o" + std::to_string(n));
        return k;
    }

    std::string sceneText() const { return SceneWriter(sceneManager).sceneText(); }

    DetachedNodes detached;
    std::vector<std::string> told;
    ObjectSetEdit::Leaving leaving = [this](SceneNode* node) { told.push_back(node->getName()); };
};

// Whatever objects a step takes out, and in whatever order they were named,
// undo brings the siblings back in exactly the order they had, so the file
// written afterwards is the same.
TEST_F(ObjectSetEditTest, RemoveAndUndoKeepTheSiblingOrder)
{
    // Covers single objects in the middle and at both ends, neighbours, gaps, keys out of order
    // and the whole set. For {9, 8, 0} seven siblings stay, and undo has to put o0 first and o8,
    // o9 last again.
    const std::vector<std::vector<String>> cases = {
        keys({3}), keys({0}), keys({9}), keys({1, 3}), keys({3, 1}), keys({9, 8, 0}),
        keys({0, 2, 4, 6, 8}), keys({8, 9}), keys({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}),
    };
    place(10);
    const std::vector<std::string> before = order();
    const std::string text = sceneText();
    for (const std::vector<String>& set : cases)
    {
        told.clear();
        ObjectSetEdit edit(ObjectSetEdit::REMOVE, "Erase", sceneManager, set, detached, leaving);
        ASSERT_TRUE(edit.execute()) << edit.error();
        EXPECT_EQ(order().size(), before.size() - set.size());
        EXPECT_EQ(told.size(), set.size()) << "the leaving hook hears of every object";
        for (const String& key : set)
            EXPECT_TRUE(detached.holdsName(key));
        const std::vector<std::string> afterRemove = order();
        ASSERT_TRUE(edit.undo()) << edit.error();
        EXPECT_EQ(order(), before);
        EXPECT_EQ(sceneText(), text);
        ASSERT_TRUE(edit.redo()) << edit.error();
        EXPECT_EQ(order(), afterRemove) << "redo takes them out as execute did";
        ASSERT_TRUE(edit.undo()) << edit.error();
        EXPECT_EQ(order(), before);
        EXPECT_EQ(detached.size(), 0u);
    }
}

TEST_F(ObjectSetEditTest, AnInsertedSetLeavesAndComesBackAtTheEnd)
{
    place(6);
    const std::vector<std::string> all = order();
    // The objects already stand in the scene when this step runs, so undo is what first takes them
    // out. They are the last three siblings, so coming back at the end restores the old order.
    ObjectSetEdit edit(ObjectSetEdit::INSERT, "Scatter", sceneManager, keys({3, 4, 5, 4}), detached, leaving);
    ASSERT_TRUE(edit.execute());
    EXPECT_EQ(edit.size(), 3u) << "a key named twice counts once";
    ASSERT_TRUE(edit.undo());
    EXPECT_EQ(order(), (std::vector<std::string>{"o0", "o1", "o2"}));
    ASSERT_TRUE(edit.redo());
    EXPECT_EQ(order(), all);
    ASSERT_TRUE(edit.undo());
    edit.release(true); // the history drops the undone step: the objects end
    EXPECT_EQ(detached.size(), 0u);
    EXPECT_FALSE(sceneManager->hasEntity("eo4"));
}

TEST_F(ObjectSetEditTest, LightsGoDarkWhileOutAndComeBackLit)
{
    place(3, "o1");
    ObjectSetEdit edit(ObjectSetEdit::REMOVE, "Delete", sceneManager, keys({1}), detached, leaving);
    ASSERT_TRUE(edit.execute());
    // The light is still known to the scene manager while its node is out of the graph, so the
    // light itself has to be hidden.
    EXPECT_FALSE(sceneManager->getLight("lighto1")->getVisible());
    ASSERT_TRUE(edit.undo());
    EXPECT_TRUE(sceneManager->getLight("lighto1")->getVisible());
}

// Nothing changes when the step cannot do all of it.
TEST_F(ObjectSetEditTest, ASetThatCannotBeDoneWholeChangesNothing)
{
    place(4);
    // o3 hangs below o1: both in one step would take o3 out twice
    SceneNode* child = static_cast<SceneNode*>(sceneManager->getRootSceneNode()->getChildren()[3]);
    // After the move the root's own children are o0, o1 and o2.
    sceneManager->getRootSceneNode()->removeChild(child);
    findNode("o1")->addChild(child);
    const std::vector<std::string> before = order();

    // o0 exists and is named first, so a step that took objects out as it went would lose it
    // before meeting the missing one.
    ObjectSetEdit missing(ObjectSetEdit::REMOVE, "Erase", sceneManager, {"o0", "nobody"}, detached, leaving);
    EXPECT_FALSE(missing.execute());
    EXPECT_NE(missing.error().find("nobody"), std::string::npos);
    ObjectSetEdit nested(ObjectSetEdit::REMOVE, "Erase", sceneManager, keys({3, 1}), detached, leaving);
    EXPECT_FALSE(nested.execute());
    EXPECT_EQ(order(), before);
    EXPECT_TRUE(told.empty());

    // an object that took a held one's name keeps the undo from bringing it back
    ObjectSetEdit erase(ObjectSetEdit::REMOVE, "Erase", sceneManager, keys({0, 2}), detached, leaving);
    ASSERT_TRUE(erase.execute());
    auto* usurper = new PlacedNode(sceneManager, "o2");
    sceneManager->getRootSceneNode()->addChild(usurper);
    // Only o2's name is taken, yet o0 stays out too: undo is all or nothing.
    EXPECT_FALSE(erase.undo());
    EXPECT_NE(erase.error().find("o2"), std::string::npos);
    EXPECT_NE(findNode("o1"), nullptr);
    EXPECT_EQ(findNode("o0"), nullptr) << "nothing came back";
    usurper->destroyAllNodes();
    // The failed undo left the step as it was, so once the name is free the same call succeeds.
    ASSERT_TRUE(erase.undo()) << erase.error();
    EXPECT_EQ(order(), before);
}

} // namespace
