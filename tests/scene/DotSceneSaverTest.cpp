/*
 * Loads scene texts and the default world through the reader, saves them with the writer and
 * judges the result as text, by log lines or by loading it back. The round-trip tests send the
 * saved file into a second scene manager, save that one too and expect the same text. Two of them
 * also compare the live objects with describe. A saved file has to be indexed before the reader
 * can find it by name, which save sees to.
 */
#include "SceneFixture.h"

#include "characters/CharacterSpawner.h"
#include "scene/SceneReader.h"
#include "scene/SceneWriter.h"
#include "world/WorldLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

using namespace kafle;

using kafle::PlacedNode;

namespace
{

class Saver : public SceneFixture
{
protected:
    void loadScene(const std::string& text, Ogre::SceneManager* manager = nullptr)
    {
        put("in.xml", text);
        loader.parseDotScene("in.xml", "General", manager ? manager : sceneManager);
    }

    // Returns the bytes of the saved file. A round trip needs a name for each save, since the
    // first file is still to be loaded.
    std::string save(Ogre::SceneManager* manager = nullptr, const std::string& name = "out.xml")
    {
        kafle::SceneWriter saver(manager ? manager : sceneManager);
        // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which a method
        // returning std::string cannot do.
        EXPECT_TRUE(saver.saveSceneToXML(media(name)));
        // The resource group does not know a file just written until it is indexed again; a
        // following parseDotScene of first.xml would not find it.
        reindex();
        return readBytes(media(name));
    }

    // Characters as the editor makes them: the saver writes npc="1" for them.
    kafle::CharacterSpawner characters;
    // Takes the address of characters, so it must stay declared after it: members are destroyed in
    // reverse order, and the spawner outlives the reader.
    kafle::SceneReader loader{&characters};
};

// A placed-object graph in words, to compare two scenes.
void describe(Ogre::Node* node, std::ostringstream& out, int depth)
{
    // Starts with the children, so the node passed in is not described itself. The order of
    // children and objects is part of the comparison.
    for (Ogre::Node* child : node->getChildren())
    {
        // A node of another kind is passed over with its whole subtree, as the terrain's is.
        auto* placed = dynamic_cast<PlacedNode*>(child);
        if (placed == nullptr)
            continue;
        // Indentation carries the parentage: two spaces a level, so the same node under another
        // parent gives other text. Numbers are printed with the stream's default six significant
        // digits, and smaller differences do not show.
        out << std::string(depth * 2, ' ') << "node '" << placed->getName() << "' joint "
            << placed->isJoint() << " typ " << placed->getTyp() << " pos "
            << placed->getPosition() << " rot " << placed->getOrientation() << " scale "
            << placed->getScale() << "\n";
        for (Ogre::MovableObject* object : placed->getAttachedObjects())
        {
            out << std::string(depth * 2 + 2, ' ') << object->getMovableType() << " '"
                << object->getName() << "' visible " << object->getVisible() << " npc "
                << (object->getListener() != nullptr) << " shadows " << object->getCastShadows() << " flags "
                << object->getQueryFlags();
            if (auto* entity = dynamic_cast<Ogre::Entity*>(object))
            {
                out << " mesh " << entity->getMesh()->getName();
                for (size_t i = 0; i < entity->getNumSubEntities(); ++i)
                    out << " sub " << entity->getSubEntity(i)->getMaterialName();
            }
            if (auto* light = dynamic_cast<Ogre::Light*>(object))
                out << " type " << light->getType() << " diffuse " << light->getDiffuseColour()
                    << " specular " << light->getSpecularColour() << " att "
                    << light->getAttenuationRange() << "/" << light->getAttenuationConstant()
                    << "/" << light->getAttenuationLinear() << "/"
                    << light->getAttenuationQuadric();
            out << "\n";
        }
        describe(placed, out, depth + 1);
    }
}

// Describes a whole scene from its root. Fog and skies are not in this text, so a test about them
// has to ask the manager directly.
std::string describe(Ogre::SceneManager* manager)
{
    std::ostringstream out;
    out << "ambient " << manager->getAmbientLight() << "\n";
    describe(manager->getRootSceneNode(), out, 0);
    return out.str();
}

struct AnyListener : Ogre::MovableObject::Listener
{
};

} // namespace

