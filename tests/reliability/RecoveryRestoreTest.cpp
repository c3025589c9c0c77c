// Restoring a recovery copy brings back the whole world it holds — ground,
// paint, every object, light and the fog — with meshes from the world's own
// resources; a copy that cannot be loaded in full leaves the world exactly as
// it was.

#include "TerrainWorldFolder.h"

#include "world/Recovery.h"
#include "world/RecoveryRestore.h"
#include "world/WorldSnapshot.h"
#include "scene/SceneReader.h"
#include "scene/SceneWriter.h"
#include "scene/PlacedNode.h"
#include "terrain/LayerImage.h"
#include "terrain/TerrainPager.h"
#include "terrain/Heightmap.h"

#include <OgreMeshManager.h>
#include <OgreSceneManager.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace kafle;

namespace fs = std::filesystem;

namespace
{

// Samples along each side, for heightmap and layer image alike. At two bytes a sample the
// heightmap is 100 * 100 * 2 = 20000 bytes.
constexpr int mapSize = 100;

// A scene that differs from the starting one in every respect compared: it has fog, a light and a
// crate, the house stands elsewhere and the well is gone. Only the crate's mesh varies. The crate
// comes last, so when its mesh is missing the house and the lamp before it could still be loaded,
// and a half-done restore would show.
std::string sceneWith(const std::string& crateMesh)
{
    return "<scene><environment><fog mode=\"linear\" linearStart=\"100\" linearEnd=\"900\">"
           "<colourDiffuse r=\"0.5\" g=\"0.6\" b=\"0.7\"/></fog>"
           "<colourAmbient r=\"0.3\" g=\"0.3\" b=\"0.3\"/></environment><nodes>"
           "<node name=\"house\" joint=\"true\"><position x=\"-40\" y=\"3\" z=\"60\"/>"
           "<entity name=\"house\" meshFile=\"box.mesh\" queryflag=\"1\" castShadows=\"false\"/></node>"
           "<node name=\"lamp\" joint=\"true\"><position x=\"10\" y=\"50\" z=\"10\"/>"
           "<light name=\"lampLight\" type=\"point\" castShadows=\"false\">"
           "<colourDiffuse r=\"1\" g=\"0.8\" b=\"0.5\"/></light></node>"
           "<node name=\"crate\" joint=\"true\"><position x=\"200\" y=\"7\" z=\"-30\"/>"
           "<entity name=\"crate\" meshFile=\"" + crateMesh + "\" queryflag=\"1\" castShadows=\"false\"/></node>"
           "</nodes></scene>";
}

class RecoveryRestoreTest : public TerrainWorldFolder
{
protected:
    void SetUp() override
    {
        TerrainWorldFolder::SetUp();
        // Made by hand in the General group, so the scenes can name box.mesh without a mesh file
        // on disk.
        Ogre::MeshManager::getSingleton().createPlane("box.mesh", "General", Ogre::Plane(Ogre::Vector3::UNIT_Y, 0),
                                                      10, 10, 1, 1, true, 1, 1, 1, Ogre::Vector3::UNIT_Z);
        writeBytes(media("mapa.bin"), std::string(size_t(mapSize) * mapSize * 2, '\0'));
        writeBytes(media("terrain.png"), pngBytes(mapSize, mapSize));
        // the world at start: a house and a well, no fog
        writeBytes(media("scene.xml"),
                   "<scene><nodes><node name=\"house\" joint=\"true\"><position x=\"0\" y=\"0\" z=\"0\"/>"
                   "<entity name=\"house\" meshFile=\"box.mesh\" queryflag=\"1\" castShadows=\"false\"/></node>"
                   "<node name=\"well\" joint=\"true\"><position x=\"5\" y=\"0\" z=\"5\"/>"
                   "<entity name=\"well\" meshFile=\"box.mesh\" queryflag=\"1\" castShadows=\"false\"/></node>"
                   "</nodes></scene>");
        reindex();
        pager->loadTerrain("mapa.bin", mapSize, mapSize);
        pager->loadLayers("terrain.png");
        loader = std::make_unique<kafle::SceneReader>();
        saver = std::make_unique<kafle::SceneWriter>(sceneManager);
        loader->parseDotScene("scene.xml", "General", sceneManager);
        // Every test compares against this starting world, so an object that failed to load has to
        // stop it here.
        ASSERT_EQ(loader->errorCount(), 0u) << logText();
    }

