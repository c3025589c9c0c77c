// Placed objects drawn in batches under GL look as their entities drew
// them, and follow edits: moved, taken out and put back. Needs an X display
// (label "gl"). The pictures are written into the working folder
// (batches-*.png) for a look.

#include "support/GlOgre.h"
#include "support/HeadlessOgre.h"

#include "scene/PlacedNode.h"
#include "scene/PlacedNodeEvents.h"
#include "world/InstancedBatches.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreLight.h>
#include <OgreRenderTexture.h>
#include <OgreSceneNode.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace kafle;

namespace
{
const unsigned W = 320, H = 240;

struct Difference
{
    double mean = 0;      // mean absolute difference over the channels
    double offShare = 0;  // share of pixels off by more than 0.2 in a channel
};

// A small village without ground in front of a camera drawing into a texture
// with a magenta background: crates in a row, a house, a well and a rock near
// enough for its full mesh, lit by the ambient light and a sun; and a stack of
// crates (a joint with a child node), which is not simple and stays an entity.
class InstancedBatchesGL : public GlOgre
{
protected:
    void SetUp() override
    {
        GlOgre::SetUp();
        if (HasFatalFailure())
            return;
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(worldPath("Media/materials"), "FileSystem", "General");
        groups.addResourceLocation(worldPath("Media/models"), "FileSystem", "General");
        groups.initialiseAllResourceGroups();
        events = std::make_unique<PlacedNodeEvents>(sceneManager);

        sceneManager->setAmbientLight(Ogre::ColourValue(0.3f, 0.3f, 0.3f));
        Ogre::Light* sun = sceneManager->createLight("sun");
        sun->setType(Ogre::Light::LT_DIRECTIONAL);
        sun->setDiffuseColour(Ogre::ColourValue(0.9f, 0.85f, 0.75f));
        Ogre::SceneNode* sunNode = sceneManager->getRootSceneNode()->createChildSceneNode();
        sunNode->attachObject(sun);
        sunNode->setDirection(Ogre::Vector3(-0.4f, -1.0f, -0.5f).normalisedCopy(), Ogre::Node::TS_WORLD);

        for (int i = 0; i < 5; ++i)
            crates.push_back(place("crate" + std::to_string(i), "crate.mesh", Ogre::Vector3(-260.0f + 130.0f * float(i), 0, 120),
                                   20.0f * float(i)));
        place("house", "house.mesh", Ogre::Vector3(-250, 0, -500), 30);
        place("well", "well.mesh", Ogre::Vector3(300, 0, -200), 0);
        rock = place("rock", "rock.mesh", Ogre::Vector3(60, 0, 450), 70, 0.6f);
        stack = place("stack", "crate.mesh", Ogre::Vector3(-200, 0, 330), 10);
        Ogre::SceneNode* top = stack->createChildSceneNode(Ogre::Vector3(5, 70, -3));
        top->attachObject(sceneManager->createEntity("stackTop", "crate.mesh"));

        camera = sceneManager->createCamera("BatchCamera");
        cameraNode = sceneManager->getRootSceneNode()->createChildSceneNode();
        cameraNode->attachObject(camera);
        cameraNode->setPosition(0, 220, 720);
        cameraNode->lookAt(Ogre::Vector3(0, 60, 0), Ogre::Node::TS_WORLD);
        camera->setNearClipDistance(10);
        camera->setFarClipDistance(10000);
        camera->setAspectRatio(float(W) / float(H));
        target = Ogre::TextureManager::getSingleton().createManual("BatchTarget", Ogre::RGN_DEFAULT, Ogre::TEX_TYPE_2D,
                                                                   W, H, 0, Ogre::PF_BYTE_RGBA, Ogre::TU_RENDERTARGET);
        Ogre::Viewport* viewport = target->getBuffer()->getRenderTarget()->addViewport(camera);
        viewport->setBackgroundColour(Ogre::ColourValue(1, 0, 1));
        viewport->setOverlaysEnabled(false);
    }