TEST_F(Saver, EmptySceneWritesAmbientAndEmptyNodes)
{
    sceneManager->setAmbientLight(Ogre::ColourValue(0.3f, 0.3f, 0.3f, 1));
    // The terrain subtree is never written.
    Ogre::SceneNode* kafle = sceneManager->getRootSceneNode()->createChildSceneNode("Kafle");
    kafle->createChildSceneNode("x:0y:0")->attachObject(
        sceneManager->createEntity("page", "box.mesh"));

    // The whole file is compared, so a changed indent, attribute order or final newline fails here
    // too.
    EXPECT_EQ(save(), "<scene>\n"
                      "    <environment>\n"
                      "        <colourAmbient r=\"0.3\" g=\"0.3\" b=\"0.3\" a=\"1\" />\n"
                      "    </environment>\n"
                      "    <nodes />\n"
                      "</scene>\n");
}

TEST_F(Saver, NodesEntitiesAndLightsInTheirOrder)
{
    // Values are picked for how they are written back: 1234567 comes out as 1.23457e+06, six
    // significant digits, and -0.00001 as -1e-05. The diffuse alpha of 0.5 is dropped, the
    // specular colour the file leaves out is written as black, and the words true and false become
    // 1 and 0.
    loadScene(R"(<scene><nodes>
      <node name="house" joint="1">
        <position x="1234567" y="0.5" z="-0.00001"/>
        <rotation qx="0" qy="0" qz="0" qw="1"/>
        <entity name="walls" meshFile="twopart.mesh" queryflag="1" castShadows="false"/>
        <light name="lamp" type="spot" castShadows="true">
          <colourDiffuse r="1" g="0.5" b="0.25" a="0.5"/>
          <lightAttenuation range="900" constant="1" linear="0.002" quadratic="2e-06"/>
        </light>
        <node name="door"><entity name="plank" meshFile="box.mesh"/></node>
      </node></nodes></scene>)");
    Ogre::Entity* plank = sceneManager->getEntity("plank");
    // A hidden entity is saved without a visible attribute: walls gets visible="1" below, plank
    // gets none.
    plank->setVisible(false);
    AnyListener listener;
    plank->setListener(&listener); // how the saver recognises a character

    // Scale comes before rotation, and a node's own objects before its child nodes. The transform
    // that door lacks in the file is written out in full: position 0, scale 1 and the identity
    // rotation.
    EXPECT_EQ(save(),
              "<scene>\n"
              "    <environment>\n"
              "        <colourAmbient r=\"0\" g=\"0\" b=\"0\" a=\"1\" />\n"
              "    </environment>\n"
              "    <nodes>\n"
              "        <node name=\"house\" joint=\"1\">\n"
              "            <position x=\"1.23457e+06\" y=\"0.5\" z=\"-1e-05\" />\n"
              "            <scale x=\"1\" y=\"1\" z=\"1\" />\n"
              "            <rotation qx=\"0\" qy=\"0\" qz=\"0\" qw=\"1\" />\n"
              "            <entity name=\"walls\" meshFile=\"twopart.mesh\" queryflag=\"1\" "
              "visible=\"1\" castShadows=\"0\">\n"
              "                <subentities>\n"
              "                    <subentity index=\"0\" materialName=\"BaseWhite\" />\n"
              "                    <subentity index=\"1\" materialName=\"BaseWhite\" />\n"
              "                </subentities>\n"
              "            </entity>\n"
              "            <light name=\"lamp\" type=\"spot\" castShadows=\"1\">\n"
              "                <colourDiffuse r=\"1\" g=\"0.5\" b=\"0.25\" />\n"
              "                <colourSpecular r=\"0\" g=\"0\" b=\"0\" />\n"
              "                <lightAttenuation range=\"900\" constant=\"1\" linear=\"0.002\" "
              "quadratic=\"2e-06\" />\n"
              "            </light>\n"
              "            <node name=\"door\">\n"
              "                <position x=\"0\" y=\"0\" z=\"0\" />\n"
              "                <scale x=\"1\" y=\"1\" z=\"1\" />\n"
              "                <rotation qx=\"0\" qy=\"0\" qz=\"0\" qw=\"1\" />\n"
              "                <entity name=\"plank\" meshFile=\"box.mesh\" queryflag=\"0\" "
              "npc=\"1\" castShadows=\"1\">\n"
              "                    <subentities>\n"
              "                        <subentity index=\"0\" materialName=\"BaseWhite\" />\n"
              "                    </subentities>\n"
              "                </entity>\n"
              "            </node>\n"
              "        </node>\n"
              "    </nodes>\n"
              "</scene>\n");
    // The listener is a local of this test and the entity outlives it. Ogre notifies a listener
    // when its object is destroyed, so the pointer has to come off before the scope ends.
    plank->setListener(nullptr);
}

