// Selections of many objects on the default world, as the editor's world
// keeps them: the set by key with its boxes, the group's steps (move, turn,
// size, delete, shadows) each one step that undo and redo give back exactly,
// and Duplicate, Copy and Paste with fresh names. What is compared is the
// whole scene file the world would save.

#include "support/HeadlessOgre.h"

#include "app/SelectionActions.h"
#include "scene/NodeLookup.h"
#include "scene/PickedObject.h"
#include "scene/PlacedNode.h"
#include "scene/SceneReader.h"
#include "scene/SceneWriter.h"
#include "terrain/LayerImage.h"
#include "terrain/TerrainPager.h"
#include "world/EditorWorld.h"
#include "world/WorldEdits.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreLight.h>
#include <OgreSceneManager.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace kafle;

namespace
{

class GroupEdit : public HeadlessOgre
{
protected:
    void SetUp() override
    {
        HeadlessOgre::SetUp();
        addWorldLocation("");
        addWorldLocation("models");
        addWorldLocation("materials");
        initialiseGroups();
        camera = sceneManager->createCamera("FirstCamera");
        Ogre::SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode("FirstCameraNode");
        node->attachObject(camera);
        world = std::make_unique<EditorWorld>(sceneManager, camera);
        world->build(WorldDescription(), new LayerImage("terrain.png"));
        world->edits()->setClock([this] { return clock; });
        world->reader()->setClock([] { return 7ul; });
        world->edits()->setLeaving([this](Ogre::SceneNode* n) { world->forgetLeaving(n); });
        group = std::make_unique<SelectionActions>(*world);
        updateScene();
    }

    void TearDown() override
    {
        group.reset();
        world.reset();
        HeadlessOgre::TearDown();
    }

    std::string scene() { return world->writer()->sceneText(); }
    PlacedNode* joint(const std::string& key)
    {
        return dynamic_cast<PlacedNode*>(NodeLookup::find(sceneManager, key));
    }
    PickedObject* pick(const std::string& key) { return EditorWorld::objectOf(joint(key)); }
    // Selects these objects as clicks would: the first alone, then Shift+clicks.
    void selectAll(const std::vector<std::string>& keys)
    {
        world->select(pick(keys.front()));
        for (size_t i = 1; i < keys.size(); ++i)
            world->toggleSelected(pick(keys[i]));
    }
    std::vector<std::string> selectedNames()
    {
        std::vector<std::string> names;
        for (PlacedNode* j : world->selectedJoints())
            names.push_back(j->getName());
        return names;
    }
    std::vector<std::string> boxesShown()
    {
        std::vector<std::string> names;
        for (Ogre::Node* child : sceneManager->getRootSceneNode()->getChildren())
            if (auto* placed = dynamic_cast<PlacedNode*>(child))
                if (placed->getShowBoundingBox())
                    names.push_back(placed->getName());
        return names;
    }
    std::vector<Ogre::SceneNode*> nodes(const std::vector<std::string>& keys)
    {
        std::vector<Ogre::SceneNode*> out;
        for (const std::string& key : keys)
            out.push_back(joint(key));
        return out;
    }

    Ogre::Camera* camera = nullptr;
    std::unique_ptr<EditorWorld> world;
    std::unique_ptr<SelectionActions> group;
    uint64_t clock = 0;
};

// The <node> elements below <nodes> of a scene text, by name, each printed
// with its own name and position left out (what a copy may differ in), and
// the names of its child nodes, entities and lights too (a copy's are all
// fresh).
std::map<std::string, std::string> nodesByName(const std::string& text)
{
    std::map<std::string, std::string> out;
    TiXmlDocument document;
    document.Parse(text.c_str());
    TiXmlElement* nodes = document.RootElement()->FirstChildElement("nodes");
    for (TiXmlElement* node = nodes->FirstChildElement("node"); node; node = node->NextSiblingElement("node"))
    {
        TiXmlElement copy(*node);
        const std::string name = copy.Attribute("name");
        copy.RemoveAttribute("name");
        copy.RemoveChild(copy.FirstChildElement("position"));
        std::vector<TiXmlElement*> pending{&copy};
        while (!pending.empty())
        {
            TiXmlElement* e = pending.back();
            pending.pop_back();
            for (TiXmlElement* child = e->FirstChildElement(); child; child = child->NextSiblingElement())
            {
                if (child->ValueStr() == "entity" || child->ValueStr() == "light" || child->ValueStr() == "node")
                    child->RemoveAttribute("name");
                pending.push_back(child);
            }
        }
        TiXmlPrinter printer;
        copy.Accept(&printer);
        out[name] = printer.Str();
    }
    return out;
}

Ogre::Vector3 positionIn(const std::string& text, const std::string& name)
{
    TiXmlDocument document;
    document.Parse(text.c_str());
    TiXmlElement* nodes = document.RootElement()->FirstChildElement("nodes");
    for (TiXmlElement* node = nodes->FirstChildElement("node"); node; node = node->NextSiblingElement("node"))
        if (node->Attribute("name") == name)
        {
            TiXmlElement* p = node->FirstChildElement("position");
            return Ogre::Vector3(std::stof(p->Attribute("x")), std::stof(p->Attribute("y")),
                                 std::stof(p->Attribute("z")));
        }
    return Ogre::Vector3(NAN, NAN, NAN);
}

} // namespace