    void TearDown() override
    {
        // Walks a copy of the child list, because destroying a node takes it out of its parent's
        // list and would upset a loop over the list itself. Children that are not placed objects
        // are left to the base class.
        for (Ogre::Node* child : Ogre::Node::ChildNodeMap(sceneManager->getRootSceneNode()->getChildren()))
            if (auto* placed = dynamic_cast<kafle::PlacedNode*>(child))
                placed->destroyAllNodes();
        // The saver was built on the scene manager, so both go before the base class tears down.
        loader.reset();
        saver.reset();
        TerrainWorldFolder::TearDown();
    }

    // A recovery copy of a world whose ground, paint and scene differ from
    // the one loaded: written as the editor writes one.
    WorldSnapshot copyOfAnotherWorld(const std::string& sceneText)
    {
        WorldSnapshot copy;
        WorldSnapshot::takeInto(copy, pager.get(), saver.get());
        // The first byte of the sample in row 40, column 30: 2 * (100 * 40 + 30) = byte 8060 of
        // 20000. One changed byte and, below, one green pixel are enough, since the test compares
        // the whole buffers.
        copy.heights[2 * (mapSize * 40 + 30)] = 99;
        copy.layers.setColourAt(Ogre::ColourValue(0, 1, 0), 12, 34, 0);
        copy.sceneText = sceneText;
        return copy;
    }

    // The scene text a world holding exactly that scene writes.
    std::string writtenAfterLoading(const std::string& sceneText)
    {
        // The scenes here are typed by hand and need not match the writer's own layout. Loading
        // the text into a separate scene manager and writing it out again gives a text that can be
        // compared with a snapshot's, without touching the world under test.
        Ogre::SceneManager* other = root->createSceneManager();
        kafle::SceneReader otherLoader;
        otherLoader.parseDotSceneText(sceneText, "expected", "General", other);
        const std::string text = kafle::SceneWriter(other).sceneText();
        // The placed nodes are destroyed while their scene manager still exists; it goes right
        // after them.
        for (Ogre::Node* child : Ogre::Node::ChildNodeMap(other->getRootSceneNode()->getChildren()))
            if (auto* placed = dynamic_cast<kafle::PlacedNode*>(child))
                placed->destroyAllNodes();
        root->destroySceneManager(other);
        return text;
    }

    // The root's children that are not placed objects (the terrain's node,
    // a camera's), in their order.
    std::vector<Ogre::Node*> otherRootChildren() const
    {
        std::vector<Ogre::Node*> others;
        // Keeps the pointers in list order, so comparing two results shows a node that was
        // replaced or moved as well as one that is gone.
        for (Ogre::Node* child : sceneManager->getRootSceneNode()->getChildren())
            if (dynamic_cast<kafle::PlacedNode*>(child) == nullptr)
                others.push_back(child);
        return others;
    }

