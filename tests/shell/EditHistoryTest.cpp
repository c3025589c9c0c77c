// Every kind of edit as a step of the edit history, on the default world with
// the real pager, scene reader and writer: undo gives back the bytes of the
// heightmap and the layer image and the text of the scene file exactly as
// they were, redo the edited ones.

#include "support/HeadlessOgre.h"

#include <OgreEntity.h>
#include <OgreLight.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include <unistd.h>

#include "world/EditHistory.h"
#include "world/WorldEdits.h"
#include "characters/CharacterSpawner.h"
#include "scene/SceneReader.h"
#include "scene/SceneWriter.h"
#include "scene/PickedObject.h"
#include "scene/PlacedNode.h"
#include "scene/NodeLookup.h"
#include "scene/PlacedNodeEvents.h"
#include "scene/PlacedNodeIndex.h"
#include "terrain/BrushTools.h"
#include "terrain/StrokePath.h"
#include "terrain/LayerImage.h"
#include "terrain/TerrainPager.h"
#include "terrain/Heightmap.h"
#include "terrain/ImageCut.h"
#include "gui/ReliefPicture.h"

using namespace kafle;

namespace
{

namespace fs = std::filesystem;

// What an edit can change, as plain bytes and text, so that undo is judged by exact equality and
// not by tolerance. The scene counts as the text the writer makes of it, so a restored object that
// is written differently, or in another place, counts as a difference.
struct Snapshot
{
    std::vector<unsigned char> heights;
    std::vector<unsigned char> layers;
    std::string scene;
    bool operator==(const Snapshot& o) const { return heights == o.heights && layers == o.layers && scene == o.scene; }
};

// Holds one complete world per test: terrain, scene, reader, writer and the edits over them. The
// helpers below send their changes through edits, and time stands still unless a test advances
// clock, which plays a part in what merges.
class EditHistoryWorld : public HeadlessOgre
{
protected:
    void SetUp() override
    {
        HeadlessOgre::SetUp();
        // Locations come before initialiseGroups, because Ogre parses the scripts of the locations
        // it knows when a group is initialised.
        addWorldLocation("");
        addWorldLocation("models");
        addWorldLocation("materials");
        addWorldLocation("objects");
        addWorldLocation("otherobjects");
        initialiseGroups();

        // as the editor's world has them: the history finds objects by index
        events = std::make_unique<PlacedNodeEvents>(sceneManager);
        index = std::make_unique<PlacedNodeIndex>(sceneManager, *events);
        kafle = sceneManager->getRootSceneNode()->createChildSceneNode("Kafle");
        pager = std::make_unique<kafle::TerrainPager>(kafle);
        pager->loadTerrain("mapa.bin", 1000, 1000);
        pager->loadLayers("terrain.png");
        pager->followViewer(Ogre::Vector3(100, 0, 350));
        characters = std::make_unique<kafle::CharacterSpawner>();
        loader = std::make_unique<kafle::SceneReader>(characters.get());
        // A constant clock keeps whatever the reader takes from it equal from run to run.
        loader->setClock([] { return 7ul; });
        loader->parseDotScene("scene.xml", "General", sceneManager, nullptr, "");
        saver = std::make_unique<kafle::SceneWriter>(sceneManager);
        edits = std::make_unique<WorldEdits>(sceneManager, pager.get(), loader.get());
        edits->setClock([this] { return clock; });
        edits->setLeaving([this](Ogre::SceneNode* node) { left.push_back(node->getName()); });
        // The process id keeps test processes running side by side from writing the same file.
        scenePath = (fs::temp_directory_path() / ("kafle-history-" + std::to_string(::getpid()) + ".xml")).string();
        updateScene();
    }

    // Takes things down against their dependencies: edits before the pager and reader it points
    // to, the reader before the spawner it was given, the index before events, and all of them
    // before the base class takes down the engine.
    void TearDown() override
    {
        edits.reset();
        saver.reset();
        pager.reset();
        loader.reset();
        characters.reset();
        index.reset();
        events.reset();
        std::remove(scenePath.c_str());
        HeadlessOgre::TearDown();
    }

    // Reads the heightmap and layer image from memory, and writes the scene to scenePath and reads
    // it back. A call overwrites the file of the call before, so two snapshots are compared by
    // their copies, not by files.
    Snapshot snapshot()
    {
        Snapshot s;
        Heightmap* terrain = pager->getHeightmap();
        const auto* h = reinterpret_cast<const unsigned char*>(terrain->getTerrainDataPtr());
        // Two bytes per sample; the cast comes first so that the product is formed in size_t.
        s.heights.assign(h, h + size_t(terrain->getWidth()) * terrain->getHeight() * 2);
        Ogre::Image& image = pager->getLayerImage()->getImage();
        s.layers.assign(image.getData(), image.getData() + image.getSize());
        // EXPECT and not ASSERT: googletest's ASSERT macros return without a value and so need a
        // void function.
        EXPECT_TRUE(saver->saveSceneToXML(scenePath));
        std::ifstream in(scenePath);
        std::stringstream text;
        text << in.rdbuf();
        s.scene = text.str();
        return s;
    }

    Ogre::SceneNode* node(const std::string& key) { return NodeLookup::find(sceneManager, key); }
    Ogre::Light* light(const std::string& name) { return sceneManager->getLight(name); }

    // Placed joint nodes below the root, by name.
    std::vector<std::string> placedObjects()
    {
        std::vector<std::string> names;
        // Looks at direct children alone, so nested objects are not listed. Children of another
        // class, nodes that are no joints and joints without a name are passed over, since the
        // callers look objects up by name.
        for (Ogre::Node* child : sceneManager->getRootSceneNode()->getChildren())
            if (auto* placed = dynamic_cast<kafle::PlacedNode*>(child))
                if (placed->isJoint() && !placed->getName().empty())
                    names.push_back(placed->getName());
        return names;
    }

