// How far away placed objects are drawn: the rule by size, the entities the
// scene reader makes, inserted objects and scale changes, on the shipped
// world's models; and that the engine hides an object by it as we assume.

#include "SceneFixture.h"

#include "scene/SceneReader.h"
#include "scene/ViewDistance.h"
#include "world/WorldEdits.h"

#include <OgreCamera.h>
#include <OgreEntity.h>

#include <cmath>
#include <limits>

using namespace kafle;

TEST(ViewDistance, GrowsWithTheRadiusBetweenTheLimits)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float radius;
        float distance;
        const char* why;
    } cases[] = {
        {0, ViewDistance::NEAREST, "a point is still seen near the camera"},
        {5, ViewDistance::NEAREST, "a pebble: the nearest limit"},
        {29.9f, ViewDistance::NEAREST, "just below where the nearest limit ends"},
        {30.1f, 3010, "just past it: 100 x the radius"},
        {86.6f, 8660, "a crate"},
        {536.6f, 53660, "a house"},
        {999.9f, 99990, "just below the farthest limit"},
        {1000.1f, ViewDistance::FARTHEST, "just past it"},
        {50000, ViewDistance::FARTHEST, "a mountain of a mesh"},
        {-3, ViewDistance::NEAREST, "a negative radius counts as none"},
        {std::nanf(""), ViewDistance::NEAREST, "not a number counts as none"},
        {inf, ViewDistance::FARTHEST, "an infinite radius"},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ViewDistance::forRadius(c.radius), c.distance, 0.05f) << c.why;
}

namespace
{

// The shipped world's models, materials, object files and scene, read as the
// editor reads them.
class ShippedObjects : public HeadlessOgre
{
protected:
    void SetUp() override
    {
        HeadlessOgre::SetUp();
        addWorldLocation("");
        addWorldLocation("models");
        addWorldLocation("materials");
        addWorldLocation("objects");
        initialiseGroups();
        reader.setClock([] { return 5ul; });
        reader.parseDotScene("scene.xml", "General", sceneManager);
        ASSERT_EQ(reader.errorCount(), 0u) << reader.firstError();
    }
    void TearDown() override
    {
        edits.reset();
        HeadlessOgre::TearDown();
    }

    static float expected(Ogre::Entity* e) { return ViewDistance::forRadius(e->getBoundingRadiusScaled()); }

    SceneReader reader;
    std::unique_ptr<WorldEdits> edits;
};

} // namespace

// Every entity of the shipped scene gets the distance of its size; the big
// ones stay in sight across the whole of a 5000-unit far clip (its corners
// lie about 6100 units away in a 45-degree, 4:3 view), and nothing
// vanishes within 30 m.
TEST_F(ShippedObjects, TheSceneReaderGivesEachEntityItsDistance)
{
    const float viewCorner = 5000.0f * std::sqrt(1.0f + std::pow(std::tan(Ogre::Math::PI / 8), 2.0f) *
                                                             (1.0f + 16.0f / 9.0f));
    size_t entities = 0;
    for (const auto& item : sceneManager->getMovableObjects(Ogre::EntityFactory::FACTORY_TYPE_NAME))
    {
        auto* e = static_cast<Ogre::Entity*>(item.second);
        // the sky's planes are the scene manager's, not placed objects
        if (dynamic_cast<PlacedNode*>(e->getParentSceneNode()) == nullptr)
            continue;
        SCOPED_TRACE(e->getName());
        ++entities;
        EXPECT_FLOAT_EQ(e->getRenderingDistance(), expected(e));
        EXPECT_GE(e->getRenderingDistance(), ViewDistance::NEAREST);
        const std::string mesh = e->getMesh()->getName();
        if (mesh == "house.mesh" || mesh == "tree.mesh" || mesh == "pine.mesh")
        {
            EXPECT_GT(e->getRenderingDistance(), viewCorner);
        }
    }
    EXPECT_GE(entities, 20u) << "the shipped scene was not read";
}