TEST_F(Saver, QueryFlagsThatAreNotOneBitAreLogged)
{
    loadScene(R"(<scene><nodes><node name="n"><entity name="e" meshFile="box.mesh"/></node></nodes></scene>)");
    // 6 is binary 110, with bits 1 and 2 set, while the attribute holds one bit number. The lower
    // bit is kept: queryflag becomes 1, which means flags 2, and bit 2 is lost with a log line.
    sceneManager->getEntity("e")->setQueryFlags(6);
    const std::string text = save();
    EXPECT_NE(text.find("queryflag=\"1\""), std::string::npos);
    EXPECT_TRUE(loggedLine("[DotSceneSaver] Query flags 6 of entity e are not a single bit; "
                           "saved as bit 1 (flags 2)"));
}

TEST_F(Saver, OnlyPlacedNodesAreWritten)
{
    // A camera node the application hangs below the root is no placed object.
    sceneManager->getRootSceneNode()->createChildSceneNode("cameraNode");
    loadScene(R"(<scene><nodes><node name="kept"/></nodes></scene>)");
    const std::string text = save();
    EXPECT_EQ(text.find("cameraNode"), std::string::npos);
    EXPECT_NE(text.find("name=\"kept\""), std::string::npos);
}

TEST_F(Saver, RootTransformIsNotSaved)
{
    // The second position belongs to the nodes element, so it moves the root and not node a. 100
    // stands nowhere else in the input, so a plain search for it is enough.
    loadScene(R"(<scene><nodes><node name="a"><position x="1" y="2" z="3"/></node>
                 <position x="100" y="0" z="0"/></nodes></scene>)");
    const std::string text = save();
    EXPECT_NE(text.find("<position x=\"1\" y=\"2\" z=\"3\" />"), std::string::npos);
    EXPECT_EQ(text.find("100"), std::string::npos);
}

TEST_F(Saver, TheWorldsScenePathIsMediaSceneXmlInTheWorkingDirectory)
{
    // The world folder is the working folder.
    EXPECT_TRUE(kafle::SceneWriter(sceneManager).saveSceneToXML(kafle::WorldLayout().scene()));
    const std::string text = readBytes(media("scene.xml"));
    // With start position 0, rfind can match at the very beginning and nowhere else, so this tests
    // for a prefix.
    EXPECT_EQ(text.rfind("<scene>", 0), 0u); // no XML declaration
}

TEST_F(Saver, UnwritablePathKeepsGoing)
{
    kafle::SceneWriter saver(sceneManager);
    EXPECT_FALSE(saver.saveSceneToXML(media("no/such/folder/scene.xml")));
}