    bool sculpt(float x, float z, long radius, int height)
    {
        // Layer 0 means the heights. The tool and fall-off stay as the brush has them, so a caller
        // can choose another tool first, as the flatten step does.
        brush.layer = 0;
        brush.size = radius;
        brush.strength = height;
        return edits->stamp(Ogre::Vector3(x, 0, z), brush);
    }
    bool paint(int layer, float x, float z, long radius, int strength)
    {
        brush.layer = layer;
        brush.size = radius;
        brush.strength = strength;
        return edits->stamp(Ogre::Vector3(x, 0, z), brush);
    }
    // A brush dragged from one ground point to another in a few mouse moves.
    bool stroke(int layer, BrushTools::Tool tool, Ogre::Vector3 from, Ogre::Vector3 to, long radius, int strength)
    {
        brush.layer = layer;
        brush.tool = tool;
        brush.size = radius;
        brush.strength = strength;
        edits->beginStroke(from, brush);
        // Five even moves: from x -200 to 300 they land on -100, 0, 100, 200 and 300, the last on
        // the end point.
        for (int k = 1; k <= 5; ++k)
            edits->strokeTo(from + (to - from) * (float(k) / 5));
        const bool made = edits->endStroke();
        // Put back, because sculpt and paint do not set the tool and would go on with this one.
        brush.tool = BrushTools::Tool::RaiseLower;
        return made;
    }
    std::vector<uint16_t> heights()
    {
        Heightmap* terrain = pager->getHeightmap();
        // Steps in samples here, not bytes, so no factor of 2. The result is a copy the tests may
        // alter before importing it.
        return std::vector<uint16_t>(terrain->getTerrainDataPtr(),
                                     terrain->getTerrainDataPtr() + size_t(terrain->getWidth()) * terrain->getHeight());
    }
    bool drag(const std::string& key, const Ogre::Vector3& to)
    {
        Ogre::SceneNode* n = node(key);
        // Taken before the node moves: recordTransform is told of a change that has already
        // happened, as with a mouse drag, and needs the old transform for undo.
        const NodeTransform before = WorldEdits::transformOf(n);
        n->setPosition(to);
        edits->recordTransform(n, before, "Move");
        return true;
    }
    bool transform(const std::string& key, const std::string& property, const std::function<void(NodeTransform&)>& change)
    {
        NodeTransform t = WorldEdits::transformOf(node(key));
        change(t);
        // The property is both of the last two arguments, so two quick calls for one object merge
        // if they name the same property.
        return edits->setTransform(node(key), t, property, property);
    }
    bool lightChange(const std::string& name, const std::function<void(LightSettings&)>& change)
    {
        LightSettings s = WorldEdits::settingsOf(light(name));
        change(s);
        return edits->setLight(light(name), s, "Light", "");
    }

