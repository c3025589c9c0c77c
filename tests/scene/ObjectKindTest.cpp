// Object files read once as kinds: an instance is the object an insert of
// the file at the same point makes (the same scene file entry, the same view
// distances), apart from its name; names come from a counter checked against
// the scene's names; files that are more than meshes are no kinds.

#include "SceneFixture.h"

#include "scene/InstanceNames.h"
#include "scene/ObjectKind.h"
#include "scene/SceneQueries.h"
#include "scene/SceneReader.h"
#include "scene/SceneWriter.h"

#include <OgreEntity.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kafle;

namespace
{

// Holds a second scene manager beside the fixture's, so a test can insert a file into one scene,
// place an instance of it in the other and compare the two.
class ObjectKindTest : public SceneFixture
{
protected:
    void TearDown() override
    {
        if (other != nullptr)
        {
            // Placed nodes go while their manager still lives, and the manager goes while Ogre's
            // root is still there, so both come before the base teardown. A test that made no
            // second scene leaves the pointer null.
            destroyPlacedNodes(other);
            Ogre::Root::getSingleton().destroySceneManager(other);
        }
        SceneFixture::TearDown();
    }

    // The rendering distances of the entities below the root, in order.
    static std::vector<float> distances(Ogre::SceneManager* manager)
    {
        // Walks depth first with a stack, so siblings come out last to first. Two scenes whose
        // nodes stand in the same order give lists that can be compared entry by entry.
        std::vector<float> out;
        std::vector<Ogre::SceneNode*> pending{manager->getRootSceneNode()};
        while (!pending.empty())
        {
            Ogre::SceneNode* node = pending.back();
            pending.pop_back();
            for (Ogre::MovableObject* object : node->getAttachedObjects())
                out.push_back(object->getRenderingDistance());
            for (Ogre::Node* child : node->getChildren())
                pending.push_back(static_cast<Ogre::SceneNode*>(child));
        }
        return out;
    }

    Ogre::SceneManager* other = nullptr;
};

// Each row's name labels a failure, and its file is the text without the XML declaration, which
// the tests put in front. The second row has a scale of 2, a material for subentity 0 and a child
// three units from its parent in x; the third leaves out position and queryflag.
const struct
{
    const char* name;
    const char* file;
} kFiles[] = {
    {"one entity, no offset",
     "<node name=\"tree\" joint=\"true\"><position x=\"0\" y=\"0\" z=\"0\"/>"
     "<entity name=\"tree\" meshFile=\"box.mesh\" queryflag=\"1\" castShadows=\"true\"/></node>"},
    {"offset, turn, scale, a child node, materials, no shadows",
     "<node name=\"crates\" joint=\"true\"><position x=\"3\" y=\"70\" z=\"-4\"/>"
     "<rotation qx=\"0\" qy=\"0.1736\" qz=\"0\" qw=\"0.9848\"/><scale x=\"2\" y=\"2\" z=\"2\"/>"
     "<entity name=\"crates\" meshFile=\"twopart.mesh\" queryflag=\"3\" castShadows=\"false\">"
     "<subentities><subentity index=\"0\" materialName=\"BaseWhiteNoLighting\"/></subentities></entity>"
     "<node name=\"crateTop\"><position x=\"6\" y=\"70\" z=\"-4\"/>"
     "<entity name=\"crate\" meshFile=\"box.mesh\" queryflag=\"1\" castShadows=\"true\"/></node></node>"},
    {"no position, no query bit, entity material",
     "<node name=\"rock\" joint=\"true\"><entity name=\"rock\" meshFile=\"box.mesh\" "
     "materialName=\"BaseWhite\"/></node>"},
};

} // namespace

TEST_F(ObjectKindTest, AnInstanceSavesAsAnInsertOfTheFileAtThatPoint)
{
    other = Ogre::Root::getSingleton().createSceneManager();
    for (const auto& row : kFiles)
    {
        SCOPED_TRACE(row.name);
        // The rows share both scenes, so each starts by emptying them: a node or entity left from
        // the row before would add to the text and take names.
        destroyPlacedNodes(sceneManager);
        destroyPlacedNodes(other);
        sceneManager->destroyAllEntities();
        other->destroyAllEntities();
        put("kind.oxml", std::string("<?xml version=\"1.0\" ?>") + row.file);

        SceneReader reader;
        reader.parseDotNode("kind.oxml", "General", sceneManager, 120, 35, -260);
        ASSERT_EQ(reader.errorCount(), 0u);

        ObjectKind kind;
        std::string reason;
        ASSERT_TRUE(kind.load("kind.oxml", "General", reason)) << reason;
        InstanceNames names;
        // The names are gathered from the emptied second scene and nothing is reserved, so the
        // file's own names stay as they are, which the comparison of whole texts relies on.
        names.begin(SceneQueries::nodeNames(other->getRootSceneNode()), nullptr);
        kind.instantiate(other, other->getRootSceneNode(), Ogre::Vector3(120, 35, -260), Ogre::Quaternion::IDENTITY,
                         1, names);
        names.end();

        // in empty scenes no name clashes: the whole text is the same
        const std::string inserted = SceneWriter(sceneManager).sceneText();
        // Two scenes that both stayed empty would also compare equal, so the text must first be
        // seen to hold a mesh.
        ASSERT_NE(inserted.find("meshFile"), std::string::npos) << inserted;
        EXPECT_EQ(SceneWriter(other).sceneText(), inserted);
        EXPECT_EQ(distances(other), distances(sceneManager));
    }
}

