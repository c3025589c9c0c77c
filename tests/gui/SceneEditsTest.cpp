/*
 * Builds a small tree of scene nodes carrying lights and runs two of the editor's scene operations
 * on it. The fixture makes a fresh tree for each test, and the tests then look lights up by name
 * in the scene manager to see which ones an operation reached.
 */
#include "support/HeadlessOgre.h"

#include <string>

#include "gui/SceneEdits.h"
#include "scene/PlacedNode.h"

using namespace kafle;

using kafle::PlacedNode;

namespace
{

// Joint J with lights j1 and j2, child B with b, grandchild C with c.
class SceneEdits : public HeadlessOgre
{
protected:
    void SetUp() override
    {
        // Must come first, since the nodes and lights below are made through sceneManager.
        HeadlessOgre::SetUp();
        joint = new PlacedNode(sceneManager, "J");
        joint->setJoint(true);
        sceneManager->getRootSceneNode()->addChild(joint);
        child = new PlacedNode(sceneManager, "B");
        joint->addChild(child);
        grandchild = new PlacedNode(sceneManager, "C");
        child->addChild(grandchild);
        joint->attachObject(sceneManager->createLight("j1"));
        joint->attachObject(sceneManager->createLight("j2"));
        child->attachObject(sceneManager->createLight("b"));
        grandchild->attachObject(sceneManager->createLight("c"));
    }

    // Lights cast shadows by default in Ogre, so true means untouched until a test switches it.
    bool casts(const char* light) { return sceneManager->getLight(light)->getCastShadows(); }

    PlacedNode* joint = nullptr;
    PlacedNode* child = nullptr;
    PlacedNode* grandchild = nullptr;
};

TEST_F(SceneEdits, ShadowsReachTheObjectAndOneLevelBelowTheJoint)
{
    Ogre::Light* shown = sceneManager->getLight("j1");
    kafle::gui::setShadowsOneLevel(shown, joint, false);
    EXPECT_FALSE(casts("j1")) << "the inspected object";
    EXPECT_FALSE(casts("b")) << "a direct child's object";
    EXPECT_TRUE(casts("j2")) << "another object on the joint itself";
    EXPECT_TRUE(casts("c")) << "two levels down";

    // toggling back restores what the objects had
    kafle::gui::setShadowsOneLevel(shown, joint, true);
    // j2 and c were never switched off, so this also shows that switching on leaves them as they
    // were.
    for (const char* name : {"j1", "j2", "b", "c"})
        EXPECT_TRUE(casts(name)) << name;
}

TEST_F(SceneEdits, DeleteRemovesTheWholePlacedObject)
{
    std::string error;
    ASSERT_TRUE(kafle::gui::deletePlacedObject(joint, error)) << error;
    for (const char* name : {"j1", "j2"})
        EXPECT_FALSE(sceneManager->hasLight(name)) << name << " hung on the joint";
    EXPECT_EQ(sceneManager->getRootSceneNode()->numChildren(), 0u);

    // Null is refused with false and a message.
    EXPECT_FALSE(kafle::gui::deletePlacedObject(nullptr, error));
    EXPECT_FALSE(error.empty());
}

} // namespace