    // The name equals the namespace's, but a name before :: is looked up among namespaces, types
    // and templates alone, so kafle::TerrainPager still means the namespace.
    Ogre::SceneNode* kafle = nullptr;
    std::unique_ptr<kafle::TerrainPager> pager;
    std::unique_ptr<PlacedNodeEvents> events;
    std::unique_ptr<PlacedNodeIndex> index;
    std::unique_ptr<kafle::CharacterSpawner> characters;
    std::unique_ptr<kafle::SceneReader> loader;
    std::unique_ptr<kafle::SceneWriter> saver;
    std::unique_ptr<WorldEdits> edits;
    // The brush the windows would have set.
    kafle::Brush brush;
    std::vector<std::string> left;
    std::string scenePath;
    // Test time. Changes of one property 300 apart merge in the tests below, ones 5000 apart do
    // not unless a gesture is active.
    uint64_t clock = 0;
};

// One table over every kind of step: apply, then three rounds of undo (back
// to the bytes before) and redo (the bytes after).
TEST_F(EditHistoryWorld, EveryKindOfStepUndoesAndRedoesExactly)
{
    // The rows share one world and run in order, and each leaves its edit in place. A row must
    // therefore not need what an earlier one deleted: the well is dragged before it is deleted,
    // and the later light rows use lampLight2, not a light of the deleted lamp1.
    const struct
    {
        const char* step;
        std::function<bool()> edit;
    } steps[] = {
        {"sculpt", [&] { return sculpt(150, 400, 10, 80); }},
        {"dig at the map's edge", [&] { return sculpt(-9990, -9990, 6, -90); }},
        {"paint rock", [&] { return paint(3, 150, 400, 10, 120); }},
        {"remove grass", [&] { return paint(2, 100, 300, 40, -150); }},
        {"insert", [&] { return edits->insertObject("tree.oxml", Ogre::Vector3(300, 0, 500)) != nullptr; }},
        {"drag", [&] { return drag("well", Ogre::Vector3(40, 3, 77)); }},
        {"move to pointer", [&] { return transform("crates", "move", [](NodeTransform& t) { t.position.x += 55; }); }},
        {"rotate", [&] {
             return transform("house2", "rotate",
                              [](NodeTransform& t) { t.orientation = Ogre::Quaternion(Ogre::Degree(33), Ogre::Vector3::UNIT_Y); });
         }},
        {"scale", [&] { return transform("rock1", "scale", [](NodeTransform& t) { t.scale = Ogre::Vector3(2.5f); }); }},
        {"shadows", [&] {
             return edits->setShadows(sceneManager->getEntity("crate1"), node("crates"), false);
         }},
        {"imprint", [&] {
             updateScene();
             return edits->imprint(sceneManager->getEntity("house1"));
         }},
        {"delete an object", [&] { return edits->deleteObject(node("well")); }},
        {"delete a nested object", [&] { return edits->deleteObject(node("crates")); }},
        {"delete a lamp", [&] { return edits->deleteObject(node("lamp1")); }},
        {"delete a wandering villager", [&] {
             return edits->deleteObject(kafle::PickedObject::jointNodeOf(sceneManager->getEntity("villager1")));
         }},
        {"light range", [&] { return lightChange("lampLight2", [](LightSettings& s) { s.range = 640; s.linear = 0.01f; }); }},
        {"light shadows", [&] { return lightChange("lampLight2", [](LightSettings& s) { s.castShadows = !s.castShadows; }); }},
        {"diffuse", [&] { return lightChange("sunLight", [](LightSettings& s) { s.diffuse = Ogre::ColourValue(1, 0.5f, 0.25f); }); }},
        {"specular", [&] { return lightChange("lampLight2", [](LightSettings& s) { s.specular = Ogre::ColourValue(0, 0.5f, 1); }); }},
        {"ambient", [&] { return edits->setAmbient(Ogre::ColourValue(0.1f, 0.2f, 0.3f)); }},
        {"raise stroke", [&] {
             return stroke(0, BrushTools::Tool::RaiseLower, {-200, 0, 300}, {300, 0, 420}, 12, 60);
         }},
        {"smooth stroke", [&] { return stroke(0, BrushTools::Tool::Smooth, {-200, 0, 300}, {300, 0, 420}, 20, 100); }},
        {"paint stroke", [&] { return stroke(2, BrushTools::Tool::RaiseLower, {0, 0, 0}, {-400, 0, 200}, 8, 90); }},
        {"flatten click", [&] {
             // sculpt keeps the brush's tool, so it is set around the call and put back
             // afterwards.
             brush.tool = BrushTools::Tool::Flatten;
             const bool made = sculpt(90, 300, 25, 100);
             brush.tool = BrushTools::Tool::RaiseLower;
             return made;
         }},
        {"import heights", [&] {
             std::vector<uint16_t> samples = heights();
             // The sum is cut back to 16 bits, so a sample near the top wraps, 65500 to 64; it
             // differs from the old one all the same.
             for (uint16_t& h : samples)
                 h = uint16_t(h + 100);
             return edits->importHeights(samples, "Import heightmap");
         }},
        {"import layer image", [&] {
             Ogre::Image image;
             image = pager->getLayerImage()->getImage();
             // No byte equals its own inverse (127 becomes 128), so the whole image changes.
             for (size_t k = 0; k < image.getSize(); ++k)
                 image.getData()[k] = Ogre::uchar(255 - image.getData()[k]);
             return edits->importLayerImage(image, "Import layer image");
         }},
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.step);
        EditHistory& history = edits->history();
        const Snapshot before = snapshot();
        const size_t depth = history.undoCount();
        clock += 5000;  // no merging with the step before
        ASSERT_TRUE(s.edit());
        ASSERT_EQ(history.undoCount(), depth + 1);
        const Snapshot after = snapshot();
        // Without this, an edit that did nothing would pass the undo and redo checks below.
        ASSERT_FALSE(after == before) << "the step changed nothing";
        // Repeated, because an undo or redo that damages the data it keeps may not show before the
        // next round.
        for (int round = 0; round < 3; ++round)
        {
            ASSERT_TRUE(edits->undo());
            EXPECT_TRUE(snapshot() == before) << "undo, round " << round;
            ASSERT_TRUE(edits->redo());
            EXPECT_TRUE(snapshot() == after) << "redo, round " << round;
        }
    }
}

// A dragged stroke changes exactly what its stamps along the path change,
// made one by one, and is one step named after the tool; a stroke that
// changes nothing (zero strength) is none.
TEST_F(EditHistoryWorld, ADraggedStrokeIsItsStampsAsOneStep)
{
    const Ogre::Vector3 from(-300, 0, 250), to(260, 0, 380);
    const long radius = 16;
    const Snapshot start = snapshot();
    // A smoothing stamp works on the heights earlier stamps left, so the result depends on where
    // and in what order the stamps fall; a missing or extra one is likely to show.
    ASSERT_TRUE(stroke(0, BrushTools::Tool::Smooth, from, to, radius, 100));
    EXPECT_EQ(edits->history().undoCount(), 1u);
    EXPECT_EQ(edits->history().undoName(), "Smooth");
    const Snapshot stroked = snapshot();
    // Back to the start, so the stamps made by hand work on the same ground the stroke had.
    ASSERT_TRUE(edits->undo());
    ASSERT_TRUE(snapshot() == start);

    // the same stamps by hand: the path's samples at a quarter radius
    brush.tool = BrushTools::Tool::Smooth;
    // Set by hand, as the pager is called directly below and edits takes no part, so no step is
    // recorded.
    brush.size = radius;
    brush.strength = 100;
    StrokePath path;
    auto sample = [&](const Ogre::Vector3& p) {
        const Ogre::Vector2 v = pager->getPixeltoVertexCoords(p.x, p.z);
        return StrokePath::Stamp{long(v.x), long(v.y)};
    };
    // begin gives the stamps of the first point, and moveTo the ones to add for the next stretch;
    // the five points are those stroke() uses.
    std::vector<StrokePath::Stamp> stamps = path.begin(sample(from).column, sample(from).row, radius);
    for (int k = 1; k <= 5; ++k)
    {
        const StrokePath::Stamp s = sample(from + (to - from) * (float(k) / 5));
        for (const StrokePath::Stamp& more : path.moveTo(s.column, s.row))
            stamps.push_back(more);
    }
    // Along x alone: 560 / 20 is 28 samples, and at one stamp per 4 samples, a quarter of radius
    // 16, that makes 7.
    EXPECT_GE(stamps.size(), size_t(560 / 20 / 4)) << "a stamp at least every quarter radius";
    for (const StrokePath::Stamp& s : stamps)
        pager->stamp(s.column, s.row, brush);
    brush.tool = BrushTools::Tool::RaiseLower;
    EXPECT_TRUE(snapshot() == stroked);

    // The direct stamps changed the ground without the history, so its remaining redo step no
    // longer fits; it is emptied before counting again.
    edits->history().clear(false);
    EXPECT_FALSE(stroke(0, BrushTools::Tool::RaiseLower, from, to, radius, 0));
    EXPECT_EQ(edits->history().undoCount(), 0u);
}

