/*
 * Feeds the reader files that are broken, numerically extreme or far too big, and checks that it
 * copes without throwing and logs what it refuses or resets. One rich scene text is loaded
 * undamaged to prove it valid, and in 300 seeded variants that are loaded, saved, deleted and
 * updated in turn. The size tests build their files in code, with a value at the reader's limit
 * that must be accepted and one just past it that must not.
 */
#include "SceneFixture.h"

#include "characters/CharacterSpawner.h"
#include "scene/SceneReader.h"
#include "scene/SceneWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

using namespace kafle;

namespace
{

// Every element and attribute kind the loader reads, to be damaged below.
const char* const RICH = R"(<scene formatVersion="1" ID="i" sceneManager="s" minOgreVersion="1" author="a">
<nodes>
  <node name="a" joint="1" id="1" isTarget="true">
    <position x="1" y="2" z="3"/><rotation qx="0" qy="0.7" qz="0" qw="0.7"/><scale x="1" y="2" z="1"/>
    <lookTarget relativeTo="world"><position x="5" y="0" z="5"/><localDirection x="0" y="0" z="-1"/></lookTarget>
    <trackTarget nodeName="a"><offset x="0" y="1" z="0"/></trackTarget>
    <entity name="e" meshFile="twopart.mesh" materialName="BaseWhite" queryflag="7" npc="1" castShadows="1">
      <userDataReference id="u"/><subentities><subentity materialName="BaseWhite"/></subentities>
    </entity>
    <light name="l" type="spot" visible="1" castShadows="0">
      <position x="0" y="1" z="0"/><normal x="0" y="-1" z="0"/>
      <colourDiffuse r="1" g="1" b="1" a="1"/><colourSpecular r="0" g="0" b="0"/>
      <lightRange inner="10" outer="20" falloff="1"/>
      <lightAttenuation range="100" constant="1" linear="0" quadratic="0"/>
    </light>
    <camera name="c" fov="45" aspectRatio="1.5" projectionType="perspective">
      <clipping near="1" far="1000"/><position x="0" y="0" z="10"/><rotation axisX="0" axisY="1" axisZ="0" angle="30"/>
    </camera>
    <particleSystem name="p" file="x"/>
    <node name="b"><entity name="e" meshFile="box.mesh"/></node>
  </node>
  <position x="0" y="0" z="0"/><rotation qx="0" qy="0" qz="0" qw="1"/><scale x="1" y="1" z="1"/>
</nodes>
<environment>
  <fog mode="exp" expDensity="0.01"><colourDiffuse r="1" g="1" b="1"/></fog>
  <skyBox material="m"/><skyDome material="m"/><skyPlane material="m" planeY="-1"/>
  <clipping near="1" far="2"/><colourAmbient r="0.3" g="0.3" b="0.3"/>
</environment>
<light name="free"/><camera name="freeCam"/>
</scene>)";

// Damages the text deterministically: cuts, swapped characters and
// absurd numbers.
std::string damage(const std::string& text, uint32_t seed)
{
    // The multiplier is odd, so different seeds give different states; unsigned overflow wraps and
    // is well defined. Seed 0 starts at 1: its first draw is (1664525 + 1013904223) >> 8 =
    // 3967065, and 3967065 % 4 = 1 gives two edits.
    uint32_t state = seed * 2654435761u + 1;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        // Drops the low eight bits, which in a generator of this kind repeat after few steps; the
        // callers take small remainders such as % 3 and % 4, where that would show.
        return state >> 8;
    };
    std::string out = text;
    const char* const junk[] = {"<", ">", "\"", "/", "nan", "1e300", "-1e38", "0", "",
                                "<node>", "</node>", "&", "\xff", "name=\"a\""};
    const int edits = 1 + int(next() % 4);
    // Cutting can empty the text, and the check then ends the loop before out.size() is used as a
    // divisor.
    for (int i = 0; i < edits && !out.empty(); ++i)
    {
        // at is below out.size(), so erase, insert and substr cannot throw out_of_range; erase
        // stops at the end when fewer than the chosen 1 to 20 characters are left.
        const size_t at = next() % out.size();
        switch (next() % 3)
        {
        case 0:
            out.erase(at, 1 + next() % 20);
            break;
        case 1:
            out.insert(at, junk[next() % (sizeof junk / sizeof junk[0])]);
            break;
        default:
            out = out.substr(0, at);
            break;
        }
    }
    return out;
}