// Clicks, Shift+clicks and a delete with its undo: the set keeps its order,
// only selected objects show boxes, and an object that leaves the scene
// leaves the selection without leaving anything behind when it comes back.
TEST_F(GroupEdit, TheSetFollowsClicksAndLetsGoOfWhatLeaves)
{
    selectAll({"tree1", "rock2", "well"});
    EXPECT_EQ(selectedNames(), (std::vector<std::string>{"tree1", "rock2", "well"}));
    EXPECT_EQ(PickedObject::getJointNode(world->selection()), joint("tree1")) << "the first click stays the primary";
    const std::vector<std::string> boxes = boxesShown();
    EXPECT_EQ(std::set<std::string>(boxes.begin(), boxes.end()), (std::set<std::string>{"tree1", "rock2", "well"}));

    world->toggleSelected(pick("tree1"));  // the primary leaves the set
    EXPECT_EQ(selectedNames(), (std::vector<std::string>{"rock2", "well"}));
    EXPECT_EQ(PickedObject::getJointNode(world->selection()), joint("rock2"));
    EXPECT_FALSE(joint("tree1")->getShowBoundingBox());

    const std::string before = scene();
    ASSERT_TRUE(group->deleteSelected());
    EXPECT_EQ(world->selectedCount(), 0u) << "deleted objects leave the selection";
    EXPECT_EQ(world->selection(), nullptr);
    EXPECT_EQ(world->edits()->history().undoName(), "Delete");
    ASSERT_TRUE(world->edits()->undo());
    EXPECT_EQ(scene(), before);
    EXPECT_TRUE(boxesShown().empty()) << "objects brought back are not selected and show no box";
    EXPECT_FALSE(group->deleteSelected()) << "nothing selected: no step";

    world->select(pick("pine1"));
    world->select(nullptr);
    EXPECT_TRUE(boxesShown().empty());
}

// Each group edit on three objects is one step; undo gives back the scene
// file as it was and redo the edited one, three rounds each.
TEST_F(GroupEdit, EachGroupEditIsOneStepThatUndoesAndRedoesExactly)
{
    const std::vector<std::string> members{"tree2", "rock1", "crates"};
    const struct
    {
        const char* step;
        std::function<bool()> edit;
    } cases[] = {
        {"Move",
         [&] {
             group->beginDrag();
             group->dragTo(joint("tree2")->getPosition() + Ogre::Vector3(150, 0, -80), 0.0f);
             group->dragTo(joint("tree2")->getPosition() + Ogre::Vector3(40, 0, 30), 0.0f);
             return group->endDrag();
         }},
        {"Rotate",
         [&] {
             std::vector<NodeTransform> after;
             for (Ogre::SceneNode* n : nodes(members))
             {
                 NodeTransform t = WorldEdits::transformOf(n);
                 t.orientation = t.orientation * Ogre::Quaternion(Ogre::Degree(40), Ogre::Vector3::UNIT_Y);
                 after.push_back(t);
             }
             return world->edits()->setTransforms(nodes(members), after, "Rotate", "rotate");
         }},
        {"Scale",
         [&] {
             std::vector<NodeTransform> after;
             for (Ogre::SceneNode* n : nodes(members))
             {
                 NodeTransform t = WorldEdits::transformOf(n);
                 t.scale *= 1.5f;
                 after.push_back(t);
             }
             return world->edits()->setTransforms(nodes(members), after, "Scale", "scale");
         }},
        {"Shadows", [&] { return group->setShadows(false); }},
        {"Delete", [&] { return group->deleteSelected(); }},
    };
    for (const auto& c : cases)
    {
        selectAll(members);
        const std::string before = scene();
        const size_t steps = world->edits()->history().undoCount();
        clock += 5000;  // no merging with the case before
        ASSERT_TRUE(c.edit()) << c.step;
        EXPECT_EQ(world->edits()->history().undoCount(), steps + 1) << c.step << ": one step for the group";
        EXPECT_EQ(world->edits()->history().undoName(), c.step);
        const std::string after = scene();
        EXPECT_NE(after, before) << c.step;
        for (int round = 0; round < 3; ++round)
        {
            ASSERT_TRUE(world->edits()->undo()) << c.step;
            EXPECT_EQ(scene(), before) << c.step << " undone, round " << round;
            ASSERT_TRUE(world->edits()->redo()) << c.step;
            EXPECT_EQ(scene(), after) << c.step << " redone, round " << round;
        }
        ASSERT_TRUE(world->edits()->undo());
    }
}