// Follows the saved mark through undo and redo. Being modified means standing at another state
// than the saved one, in either direction, so undoing past a save counts as a change too.
TEST_F(EditHistoryWorld, MenuNamesEmptySidesAndTheModifiedState)
{
    EditHistory& history = edits->history();
    EXPECT_FALSE(history.modified());
    EXPECT_EQ(history.undoName(), "");
    EXPECT_FALSE(edits->undo()) << "nothing to undo";
    EXPECT_FALSE(edits->redo()) << "nothing to redo";

    ASSERT_TRUE(sculpt(0, 0, 5, 30));
    EXPECT_EQ(history.undoName(), "Sculpt");
    EXPECT_TRUE(history.modified());
    history.markSaved();
    EXPECT_FALSE(history.modified());
    ASSERT_TRUE(paint(1, 0, 0, 5, 30));
    EXPECT_EQ(history.undoName(), "Paint");
    EXPECT_TRUE(history.modified());
    ASSERT_TRUE(edits->undo());
    EXPECT_FALSE(history.modified()) << "back at the saved state";
    EXPECT_EQ(history.redoName(), "Paint");
    ASSERT_TRUE(edits->undo());
    EXPECT_TRUE(history.modified()) << "before the saved state";
    ASSERT_TRUE(edits->redo());
    EXPECT_FALSE(history.modified());

    // a new edit clears the redo side; the saved state is then out of reach
    ASSERT_TRUE(edits->undo());
    // One step deep again, as when saved, but with other ground: modified cannot be told from the
    // number of steps.
    ASSERT_TRUE(sculpt(100, 100, 5, 30));
    EXPECT_FALSE(history.canRedo());
    EXPECT_TRUE(history.modified());

    // a stamp that changes nothing is no step
    const size_t depth = history.undoCount();
    EXPECT_FALSE(sculpt(100, 100, 5, 0));
    EXPECT_EQ(history.undoCount(), depth);
}

// A save written on a worker marks the state it was taken at: an edit made
// while it was written stays unsaved, and undoing it reaches the saved state.
TEST_F(EditHistoryWorld, ASaveMarksTheStateItWasTakenAt)
{
    EditHistory& history = edits->history();
    clock += 100;
    transform("rock2", "scale", [](NodeTransform& t) { t.scale = Ogre::Vector3(2.0f); });
    // Closes the step. The next change comes 100 later, to the same property of the same object,
    // and would otherwise merge into it and alter the state being saved.
    history.seal();
    // Taken before the later edit, as a save on a worker would; markSavedAt then marks this state
    // and not the current one.
    const uint64_t taken = history.currentState();
    clock += 100;
    transform("rock2", "scale", [](NodeTransform& t) { t.scale = Ogre::Vector3(3.0f); });
    EXPECT_EQ(history.undoCount(), 2u) << "the change after the snapshot did not merge into the saved step";
    history.markSavedAt(taken);
    EXPECT_TRUE(history.modified()) << "the edit made during the save is not in the files";
    ASSERT_TRUE(edits->undo());
    EXPECT_FALSE(history.modified());
}

// Quick changes of one property of one object are one step; other objects,
// other properties and a pause make new steps.
TEST_F(EditHistoryWorld, QuickChangesOfOnePropertyMerge)
{
    EditHistory& history = edits->history();
    const NodeTransform start = WorldEdits::transformOf(node("rock2"));
    // Scales 1.1 to 1.5, with 300 between one change and the next; the whole pull, 1200 long, ends
    // up in one step.
    for (int i = 1; i <= 5; ++i)
    {
        clock += 300;
        transform("rock2", "scale", [i](NodeTransform& t) { t.scale = Ogre::Vector3(1.0f + 0.1f * i); });
    }
    EXPECT_EQ(history.undoCount(), 1u) << "a slider pulled in steps";
    clock += 300;
    transform("rock3", "scale", [](NodeTransform& t) { t.scale = Ogre::Vector3(3.0f); });
    clock += 300;
    // The arguments are w, x, y, z: this is a half turn about y, the next ones about x and z, so
    // each is a real change.
    transform("rock3", "rotate", [](NodeTransform& t) { t.orientation = Ogre::Quaternion(0, 0, 1, 0); });
    EXPECT_EQ(history.undoCount(), 3u);
    clock += 5000;
    transform("rock3", "rotate", [](NodeTransform& t) { t.orientation = Ogre::Quaternion(0, 1, 0, 0); });
    EXPECT_EQ(history.undoCount(), 4u) << "after a pause";

    // while a button is held, slow changes still merge
    history.setGestureActive(true);
    clock += 5000;
    transform("rock3", "rotate", [](NodeTransform& t) { t.orientation = Ogre::Quaternion(0, 0, 0, 1); });
    history.setGestureActive(false);
    EXPECT_EQ(history.undoCount(), 4u);

    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(edits->undo());
    // The merged step goes back to the scale before the first of its five changes, not to the one
    // before the last.
    EXPECT_TRUE(WorldEdits::transformOf(node("rock2")) == start);
}