// The engine hides an entity once its node is farther than the distance plus
// the entity's scaled radius from the camera, the rule ViewDistance counts on.
TEST_F(ShippedObjects, TheEngineHidesAnEntityBeyondItsDistance)
{
    Ogre::Entity* house = sceneManager->getEntity("house1");
    updateScene();
    const Ogre::Vector3 at = house->getParentSceneNode()->_getDerivedPosition();
    const float edge = house->getRenderingDistance() + house->getBoundingRadiusScaled();
    Ogre::Camera* camera = sceneManager->createCamera("probe");
    Ogre::SceneNode* eye = sceneManager->getRootSceneNode()->createChildSceneNode();
    eye->attachObject(camera);
    const struct
    {
        float away;
        bool drawn;
    } cases[] = {{100, true}, {edge - 50, true}, {edge + 50, false}, {edge * 3, false}};
    for (const auto& c : cases)
    {
        eye->setPosition(at + Ogre::Vector3(c.away, 0, 0));
        updateScene();
        house->_notifyCurrentCamera(camera);
        EXPECT_EQ(house->isVisible(), c.drawn) << c.away << " units away, edge at " << edge;
    }
}

// Objects inserted from an object file, and a size set in the inspector
// (and its undo), keep the distance of their size.
TEST_F(ShippedObjects, InsertedAndScaledObjectsFollowTheirSize)
{
    edits = std::make_unique<WorldEdits>(sceneManager, nullptr, &reader);
    // steps far apart in time: the two sizes do not merge into one step
    uint64_t clock = 0;
    edits->setClock([&clock] { return clock += 60000; });
    Ogre::SceneNode* tree = edits->insertObject("tree.oxml", Ogre::Vector3(400, 0, -300));
    ASSERT_NE(tree, nullptr);
    auto* entity = static_cast<Ogre::Entity*>(tree->getAttachedObject(0));
    const float original = entity->getRenderingDistance();
    EXPECT_FLOAT_EQ(original, expected(entity));

    NodeTransform t = WorldEdits::transformOf(tree);
    t.scale = Ogre::Vector3(2.5f);
    ASSERT_TRUE(edits->setTransform(tree, t, "Scale", "scale"));
    EXPECT_NEAR(entity->getRenderingDistance(), std::min(2.5f * original, ViewDistance::FARTHEST), 1.0f);
    t.scale = Ogre::Vector3(0.01f);
    ASSERT_TRUE(edits->setTransform(tree, t, "Scale", "scale"));
    EXPECT_FLOAT_EQ(entity->getRenderingDistance(), ViewDistance::NEAREST) << "a tiny tree";
    ASSERT_TRUE(edits->history().undo());
    ASSERT_TRUE(edits->history().undo());
    EXPECT_FLOAT_EQ(entity->getRenderingDistance(), original) << "undo gives the size and its distance back";
}

namespace
{
class ReaderDistance : public SceneFixture
{
protected:
    SceneReader reader;
};
} // namespace

// The scale that counts is the one the entity has when the file is read, its
// own node's and every parent's, the scene's <nodes> scale included (read
// after the nodes in it).
TEST_F(ReaderDistance, TheWholeScaleOfTheFileCounts)
{
    put("scene.xml", R"(<scene><nodes>
        <node name="plain"><entity name="plain" meshFile="box.mesh"/></node>
        <node name="outer"><scale x="2" y="2" z="2"/>
          <node name="inner"><scale x="1" y="4" z="1"/><entity name="inner" meshFile="box.mesh"/></node>
        </node>
        <scale x="6" y="6" z="6"/>
      </nodes></scene>)");
    reader.parseDotScene("scene.xml", "General", sceneManager);
    ASSERT_EQ(reader.errorCount(), 0u) << reader.firstError();
    const float r = sceneManager->getEntity("plain")->getBoundingRadius();
    ASSERT_GT(6 * r, 30.0f) << "the scaled radii must lie between the limits to tell scales apart";
    ASSERT_LT(6 * 2 * 4 * r, 1000.0f);
    EXPECT_FLOAT_EQ(sceneManager->getEntity("plain")->getRenderingDistance(), ViewDistance::forRadius(6 * r));
    EXPECT_FLOAT_EQ(sceneManager->getEntity("inner")->getRenderingDistance(),
                    ViewDistance::forRadius(6 * 2 * 4 * r))
        << "the largest axis of the whole scale";
}