    void TearDown() override
    {
        batches.reset();
        target.reset();
        events.reset();
        GlOgre::TearDown();
    }

    PlacedNode* place(const std::string& name, const std::string& mesh, const Ogre::Vector3& at, float turn,
                      float scale = 1.0f)
    {
        auto* node = new PlacedNode(sceneManager, name);
        node->setJoint(true);
        node->setTyp(PlacedNode::TYPE_OBJECT);
        node->setPosition(at);
        node->setOrientation(Ogre::Quaternion(Ogre::Degree(turn), Ogre::Vector3::UNIT_Y));
        node->setScale(Ogre::Vector3(scale));
        node->attachObject(sceneManager->createEntity(name, mesh));
        sceneManager->getRootSceneNode()->addChild(node);
        return node;
    }

    // One frame drawn; the texture's picture, also saved as batches-<name>.png.
    Ogre::Image shot(const std::string& name)
    {
        root->renderOneFrame();
        Ogre::Image picture(Ogre::PF_BYTE_RGBA, W, H);
        target->getBuffer()->getRenderTarget()->copyContentsToMemory(Ogre::Box(0, 0, W, H), picture.getPixelBox());
        picture.save("batches-" + name + ".png");
        return picture;
    }

    static Difference compare(const Ogre::Image& a, const Ogre::Image& b)
    {
        Difference d;
        size_t off = 0;
        for (uint32_t y = 0; y < H; ++y)
            for (uint32_t x = 0; x < W; ++x)
            {
                const Ogre::ColourValue p = a.getColourAt(x, y, 0), q = b.getColourAt(x, y, 0);
                const float dr = std::abs(p.r - q.r), dg = std::abs(p.g - q.g), db = std::abs(p.b - q.b);
                d.mean += dr + dg + db;
                off += std::max(dr, std::max(dg, db)) > 0.2f;
            }
        d.mean /= 3.0 * W * H;
        d.offShare = double(off) / (W * H);
        return d;
    }

    // Pixels that are not background.
    static size_t covered(const Ogre::Image& a)
    {
        size_t n = 0;
        for (uint32_t y = 0; y < H; ++y)
            for (uint32_t x = 0; x < W; ++x)
            {
                const Ogre::ColourValue c = a.getColourAt(x, y, 0);
                n += !(c.r > 0.95f && c.g < 0.05f && c.b > 0.95f);
            }
        return n;
    }

    static ::testing::AssertionResult alike(const Ogre::Image& a, const Ogre::Image& b)
    {
        const Difference d = compare(a, b);
        // per-vertex lighting in the program against the fixed-function
        // pipeline's: rounding, not shapes
        if (d.mean < 0.01 && d.offShare < 0.005)
            return ::testing::AssertionSuccess() << "mean " << d.mean << ", off " << d.offShare;
        return ::testing::AssertionFailure() << "pictures differ: mean " << d.mean << ", share of pixels off "
                                             << d.offShare;
    }

    std::unique_ptr<PlacedNodeEvents> events;
    std::unique_ptr<InstancedBatches> batches;
    std::vector<PlacedNode*> crates;
    PlacedNode* rock = nullptr;
    PlacedNode* stack = nullptr;
    Ogre::Camera* camera = nullptr;
    Ogre::SceneNode* cameraNode = nullptr;
    Ogre::TexturePtr target;
};

} // namespace

TEST_F(InstancedBatchesGL, BatchesDrawWhatTheEntitiesDrew)
{
    const Ogre::Image entities = shot("entities");
    ASSERT_GT(covered(entities), W * H / 10) << "the village is not in view";

    batches = std::make_unique<InstancedBatches>(sceneManager, events.get());
    const Ogre::Image batched = shot("batched");
    // every simple object went to a batch; the stack stayed an entity
    EXPECT_EQ(batches->batchedCount(), 8u);
    EXPECT_EQ(rock->getAttachedObject(0)->getVisibilityFlags(), InstancedBatches::BATCHED_FLAG);
    EXPECT_NE(stack->getAttachedObject(0)->getVisibilityFlags(), InstancedBatches::BATCHED_FLAG);
    EXPECT_GT(batches->drawnInstances(1), 0u);
    EXPECT_TRUE(alike(entities, batched));

    // without the batches the entities draw themselves again
    batches.reset();
    EXPECT_TRUE(alike(entities, shot("unbatched")));
}