// Removing an object from the scene tells whoever holds it; an undone insert
// too. A name freed by a delete is not handed to a new object meanwhile.
TEST_F(EditHistoryWorld, LeavingObjectsAndTheirNames)
{
    ASSERT_TRUE(edits->deleteObject(node("house3")));
    EXPECT_EQ(left, std::vector<std::string>{"house3"});
    EXPECT_EQ(node("house3"), nullptr) << "out of the scene";
    // The entity still exists under its name, which is why a new object cannot be given that name.
    EXPECT_TRUE(sceneManager->hasEntity("house3")) << "kept for undo";

    // a new object whose file asks for the held name gets another
    Ogre::SceneNode* tree = edits->insertObject("tree.oxml", Ogre::Vector3(0, 0, 0));
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(edits->undo());
    // The node can still be asked for its name, because the undone step keeps it for redo.
    EXPECT_EQ(left.back(), tree->getName()) << "an undone insert leaves the scene too";
    ASSERT_TRUE(edits->undo());
    ASSERT_NE(node("house3"), nullptr);
    EXPECT_TRUE(node("house3")->isInSceneGraph());
}

// The root's child count is 16 bits wide in the engine: an insert that takes
// the root past 65,535 children is still a step, and its undo takes out the
// new object, not another.
TEST_F(EditHistoryWorld, AnInsertPastTheEnginesChildCountIsAStep)
{
    Ogre::SceneNode* root = sceneManager->getRootSceneNode();
    std::vector<kafle::PlacedNode*> fillers;
    // One more child makes 65,536, which in 16 bits reads as 0; the insert below crosses that
    // line.
    while (root->getChildren().size() < 65535)
    {
        fillers.push_back(new kafle::PlacedNode(sceneManager));
        root->addChild(fillers.back());
    }
    const size_t steps = edits->history().undoCount();
    Ogre::SceneNode* tree = edits->insertObject("tree.oxml", Ogre::Vector3(0, 0, 0));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(edits->history().undoCount(), steps + 1);
    const std::string name = tree->getName();
    ASSERT_TRUE(edits->undo());
    EXPECT_EQ(node(name), nullptr);
    EXPECT_EQ(root->getChildren().size(), 65535u);

    // the fillers out in one pass (one by one searches the list each time)
    const std::unordered_set<Ogre::Node*> filling(fillers.begin(), fillers.end());
    std::vector<Ogre::Node*> others;
    for (Ogre::Node* child : root->getChildren())
        if (filling.count(child) == 0)
            others.push_back(child);
    // Detaches the children without destroying them, so the others can be added again in their old
    // order.
    root->removeAllChildren();
    for (Ogre::Node* other : others)
        root->addChild(other);
    for (kafle::PlacedNode* filler : fillers)
        filler->destroyAllNodes();
}

// A step whose object is gone cannot be undone: the log says why, and the
// history keeps no step that starts from another state.
TEST_F(EditHistoryWorld, AStepThatCannotBeUndoneTakesTheOlderStepsAlong)
{
    // An older step that has nothing to do with the rock. It is dropped too: undoing it would skip
    // the scale step and work on a state it did not lead to.
    ASSERT_TRUE(sculpt(0, 0, 4, 50));
    ASSERT_TRUE(transform("rock4", "scale", [](NodeTransform& t) { t.scale = Ogre::Vector3(2); }));
    // the object disappears behind the history's back
    Ogre::SceneNode* rock = node("rock4");
    rock->getParentSceneNode()->removeChild(rock);
    EXPECT_FALSE(edits->undo());
    EXPECT_NE(edits->history().lastError().find("rock4"), std::string::npos) << edits->history().lastError();
    EXPECT_FALSE(edits->history().canUndo());
    sceneManager->getRootSceneNode()->addChild(rock);
}

// A seeded random mix of 200 steps: undoing all gives the start back byte for
// byte, redoing all the end.
TEST_F(EditHistoryWorld, TwoHundredMixedStepsUndoAndRedoExactly)
{
    // The generator's numbers are fixed by the C++ standard for a given seed, and pick takes a
    // plain remainder, not a library distribution, whose results may differ between libraries.
    std::mt19937 random(20261215);
    // Gives 0 to n - 1, for n above 0; coordinate gives -1500 to 1499.
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    auto coordinate = [&] { return float(pick(3000) - 1500); };
    const Snapshot start = snapshot();
    int made = 0;
    for (int i = 0; i < 200; ++i)
    {
        clock += 2000;
        // Listed anew each time round, because inserts and deletes change it, and a step needs an
        // object that is there.
        const std::vector<std::string> objects = placedObjects();
        const std::string object = objects[size_t(pick(int(objects.size())))];
        switch (pick(8))
        {
        // Radius 0 to 29 and height change -100 to 99; a stamp that changes nothing returns false
        // and adds 0 to made.
        case 0: made += sculpt(coordinate(), coordinate(), pick(30), pick(200) - 100); break;
        case 1: made += paint(1 + pick(3), coordinate(), coordinate(), pick(30), pick(300) - 150); break;
        case 2: made += edits->insertObject(pick(2) ? "tree.oxml" : "pine.oxml", Ogre::Vector3(coordinate(), 0, coordinate())) != nullptr; break;
        // Deletes while more than five objects are left, so deleting cannot run the list empty and
        // leave pick with a remainder by 0.
        case 3: made += objects.size() > 5 && edits->deleteObject(node(object)); break;
        case 4: made += drag(object, Ogre::Vector3(coordinate(), float(pick(50)), coordinate())); break;
        case 5: made += transform(object, "scale", [&](NodeTransform& t) { t.scale = Ogre::Vector3(0.5f + pick(30) * 0.1f); }); break;
        case 6: made += edits->setAmbient(Ogre::ColourValue(pick(255) / 255.0f, 0.3f, 0.3f)); break;
        default:
            made += transform(object, "rotate", [&](NodeTransform& t) {
                t.orientation = Ogre::Quaternion(Ogre::Degree(float(pick(360))), Ogre::Vector3::UNIT_Y);
            });
            break;
        }
    }
    EditHistory& history = edits->history();
    EXPECT_GT(made, 150);
    const Snapshot end = snapshot();
    // The history's own count, not made: it tells how many undos there are even if steps merged or
    // a drag left none.
    const size_t steps = history.undoCount();
    for (size_t i = 0; i < steps; ++i)
        ASSERT_TRUE(edits->undo()) << i << ": " << history.lastError();
    EXPECT_TRUE(snapshot() == start);
    for (size_t i = 0; i < steps; ++i)
        ASSERT_TRUE(edits->redo()) << i << ": " << history.lastError();
    EXPECT_TRUE(snapshot() == end);
}