class HostileInput : public SceneFixture
{
};

} // namespace

TEST_F(HostileInput, DamagedScenesNeverThrowOrCrash)
{
    // The terrain node and a node the look and track targets can find.
    sceneManager->getRootSceneNode()->createChildSceneNode("Kafle");
    // Fixed seeds make a failure repeatable: the seed printed with it gives the same text again.
    for (uint32_t seed = 0; seed < 300; ++seed)
    {
        const std::string name = "d" + std::to_string(seed) + ".xml";
        put(name, damage(RICH, seed));
        // The characters too, as the editor makes them.
        kafle::CharacterSpawner characters;
        kafle::SceneReader loader(&characters);
        EXPECT_NO_THROW(loader.parseDotScene(name, "General", sceneManager)) << seed;
        // The same file again, this time as an object placed at 1, 2, 3, on top of what the scene
        // load left behind, so its names meet those already there.
        EXPECT_NO_THROW(loader.parseDotNode(name, "General", sceneManager, 1, 2, 3)) << seed;
        // What was built can be saved and deleted again.
        EXPECT_NO_THROW(kafle::SceneWriter(sceneManager).saveSceneToXML(media("s.xml")));
        // Empties the scene for the next seed. The updates after it walk the graph without the
        // nodes, where a reference left behind to one of them could show.
        destroyPlacedNodes(sceneManager);
        updateScene();
        sceneManager->_updateSceneGraph(nullptr);
    }
}

TEST_F(HostileInput, UndamagedRichSceneLoadsEverything)
{
    // The base text itself must be valid, or the damage above tests little.
    put("rich.xml", RICH);
    kafle::CharacterSpawner characters;
    kafle::SceneReader loader(&characters);
    loader.parseDotScene("rich.xml", "General", sceneManager);
    // ASSERT, because findNode("a") is dereferenced at the end of the test.
    ASSERT_NE(findNode("a"), nullptr);
    ASSERT_NE(findNode("b"), nullptr);
    EXPECT_TRUE(sceneManager->hasEntity("e"));
    EXPECT_TRUE(sceneManager->hasLight("l"));
    EXPECT_TRUE(sceneManager->hasCamera("c"));
    EXPECT_TRUE(sceneManager->hasLight("free"));
    EXPECT_TRUE(sceneManager->hasCamera("freeCam"));
    // Node a carries an entity, a light and a camera; the light decides its type.
    EXPECT_EQ(findNode("a")->getTyp(), kafle::PlacedNode::TYPE_LIGHT);
}

TEST_F(HostileInput, HugeFiniteNumbersDoNotAbortTheSceneUpdate)
{
    // 3e38 fits a float, whose largest value is about 3.4e38, but adding two of them or
    // multiplying by the scale overflows to infinity. The numbers are finite as read, so a check
    // for infinity on the input alone would let them through.
    put("huge.xml", R"(<scene><nodes>
      <node name="a"><position x="3e38" y="-3e38" z="3e38"/><scale x="3e38" y="3e38" z="3e38"/>
        <entity name="e" meshFile="box.mesh"/>
        <node name="b"><position x="3e38" y="3e38" z="-3e38"/><entity name="f" meshFile="box.mesh"/>
          <light name="l"/></node>
      </node></nodes></scene>)");
    kafle::SceneReader loader;
    loader.parseDotScene("huge.xml", "General", sceneManager);
    updateScene();
    sceneManager->_updateSceneGraph(nullptr);
    ASSERT_NE(findNode("b"), nullptr);
    // Out-of-range placements fall back to the parent's place, with a line.
    EXPECT_EQ(findNode("a")->getPosition(), Ogre::Vector3::ZERO);
    EXPECT_EQ(findNode("a")->getScale(), Ogre::Vector3::UNIT_SCALE);
    EXPECT_TRUE(loggedLine(
        "[DotSceneLoader] Node a is placed out of range; its transform is reset"));
}