TEST_F(Saver, RoundTripIsStable)
{
    // Must exist before the load, so that the file's own Kafle node finds its name taken.
    sceneManager->getRootSceneNode()->createChildSceneNode("Kafle");
    loadScene(R"(<scene><nodes>
      <node name="sun" joint="true"><position x="100" y="1500" z="350"/>
        <rotation qx="-0.4962" qy="0.2723" qz="0" qw="0.8244"/>
        <light name="sunLight" type="directional" castShadows="true">
          <colourDiffuse r="1" g="0.96" b="0.88"/><colourSpecular r="0.3" g="0.3" b="0.3"/>
        </light></node>
      <node name="crates" joint="true"><position x="-380.25" y="-1" z="120"/>
        <rotation axisX="0" axisY="1" axisZ="0" angle="35"/><scale x="0.7" y="0.7" z="0.7"/>
        <entity name="crate1" meshFile="box.mesh" queryflag="1"/>
        <entity name="walker" meshFile="box.mesh" npc="1"/>
        <light name="glow" type="point"><lightAttenuation range="300" constant="1" linear="0.01" quadratic="0.0001"/></light>
        <node name="crateTop"><position x="6" y="70" z="-4"/>
          <entity name="crate2" meshFile="twopart.mesh" queryflag="5" castShadows="0">
            <subentities><subentity materialName="BaseWhiteNoLighting"/></subentities></entity>
          <node name="deeper"/></node>
      </node>
      <node name="Kafle"/>
    </nodes><environment><colourAmbient r="0.3" g="0.35" b="0.4"/></environment></scene>)");
    // The first save is the reference, not the input text: the angle of 35 degrees, for one, is
    // written back as a quaternion, so input and output cannot match.
    const std::string first = save(sceneManager, "first.xml");

    Ogre::SceneManager* fresh = root->createSceneManager(
        Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "fresh");
    loader.parseDotScene("first.xml", "General", fresh);
    const std::string second = save(fresh, "second.xml");

    EXPECT_EQ(first, second);
    // Equal files would not show something the saver leaves out of both, so the live scenes are
    // compared as well.
    EXPECT_EQ(describe(sceneManager), describe(fresh));
    EXPECT_NE(first.find("name=\"walker\" meshFile=\"box.mesh\" queryflag=\"0\" visible=\"1\" "
                         "npc=\"1\""),
              std::string::npos);
    // The file's "Kafle" clashed with the terrain node: saved under its new name.
    EXPECT_EQ(first.find("name=\"Kafle\""), std::string::npos);
    // The closing quote is left out on purpose: the new name starts with Kafle and goes on with a
    // suffix.
    EXPECT_NE(first.find("name=\"Kafle"), std::string::npos);
    // The nodes go first, while the manager that holds them still exists; after
    // destroySceneManager the pointer is no longer valid.
    destroyPlacedNodes(fresh);
    root->destroySceneManager(fresh);
}

TEST_F(Saver, DefaultWorldRoundTrip)
{
    if (!std::filesystem::exists(worldPath("Media/scene.xml")))
        GTEST_SKIP() << "the default world has no scene.xml in this build";
    // Locations have to be added before the groups are initialised, when Ogre parses the material
    // scripts it finds in them; the scene refers to its materials by name.
    for (const char* folder : {"", "models", "materials"})
        addWorldLocation(folder);
    initialiseGroups();

    loader.parseDotScene("scene.xml", "General", sceneManager);
    const std::string first = save(sceneManager, "first.xml");

    Ogre::SceneManager* fresh = root->createSceneManager(
        Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "fresh");
    loader.parseDotScene("first.xml", "General", fresh);
    const std::string second = save(fresh, "second.xml");

    EXPECT_TRUE(logged({"[DotSceneLoader] Parsing dotScene file with version"}));
    // An entity that failed to load would be missing from both saves, and the two would still be
    // equal. This line and the two searches below catch such a loss.
    EXPECT_FALSE(loggedLine("[DotSceneLoader] Error loading an entity!"));
    EXPECT_NE(first.find("<entity "), std::string::npos);
    EXPECT_NE(first.find("<skyDome material=\"Kafle/Sky\""), std::string::npos) << first;
    EXPECT_EQ(first, second);
    EXPECT_EQ(describe(sceneManager), describe(fresh));
    destroyPlacedNodes(fresh);
    root->destroySceneManager(fresh);
}

