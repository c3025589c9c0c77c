#include "TestMeshes.h"

#include "picking/RayCandidates.h"
#include "picking/RayCaster.h"
#include "scene/PlacedIndex.h"
#include "scene/PlacedNode.h"
#include "scene/PlacedNodeEvents.h"

#include <OgreManualObject.h>
#include <OgreSimpleRenderable.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace kafle;

namespace
{

// A renderable made by hand, outside every factory: the engine's query
// never reads it.
class HandMade : public Ogre::SimpleRenderable
{
public:
    HandMade()
    {
        setBoundingBox(Ogre::AxisAlignedBox(-50, -50, -50, 50, 50, 50));
    }
    Ogre::Real getSquaredViewDepth(const Ogre::Camera*) const override { return 0; }
    Ogre::Real getBoundingRadius() const override { return 90; }
};

// Many placed objects (joints with an entity, some with a placed or a plain
// child carrying another) over a dozen cells, plus what is not placed: a
// terrain-like grid, a manual object, a hidden entity, a light, a camera, a
// hand-made renderable. Rays from everywhere, in every direction.
class PlacedIndexRayTest : public PickingScene
{
protected:
    void SetUp() override
    {
        PickingScene::SetUp();
        events = std::make_unique<PlacedNodeEvents>(sceneManager);
        meshes = {box("cube", {40, 40, 40}), box("slab", {300, 20, 120}), box("post", {10, 200, 10})};
        // a triangle inside a much larger box: boxes met, triangles missed
        const Ogre::AxisAlignedBox loose(-200, -200, -200, 200, 200, 200);
        meshes.push_back(buildMesh("sliver", {}, {{{{150, 150, 0}, {160, 150, 0}, {150, 160, 0}}, {0, 1, 2}}}, false, &loose));

        Ogre::SceneNode* root = sceneManager->getRootSceneNode();
        Ogre::SceneNode* land = root->createChildSceneNode("land");
        Ogre::Entity* ground = sceneManager->createEntity("ground", buildGrid("groundGrid", 14000, 28));
        ground->setQueryFlags(4);
        land->createChildSceneNode(Ogre::Vector3(0, -60, 0))->attachObject(ground);
        Ogre::ManualObject* manual = sceneManager->createManualObject("manual");
        manual->begin("BaseWhiteNoLighting");
        manual->position(-800, -40, -800);
        manual->position(800, 40, 800);
        manual->position(0, 40, 800);
        manual->end();
        manual->setQueryFlags(1);
        land->createChildSceneNode(Ogre::Vector3(1500, 0, -1500))->attachObject(manual);
        Ogre::Entity* hidden = place(meshes[0], {-2500, 0, 2500}, 1);
        hidden->setVisible(false);
        land->createChildSceneNode(Ogre::Vector3(0, 100, 0))->attachObject(sceneManager->createLight("sun"));
        Ogre::Camera* camera = sceneManager->createCamera("eye");
        camera->setNearClipDistance(1);
        camera->setFarClipDistance(3000);
        root->createChildSceneNode(Ogre::Vector3(0, 50, 0))->attachObject(camera);
        handMade = std::make_unique<HandMade>();
        root->createChildSceneNode(Ogre::Vector3(200, 0, 200))->attachObject(handMade.get());

        for (int i = 0; i < 1500; ++i)
            joints.push_back(addJoint(i));
    }

