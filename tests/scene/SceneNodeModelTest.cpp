#include "SceneFixture.h"

#include "scene/PickedObject.h"
#include "scene/SceneQueries.h"
#include "scene/SceneReader.h"

#include <algorithm>

using namespace kafle;

using kafle::PickedObject;
using kafle::PlacedNode;

namespace
{

// A: joint, entity eA, child B (no joint) with eB, grandchild C with eC.
// D: no joint anywhere, entity eD.
const char* const GRAPH = R"(<scene><nodes>
  <node name="A" joint="1">
    <entity name="eA" meshFile="box.mesh"/>
    <light name="lA"/>
    <node name="B">
      <entity name="eB" meshFile="box.mesh"/>
      <node name="C"><entity name="eC" meshFile="box.mesh"/></node>
    </node>
  </node>
  <node name="D"><entity name="eD" meshFile="box.mesh"/></node>
</nodes></scene>)";

class SceneNodeModel : public SceneFixture
{
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        put("graph.xml", GRAPH);
        loader.parseDotScene("graph.xml", "General", sceneManager);
    }

    Ogre::Entity* entity(const char* name) { return sceneManager->getEntity(name); }

    kafle::SceneReader loader;
};

} // namespace

TEST_F(SceneNodeModel, ObjectsResolveToTheNearestJointAbove)
{
    PlacedNode* a = findNode("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(PickedObject::getJointNode(PickedObject::from(entity("eA"))), a); // on the joint node
    EXPECT_EQ(PickedObject::getJointNode(PickedObject::from(entity("eB"))), a); // child without joint
    EXPECT_EQ(PickedObject::getJointNode(PickedObject::from(entity("eC"))), a); // two levels down
    EXPECT_EQ(PickedObject::jointNodeOf(sceneManager->getLight("lA")), a);
    EXPECT_EQ(PickedObject::getJointNode(findNode("C")), a);
    EXPECT_EQ(PickedObject::getJointNode(a), a);
}

TEST_F(SceneNodeModel, HeldObjectConvertsBackToTheSameEngineObject)
{
    Ogre::MovableObject* light = sceneManager->getLight("lA");
    PickedObject* held = PickedObject::from(light);
    EXPECT_EQ(PickedObject::engineObject(held), light);
    EXPECT_EQ(PickedObject::engineObject(held)->getName(), "lA");
    EXPECT_EQ(PickedObject::from(nullptr), nullptr);
    EXPECT_EQ(PickedObject::engineObject(nullptr), nullptr);
}

TEST_F(SceneNodeModel, NoJointOrNoNodeGivesNull)
{
    // The climb from D stops at the scene root, which is no placed node.
    EXPECT_EQ(PickedObject::getJointNode(PickedObject::from(entity("eD"))), nullptr);
    EXPECT_EQ(PickedObject::getJointNode(findNode("D")), nullptr);
    EXPECT_EQ(PickedObject::getJointNode(nullptr), nullptr);
    EXPECT_EQ(PickedObject::getJointNode(PickedObject::from(nullptr)), nullptr);

    Ogre::Entity* loose = sceneManager->createEntity("loose", "box.mesh");
    EXPECT_EQ(PickedObject::getJointNode(PickedObject::from(loose)), nullptr);

    // Below an engine-made node (like "Kafle") the climb stops there too.
    Ogre::SceneNode* kafle = sceneManager->getRootSceneNode()->createChildSceneNode("Kafle");
    kafle->attachObject(loose);
    EXPECT_EQ(PickedObject::getJointNode(PickedObject::from(loose)), nullptr);
}

TEST_F(SceneNodeModel, DeletingAJointRemovesItsSubtreeAndOnlyItsOwnObjects)
{
    PlacedNode* a = findNode("A");
    ASSERT_NE(a, nullptr);
    a->destroyAllAttachedMovableObjects();
    a->destroyAllNodes();

    // Objects on the joint node itself are gone.
    EXPECT_FALSE(sceneManager->hasEntity("eA"));
    EXPECT_FALSE(sceneManager->hasLight("lA"));
    // A, B and C have left the graph.
    EXPECT_EQ(findNode("A"), nullptr);
    EXPECT_EQ(findNode("B"), nullptr);
    EXPECT_EQ(findNode("C"), nullptr);
    const auto names = SceneQueries::nodeNames(sceneManager->getRootSceneNode());
    EXPECT_EQ(names, std::vector<Ogre::String>({"D"}));
    // Objects of descendant nodes stay alive, detached, their names taken.
    for (const char* name : {"eB", "eC"})
    {
        ASSERT_TRUE(sceneManager->hasEntity(name)) << name;
        EXPECT_FALSE(entity(name)->isAttached()) << name;
    }
    // The untouched sibling keeps its entity.
    EXPECT_TRUE(entity("eD")->isAttached());
}

TEST_F(SceneNodeModel, DeletingKeepsForeignChildrenAlive)
{
    // A node the scene manager made below a placed node belongs to the
    // manager: deleting the object lets go of it instead of freeing it.
    PlacedNode* a = findNode("A");
    Ogre::SceneNode* foreign = sceneManager->createSceneNode("foreign");
    a->addChild(foreign);
    a->destroyAllNodes();
    ASSERT_TRUE(sceneManager->hasSceneNode("foreign"));
    EXPECT_EQ(foreign->getParent(), nullptr);
}

TEST_F(SceneFixture, NodeTypeAndJointFlagFromTheFile)
{
    put("types.xml", R"(<scene><nodes>
      <node name="lights2entity1"><light name="l1"/><entity name="e1" meshFile="box.mesh"/><light name="l2"/></node>
      <node name="plain"><entity name="e2" meshFile="box.mesh"/></node>
      <node name="j1" joint="1"/><node name="jtrue" joint="true"/>
      <node name="jTRUE" joint="TRUE"/><node name="jyes" joint="yes"/><node name="jnone"/>
    </nodes></scene>)");
    kafle::SceneReader loader;
    loader.parseDotScene("types.xml", "General", sceneManager);

    EXPECT_EQ(findNode("lights2entity1")->getTyp(), PlacedNode::TYPE_LIGHT);
    EXPECT_EQ(findNode("plain")->getTyp(), PlacedNode::TYPE_OBJECT);

    const struct
    {
        const char* node;
        bool joint;
    } cases[] = {{"j1", true}, {"jtrue", true}, {"jTRUE", false}, {"jyes", false}, {"jnone", false}};
    for (const auto& c : cases)
    {
        ASSERT_NE(findNode(c.node), nullptr) << c.node;
        EXPECT_EQ(findNode(c.node)->isJoint(), c.joint) << c.node;
        EXPECT_EQ(findNode(c.node)->getTyp(), PlacedNode::TYPE_OBJECT) << c.node;
    }
}