// Beyond the budget the oldest steps go; the ones left still undo exactly.
TEST_F(EditHistoryWorld, TheBudgetDropsTheOldestSteps)
{
    EditHistory& history = edits->history();
    // 65536 bytes, small enough that 30 stamps of radius 20 do not fit.
    history.setBudget(64 * 1024);
    // states[i] is the world after i stamps, with the start at 0.
    std::vector<Snapshot> states{snapshot()};
    for (int i = 0; i < 30; ++i)
    {
        clock += 2000;
        ASSERT_TRUE(sculpt(float(i * 300 - 4000), 200, 20, 60));
        states.push_back(snapshot());
    }
    EXPECT_LE(history.bytes(), history.budget());
    const size_t kept = history.undoCount();
    EXPECT_LT(kept, 30u);
    // Guards against a history that meets its budget by dropping nearly everything.
    EXPECT_GT(kept, 3u);
    for (size_t i = 1; i <= kept; ++i)
    {
        ASSERT_TRUE(edits->undo());
        // The first undo takes back stamp 30 and gives states[29]; with 10 steps kept, the last
        // gives states[20].
        EXPECT_TRUE(snapshot() == states[30 - i]) << i;
    }
    EXPECT_FALSE(edits->undo());
    // No undo is left, yet the dropped stamps are still in the ground, so this is not the state
    // the test began with.
    EXPECT_TRUE(history.modified()) << "the start is out of reach";
}

} // namespace

namespace
{
// The drawn ground under a node's origin.
float groundUnder(kafle::TerrainPager* pager, const Ogre::Vector3& at)
{
    float y = 0;
    // Fails the test if heightAt finds no ground, so a position off the map is not taken for one
    // at height 0.
    EXPECT_TRUE(pager->getGround().heightAt(at.x, at.z, y)) << at;
    return y;
}
}

// Drop to ground is one step that rests the object on the ground under its
// origin: a house or a well by its origin, a lamp post (placed by its
// lantern) by its lowest point; undo lifts it back exactly. An object
// already resting, or a light alone, makes no step.
TEST_F(EditHistoryWorld, DropToGroundRestsTheObjectAsOneStep)
{
    const struct
    {
        const char* key;
        float lift;  // moved up (or down) before the drop
        // Which point comes to rest: the entity's lowest one, or else the node's origin.
        bool lowestPoint;
        const char* why;
    } cases[] = {
        {"well", 300, false, "lifted"},
        {"house1", -150, false, "sunk into the ground"},
        {"crates", 80, false, "a nested object moves as one"},
        {"lamp2", 200, true, "the lamp post rests on its foot"},
    };
    EditHistory& history = edits->history();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        clock += 5000;
        ASSERT_TRUE(transform(c.key, "move", [&](NodeTransform& t) { t.position.y += c.lift; }));
        const Snapshot lifted = snapshot();
        const size_t depth = history.undoCount();
        clock += 5000;
        ASSERT_TRUE(edits->dropToGround(node(c.key)));
        EXPECT_EQ(history.undoCount(), depth + 1);
        EXPECT_EQ(history.undoName(), "Drop to ground");
        // Relative to the parent, and used as a world position here, which fits objects whose
        // parent stands at the origin unturned and unscaled.
        const Ogre::Vector3 at = node(c.key)->getPosition();
        if (c.lowestPoint)
        {
            // Brings the node's derived transform up to date, from which the world box is
            // computed.
            updateScene();
            const Ogre::AxisAlignedBox box = sceneManager->getEntity("lamppost2")->getWorldBoundingBox(true);
            EXPECT_NEAR(box.getMinimum().y, groundUnder(pager.get(), at), 0.01f);
        }
        else
        {
            EXPECT_NEAR(at.y, groundUnder(pager.get(), at), 0.01f);
        }
        const Snapshot dropped = snapshot();
        EXPECT_FALSE(edits->dropToGround(node(c.key))) << "already resting: no step";
        EXPECT_EQ(history.undoCount(), depth + 1);
        ASSERT_TRUE(edits->undo());
        EXPECT_TRUE(snapshot() == lifted);
        ASSERT_TRUE(edits->redo());
        EXPECT_TRUE(snapshot() == dropped);
    }
    EXPECT_FALSE(edits->dropToGround(node("sun"))) << "a light alone stands on nothing";
    EXPECT_FALSE(edits->dropToGround(nullptr));
}

