#include "SceneFixture.h"

#include "scene/ScenePrinter.h"
#include "scene/SceneReader.h"
#include "scene/SceneWriter.h"
#include "world/WorldLayout.h"
#include "world/WorldSnapshot.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

using namespace kafle;

namespace
{

struct AnyListener : Ogre::MovableObject::Listener
{
};

class SceneRecordsTest : public SceneFixture
{
protected:
    void TearDown() override
    {
        for (Ogre::Entity* e : listened)
            e->setListener(nullptr);
        SceneFixture::TearDown();
    }

    // A placed node made by hand, with a name no scene file could carry.
    PlacedNode* placed(Ogre::SceneNode* parent, const std::string& name, bool joint)
    {
        auto* node = new PlacedNode(sceneManager, name);
        node->setJoint(joint);
        parent->addChild(node);
        return node;
    }

    // Every element and attribute the writer writes, and what it leaves out.
    void buildEveryElement()
    {
        Ogre::MaterialManager& materials = Ogre::MaterialManager::getSingleton();
        materials.create("Sky/Dome", "General");
        materials.create("Sky/Box & \"more\"", "General");
        materials.create("Bark<&>\"'\xc5\xbc\xc3\xb3\xc5\x82w", "General");
        // The terrain's subtree and other program nodes are never written.
        Ogre::SceneNode* terrain = sceneManager->getRootSceneNode()->createChildSceneNode("Kafle");
        terrain->attachObject(sceneManager->createEntity("page", "box.mesh"));
        sceneManager->getRootSceneNode()->createChildSceneNode("cameraNode");

        put("in.xml", R"(<scene><nodes>
          <node name="house" joint="1">
            <position x="1234567" y="0.5" z="-0.00001"/>
            <rotation qx="0.1" qy="-0.2" qz="0.3" qw="0.927362"/>
            <scale x="0.7" y="1e-07" z="250"/>
            <entity name="walls" meshFile="twopart.mesh" queryflag="1" castShadows="false">
              <subentities><subentity index="1" materialName="BaseWhiteNoLighting"/></subentities>
            </entity>
            <light name="lamp" type="spot" castShadows="true">
              <colourDiffuse r="1" g="0.5" b="0.25"/><colourSpecular r="0.1" g="0.2" b="0.3"/>
              <lightAttenuation range="900" constant="1" linear="0.002" quadratic="2e-06"/>
            </light>
            <entity name="sign" meshFile="box.mesh" queryflag="31"><userDataReference id="ref7"/></entity>
            <node name="door" joint="false">
              <position x="-3" y="0" z="7.25"/>
              <entity name="plank" meshFile="box.mesh"/>
              <node name="hinge"><light name="glow" type="point" castShadows="false"/></node>
            </node>
            <node name="chimney"/>
          </node>
          <node name="sun" joint="true"><position x="100" y="1500" z="350"/>
            <light name="sunLight" type="directional"/></node>
          <node joint="true"><entity name="nameless" meshFile="box.mesh"/></node>
        </nodes>
        <environment>
          <fog mode="exp2" expDensity="0.0025"><colourDiffuse r="0.5" g="0.6" b="0.7" a="0.8"/></fog>
          <skyBox material="Sky/Box &amp; &quot;more&quot;" distance="3000" drawFirst="false"/>
          <skyDome material="Sky/Dome" curvature="12" tiling="6" distance="2500"/>
          <colourAmbient r="0.3" g="0.35" b="0.4" a="0.9"/>
        </environment></scene>)");
        loader.parseDotScene("in.xml", "General", sceneManager);

        Ogre::Entity* plank = sceneManager->getEntity("plank");
        plank->setVisible(false);
        plank->setListener(&listener);  // how the writer knows a character
        listened.push_back(plank);
        // not a single bit: written as its lowest, with a log line
        sceneManager->getEntity("sign")->setQueryFlags(6);
        sceneManager->getEntity("walls")->getSubEntity(0)->setMaterialName("Bark<&>\"'\xc5\xbc\xc3\xb3\xc5\x82w");
        // a movable of a kind the writer does not know is left out
        findNode("door")->attachObject(sceneManager->createCamera("doorCamera"));
        // a plain scene node below a placed one is no placed object either
        findNode("door")->createChildSceneNode("helper")->attachObject(sceneManager->createEntity("hidden", "box.mesh"));

        // Names with every kind of byte the escaping treats apart.
        PlacedNode* odd = placed(sceneManager->getRootSceneNode(), "a&b<c>d\"e'f", true);
        odd->setPosition(-0.0f, 1e-30f, -7e22f);
        odd->attachObject(sceneManager->createEntity("tab\there\x01\x1f end", "box.mesh"));
        odd->attachObject(sceneManager->createEntity("ref &#x41; &#x &#41; &amp; &", "box.mesh"));
        PlacedNode* inner = placed(odd, "drzewo \xc5\xbc\xc3\xb3\xc5\x82te \xe6\xa8\xb9 \x7f", false);
        inner->attachObject(sceneManager->createEntity("only \"double\"", "twopart.mesh"));
        inner->attachObject(sceneManager->createEntity("only 'single'", "box.mesh"));
        placed(inner, "", false);
        placed(sceneManager->getRootSceneNode(), "last&#x", true);
    }