// A crate moved aside, the rock taken out (as a delete does), then both
// undone: each picture from the batches matches the entities' picture of
// the same scene, and the edit changed the picture.
TEST_F(InstancedBatchesGL, AnEditedObjectIsDrawnWhereItIs)
{
    batches = std::make_unique<InstancedBatches>(sceneManager, events.get());
    const Ogre::Image before = shot("before");

    crates[2]->translate(0, 0, 160);
    sceneManager->getRootSceneNode()->removeChild(rock);
    const Ogre::Image edited = shot("edited");
    EXPECT_GT(compare(before, edited).offShare, 0.01) << "the edit did not change the picture";
    EXPECT_EQ(batches->batchedCount(), 7u);
    batches.reset();
    EXPECT_TRUE(alike(shot("edited-entities"), edited));

    batches = std::make_unique<InstancedBatches>(sceneManager, events.get());
    shot("rebatched");
    crates[2]->translate(0, 0, -160);
    sceneManager->getRootSceneNode()->addChild(rock);
    const Ogre::Image undone = shot("undone");
    EXPECT_EQ(batches->batchedCount(), 8u);
    EXPECT_TRUE(alike(before, undone));
}

// Walking away from the rock: its full mesh near, its stand-in farther off,
// nothing past its view distance; the houses and crates have no stand-in
// and stay in full.
TEST_F(InstancedBatchesGL, DetailFallsWithDistance)
{
    batches = std::make_unique<InstancedBatches>(sceneManager, events.get());
    // past every kind's view distance, yet inside the camera's far clip, so
    // the batches are asked and choose nothing
    camera->setFarClipDistance(400000);
    const Ogre::Vector3 rockAt = rock->getPosition();
    struct Case
    {
        float away;
        size_t rocksFull, rocksStandIn;
    } cases[] = {{300, 1, 0}, {2500, 0, 1}, {200000, 0, 0}};
    for (const Case& c : cases)
    {
        cameraNode->setPosition(rockAt + Ogre::Vector3(0, 100, c.away));
        cameraNode->lookAt(rockAt, Ogre::Node::TS_WORLD);
        shot("away-" + std::to_string(int(c.away)));
        // everything but the rock has no stand-in: drawn in full when in view
        EXPECT_EQ(batches->drawnInstances(0), c.rocksStandIn) << c.away;
        const size_t others = batches->drawnInstances(1) - c.rocksFull;
        EXPECT_LE(others, 7u) << c.away;
    }
}

// Rays still meet the batched objects through their entities, and never the
// batches themselves.
TEST_F(InstancedBatchesGL, RaysMeetTheEntitiesNotTheBatches)
{
    batches = std::make_unique<InstancedBatches>(sceneManager, events.get());
    shot("rays");
    const Ogre::Ray ray(Ogre::Vector3(-1000, 30, 120), Ogre::Vector3::UNIT_X);
    Ogre::RaySceneQuery* query = sceneManager->createRayQuery(ray);
    query->setSortByDistance(true);
    size_t crates = 0;
    for (const Ogre::RaySceneQueryResultEntry& hit : query->execute())
    {
        ASSERT_NE(hit.movable, nullptr);
        EXPECT_NE(hit.movable->getMovableType(), "KafleInstanceBatch") << hit.movable->getName();
        crates += hit.movable->getName().rfind("crate", 0) == 0;
    }
    sceneManager->destroyQuery(query);
    EXPECT_EQ(crates, 5u);
}