    void TearDown() override
    {
        index.reset();
        for (PlacedNode* joint : joints)
            joint->destroyAllNodes();
        for (PlacedNode* node : loose)
            node->destroyAllNodes();
        handMade->detachFromParent();
        handMade.reset();
        meshes.clear();
        events.reset();
        PickingScene::TearDown();
    }

    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); }

    PlacedNode* addJoint(int i)
    {
        auto* joint = new PlacedNode(sceneManager, "joint" + std::to_string(i));
        joint->setJoint(true);
        joint->setPosition(uniform(-6000, 6000), uniform(-50, 100), uniform(-6000, 6000));
        joint->setOrientation(Ogre::Quaternion(Ogre::Radian(uniform(0, 6.3f)), Ogre::Vector3::UNIT_Y));
        joint->setScale(Ogre::Vector3(uniform(0.5f, 2)));
        joint->attachObject(entity(i));
        if (i % 7 == 0)
        {
            auto* part = new PlacedNode(sceneManager, "part" + std::to_string(i));
            part->setPosition(0, 150, 60);
            part->attachObject(entity(i + 100000));
            joint->addChild(part);
        }
        if (i % 11 == 0)
            joint->createChildSceneNode(Ogre::Vector3(80, 0, 0))->attachObject(entity(i + 200000));
        sceneManager->getRootSceneNode()->addChild(joint);
        return joint;
    }

    Ogre::Entity* entity(int i)
    {
        Ogre::Entity* e = sceneManager->createEntity("e" + std::to_string(i), meshes[size_t(i) % meshes.size()]);
        static const uint32_t flags[] = {1, 2, 3, 0, 1, 2};
        e->setQueryFlags(flags[size_t(i) % 6]);
        return e;
    }

    Ogre::Ray randomRay()
    {
        Ogre::Vector3 origin(uniform(-7500, 7500), uniform(-100, 500), uniform(-7500, 7500));
        if (random() % 4 == 0) // from inside some object's box
            origin = joints[random() % joints.size()]->_getDerivedPosition();
        Ogre::Vector3 direction(uniform(-1, 1), uniform(-1, random() % 3 == 0 ? -0.9f : 0.3f), uniform(-1, 1));
        if (random() % 10 == 0)
            direction = Ogre::Vector3(0, -1, 0);
        return Ogre::Ray(origin, direction.normalisedCopy());
    }

    // The engine's own list, sorted by distance.
    std::vector<RayCandidates::Candidate> engineList(const Ogre::Ray& ray, uint32_t mask)
    {
        Ogre::RaySceneQuery* query = sceneManager->createRayQuery(ray, mask);
        query->setSortByDistance(true);
        std::vector<RayCandidates::Candidate> list;
        for (const Ogre::RaySceneQueryResultEntry& e : query->execute())
            list.push_back({e.movable, e.distance});
        sceneManager->destroyQuery(query);
        return list;
    }

    std::vector<RayCandidates::Candidate> indexList(const Ogre::Ray& ray, uint32_t mask)
    {
        RayCandidates candidates(*index, ray, mask);
        std::vector<RayCandidates::Candidate> list;
        RayCandidates::Candidate c{nullptr, 0};
        while (candidates.next(c, std::numeric_limits<Ogre::Real>::infinity()))
            list.push_back(c);
        return list;
    }

    struct Hit
    {
        bool found = false;
        Ogre::Vector3 point = Ogre::Vector3(-777, -777, -777);
        Ogre::Entity* entity = nullptr;
    };
    Hit cast(const Ogre::Ray& ray, int limit, int mask, bool full)
    {
        RayCaster caster(sceneManager, limit);
        caster.setRayMask(mask);
        caster.setFullQuery(full);
        Hit hit;
        hit.found = caster.raycastFromPoint(ray, hit.point, hit.entity);
        return hit;
    }

    // Both ways agree on many random rays: the whole candidate list, and
    // the hit (point and entity) at several limits and masks.
    void expectIndexLikeEngine(const char* stage)
    {
        updateScene();
        int hits = 0;
        for (int r = 0; r < 400; ++r)
        {
            const Ogre::Ray ray = randomRay();
            const uint32_t masks[] = {0xFFFFFFFF, 1, 2, 4};
            const uint32_t mask = masks[r % 4];
            const auto want = engineList(ray, mask);
            const auto got = indexList(ray, mask);
            ASSERT_EQ(got.size(), want.size()) << stage << " ray " << r;
            for (size_t k = 0; k < want.size(); ++k)
            {
                EXPECT_EQ(got[k].movable, want[k].movable) << stage << " ray " << r << " candidate " << k << " "
                                                           << want[k].movable->getName() << " / " << got[k].movable->getName();
                EXPECT_EQ(got[k].distance, want[k].distance) << stage << " ray " << r << " candidate " << k;
            }
            for (int limit : {0, 2, 5, -1})
            {
                const int rayMask = r % 4 == 0 ? 0 : int(mask);
                const Hit a = cast(ray, limit, rayMask, true), b = cast(ray, limit, rayMask, false);
                EXPECT_EQ(b.found, a.found) << stage << " ray " << r << " limit " << limit;
                EXPECT_EQ(b.entity, a.entity) << stage << " ray " << r << " limit " << limit;
                EXPECT_EQ(b.point, a.point) << stage << " ray " << r << " limit " << limit;
                hits += a.found;
            }
        }
        // the rays must have met things, or the comparison says little
        EXPECT_GT(hits, 400) << stage;
    }

    std::unique_ptr<PlacedNodeEvents> events;
    std::unique_ptr<PlacedIndex> index;
    std::vector<Ogre::MeshPtr> meshes;
    std::vector<PlacedNode*> joints;
    std::vector<PlacedNode*> loose; // taken out of the graph, still ours
    std::unique_ptr<HandMade> handMade;
    std::mt19937 random{11};
};

} // namespace