TEST_F(ObjectKindTest, InstancesTakeCountedNamesAroundTheScenesAndTheReservedOnes)
{
    put("kind.oxml", std::string("<?xml version=\"1.0\" ?>") + kFiles[0].file);
    ObjectKind kind;
    std::string reason;
    ASSERT_TRUE(kind.load("kind.oxml", "General", reason)) << reason;
    EXPECT_EQ(kind.nameBase(), "tree");
    EXPECT_EQ(kind.mesh(), "box.mesh");

    // a node of the scene has "tree1", and a held (deleted) object "tree3"
    auto* taken = new PlacedNode(sceneManager, "tree1");
    sceneManager->getRootSceneNode()->addChild(taken);
    InstanceNames names;
    names.begin(SceneQueries::nodeNames(sceneManager->getRootSceneNode()),
                [](const std::string& name) { return name == "tree3"; });
    std::vector<std::string> given, entities;
    for (int i = 0; i < 4; ++i)
    {
        PlacedNode* node = kind.instantiate(sceneManager, sceneManager->getRootSceneNode(),
                                            Ogre::Vector3(float(i) * 100, 0, 0), Ogre::Quaternion::IDENTITY, 1, names);
        given.push_back(node->getName());
        entities.push_back(node->getAttachedObject(0)->getName());
        EXPECT_EQ(ObjectKind::meshOf(node), "box.mesh");
    }
    names.end();
    // Nodes try tree, tree1 (in the scene), tree2, tree3 (reserved), tree4 and tree5, so four
    // instances skip two numbers. Entity names have a count of their own: neither the node tree1
    // nor the reserved tree3 holds them back.
    EXPECT_EQ(given, (std::vector<std::string>{"tree", "tree2", "tree4", "tree5"}));
    EXPECT_EQ(entities, (std::vector<std::string>{"tree", "tree1", "tree2", "tree3"}));

    // a later batch goes on from the counter, not from 1
    names.begin(SceneQueries::nodeNames(sceneManager->getRootSceneNode()), nullptr);
    // The counter stood at 5 after the four instances, so 6 is next even though this batch
    // reserves nothing and no node is called tree3.
    EXPECT_EQ(names.node("tree"), "tree6");
    EXPECT_EQ(names.node(""), "") << "an unnamed node stays unnamed";
    names.end();
}

TEST_F(ObjectKindTest, FilesThatAreMoreThanMeshesAreNoKinds)
{
    // The expected reason is matched as a whole text. The camera sits in a child node beside a
    // valid entity, so the load has to look below the top node.
    const struct
    {
        const char* file;
        const char* reason;
    } rows[] = {
        {"<node name=\"lamp\" joint=\"true\"><entity name=\"l\" meshFile=\"box.mesh\"/><light name=\"x\"/></node>",
         "it has a light"},
        {"<node name=\"n\" joint=\"true\"><entity name=\"n\" meshFile=\"box.mesh\" npc=\"1\"/></node>",
         "an entity is a character or carries user data"},
        {"<node name=\"m\" joint=\"true\"><entity name=\"m\" meshFile=\"missing.mesh\"/></node>",
         "the mesh missing.mesh does not load"},
        {"<node name=\"e\" joint=\"true\"><node name=\"c\"><camera name=\"c\"/></node>"
         "<entity name=\"e\" meshFile=\"box.mesh\"/></node>",
         "it has a camera"},
        {"<node name=\"empty\" joint=\"true\"/>", "its node shows no mesh"},
        {"<scene/>", "it has no <node>"},
    };
    for (const auto& row : rows)
    {
        put("bad.oxml", row.file);
        ObjectKind kind;
        std::string reason;
        EXPECT_FALSE(kind.load("bad.oxml", "General", reason)) << row.file;
        EXPECT_EQ(reason, row.reason) << row.file;
    }
}
