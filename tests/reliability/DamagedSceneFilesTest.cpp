#include "support/ScratchWorld.h"

#include "scene/SceneReader.h"
#include "scene/PlacedNode.h"

#include <OgreMeshSerializer.h>

#include <filesystem>

using namespace kafle;

namespace fs = std::filesystem;

namespace
{

// Scene and object files the other suites do not already damage: binary junk,
// unknown elements, extreme sizes, and names that point out of the world.
class DamagedSceneFiles : public ScratchWorld
{
protected:
    void SetUp() override
    {
        ScratchWorld::SetUp();
        Ogre::MeshManager::getSingleton().createPlane("box.mesh", "General",
                                                      Ogre::Plane(Ogre::Vector3::UNIT_Y, 0), 10, 10, 1, 1, true,
                                                      1, 1, 1, Ogre::Vector3::UNIT_Z);
    }
    void TearDown() override
    {
        removePlaced();
        ScratchWorld::TearDown();
    }

    void load(const std::string& name)
    {
        loader.parseDotScene(name, "General", sceneManager);
    }
    void placeObject(const std::string& name)
    {
        loader.parseDotNode(name, "General", sceneManager, 0, 0, 0);
    }
    // numChildren() counts in 16 bits.
    size_t placedCount() const { return sceneManager->getRootSceneNode()->getChildren().size(); }
    // Placed nodes belong to the program, not to the scene manager.
    void removePlaced()
    {
        const Ogre::Node::ChildNodeMap children = sceneManager->getRootSceneNode()->getChildren();
        for (Ogre::Node* child : children)
            if (auto* placed = dynamic_cast<kafle::PlacedNode*>(child))
                placed->destroyAllNodes();
    }
    Ogre::Node* find(const std::string& name, Ogre::Node* from = nullptr) const
    {
        from = from ? from : sceneManager->getRootSceneNode();
        for (Ogre::Node* child : from->getChildren())
        {
            if (child->getName() == name)
                return child;
            if (Ogre::Node* found = find(name, child))
                return found;
        }
        return nullptr;
    }

    kafle::SceneReader loader;
};

TEST_F(DamagedSceneFiles, UnreadableScenesLogALineAndBuildNothing)
{
    std::string deep = "<scene><nodes>";
    for (int i = 0; i < 10000; ++i)
        deep += "<node name=\"d" + std::to_string(i) + "\">";
    for (int i = 0; i < 10000; ++i)
        deep += "</node>";
    deep += "</nodes></scene>";
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary += char((i * 131 + 7) & 0xFF);

    const struct
    {
        const char* why;
        std::string text;
        const char* line;
    } cases[] = {
        {"binary junk", binary, "[DotSceneLoader] "},
        {"a PNG renamed", pngBytes(4, 4), "[DotSceneLoader] "},
        {"10,000 levels deep", deep, "[DotSceneLoader] Error: scene.xml nests elements deeper than 256 levels"},
        {"plain text", "node a at 1 2 3\n", "[DotSceneLoader] "},
        // The parser steps over a whole UTF-8 sequence from its lead byte: this
        // input, found by the fuzzer, made it read past the end of the text
        // (reported under the address sanitizer).
        {"ending in a UTF-8 lead byte (found by the fuzzer)",
         readBytes(KAFLE_SOURCE_DIR "/tools/fuzz/corpus/fuzz_scene_reader/utf8-lead-byte-at-end.xml"), "[DotSceneLoader] "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        ASSERT_FALSE(c.text.empty()); // a seed file that went missing
        logLines.clear();
        put("scene.xml", c.text);
        load("scene.xml");
        EXPECT_TRUE(logged({c.line}));
        EXPECT_EQ(placedCount(), 0u);
    }
}

TEST_F(DamagedSceneFiles, UnknownElementsAreSkippedAndTheRestLoads)
{
    put("scene.xml", R"(<scene><future version="9"/>
      <nodes><gizmo/><node name="a"><hologram size="3"/><position x="1" y="2" z="3"/>
        <entity name="e" meshFile="box.mesh"><glow/></entity><node name="b"><unknown/></node></node>
        <node name="c"/></nodes>
      <weather rain="1"/><environment><aurora/><colourAmbient r="0.5" g="0.5" b="0.5"/></environment></scene>)");
    load("scene.xml");
    EXPECT_EQ(placedCount(), 2u);
    ASSERT_NE(find("a"), nullptr);
    EXPECT_EQ(find("a")->getPosition(), Ogre::Vector3(1, 2, 3));
    EXPECT_NE(find("b"), nullptr);
    EXPECT_TRUE(sceneManager->hasEntity("e"));
    EXPECT_EQ(sceneManager->getAmbientLight(), Ogre::ColourValue(0.5f, 0.5f, 0.5f));
}

TEST_F(DamagedSceneFiles, HundredThousandNodesAllLoad)
{
    std::string text = "<scene><nodes>";
    for (int i = 0; i < 100000; ++i)
        text += "<node name=\"n" + std::to_string(i) + "\"><position x=\"" + std::to_string(i % 997) +
                "\" y=\"0\" z=\"1\"/></node>";
    text += "</nodes></scene>";
    put("scene.xml", text);
    load("scene.xml");
    EXPECT_EQ(placedCount(), 100000u);
    Ogre::Node* last = sceneManager->getRootSceneNode()->getChild("n99999");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getPosition(), Ogre::Vector3(99999 % 997, 0, 1));
}

// A file names a mesh or object file by a path: only the world's resource
// locations may be read, never a file the path reaches outside them.
TEST_F(DamagedSceneFiles, PathsInFileNamesNeverReachOutsideTheWorld)
{
    // Valid files outside the resource locations, next to the world folder.
    const fs::path outside = scratch / "outside";
    fs::create_directories(outside);
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().getByName("box.mesh", "General");
    Ogre::MeshSerializer().exportMesh(mesh.get(), (outside / "secret.mesh").string());
    writeBytes((outside / "secret.oxml").string(), R"(<node name="stolen"/>)");
    const std::string absolute = (outside / "secret.mesh").string();

    const char* const meshNames[] = {"../../outside/secret.mesh", "../../../../../../../../..", "..",
                                     "/etc/passwd", "./../../outside/secret.mesh"};
    std::vector<std::string> names(std::begin(meshNames), std::end(meshNames));
    names.push_back(absolute);
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        logLines.clear();
        put("scene.xml", "<scene><nodes><node name=\"a\"><entity name=\"e\" meshFile=\"" + name +
                             "\"/></node></nodes></scene>");
        put("object.oxml", "<node name=\"o\"><entity name=\"oe\" meshFile=\"" + name + "\"/></node>");
        load("scene.xml");
        placeObject("object.oxml");
        EXPECT_FALSE(sceneManager->hasEntity("e"));
        EXPECT_FALSE(sceneManager->hasEntity("oe"));
        EXPECT_TRUE(logged({"[DotSceneLoader] Error loading an entity!"}));
        // The rest of the file still loads.
        EXPECT_NE(find("a"), nullptr);
        EXPECT_NE(find("o"), nullptr);
        removePlaced();
    }

    // An object file named by a path is looked up by its base name only.
    for (const std::string& name : {std::string("../../outside/secret.oxml"), (outside / "secret.oxml").string()})
    {
        SCOPED_TRACE(name);
        logLines.clear();
        placeObject(name);
        EXPECT_EQ(find("stolen"), nullptr);
        EXPECT_TRUE(logged({"[DotSceneLoader] Error creating TiXmlDocument"}));
    }
}

} // namespace