// A stamp, a stroke or an import that moves the ground under placed objects
// moves them with it in the same step: each keeps its height above the
// ground (the crates on the ground, the lamp post sunk by its foot).
// Objects elsewhere, wandering characters and the sun stay. Undo gives back
// the heightmap and the scene byte for byte, redo both again. With the
// option off only the ground changes.
TEST_F(EditHistoryWorld, ObjectsFollowTheGroundAnEditMovesUnderThem)
{
    // Copied before the rows run, and captured by reference in their lambdas. Following the ground
    // moves objects straight up or down, so x and z stay right for the later row at the well.
    const Ogre::Vector3 well = node("well")->getPosition();
    const Ogre::Vector3 lamp = node("lamp2")->getPosition();
    const struct
    {
        const char* step;
        bool follow;
        std::function<bool()> edit;
        std::vector<std::string> moved, stayed;
    } cases[] = {
        {"a raising click under the well", true, [&] { return sculpt(well.x, well.z, 8, 80); }, {"well"},
         {"crates", "house1", "lamp1", "villager2"}},
        {"a dig under the lamp post", true, [&] { return sculpt(lamp.x, lamp.z, 6, -90); }, {"lamp2"},
         {"well", "house2", "sun"}},
        {"a stroke along the road", true,
         [&] { return stroke(0, BrushTools::Tool::RaiseLower, {-380, 0, 60}, {-160, 0, 340}, 10, 70); },
         {"crates", "well"}, {"house1", "tree2"}},
        {"a smoothing stroke", true,
         [&] { return stroke(0, BrushTools::Tool::Noise, {-420, 0, 100}, {-340, 0, 140}, 12, 100); },
         {"crates"}, {"well"}},
        {"an import 100 higher", true,
         [&] {
             std::vector<uint16_t> samples = heights();
             for (uint16_t& h : samples)
                 h = uint16_t(h + 100);
             return edits->importHeights(samples, "Import heightmap");
         },
         {"well", "house1", "house3", "lamp1", "rock2", "pine4"}, {"sun", "villager1", "farmer"}},
        {"the option off", false, [&] { return sculpt(well.x, well.z, 8, 80); }, {}, {"well", "crates"}},
    };
    EditHistory& history = edits->history();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.step);
        edits->setObjectsFollowGround(c.follow);
        clock += 5000;
        const Snapshot before = snapshot();
        // Each object's position and the ground height under it before the edit. Taken afresh per
        // row, since earlier rows leave their changes in place.
        std::map<std::string, std::pair<Ogre::Vector3, float>> was;
        for (const auto* list : {&c.moved, &c.stayed})
            for (const std::string& key : *list)
            {
                // These three keys are entity names; their joint node is found through the entity,
                // the other keys by lookup.
                Ogre::SceneNode* n = key == std::string("villager1") || key == std::string("villager2") ||
                                             key == std::string("farmer")
                                         ? kafle::PickedObject::jointNodeOf(sceneManager->getEntity(key))
                                         : node(key);
                ASSERT_NE(n, nullptr) << key;
                was[key] = {n->getPosition(), groundUnder(pager.get(), n->getPosition())};
            }
        const size_t depth = history.undoCount();
        ASSERT_TRUE(c.edit());
        EXPECT_EQ(history.undoCount(), depth + 1) << "one step";
        // Looked up again after the edit, with the same choice as above, and not kept from before.
        auto nodeOf = [&](const std::string& key) {
            return was.count(key) && (key == "villager1" || key == "villager2" || key == "farmer")
                       ? kafle::PickedObject::jointNodeOf(sceneManager->getEntity(key))
                       : node(key);
        };
        for (const std::string& key : c.moved)
        {
            const Ogre::Vector3 now = nodeOf(key)->getPosition();
            // If the ground goes from 100 to 140 the rise is 40, and an object at 103 must now be
            // at 143, still 3 above it.
            const float rise = groundUnder(pager.get(), now) - was[key].second;
            // Otherwise an edit that missed the object would pass the next check with 0 on both
            // sides.
            EXPECT_NE(rise, 0.0f) << key << ": the ground under it did not move";
            EXPECT_NEAR(now.y - was[key].first.y, rise, 0.01f) << key << " kept its height above the ground";
            // Exact, since following the ground changes the height alone.
            EXPECT_EQ(now.x, was[key].first.x) << key;
            EXPECT_EQ(now.z, was[key].first.z) << key;
        }
        for (const std::string& key : c.stayed)
            EXPECT_EQ(nodeOf(key)->getPosition(), was[key].first) << key << " moved";
        const Snapshot after = snapshot();
        ASSERT_TRUE(edits->undo());
        EXPECT_TRUE(snapshot() == before) << "undo gives back ground and objects";
        ASSERT_TRUE(edits->redo());
        EXPECT_TRUE(snapshot() == after) << "redo makes both again";
    }
    edits->setObjectsFollowGround(true);
}