// The index found what was there when it came, then follows moves, leaves,
// joins (a subtree built apart and hung in later), changed query flags and
// objects attached and detached.
TEST_F(PlacedIndexRayTest, CastsAsTheFullQueryDoesThroughEveryKindOfChange)
{
    index = std::make_unique<PlacedIndex>(sceneManager, *events);
    expectIndexLikeEngine("as found");

    for (size_t k = 0; k < joints.size(); k += 5)
        joints[k]->translate(uniform(-2500, 2500), uniform(-20, 20), uniform(-2500, 2500));
    for (size_t k = 3; k < joints.size(); k += 9)
        joints[k]->getAttachedObject(0)->setQueryFlags(0);
    Ogre::SceneNode* root = sceneManager->getRootSceneNode();
    for (size_t k = 1; k < joints.size(); k += 13)
    {
        root->removeChild(joints[k]);
        loose.push_back(joints[k]);
        joints[k] = nullptr;
    }
    joints.erase(std::remove(joints.begin(), joints.end(), nullptr), joints.end());
    // a subtree built outside the graph, hung in whole
    auto* group = new PlacedNode(sceneManager, "group");
    group->setJoint(true);
    group->setPosition(300, 0, -300);
    auto* member = new PlacedNode(sceneManager, "member");
    member->setPosition(0, 40, 0);
    member->attachObject(entity(300001));
    group->addChild(member);
    root->addChild(group);
    joints.push_back(group);
    // an object detached from one joint, another attached to one
    joints[2]->detachObject(joints[2]->getAttachedObject(0));
    joints[4]->attachObject(entity(300002));
    for (int i = 0; i < 200; ++i)
        joints.push_back(addJoint(5000 + i));
    // the things that are not placed change too: a plain node joins the
    // root's children, another leaves them
    root->removeChild(sceneManager->getCamera("eye")->getParentSceneNode());
    expectIndexLikeEngine("after changes");
    // a plain node appended alone moves no other child
    Ogre::SceneNode* plain = root->createChildSceneNode(Ogre::Vector3(-1000, 0, 1000));
    plain->setScale(Ogre::Vector3(15)); // wide: many rays meet it
    plain->attachObject(entity(300013));
    expectIndexLikeEngine("a plain node added");
}