// The shadow switch reaches every entity of every member, child nodes'
// too, and no light (a lamp's light keeps the light inspector's setting).
TEST_F(GroupEdit, ShadowsReachEveryEntityOfTheGroupAndNoLight)
{
    selectAll({"crates", "lamp1"});
    ASSERT_TRUE(group->setShadows(false));
    for (const char* entity : {"crate1", "crate2", "crate3", "lamppost1"})
        EXPECT_FALSE(sceneManager->getEntity(entity)->getCastShadows()) << entity;
    EXPECT_FALSE(sceneManager->getLight("lampLight1")->getCastShadows()) << "as it was";
    EXPECT_TRUE(sceneManager->getEntity("tree1")->getCastShadows()) << "not selected";
}

// A drag moves every member by the primary's move; with a grid the primary
// lands on the grid along x and z and the others keep their offsets from it.
TEST_F(GroupEdit, ADragKeepsTheGroupsShapeAndSnapsThePrimary)
{
    selectAll({"tree1", "tree2", "rock3"});
    const Ogre::Vector3 t1 = joint("tree1")->getPosition(), t2 = joint("tree2")->getPosition(),
                        r3 = joint("rock3")->getPosition();
    group->beginDrag();
    group->dragTo(t1 + Ogre::Vector3(333, 0, -121), 100.0f);
    const Ogre::Vector3 moved = joint("tree1")->getPosition();
    EXPECT_FLOAT_EQ(std::fmod(std::fabs(moved.x), 100.0f), 0.0f) << moved;
    EXPECT_FLOAT_EQ(std::fmod(std::fabs(moved.z), 100.0f), 0.0f) << moved;
    EXPECT_FLOAT_EQ(moved.y, t1.y) << "the grid is on the ground's plane";
    const Ogre::Vector3 shift = moved - t1;
    EXPECT_TRUE(joint("tree2")->getPosition().positionEquals(t2 + shift, 1e-3f));
    EXPECT_TRUE(joint("rock3")->getPosition().positionEquals(r3 + shift, 1e-3f));
    ASSERT_TRUE(group->endDrag());
    EXPECT_EQ(world->edits()->history().undoName(), "Move");
    ASSERT_TRUE(world->edits()->undo());
    EXPECT_EQ(joint("tree1")->getPosition(), t1);
    EXPECT_EQ(joint("rock3")->getPosition(), r3);
}