// A stamp or a stroke that changes no sample is no step and leaves the world
// unmodified, whatever the tool, layer or fall-off: the first click of a
// brush at strength 0, a radius-0 brush of no strength.
TEST_F(EditHistoryWorld, AStampThatChangesNothingIsNoStep)
{
    // Strength is 0 for all rows and is set in the loop; what varies is the tool, layer, fall-off
    // and radius that have to come out as no change.
    const struct
    {
        int layer;
        BrushTools::Tool tool;
        BrushTools::Falloff falloff;
        long radius;
        const char* why;
    } cases[] = {
        {0, BrushTools::Tool::RaiseLower, BrushTools::Falloff::Linear, 0, "size 0, height 0"},
        {0, BrushTools::Tool::RaiseLower, BrushTools::Falloff::Constant, 10, "raise by nothing"},
        {0, BrushTools::Tool::Smooth, BrushTools::Falloff::Smooth, 10, "smooth with no pull"},
        {0, BrushTools::Tool::Flatten, BrushTools::Falloff::Linear, 10, "flatten with no pull"},
        {0, BrushTools::Tool::SetHeight, BrushTools::Falloff::Constant, 10, "set height with no pull"},
        {0, BrushTools::Tool::Noise, BrushTools::Falloff::Linear, 10, "noise of nothing"},
        {1, BrushTools::Tool::RaiseLower, BrushTools::Falloff::Linear, 0, "paint, size 0"},
        {3, BrushTools::Tool::RaiseLower, BrushTools::Falloff::Constant, 12, "paint rock of no strength"},
    };
    EditHistory& history = edits->history();
    const Snapshot start = snapshot();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        brush.layer = c.layer;
        brush.tool = c.tool;
        brush.falloff = c.falloff;
        brush.size = c.radius;
        brush.strength = 0;
        EXPECT_FALSE(edits->stamp(Ogre::Vector3(-200, 0, 300), brush));
        // The same point once more as a stroke, which reaches the history by other calls than a
        // click does; endStroke must report no step either.
        edits->beginStroke(Ogre::Vector3(-200, 0, 300), brush);
        edits->strokeTo(Ogre::Vector3(100, 0, 420));
        EXPECT_FALSE(edits->endStroke());
        EXPECT_EQ(history.undoCount(), 0u);
        EXPECT_FALSE(history.modified());
    }
    brush = kafle::Brush();
    EXPECT_TRUE(snapshot() == start);
}

// The overview map redraws only the rectangles the pager's refreshes name:
// every ground edit, its undo and its redo must name all it changed, or the
// map keeps stale ground. After each, the picture redrawn from those
// rectangles alone equals one drawn anew.
TEST_F(EditHistoryWorld, EveryGroundEditNamesWhatItChangedToTheOverviewMap)
{
    CellRect dirty;
    pager->setRefreshListener([&](long x0, long y0, long x1, long y1, bool) {
        const CellRect r{x0, y0, x1, y1};
        // The first rectangle replaces the empty one, whose default corners would otherwise
        // stretch the union.
        dirty = dirty.empty() ? r : unionRect(dirty, r);
    });
    // Made anew for each picture: it holds pointers into the terrain's and the image's own memory,
    // not copies, and an import may have put other data there.
    auto source = [&] {
        kafle::gui::ReliefSource s;
        Heightmap* terrain = pager->getHeightmap();
        s.heights = terrain->getTerrainDataPtr();
        s.columns = terrain->getWidth();
        s.rows = terrain->getHeight();
        const Ogre::Image& image = pager->getLayerImage()->getImage();
        s.layers = image.getData();
        s.layerColumns = long(image.getWidth());
        s.layerRows = long(image.getHeight());
        s.pixelBytes = Ogre::PixelUtil::getNumElemBytes(image.getFormat());
        // The byte of each colour within a pixel depends on the image's format, so it is asked for
        // and not assumed.
        s.red = ImageCut::channelByte(image.getFormat(), 0);
        s.green = ImageCut::channelByte(image.getFormat(), 1);
        s.blue = ImageCut::channelByte(image.getFormat(), 2);
        return s;
    };
    kafle::gui::ReliefPicture kept;
    kept.build(source());
    const std::vector<uint8_t> start = kept.pixels();

    const struct
    {
        const char* step;
        std::function<bool()> edit;
    } steps[] = {
        {"sculpt click", [&] { return sculpt(-400, 200, 20, 300); }},
        {"paint click", [&] { return paint(2, 300, -250, 30, 150); }},
        {"sculpt stroke", [&] {
             return stroke(0, BrushTools::Tool::RaiseLower, {-900, 0, -900}, {900, 0, -700}, 12, 200);
         }},
        {"paint stroke", [&] { return stroke(3, BrushTools::Tool::RaiseLower, {0, 0, 900}, {-900, 0, 900}, 25, 150); }},
        {"import heights", [&] {
             std::vector<uint16_t> samples = heights();
             // Changes one sample in seven across the whole map, so the named area has to cover
             // all of them.
             for (size_t k = 0; k < samples.size(); k += 7)
                 samples[k] = uint16_t(samples[k] + 250);
             return edits->importHeights(samples, "Import heightmap");
         }},
    };
    auto redrawnEqualsFresh = [&](const char* what) {
        // kept is redrawn from dirty alone, fresh is drawn whole from the same data; a change
        // outside the named area leaves old pixels in kept and the two differ.
        kept.update(source(), dirty);
        // Emptied after use, so that the next check rests on what the next edit names and not on
        // older rectangles.
        dirty = CellRect{};
        kafle::gui::ReliefPicture fresh;
        fresh.build(source());
        EXPECT_TRUE(kept.pixels() == fresh.pixels()) << what;
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.step);
        clock += 5000;
        const std::vector<uint8_t> before = kept.pixels();
        ASSERT_TRUE(s.edit());
        redrawnEqualsFresh("after the edit");
        // An edit invisible on the map would pass the comparison without testing the rectangles.
        EXPECT_FALSE(kept.pixels() == before) << "the edit shows on the map";
        ASSERT_TRUE(edits->undo());
        redrawnEqualsFresh("after its undo");
        EXPECT_TRUE(kept.pixels() == before) << "the undo takes it off the map";
        ASSERT_TRUE(edits->redo());
        redrawnEqualsFresh("after its redo");
    }
    // The steps stand redone at this point. The rectangles of all the undos add up in dirty, and
    // one update redraws them together.
    while (edits->history().canUndo())
        ASSERT_TRUE(edits->undo());
    redrawnEqualsFresh("everything undone");
    EXPECT_TRUE(kept.pixels() == start);
}