TEST_F(HostileInput, NestedScalesCannotOverflow)
{
    // Each scale is modest; their product is not.
    std::string open;
    std::string close;
    // Fifty levels of scale 10 would multiply to 1e50, far beyond a float. n0 to n8 reach 1e9 and
    // keep their scale; n9 would make 1e10 and is set back to 1, and the levels below it must not
    // pass the bound either.
    for (int i = 0; i < 50; ++i)
    {
        open += "<node name=\"n" + std::to_string(i) + "\"><scale x=\"10\" y=\"10\" z=\"10\"/>";
        close += "</node>";
    }
    put("nested.xml", "<scene><nodes>" + open +
                            "<node name=\"leaf\"><entity name=\"e\" meshFile=\"box.mesh\"/></node>" +
                            close + "</nodes></scene>");
    kafle::SceneReader loader;
    loader.parseDotScene("nested.xml", "General", sceneManager);
    updateScene();
    sceneManager->_updateSceneGraph(nullptr);
    ASSERT_NE(findNode("leaf"), nullptr);
    EXPECT_LE(findNode("leaf")->_getDerivedScale().x, 1e9f);
    EXPECT_EQ(findNode("n8")->getScale(), Ogre::Vector3(10, 10, 10)); // 1e9 still fine
    EXPECT_EQ(findNode("n9")->getScale(), Ogre::Vector3::UNIT_SCALE); // 1e10 is not
}