// Ctrl+D: copies of the selection beside it, with fresh names, saved like
// their originals apart from names and place (entities, materials, shadows,
// the lamp's light, the crates' child nodes); they become the selection,
// and one undo takes them all out again.
TEST_F(GroupEdit, DuplicatesSaveLikeTheirOriginalsUnderFreshNames)
{
    const std::vector<std::string> originals{"tree3", "crates", "lamp2"};
    selectAll(originals);
    const std::string before = scene();
    std::map<std::string, Ogre::Vector3> was;
    for (const std::string& name : originals)
        was[name] = joint(name)->getPosition();
    ASSERT_TRUE(group->duplicate());
    EXPECT_EQ(world->edits()->history().undoName(), "Duplicate");
    const std::vector<std::string> copies = selectedNames();
    ASSERT_EQ(copies.size(), 3u) << "the copies are the selection";
    updateScene();

    const std::string after = scene();
    const auto original = nodesByName(before), saved = nodesByName(after);
    EXPECT_EQ(saved.size(), original.size() + 3);
    std::set<std::string> names;
    for (size_t i = 0; i < copies.size(); ++i)
    {
        EXPECT_EQ(original.count(copies[i]), 0u) << copies[i] << " is a fresh name";
        names.insert(copies[i]);
        ASSERT_EQ(saved.count(copies[i]), 1u);
        EXPECT_EQ(saved.at(copies[i]), original.at(originals[i])) << copies[i] << " saves as " << originals[i];
        // beside the original: moved along +x, nothing along z
        const Ogre::Vector3 p = positionIn(after, copies[i]);
        EXPECT_GT(p.x, was[originals[i]].x + SelectionActions::DUPLICATE_GAP) << copies[i];
        EXPECT_FLOAT_EQ(p.z, was[originals[i]].z) << copies[i];
    }
    EXPECT_EQ(names.size(), 3u);
    // the lamp's copy has a light of its own, lit like the original's
    Ogre::Light* light = nullptr;
    for (Ogre::MovableObject* m : joint(copies[2])->getAttachedObjects())
        if (m->getMovableType() == "Light")
            light = static_cast<Ogre::Light*>(m);
    ASSERT_NE(light, nullptr);
    EXPECT_NE(light->getName(), "lampLight2");
    EXPECT_EQ(light->getDiffuseColour(), sceneManager->getLight("lampLight2")->getDiffuseColour());
    EXPECT_EQ(joint(copies[1])->numChildren(), 2u) << "the crates' child nodes came along";

    ASSERT_TRUE(world->edits()->undo());
    EXPECT_EQ(scene(), before);
    EXPECT_EQ(world->selectedCount(), 0u) << "the copies left the selection";
    ASSERT_TRUE(world->edits()->redo());
    EXPECT_EQ(scene(), after);
}

// Ctrl+C then Ctrl+V twice: each paste is one step whose copies have their
// centre at the point and keep their heights above the ground; the names of
// the second paste differ from the first's and from the originals'.
TEST_F(GroupEdit, PastesLandAtThePointKeepingTheirHeightAboveGround)
{
    selectAll({"rock1", "rock2"});
    ASSERT_EQ(group->copy(), 2u);
    const GroundSurface ground = world->pager()->getGround();
    const Ogre::Vector3 centre = group->clipboard().centre();
    std::set<std::string> seen{"rock1", "rock2"};
    for (const Ogre::Vector3 at : {Ogre::Vector3(400, 0, -300), Ogre::Vector3(-200, 0, 600)})
    {
        ASSERT_TRUE(group->paste(at));
        EXPECT_EQ(world->edits()->history().undoName(), "Paste");
        const std::vector<PlacedNode*> made = world->selectedJoints();
        ASSERT_EQ(made.size(), 2u);
        Ogre::Vector3 sum = Ogre::Vector3::ZERO;
        for (size_t i = 0; i < made.size(); ++i)
        {
            EXPECT_TRUE(seen.insert(made[i]->getName()).second) << made[i]->getName() << " is new";
            const Ogre::Vector3 p = made[i]->getPosition();
            const Ogre::Vector3 from = joint(i == 0 ? "rock1" : "rock2")->getPosition();
            float under = 0, underFrom = 0;
            ASSERT_TRUE(ground.heightAt(p.x, p.z, under));
            ASSERT_TRUE(ground.heightAt(from.x, from.z, underFrom));
            EXPECT_NEAR(p.y - under, from.y - underFrom, 0.01f) << made[i]->getName();
            sum += p;
        }
        const Ogre::Vector3 middle = sum / 2.0f;
        EXPECT_NEAR(middle.x, at.x, 0.01f);
        EXPECT_NEAR(middle.z, at.z, 0.01f);
    }
    (void)centre;
}