    AnyListener listener;
    std::vector<Ogre::Entity*> listened;
    kafle::SceneReader loader;
};

// A document as the writer printed it, through a file stream.
std::string printedByLibrary(const TiXmlDocument& document)
{
    char* text = nullptr;
    size_t size = 0;
    FILE* memory = open_memstream(&text, &size);
    if (memory == nullptr)
        return std::string();
    document.SaveFile(memory);
    std::fclose(memory);
    std::string printed(text, size);
    std::free(text);
    return printed;
}

std::string everyElementText()
{
    return readBytes(KAFLE_SOURCE_DIR "/tests/scene/data/every-element.xml");
}

// data/every-element.xml is the text the writer printed for this scene when
// it built an XML document with the library and printed that: records
// printed directly must give the same bytes, or every existing scene file
// would change on its next save.
TEST_F(SceneRecordsTest, EveryElementPrintsAsTheDocumentDid)
{
    buildEveryElement();
    kafle::SceneWriter writer(sceneManager);
    EXPECT_EQ(writer.sceneText(), everyElementText());
    EXPECT_TRUE(loggedLine("[DotSceneSaver] Query flags 6 of entity sign are not a single bit; "
                           "saved as bit 1 (flags 2)"));

    // the save's way: copied on the frame thread, printed where the files are made
    kafle::WorldSnapshot snapshot;
    kafle::WorldSnapshot::takeInto(snapshot, nullptr, &writer);
    std::vector<kafle::WorldSnapshot::File> files;
    std::string failed;
    ASSERT_TRUE(snapshot.files(std::string(), files, failed)) << failed;
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].path, kafle::WorldLayout().scene());
    EXPECT_EQ(std::string(files[0].bytes.begin(), files[0].bytes.end()), everyElementText());
}

// The records are the scene at the moment they were copied and hold nothing
// of the engine's: the worker prints them while the frames go on changing,
// moving and deleting what they were copied from.
TEST_F(SceneRecordsTest, RecordsOutliveTheSceneTheyWereCopiedFrom)
{
    buildEveryElement();
    kafle::WorldSnapshot snapshot;
    kafle::SceneWriter writer(sceneManager);
    kafle::WorldSnapshot::takeInto(snapshot, nullptr, &writer);

    findNode("sun")->setPosition(1, 2, 3);
    sceneManager->getEntity("walls")->getSubEntity(1)->setMaterialName("BaseWhiteNoLighting");
    sceneManager->setAmbientLight(Ogre::ColourValue::White);
    destroyPlacedNodes(sceneManager);
    listened.clear(); // their entities end here
    sceneManager->destroyAllEntities();
    sceneManager->destroyAllLights();
    Ogre::MaterialManager::getSingleton().remove("Bark<&>\"'\xc5\xbc\xc3\xb3\xc5\x82w", "General");
    ASSERT_NE(writer.sceneText(), everyElementText());

    std::string printed;
    std::thread worker([&] { printed = snapshot.sceneFileText(); });
    worker.join();
    EXPECT_EQ(printed, everyElementText());
}