// Fog and skies survive a save: without them the next start shows a world
// without its sky.
TEST_F(Saver, FogAndSkiesRoundTrip)
{
    Ogre::MaterialManager::getSingleton().create("SkyTest/Dome", "General");
    Ogre::MaterialManager::getSingleton().create("SkyTest/Box", "General");
    loadScene(R"(<scene><nodes/><environment>
      <fog mode="linear" linearStart="500" linearEnd="4000"><colourDiffuse r="0.5" g="0.6" b="0.7"/></fog>
      <skyBox material="SkyTest/Box" distance="3000" drawFirst="false"/>
      <skyDome material="SkyTest/Dome" curvature="12" tiling="6" distance="2500"/>
      <colourAmbient r="0.3" g="0.3" b="0.3"/>
    </environment></scene>)");
    ASSERT_TRUE(sceneManager->isSkyDomeEnabled());
    const std::string first = save(sceneManager, "first.xml");
    // expDensity is written though the mode is linear and the input has none. In the same way the
    // omitted alpha becomes 1 and the dome's omitted drawFirst true, while the box keeps its
    // false.
    EXPECT_NE(first.find("<fog expDensity=\"0.001\" linearStart=\"500\" linearEnd=\"4000\" mode=\"linear\">"),
              std::string::npos)
        << first;
    EXPECT_NE(first.find("<colourDiffuse r=\"0.5\" g=\"0.6\" b=\"0.7\" a=\"1\" />"), std::string::npos) << first;
    EXPECT_NE(first.find("<skyBox material=\"SkyTest/Box\" distance=\"3000\" drawFirst=\"false\" />"),
              std::string::npos)
        << first;
    EXPECT_NE(first.find("<skyDome material=\"SkyTest/Dome\" curvature=\"12\" tiling=\"6\" distance=\"2500\" "
                         "drawFirst=\"true\" />"),
              std::string::npos)
        << first;

    Ogre::SceneManager* fresh = root->createSceneManager(
        Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "fresh");
    loader.parseDotScene("first.xml", "General", fresh);
    EXPECT_TRUE(fresh->isSkyDomeEnabled());
    EXPECT_TRUE(fresh->isSkyBoxEnabled());
    EXPECT_EQ(fresh->getSkyDomeGenParameters().skyDomeCurvature, 12);
    EXPECT_EQ(fresh->getSkyDomeGenParameters().skyDomeTiling, 6);
    EXPECT_EQ(fresh->getSkyDomeGenParameters().skyDomeDistance, 2500);
    EXPECT_EQ(fresh->getSkyBoxGenParameters().skyBoxDistance, 3000);
    EXPECT_EQ(fresh->getFogMode(), Ogre::FOG_LINEAR);
    EXPECT_EQ(fresh->getFogColour(), Ogre::ColourValue(0.5f, 0.6f, 0.7f));
    EXPECT_EQ(fresh->getFogEnd(), 4000);
    EXPECT_EQ(save(fresh, "second.xml"), first);
    root->destroySceneManager(fresh);
}

// Without fog or sky the environment holds the ambient colour alone (see
// EmptySceneWritesAmbientAndEmptyNodes); a sky switched off is not written.
TEST_F(Saver, DisabledSkyIsNotWritten)
{
    Ogre::MaterialManager::getSingleton().create("SkyTest/Dome", "General");
    loadScene(R"(<scene><environment><skyDome material="SkyTest/Dome"/></environment></scene>)");
    // Switched off after loading, so the writer meets a manager that has been given a dome and has
    // to go by the enabled state.
    sceneManager->setSkyDomeEnabled(false);
    EXPECT_EQ(save().find("skyDome"), std::string::npos);
}
