// The scatter brush's drags on the default world, without a window, through
// the world's owner as the editor runs them: a drag places instances as one
// step, undo and redo give the whole scene back as it was, an erase takes
// only the chosen kinds under its disc, and the same seed and drag place the
// same instances again.

#include "support/HeadlessOgre.h"

#include "scene/ObjectKind.h"
#include "scene/PlacedNode.h"
#include "scene/SceneWriter.h"
#include "terrain/LayerImage.h"
#include "terrain/TerrainPager.h"
#include "world/EditorWorld.h"
#include "world/ScatterStroke.h"
#include "world/WorldEdits.h"

#include <OgreSceneNode.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

using namespace kafle;

namespace
{

class ScatterStrokeTest : public HeadlessOgre
{
protected:
    void SetUp() override
    {
        HeadlessOgre::SetUp();
        for (const char* folder : {"", "models", "materials", "objects", "otherobjects"})
            addWorldLocation(folder);
        initialiseGroups();
        camera = sceneManager->createCamera("FirstCamera");
        sceneManager->getRootSceneNode()->createChildSceneNode("FirstCameraNode")->attachObject(camera);
        world = std::make_unique<EditorWorld>(sceneManager, camera);
        world->build(WorldDescription(), new LayerImage("terrain.png"));
        world->edits()->setClock([this] { return clock += 10000; });
        updateScene();
    }

    void TearDown() override
    {
        world.reset();
        // the program owns its placed nodes: end those still in the scene
        const Ogre::Node::ChildNodeMap children = sceneManager->getRootSceneNode()->getChildren();
        for (Ogre::Node* child : children)
            if (auto* placed = dynamic_cast<PlacedNode*>(child))
                placed->destroyAllNodes();
        HeadlessOgre::TearDown();
    }

    std::string sceneText() const { return world->writer()->sceneText(); }

    // A drag of the brush (radius in samples) from `from` along x by `length`.
    size_t drag(const ScatterSettings& settings, const std::vector<std::string>& kinds, Ogre::Vector3 from,
                float length, long radius = 60)
    {
        ScatterStroke* stroke = world->scatter();
        stroke->begin(from, settings, radius, kinds);
        for (float x = 0; x <= length; x += 100)
            stroke->to(from + Ogre::Vector3(x, 0, 0));
        return stroke->end();
    }

    std::vector<std::tuple<float, float, float>> placesOf(const std::vector<Ogre::SceneNode*>& joints) const
    {
        std::vector<std::tuple<float, float, float>> out;
        for (Ogre::SceneNode* joint : joints)
            out.emplace_back(joint->getPosition().x, joint->getPosition().y, joint->getPosition().z);
        std::sort(out.begin(), out.end());
        return out;
    }

    Ogre::Camera* camera = nullptr;
    std::unique_ptr<EditorWorld> world;
    uint64_t clock = 0;
};

// away from the village, on open ground
const Ogre::Vector3 kOpen(-6000, 0, 5000);

} // namespace

TEST_F(ScatterStrokeTest, ADragIsOneStepThatUndoAndRedoTakeWhole)
{
    const std::string before = sceneText();
    ScatterSettings settings;
    settings.density = 10;
    const size_t placed = drag(settings, {"tree.oxml", "rock.oxml"}, kOpen, 2000);
    ASSERT_GT(placed, 10u);
    const std::string after = sceneText();
    EXPECT_NE(after, before);
    EXPECT_EQ(world->edits()->history().undoName(), "Scatter");

    ASSERT_TRUE(world->edits()->undo());
    EXPECT_EQ(sceneText(), before) << "one undo takes the whole drag out";
    ASSERT_TRUE(world->edits()->redo());
    EXPECT_EQ(sceneText(), after);

    // every instance on the ground under its origin, an obstacle as its file says
    const GroundSurface ground = world->pager()->getGround();
    for (Ogre::SceneNode* joint : world->scatter()->touched())
    {
        float y = 0;
        ASSERT_TRUE(ground.heightAt(joint->getPosition().x, joint->getPosition().z, y));
        EXPECT_NEAR(joint->getPosition().y, y, 0.01);
        EXPECT_EQ(joint->getAttachedObject(0)->getQueryFlags(), 2u);
    }
}

TEST_F(ScatterStrokeTest, EraseTakesOnlyTheChosenKindsAndIsOneStep)
{
    ScatterSettings settings;
    settings.density = 20;
    ASSERT_GT(drag(settings, {"tree.oxml", "rock.oxml"}, kOpen, 1500), 10u);
    const std::string scattered = sceneText();
    const auto count = [this](const std::string& mesh) {
        size_t n = 0;
        for (Ogre::Node* child : sceneManager->getRootSceneNode()->getChildren())
            n += ObjectKind::meshOf(static_cast<Ogre::SceneNode*>(child)) == mesh;
        return n;
    };
    const size_t trees = count("tree.mesh"), rocks = count("rock.mesh");

    settings.erase = true;
    const size_t erased = drag(settings, {"rock.oxml"}, kOpen, 1500);
    ASSERT_GT(erased, 0u);
    EXPECT_EQ(count("rock.mesh"), rocks - erased);
    EXPECT_EQ(count("tree.mesh"), trees) << "trees are not a chosen kind";
    EXPECT_EQ(world->edits()->history().undoName(), "Erase objects");
    ASSERT_TRUE(world->edits()->undo());
    EXPECT_EQ(sceneText(), scattered) << "the erased rocks come back as they were";
}

TEST_F(ScatterStrokeTest, TheSameSeedAndDragPlaceTheSameAgain)
{
    ScatterSettings settings;
    settings.density = 10;
    drag(settings, {"tree.oxml", "pine.oxml"}, kOpen, 1200);
    const auto first = placesOf(world->scatter()->touched());
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(world->edits()->undo());
    drag(settings, {"tree.oxml", "pine.oxml"}, kOpen, 1200);
    EXPECT_EQ(placesOf(world->scatter()->touched()), first);
    // and over its own instances the same drag adds nothing
    EXPECT_EQ(drag(settings, {"tree.oxml", "pine.oxml"}, kOpen, 1200), 0u);
}