// Area questions about joints, against every joint looked at in turn.
TEST_F(PlacedIndexRayTest, JointAreasAnswerAsEveryJointLookedAtInTurn)
{
    index = std::make_unique<PlacedIndex>(sceneManager, *events);
    for (size_t k = 0; k < joints.size(); k += 4)
        joints[k]->translate(uniform(-900, 900), 0, uniform(-900, 900));
    updateScene();
    auto sorted = [](std::vector<PlacedNode*> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    for (int q = 0; q < 40; ++q)
    {
        const float x = uniform(-6000, 6000), z = uniform(-6000, 6000), w = uniform(0, 3000), r = uniform(0, 2000);
        const Ogre::AxisAlignedBox probe(x, -30, z, x + w, 60, z + w / 2);
        std::vector<PlacedNode*> originRect, originDisc, boxRect, boxDisc, boxBox;
        for (PlacedNode* joint : joints)
        {
            const Ogre::Vector3 o = joint->_getDerivedPosition();
            const Ogre::AxisAlignedBox& b = joint->_getWorldAABB();
            if (o.x >= x && o.x <= x + w && o.z >= z && o.z <= z + w)
                originRect.push_back(joint);
            if ((o.x - x) * (o.x - x) + (o.z - z) * (o.z - z) <= r * r)
                originDisc.push_back(joint);
            if (b.getMinimum().x <= x + w && b.getMaximum().x >= x && b.getMinimum().z <= z + w && b.getMaximum().z >= z)
                boxRect.push_back(joint);
            const float nx = std::max(b.getMinimum().x, std::min(x, b.getMaximum().x));
            const float nz = std::max(b.getMinimum().z, std::min(z, b.getMaximum().z));
            if ((nx - x) * (nx - x) + (nz - z) * (nz - z) <= r * r)
                boxDisc.push_back(joint);
            if (b.intersects(probe))
                boxBox.push_back(joint);
        }
        EXPECT_EQ(sorted(index->jointsWithOriginIn(x, z, x + w, z + w)), sorted(originRect)) << q;
        EXPECT_EQ(sorted(index->jointsWithOriginIn(x, z, r)), sorted(originDisc)) << q;
        EXPECT_EQ(sorted(index->jointsWithBoxIn(x, z, x + w, z + w)), sorted(boxRect)) << q;
        EXPECT_EQ(sorted(index->jointsWithBoxIn(x, z, r)), sorted(boxDisc)) << q;
        EXPECT_EQ(sorted(index->jointsMeeting(probe)), sorted(boxBox)) << q;
    }
    // a joint taken out is no longer an answer
    PlacedNode* gone = joints.front();
    const Ogre::Vector3 at = gone->_getDerivedPosition();
    sceneManager->getRootSceneNode()->removeChild(gone);
    loose.push_back(gone);
    joints.erase(joints.begin());
    const auto near = index->jointsWithOriginIn(at.x, at.z, 1);
    EXPECT_EQ(std::count(near.begin(), near.end(), gone), 0);
}

// What the engine's ray query reads, as the index must copy it: movables
// made by a factory, not lights or effects, visible or not, in the scene.
TEST_F(PlacedIndexRayTest, TheEngineQueryReadsWhatTheIndexTakesItToRead)
{
    updateScene();
    const Ogre::Ray down(Ogre::Vector3(200, 1000, 200), Ogre::Vector3::NEGATIVE_UNIT_Y);
    std::set<std::string> seen;
    for (const auto& c : engineList(Ogre::Ray(Ogre::Vector3(-9000, 0, 2500), Ogre::Vector3::UNIT_X), 0xFFFFFFFF))
        seen.insert(c.movable->getName());
    EXPECT_TRUE(seen.count("entity0")) << "a hidden entity is still listed";
    seen.clear();
    for (const auto& c : engineList(Ogre::Ray(Ogre::Vector3(1500, 500, -1500), Ogre::Vector3::NEGATIVE_UNIT_Y), 0xFFFFFFFF))
        seen.insert(c.movable->getName());
    EXPECT_TRUE(seen.count("manual")) << "a manual object is listed";
    for (const auto& c : engineList(down, 0xFFFFFFFF))
        EXPECT_TRUE(PlacedIndex::rayListable(*c.movable)) << c.movable->getName();
    EXPECT_FALSE(PlacedIndex::rayListable(*sceneManager->getLight("sun")));
    EXPECT_FALSE(PlacedIndex::rayListable(*sceneManager->getCamera("eye")));
    EXPECT_FALSE(PlacedIndex::rayListable(*handMade));
    EXPECT_TRUE(PlacedIndex::rayListable(*sceneManager->getEntity("ground")));
}

// Edits between two updates of the scene graph (a drag, an undo, an insert
// and a ray in the same frame) are seen at once, as the full query sees them
// only after the update (it reads the boxes the last update left).
TEST_F(PlacedIndexRayTest, SeesWhatChangedSinceTheLastUpdate)
{
    index = std::make_unique<PlacedIndex>(sceneManager, *events);
    updateScene();
    const Ogre::Ray ray(Ogre::Vector3(9000, 30, 9000), Ogre::Vector3(-1, 0, -1).normalisedCopy());
    auto castBoth = [&](const char* why) {
        const Hit indexed = cast(ray, 2, 0, false);
        updateScene();
        const Hit full = cast(ray, 2, 0, true);
        EXPECT_EQ(indexed.entity, full.entity) << why;
        EXPECT_EQ(indexed.point, full.point) << why;
        return full;
    };
    PlacedNode* moved = joints[10];
    moved->setPosition(8000, 30, 8000);
    moved->setScale(Ogre::Vector3(1));
    EXPECT_EQ(castBoth("a joint moved onto the ray").entity, moved->getAttachedObject(0)) << "the ray must meet it";

    auto* inserted = new PlacedNode(sceneManager, "inserted");
    inserted->setJoint(true);
    inserted->setPosition(8500, 30, 8500);
    inserted->attachObject(entity(400000));
    inserted->getAttachedObject(0)->setQueryFlags(1);
    sceneManager->getRootSceneNode()->addChild(inserted);
    joints.push_back(inserted);
    EXPECT_EQ(castBoth("an object inserted in front").entity, inserted->getAttachedObject(0));

    Ogre::MovableObject* taken = inserted->detachObject(static_cast<unsigned short>(0));
    EXPECT_EQ(castBoth("its entity detached").entity, moved->getAttachedObject(0));
    inserted->attachObject(taken);
    sceneManager->getRootSceneNode()->removeChild(inserted);
    joints.pop_back();
    loose.push_back(inserted);
    EXPECT_EQ(castBoth("the object taken out").entity, moved->getAttachedObject(0));
}