// Landing of copies: along the ground by the move of the centre, at the same
// height above it; where there is no ground under either place, by the
// move's own height.
TEST_F(GroupEdit, CopiesLandAtTheirHeightAboveTheGround)
{
    const GroundSurface ground = world->pager()->getGround();
    const struct
    {
        Ogre::Vector3 origin, centre, at;
        bool overGround;
    } cases[] = {
        {Ogre::Vector3(100, 40, 100), Ogre::Vector3(0, 0, 0), Ogre::Vector3(500, 0, 800), true},
        {Ogre::Vector3(-900, -2, -450), Ogre::Vector3(-900, 0, -450), Ogre::Vector3(-100, 0, 0), true},
        {Ogre::Vector3(100, 40, 100), Ogre::Vector3(0, 0, 0), Ogre::Vector3(1.0e6f, 30, 0), false},
    };
    for (const auto& c : cases)
    {
        const Ogre::Vector3 to = ObjectCopies::landing(c.origin, c.centre, c.at, ground);
        EXPECT_FLOAT_EQ(to.x, c.origin.x + c.at.x - c.centre.x);
        EXPECT_FLOAT_EQ(to.z, c.origin.z + c.at.z - c.centre.z);
        float before = 0, after = 0;
        if (c.overGround)
        {
            ASSERT_TRUE(ground.heightAt(c.origin.x, c.origin.z, before));
            ASSERT_TRUE(ground.heightAt(to.x, to.z, after));
            EXPECT_NEAR(to.y - after, c.origin.y - before, 1e-3f) << c.at;
        }
        else
            EXPECT_FLOAT_EQ(to.y, c.origin.y + c.at.y - c.centre.y);
    }
}

// A rectangle selects the objects whose origins the camera sees in it:
// looking straight down on the village, a rectangle around the middle of
// the view holds what stands under it, and it adds to what was selected.
TEST_F(GroupEdit, ARectangleSelectsTheObjectsWhoseOriginsItHolds)
{
    camera->setAspectRatio(1.0f);
    camera->setFOVy(Ogre::Degree(60));
    camera->setNearClipDistance(10);
    camera->setFarClipDistance(100000);
    Ogre::SceneNode* eye = camera->getParentSceneNode();
    eye->setPosition(-900, 3000, -450);  // above rock1
    eye->setOrientation(Ogre::Quaternion(Ogre::Degree(-90), Ogre::Vector3::UNIT_X));
    updateScene();
    const Ogre::Matrix4 viewProjection = camera->getProjectionMatrix() * camera->getViewMatrix();

    world->select(pick("tree1"));
    // 3000 units below, the view's half width is 3000 * tan(30) = 1732
    // units over 500 pixels: a 40-pixel square holds 140 units around rock1
    const size_t found =
        group->selectInRectangle(RectangleMath::between(520, 520, 480, 480), viewProjection, 1000, 1000, true);
    EXPECT_EQ(found, 1u);
    EXPECT_EQ(selectedNames(), (std::vector<std::string>{"tree1", "rock1"}));

    // the whole view holds many, but never the sun (a light alone) nor the
    // wandering characters
    group->selectInRectangle(RectangleMath::between(0, 0, 1000, 1000), viewProjection, 1000, 1000, false);
    const std::vector<std::string> all = selectedNames();
    EXPECT_GT(all.size(), 3u);
    for (const char* never : {"sun", "villager1", "villager2", "farmer"})
        EXPECT_EQ(std::count(all.begin(), all.end(), never), 0) << never;
}

// A group step counts what it keeps towards the history's budget: every
// member's key and transform, before and after.
TEST_F(GroupEdit, AGroupStepCountsItsMembersInTheHistorysMemory)
{
    const std::vector<std::string> few{"tree1"}, many{"tree1", "tree2", "tree3", "pine1", "pine2", "pine3", "pine4",
                                                      "rock1", "rock2", "rock3", "rock4", "well", "crates"};
    size_t cost[2] = {0, 0};
    for (int i = 0; i < 2; ++i)
    {
        const std::vector<std::string>& keys = i == 0 ? few : many;
        std::vector<NodeTransform> after;
        for (Ogre::SceneNode* n : nodes(keys))
        {
            NodeTransform t = WorldEdits::transformOf(n);
            t.position.y += 10;
            after.push_back(t);
        }
        const size_t before = world->edits()->history().bytes();
        ASSERT_TRUE(world->edits()->setTransforms(nodes(keys), after, "Place", ""));
        cost[i] = world->edits()->history().bytes() - before;
    }
    EXPECT_GE(cost[1] - cost[0], (many.size() - few.size()) * 2 * sizeof(NodeTransform));
}