// The environment alone, each way the writer has of writing its fog and
// skies.
TEST_F(SceneRecordsTest, EnvironmentPrintsAsTheDocumentDid)
{
    Ogre::MaterialManager::getSingleton().create("Sky/Dome", "General");
    const std::string empty = "    <nodes />\n</scene>\n";
    const struct
    {
        const char* why;
        const char* scene;
        bool keepNoFog;
        std::string expected;
    } cases[] = {
        {"the scene said there is no fog: kept", R"(<scene><environment><fog mode="none"/></environment></scene>)",
         true,
         "<scene>\n    <environment>\n        <fog mode=\"none\" />\n"
         "        <colourAmbient r=\"0\" g=\"0\" b=\"0\" a=\"1\" />\n    </environment>\n" + empty},
        {"no fog, nothing said", R"(<scene><environment><fog mode="none"/></environment></scene>)", false,
         "<scene>\n    <environment>\n        <colourAmbient r=\"0\" g=\"0\" b=\"0\" a=\"1\" />\n"
         "    </environment>\n" + empty},
        {"linear fog with its colour, alpha from the engine",
         R"(<scene><environment><fog mode="linear" linearStart="500" linearEnd="4000">)"
         R"(<colourDiffuse r="0.5" g="0.6" b="0.7"/></fog></environment></scene>)",
         false,
         "<scene>\n    <environment>\n"
         "        <fog expDensity=\"0.001\" linearStart=\"500\" linearEnd=\"4000\" mode=\"linear\">\n"
         "            <colourDiffuse r=\"0.5\" g=\"0.6\" b=\"0.7\" a=\"1\" />\n        </fog>\n"
         "        <colourAmbient r=\"0\" g=\"0\" b=\"0\" a=\"1\" />\n    </environment>\n" + empty},
        {"a fog wins over keeping none; a dome with the engine's defaults",
         R"(<scene><environment><fog mode="exp" expDensity="0.5"/><skyDome material="Sky/Dome"/>)"
         R"(</environment></scene>)",
         true,
         "<scene>\n    <environment>\n"
         "        <fog expDensity=\"0.5\" linearStart=\"0\" linearEnd=\"1\" mode=\"exp\">\n"
         "            <colourDiffuse r=\"1\" g=\"1\" b=\"1\" a=\"1\" />\n        </fog>\n"
         "        <skyDome material=\"Sky/Dome\" curvature=\"10\" tiling=\"8\" distance=\"4000\" "
         "drawFirst=\"true\" />\n"
         "        <colourAmbient r=\"0\" g=\"0\" b=\"0\" a=\"1\" />\n    </environment>\n" + empty},
    };
    for (const auto& c : cases)
    {
        Ogre::SceneManager* manager = root->createSceneManager();
        put("environment.xml", c.scene);
        loader.parseDotScene("environment.xml", "General", manager);
        kafle::SceneWriter writer(manager);
        writer.setKeepNoFog(c.keepNoFog);
        EXPECT_EQ(writer.sceneText(), c.expected) << c.why;
        root->destroySceneManager(manager);
    }
}

// The XML library that read every scene file is the oracle for the
// escaping: an attribute printed by hand must come out as it prints it.
TEST(ScenePrinterTest, AttributesAreEscapedAsTheXmlLibraryEscapesThem)
{
    std::string everyByte;
    for (int c = 1; c < 256; ++c)
        everyByte += char(c);
    const struct
    {
        const char* why;
        std::string value;
    } cases[] = {
        {"empty", ""},
        {"plain", "tree12"},
        {"every byte but NUL", everyByte},
        {"a NUL ends the value", std::string("a\0b", 3)},
        {"and the quotes are chosen by what comes before it", std::string("a\0\"", 3)},
        {"a double quote: single quotes around", "say \"hi\""},
        {"both quotes", "it's \"so\""},
        {"only single quotes keep double ones around", "it's"},
        {"character references are escaped too", "&#x41; &#65; &amp; &#x"},
        {"UTF-8 passes through", "\xc5\xbc\xc3\xb3\xc5\x82w \xe6\xa8\xb9 \xf0\x9f\x8c\xb2"},
        {"a cut UTF-8 sequence passes through", "\xc5"},
        {"controls and DEL", "\t\n\r\x1f\x7f"},
    };
    for (const auto& c : cases)
    {
        TiXmlDocument document;
        TiXmlElement element("e");
        element.SetAttribute("a", c.value);
        document.InsertEndChild(element);
        std::string mine = "<e";
        kafle::ScenePrinter::appendAttribute(mine, "a", c.value);
        mine += " />\n";
        EXPECT_EQ(mine, printedByLibrary(document)) << c.why;
    }
}

} // namespace