    std::unique_ptr<kafle::SceneReader> loader;
    std::unique_ptr<kafle::SceneWriter> saver;
};

TEST_F(RecoveryRestoreTest, BringsBackTheWholeWorldOrLeavesItAsItWas)
{
    const std::string folder = (world / "Recovery").string();
    // one more node of the program's own among the objects
    sceneManager->getRootSceneNode()->createChildSceneNode("FirstCameraNode");
    // Adds a placed object behind the camera node, so that the program's node has objects on both
    // sides and a restore that disturbs the order of the others can be noticed.
    loader->parseDotSceneText(
        "<scene><nodes><node name=\"after\" joint=\"true\"/></nodes></scene>", "more", "General", sceneManager);
    const std::vector<Ogre::Node*> others = otherRootChildren();
    // The node that was there from the start and the camera node just added.
    ASSERT_EQ(others.size(), 2u);
    struct Case
    {
        std::string why;
        std::string scene;
        // a change made to the written copy's files
        std::function<void()> damage;
        // Whether the copy must be taken. This also chooses what the world is compared with
        // afterwards: the copy, or the state before.
        bool restored;
        std::string reason;  // part of the refusal
    };
    // The damage functions hold a reference to the folder and run only once the copy is written.
    // The short heightmap has 100 bytes in place of 20000, and the wrong image is 50 by 100
    // pixels.
    const std::vector<Case> cases = {
        {"every part loads from the world's resources", sceneWith("box.mesh"), [] {}, true, ""},
        {"a mesh the world does not have", sceneWith("crate-from-elsewhere.mesh"), [] {}, false,
         "the mesh crate-from-elsewhere.mesh does not load"},
        {"a heightmap cut short", sceneWith("box.mesh"),
         [&] { writeBytes(folder + "/mapa.bin", std::string(100, '\0')); }, false,
         "its heightmap is not the world's size"},
        {"a layer image of another size", sceneWith("box.mesh"),
         [&] { writeBytes(folder + "/terrain.png", pngBytes(mapSize / 2, mapSize)); }, false,
         "its layer image is not the world's size"},
        {"a layer image that is no image", sceneWith("box.mesh"),
         [&] { writeBytes(folder + "/terrain.png", "not a picture"); }, false, "its layer image does not load"},
    };
    // The cases share one world. The first one restores its copy, so the later ones start from
    // that restored world and must leave it unchanged.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.why);
        WorldSnapshot before;
        WorldSnapshot::takeInto(before, pager.get(), saver.get());
        const WorldSnapshot copy = copyOfAnotherWorld(c.scene);
        std::string problem;
        ASSERT_TRUE(Recovery::writeCopy(copy, folder, problem)) << problem;
        // Has to follow writeCopy, which would otherwise write good files over the damaged ones.
        c.damage();
        int leaving = 0;

        // The callback counts the nodes that the restore announces.
        RecoveryRestore restore(sceneManager, pager.get(), loader.get(), saver.get(),
                                [&](Ogre::SceneNode*) { ++leaving; });
        const RecoveryRestore::Result result = restore.restore(folder);

        WorldSnapshot after;
        WorldSnapshot::takeInto(after, pager.get(), saver.get());
        const WorldSnapshot& expected = c.restored ? copy : before;
        EXPECT_EQ(result.restored, c.restored) << result.reason;
        // An empty reason is found at position 0 of any string, so the restored case passes here
        // without a reason of its own.
        EXPECT_NE(result.reason.find(c.reason), std::string::npos) << result.reason;
        // compared as a whole; a mismatch would print megabytes
        EXPECT_TRUE(after.heights == expected.heights) << "the heightmap";
        // The sizes are compared first, so that memcmp does not read past the end of a smaller
        // image.
        EXPECT_TRUE(after.layers.getSize() == expected.layers.getSize() &&
                    std::memcmp(after.layers.getData(), expected.layers.getData(), after.layers.getSize()) == 0)
            << "the layer image";
        // A restored world is compared with what the writer makes of the copy's scene, a refused
        // one with its own earlier text.
        EXPECT_EQ(after.sceneFileText(), c.restored ? writtenAfterLoading(c.scene) : before.sceneFileText())
            << "names, meshes, places, lights and fog";
        if (c.restored)
        {
            EXPECT_GT(leaving, 0) << "the selection and the windows were not told";
        }
        EXPECT_EQ(otherRootChildren(), others) << "the program's own nodes stay, in their order";
        // The next case starts without files left over from this copy, damaged ones included.
        fs::remove_all(folder);
    }
}

} // namespace