// Files no scene comes near are refused before the parser builds them in
// memory, each with one line; the same counts one below the limit still load.
TEST_F(HostileInput, AbsurdCountsAreRefusedBeforeParsing)
{
    using Loader = kafle::SceneReader;
    // The count takes in the three fixed elements, so the loop starts at 3. Four bytes an element
    // keep two million of them near 8 MB, well under the byte limit, so the element check is the
    // one that answers.
    auto elements = [](uint64_t count) {
        // scene, nodes and the node "kept" are three of them
        std::string text = "<scene><nodes><node name=\"kept\"/>";
        text.reserve(text.size() + 4 * count);
        for (uint64_t i = 3; i < count; ++i)
            text += "<a/>";
        return text + "</nodes></scene>";
    };
    // name is the first attribute, so the loop starts at 1: a count of 65 gives name and a1 to
    // a64.
    auto attributes = [](uint64_t count) {
        std::string text = "<scene><nodes><node name=\"kept\"";
        for (uint64_t i = 1; i < count; ++i)
            text += " a" + std::to_string(i) + "=\"1\"";
        return text + "/></nodes></scene>";
    };
    const struct
    {
        const char* why;
        std::function<void(const std::string& path)> write;
        std::string line; // "" when it loads
    } cases[] = {
        {"too many elements", [&](const std::string& p) { writeBytes(p, elements(Loader::MAX_ELEMENTS + 1)); },
         "[DotSceneLoader] Error: c.xml has 2000001 elements; the most read is 2000000"},
        {"elements up to the limit", [&](const std::string& p) { writeBytes(p, elements(Loader::MAX_ELEMENTS)); },
         ""},
        {"too many attributes on one element",
         [&](const std::string& p) { writeBytes(p, attributes(Loader::MAX_ATTRIBUTES + 1)); },
         "[DotSceneLoader] Error: c.xml has an element with 65 attributes; the most read is 64"},
        {"attributes up to the limit",
         [&](const std::string& p) { writeBytes(p, attributes(Loader::MAX_ATTRIBUTES)); }, ""},
        // Sparse files: their length is what counts, and it takes no disk.
        {"a file too long",
         [](const std::string& p) {
             writeBytes(p, "<scene><nodes><node name=\"kept\"/></nodes></scene>");
             // Growing a file this way fills it with zero bytes after the complete scene, so the
             // length alone sets this case apart from the next, which must load.
             std::filesystem::resize_file(p, Loader::MAX_FILE_BYTES + 1);
         },
         "[DotSceneLoader] Error: c.xml is 67108865 bytes; the largest scene or object file read is 67108864 bytes"},
        {"a file as long as the limit",
         [](const std::string& p) {
             writeBytes(p, "<scene><nodes><node name=\"kept\"/></nodes></scene>");
             std::filesystem::resize_file(p, Loader::MAX_FILE_BYTES);
         },
         ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        // The lines of the case before would otherwise satisfy or spoil the checks of this one.
        logLines.clear();
        c.write(media("c.xml"));
        // c.write goes past put, so the changed file has to be indexed here before it is parsed by
        // name.
        reindex();
        kafle::SceneReader loader;
        loader.parseDotScene("c.xml", "General", sceneManager);
        if (c.line.empty())
        {
            EXPECT_NE(findNode("kept"), nullptr);
            EXPECT_FALSE(logged({"[DotSceneLoader] Error"})) << logText();
        }
        else
        {
            EXPECT_TRUE(loggedLine(c.line)) << logText();
            EXPECT_EQ(findNode("kept"), nullptr);
            // An object file goes through the same door.
            logLines.clear();
            loader.parseDotNode("c.xml", "General", sceneManager, 0, 0, 0);
            EXPECT_TRUE(loggedLine(c.line)) << logText();
        }
        // Takes kept out again; left in the scene, it would fail the nullptr check of the next
        // refused file.
        destroyPlacedNodes(sceneManager);
    }
}

// A value of absurd length is read as absent, with a line; the rest of the
// element and the file are read as usual.
TEST_F(HostileInput, OverlongAttributeValuesAreTakenAsAbsent)
{
    const size_t most = kafle::SceneValueReader::MAX_VALUE_BYTES;
    const std::string longest(most, 'n');
    const std::string over(most + 1, 'n');
    // The first name and the x of b are exactly 4096 bytes long; the author, the second name and
    // the z of b are one byte longer. x is 4095 zeros and a 5, so it reads as 5 when taken whole;
    // z is a 1 and 4096 zeros.
    put("long.xml", "<scene author=\"" + over + "\"><nodes>" +
                        "<node name=\"" + longest + "\" joint=\"1\"/>" +
                        "<node name=\"" + over + "\" joint=\"1\"><position x=\"1\" y=\"2\" z=\"3\"/></node>" +
                        "<node name=\"b\"><position x=\"" + std::string(most - 1, '0') + "5\" y=\"1\" z=\"" +
                        "1" + std::string(most, '0') + "\"/></node></nodes></scene>");
    kafle::SceneReader loader;
    loader.parseDotScene("long.xml", "General", sceneManager);

    EXPECT_NE(findNode(longest), nullptr) << "a value as long as the limit is read";
    EXPECT_EQ(findNode(over), nullptr);
    EXPECT_TRUE(loggedLine("[DotSceneLoader] Attribute name of <node> is 4097 bytes long; the longest read is "
                           "4096, so it is taken as absent"))
        << logText();
    EXPECT_TRUE(loggedLine("[DotSceneLoader] Attribute author of <scene> is 4097 bytes long; the longest read is "
                           "4096, so it is taken as absent"))
        << logText();
    // The unnamed node: still placed, where its file says.
    size_t unnamed = 0;
    // Having lost its name, the node is looked up by the position its file gives it; a count of 1
    // shows it was neither dropped nor built twice.
    for (Ogre::Node* child : sceneManager->getRootSceneNode()->getChildren())
        if (auto* node = dynamic_cast<kafle::PlacedNode*>(child); node && node->getPosition() == Ogre::Vector3(1, 2, 3))
            ++unnamed;
    EXPECT_EQ(unnamed, 1u);
    // A number as long as the limit reads; one longer reads as missing, so 0.
    ASSERT_NE(findNode("b"), nullptr);
    EXPECT_EQ(findNode("b")->getPosition(), Ogre::Vector3(5, 1, 0));
    EXPECT_TRUE(loggedLine("[DotSceneLoader] Missing attribute z in <position>, read as 0")) << logText();
}
