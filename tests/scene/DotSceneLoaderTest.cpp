/*
 * Hands small scene and object documents to a SceneReader and compares the Ogre scene that comes
 * out, and the log, with what the text asks for. Whole scenes go through parseDotScene, often by
 * way of loadScene; single objects go through parseDotNode together with a place to put them. The
 * reader's clock is fixed in SetUp, so the suffix a clashing name receives is known beforehand.
 * The reader reports character entities to a sink that notes them for the tests. The rule behind
 * many cases is that a bad element costs itself and a log line, while a bad document builds
 * nothing.
 */
#include "SceneFixture.h"

#include "scene/SceneQueries.h"
#include "scene/SceneReader.h"
#include "scene/SceneSink.h"

#include <gtest/gtest.h>

#include <string>

using namespace kafle;

using kafle::PlacedNode;
using Ogre::Vector3;

namespace
{

// Notes what the reader reports of the entities it makes.
struct RecordingSink : kafle::SceneSink
{
    // Appends without looking for duplicates, so an entity reported twice shows up as an extra
    // element when a test compares the whole list.
    void characterEntityMade(Ogre::Entity* entity) override { made.push_back(entity); }
    void characterEntityAbandoned(Ogre::Entity* entity) override { abandoned.push_back(entity); }

    // Plain pointers in the order of the reports. The scene manager owns the entities, so these
    // are good for comparing addresses only while the scene still stands.
    std::vector<Ogre::Entity*> made;
    // Kept apart from `made`, so a test can show that no entity was given up after it had been
    // reported.
    std::vector<Ogre::Entity*> abandoned;
};

// Holds one reader wired to one recording sink, both new for each test because the test framework
// builds a fresh fixture object every time.
class Loader : public SceneFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the tests need its scene manager and file folder
        // before they load anything.
        SceneFixture::SetUp();
        // A constant clock makes clash suffixes repeatable: a second "lamp" becomes "lamp912" on
        // every run. With real time the expected names could not be written down.
        loader.setClock([] { return 912ul; });
    }

    // Takes a complete document, root element included, and loads it with no attach node and no
    // name prefix. It clears neither the log nor the scene, so a test that loads more than once
    // has to allow for what is already there.
    void loadScene(const std::string& text, const std::string& name = "scene.xml")
    {
        put(name, text);
        loader.parseDotScene(name, "General", sceneManager);
    }

    // Pastes the text in unescaped, so the caller supplies well-formed XML. Scene-level elements
    // such as an environment need their own document instead.
    static std::string inNodes(const std::string& nodes)
    {
        return "<scene><nodes>" + nodes + "</nodes></scene>";
    }

    // Declared before the reader, which is given its address: members are destroyed in reverse
    // order, so the sink is still alive when the reader goes.
    RecordingSink sink;
    kafle::SceneReader loader{&sink};
};

bool near(const Vector3& a, const Vector3& b)
{
    return a.positionEquals(b, 1e-4f);
}

} // namespace

// ------------------------------------------------------------ values

// The readers of single values are tested in SceneValueReaderTest.cpp.

TEST_F(Loader, AmbientColourWithoutAlphaIsOpaque)
{
    // The colour has no "a" attribute; an alpha read as 0 would fail the comparison, which covers
    // all four channels.
    loadScene(R"(<scene><environment><colourAmbient r="0.2" g="0.4" b="0.6"/></environment></scene>)");
    EXPECT_EQ(sceneManager->getAmbientLight(), Ogre::ColourValue(0.2f, 0.4f, 0.6f, 1));
}

// The attribute is the number of a bit, not a mask: 3 gives 1 << 3 = 8, and 33 wraps to bit 1 and
// gives 2. An absent attribute reads as 0 and so gives bit 0, the same flag as an explicit "0".
TEST_F(Loader, QueryFlagIsOneBitNumberModulo32)
{
    loadScene(inNodes(R"(<node name="n">
      <entity name="q3" meshFile="box.mesh" queryflag="3"/>
      <entity name="q33" meshFile="box.mesh" queryflag="33"/>
      <entity name="q0" meshFile="box.mesh" queryflag="0"/>
      <entity name="qabsent" meshFile="box.mesh"/></node>)"));
    const struct
    {
        const char* entity;
        Ogre::uint32 flags;
    } cases[] = {{"q3", 8}, {"q33", 2}, {"q0", 1}, {"qabsent", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(sceneManager->getEntity(c.entity)->getQueryFlags(), c.flags) << c.entity;
}

// ------------------------------------------------------------ building

TEST_F(Loader, NodesTransformMovesTheAttachNode)
{
    // The transform of <nodes> stands after the child in the text yet still carries the child with
    // it, since it is set on the parent and not added to the child's own position.
    loadScene(R"(<scene><nodes>
      <node name="a"><position x="1" y="2" z="3"/></node>
      <position x="100" y="0" z="-50"/><scale x="2" y="2" z="2"/>
    </nodes></scene>)");
    Ogre::SceneNode* root = sceneManager->getRootSceneNode();
    EXPECT_TRUE(near(root->getPosition(), Vector3(100, 0, -50)));
    // The initial state has to follow as well, or a reset of the node to it would undo the move.
    EXPECT_TRUE(near(root->getInitialPosition(), Vector3(100, 0, -50)));
    EXPECT_TRUE(near(root->getScale(), Vector3(2, 2, 2)));
    updateScene();
    // Parent position plus parent scale times local position: 100 + 2*1 = 102, 0 + 2*2 = 4, -50 +
    // 2*3 = -44.
    EXPECT_TRUE(near(findNode("a")->_getDerivedPosition(), Vector3(102, 4, -44)));
}

TEST_F(Loader, NodeTransformIsAlsoItsInitialState)
{
    // The three scale values differ from each other and from the position, so swapped axes or
    // mixed-up elements would be noticed.
    loadScene(inNodes(R"(<node name="a"><position x="1" y="2" z="3"/><scale x="4" y="5" z="6"/></node>)"));
    PlacedNode* a = findNode("a");
    EXPECT_TRUE(near(a->getInitialPosition(), Vector3(1, 2, 3)));
    EXPECT_TRUE(near(a->getInitialScale(), Vector3(4, 5, 6)));
}

TEST_F(Loader, NameClashesGetTheTimerMilliseconds)
{
    // Made before the load, so the node of that name in the file is the one that has to give way.
    sceneManager->getRootSceneNode()->createChildSceneNode("Kafle");
    loadScene(inNodes(R"(
      <node name="lamp"/><node name="lamp"/><node name="lamp"/><node name="Kafle"/><node name=""/><node name=""/>
      <node name="n">
        <entity name="crate" meshFile="box.mesh"/><entity name="crate" meshFile="box.mesh"/>
        <entity name="crate" meshFile="box.mesh"/>
        <light name="sun"/><light name="sun"/><light name="sun"/>
      </node>)"));

    // Nodes, like entities: the milliseconds, then a number, until the name
    // is free (the edit history finds objects by node name).
    for (const char* name : {"lamp", "lamp912", "lamp912_2"})
        EXPECT_NE(findNode(name), nullptr) << name;
    EXPECT_NE(findNode("Kafle912"), nullptr); // clashes with the terrain node
    // Empty names give unnamed nodes, never a bare suffix.
    EXPECT_EQ(findNode("912"), nullptr);
    // Entities: the same rule, kept apart by the scene manager.
    for (const char* name : {"crate", "crate912", "crate912_2"})
        EXPECT_TRUE(sceneManager->hasEntity(name)) << name;
    // Lights: the suffix once; the third clashes again and is skipped with a
    // line instead of raising out of the loader.
    EXPECT_TRUE(sceneManager->hasLight("sun"));
    EXPECT_TRUE(sceneManager->hasLight("sun912"));
    // Three lights were asked for and two exist, so the third was dropped and not kept under some
    // other name.
    EXPECT_EQ(sceneManager->getMovableObjects("Light").size(), 2u);
    EXPECT_TRUE(loggedLine("[DotSceneLoader] Error creating a light!"));
}

TEST_F(Loader, NamePrefixAppliesToNodesOnly)
{
    put("p.xml", inNodes(R"(<node name="n"><entity name="e" meshFile="box.mesh"/><light name="l"/></node>)"));
    // The null in the fourth place is the attach node; it has to be passed to reach the prefix
    // that follows it.
    loader.parseDotScene("p.xml", "General", sceneManager, nullptr, "pre_");
    EXPECT_NE(findNode("pre_n"), nullptr);
    EXPECT_TRUE(sceneManager->hasEntity("e"));
    EXPECT_TRUE(sceneManager->hasLight("l"));
}

TEST_F(Loader, EntityAttributesAndChildren)
{
    // Capturing has to start before the load and be ended by GetCapturedStdout, because the test
    // framework allows one capture of stdout at a time.
    testing::internal::CaptureStdout();
    loadScene(inNodes(R"(<node name="n">
      <entity name="two" meshFile="twopart.mesh" castShadows="false">
        <userDataReference id="ref7"/>
        <subentities><subentity index="5" materialName="BaseWhiteNoLighting"/></subentities>
      </entity>
      <entity name="one" meshFile="box.mesh" materialName="BaseWhiteNoLighting">
        <subentities><subentity materialName="BaseWhite"/><subentity materialName="BaseWhite"/></subentities>
      </entity></node>)"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), ""); // no line per entity

    Ogre::Entity* two = sceneManager->getEntity("two");
    EXPECT_FALSE(two->getCastShadows());
    // The id is stored as an Ogre::String; any_cast raises on another stored type, so this checks
    // the type as well as the text.
    EXPECT_EQ(Ogre::any_cast<Ogre::String>(two->getUserObjectBindings().getUserAny()), "ref7");
    // Matched by position, not by index: the first element sets part 0.
    EXPECT_EQ(two->getSubEntity(0)->getMaterialName(), "BaseWhiteNoLighting");
    // The only <subentity> went to part 0, so part 1 stays as it was, although the element's index
    // said 5.
    EXPECT_EQ(two->getSubEntity(1)->getMaterialName(), "BaseWhite");
    Ogre::Entity* one = sceneManager->getEntity("one");
    // No castShadows attribute is given here, and the entity casts shadows; only an explicit
    // "false" turned it off for the other one.
    EXPECT_TRUE(one->getCastShadows());
    // The sub-entity element overrides the entity material; the extra one is ignored.
    EXPECT_EQ(one->getSubEntity(0)->getMaterialName(), "BaseWhite");
}

TEST_F(Loader, MissingMeshSkipsOnlyThatEntity)
{
    testing::internal::CaptureStdout();
    // The bad entity stands between two good ones and has a child element, so the test covers both
    // carrying on afterwards and dropping the child along with its entity.
    loadScene(inNodes(R"(<node name="n">
      <entity name="good1" meshFile="box.mesh"/>
      <entity name="bad" meshFile="nothere.mesh"><userDataReference id="x"/></entity>
      <entity name="good2" meshFile="box.mesh"/></node>
      <node name="after"/>)"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(sceneManager->hasEntity("good1"));
    EXPECT_TRUE(sceneManager->hasEntity("good2"));
    EXPECT_FALSE(sceneManager->hasEntity("bad")); // nothing half-built
    EXPECT_TRUE(loggedLine("[DotSceneLoader] Error loading an entity!"));
    EXPECT_NE(findNode("after"), nullptr);
    // Counts what hangs on the node: good1 and good2, with no empty place left by the failed one.
    EXPECT_EQ(findNode("n")->numAttachedObjects(), 2u);
}

TEST_F(Loader, LightAttributes)
{
    // Each light leaves out something different, so defaults are checked next to given values: the
    // first has no quadratic attenuation and no alpha on its diffuse colour, the last three have
    // nothing but a type.
    loadScene(inNodes(R"(<node name="n">
      <light name="spot" type="spot" visible="false" castShadows="0">
        <colourDiffuse r="1" g="0.5" b="0.25"/><colourSpecular r="0.1" g="0.2" b="0.3" a="0.4"/>
        <lightAttenuation range="900" constant="1" linear="0.002"/>
      </light>
      <light name="pointWithCone" type="point"><lightRange inner="10" outer="40" falloff="2"/></light>
      <light name="dir" type="directional"/><light name="rad" type="radPoint"/><light name="odd" type="laser"/>
    </node>)"));

    Ogre::Light* spot = sceneManager->getLight("spot");
    EXPECT_EQ(spot->getType(), Ogre::Light::LT_SPOTLIGHT);
    EXPECT_FALSE(spot->getVisible());
    EXPECT_FALSE(spot->getCastShadows());
    EXPECT_EQ(spot->getDiffuseColour(), Ogre::ColourValue(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(spot->getSpecularColour(), Ogre::ColourValue(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_FLOAT_EQ(spot->getAttenuationRange(), 900);
    EXPECT_FLOAT_EQ(spot->getAttenuationConstant(), 1);
    EXPECT_FLOAT_EQ(spot->getAttenuationLinear(), 0.002f);
    EXPECT_FLOAT_EQ(spot->getAttenuationQuadric(), 0); // absent reads 0

    Ogre::Light* cone = sceneManager->getLight("pointWithCone");
    EXPECT_EQ(cone->getType(), Ogre::Light::LT_POINT);
    // The file gives degrees while the engine keeps radians, so the value is converted there and
    // back and needs a tolerance. The cone is stored even though a point light does not use it.
    EXPECT_NEAR(cone->getSpotlightInnerAngle().valueDegrees(), 10, 1e-3);
    EXPECT_NEAR(cone->getSpotlightOuterAngle().valueDegrees(), 40, 1e-3);
    EXPECT_FLOAT_EQ(cone->getSpotlightFalloff(), 2);

    EXPECT_EQ(sceneManager->getLight("dir")->getType(), Ogre::Light::LT_DIRECTIONAL);
    EXPECT_EQ(sceneManager->getLight("rad")->getType(), Ogre::Light::LT_POINT);
    // A type the reader does not know, here "laser", falls back to a point light and the light is
    // still made.
    EXPECT_EQ(sceneManager->getLight("odd")->getType(), Ogre::Light::LT_POINT);
}

TEST_F(Loader, SceneLevelLightAndCameraHangOnNoNode)
{
    // The light and the camera are children of <scene> itself, so there is no node they could be
    // attached to.
    loadScene(R"(<scene formatVersion="1.0" ID="w" author="me">
      <light name="free1"/><light name="free2"/>
      <camera name="cam" fov="60" aspectRatio="2" projectionType="orthographic"><clipping near="5" far="900"/></camera>
    </scene>)");
    // Version, id and author in this line come from the attributes of the <scene> element.
    EXPECT_TRUE(loggedLine(
        "[DotSceneLoader] Parsing dotScene file with version 1.0, id w, author me"));
    EXPECT_FALSE(sceneManager->getLight("free1")->isAttached());
    EXPECT_FALSE(sceneManager->hasLight("free2")); // only the first counts
    Ogre::Camera* cam = sceneManager->getCamera("cam");
    EXPECT_FALSE(cam->isAttached());
    EXPECT_NEAR(cam->getFOVy().valueDegrees(), 60, 1e-3);
    EXPECT_FLOAT_EQ(cam->getAspectRatio(), 2);
    EXPECT_EQ(cam->getProjectionType(), Ogre::PT_ORTHOGRAPHIC);
    EXPECT_FLOAT_EQ(cam->getNearClipDistance(), 5);
    EXPECT_FLOAT_EQ(cam->getFarClipDistance(), 900);
}

TEST_F(Loader, CameraProblemsAreLoggedNotThrown)
{
    // Two problems in one node: a clipping element without a near distance, and a second camera
    // whose name is taken. The node after them shows that loading went on.
    loadScene(inNodes(R"(<node name="n">
      <camera name="c"><clipping far="500"/></camera>
      <camera name="c"/></node><node name="after"/>)"));
    Ogre::Camera* c = sceneManager->getCamera("c");
    EXPECT_GT(c->getNearClipDistance(), 0); // the engine's default kept
    // Refusing the near distance does not discard the far one from the same element.
    EXPECT_FLOAT_EQ(c->getFarClipDistance(), 500);
    EXPECT_TRUE(loggedLine(
        "[DotSceneLoader] Camera c: near clip distance must be above 0; the default is kept"));
    EXPECT_TRUE(loggedLine("[DotSceneLoader] Error creating a camera!"));
    EXPECT_NE(findNode("after"), nullptr);
}

TEST_F(Loader, LookAndTrackTargets)
{
    // The target is made by the program and not by the file, so the names in the file must be
    // looked up in the whole scene.
    sceneManager->getRootSceneNode()->createChildSceneNode("target", Vector3(0, 0, 100));
    loadScene(inNodes(R"(
      <node name="looksAtPoint"><lookTarget><position x="100" y="0" z="0"/></lookTarget></node>
      <node name="looksAtNode"><lookTarget nodeName="target" relativeTo="world"/></node>
      <node name="looksAtNothing"><lookTarget/></node>
      <node name="looksAtMissing"><lookTarget nodeName="ghost"/></node>
      <node name="tracks"><trackTarget nodeName="target"/></node>
      <node name="tracksMissing"><trackTarget nodeName="ghost"/></node>)"));

    // An Ogre node faces down its negative Z axis, so turning this vector by the node's
    // orientation gives the direction it looks in.
    const Vector3 forward = Vector3::NEGATIVE_UNIT_Z;
    EXPECT_TRUE(near(findNode("looksAtPoint")->getOrientation() * forward, Vector3::UNIT_X));
    // The target lies at (0, 0, 100), straight behind a node at the origin that faces -Z. This is
    // a half turn, where the axis of rotation is not determined by the two directions alone.
    EXPECT_TRUE(near(findNode("looksAtNode")->getOrientation() * forward, Vector3::UNIT_Z));
    EXPECT_EQ(findNode("looksAtNothing")->getOrientation(), Ogre::Quaternion::IDENTITY);
    EXPECT_TRUE(logged({"Look target of node looksAtNothing has neither nodeName nor position"}));
    EXPECT_EQ(findNode("looksAtMissing")->getOrientation(), Ogre::Quaternion::IDENTITY);
    EXPECT_TRUE(loggedLine("[DotSceneLoader] Error processing a look target!"));
    EXPECT_EQ(findNode("tracks")->getAutoTrackTarget(), sceneManager->getSceneNode("target"));
    // A missing target leaves the node without tracking, but the node itself is still made.
    EXPECT_EQ(findNode("tracksMissing")->getAutoTrackTarget(), nullptr);
    EXPECT_TRUE(loggedLine("[DotSceneLoader] Error processing a track target!"));

    // A tracking node deleted by the program must leave the manager's list.
    findNode("tracks")->destroyAllNodes();
    updateScene();
    sceneManager->_updateSceneGraph(nullptr);
}

TEST_F(Loader, EnvironmentFogAndSkies)
{
    // Both skies are broken in different ways, one naming an unknown material and one naming none,
    // and the ambient colour comes after them.
    loadScene(R"(<scene><environment>
      <fog mode="linear" linearStart="10" linearEnd="500"><colourDiffuse r="0.5" g="0.5" b="0.5"/></fog>
      <skyBox material="no such material"/>
      <skyDome/>
      <colourAmbient r="0.3" g="0.3" b="0.3"/>
    </environment></scene>)");
    EXPECT_EQ(sceneManager->getFogMode(), Ogre::FOG_LINEAR);
    EXPECT_FLOAT_EQ(sceneManager->getFogStart(), 10);
    EXPECT_FLOAT_EQ(sceneManager->getFogEnd(), 500);
    EXPECT_EQ(sceneManager->getFogColour(), Ogre::ColourValue(0.5f, 0.5f, 0.5f, 1));
    // Sky errors are logged; the rest of the environment still applies.
    EXPECT_TRUE(loggedLine("[DotSceneLoader] Error creating the sky box!"));
    // A missing attribute is noted and read as an empty string, which then fails as a material
    // name; the sky dome therefore leaves two lines.
    EXPECT_TRUE(loggedLine("[DotSceneLoader] Missing attribute material in <skyDome>, read as empty"));
    EXPECT_TRUE(loggedLine("[DotSceneLoader] Error creating the sky dome!"));
    EXPECT_EQ(sceneManager->getAmbientLight(), Ogre::ColourValue(0.3f, 0.3f, 0.3f, 1));
}

TEST_F(Loader, ParticleSystemWithUnknownTemplateIsSkipped)
{
    loadScene(inNodes(R"(<node name="n"><particleSystem name="smoke" file="NoTemplate"/></node>)"));
    EXPECT_TRUE(loggedLine("[DotSceneLoader] Error creating a particle system!"));
    // The node survives without the particle system; findNode has to return it for this line to
    // work.
    EXPECT_EQ(findNode("n")->numAttachedObjects(), 0u);
}

// ------------------------------------------------------------ bad documents

TEST_F(Loader, BadDocumentsBuildNothing)
{
    // 300 opening tags without closing ones, 302 levels with <scene> and <nodes>. The text is
    // malformed too, so the expected line shows that depth is reported ahead of the syntax error.
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<node>";
    const struct
    {
        const char* why;
        std::string text;
        std::string firstLine;
    } cases[] = {
        {"malformed", "<scene><nodes><node name='a'></nodes></scene>",
         "[DotSceneLoader] The TiXmlDocument reported an error"},
        {"empty file", "", "[DotSceneLoader] The TiXmlDocument reported an error"},
        {"wrong root", "<world><nodes><node name='a'/></nodes></world>",
         "[DotSceneLoader] Error: Invalid .scene File. Missing <scene>"},
        {"no element", "<!-- nothing here -->",
         "[DotSceneLoader] Error: Invalid .scene File. Missing <scene>"},
        {"too deep", "<scene><nodes>" + deep,
         "[DotSceneLoader] Error: bad.xml nests elements deeper than 256 levels"},
    };
    for (const auto& c : cases)
    {
        // Without this the first line found would be that of an earlier case.
        logLines.clear();
        loadScene(c.text, "bad.xml");
        const auto lines = loaderLines();
        // Stops here when nothing was logged, since front() on an empty vector is undefined.
        ASSERT_FALSE(lines.empty()) << c.why;
        EXPECT_EQ(lines.front(), c.firstLine) << c.why;
        // All cases share one scene manager, so a node left by one case would also fail the ones
        // after it.
        EXPECT_TRUE(sceneManager->getRootSceneNode()->getChildren().empty()) << c.why;
    }
}

TEST_F(Loader, MissingSceneFileGivesTwoLinesAndAnEmptyWorld)
{
    loader.parseDotScene("scene.xml", "General", sceneManager);
    const auto lines = loaderLines();
    ASSERT_EQ(lines.size(), 1u); // the description follows without the prefix
    EXPECT_EQ(lines[0], "[DotSceneLoader] Error creating TiXmlDocument");
    // Looks the line up in the full log, because the description that follows it has no prefix and
    // is missing from the filtered list.
    auto it = std::find(logLines.begin(), logLines.end(), lines[0]);
    ASSERT_NE(it + 1, logLines.end());
    EXPECT_NE((it + 1)->find("scene.xml"), std::string::npos) << *(it + 1);
    EXPECT_TRUE(sceneManager->getRootSceneNode()->getChildren().empty());
}

TEST_F(Loader, NestingUpToTheLimitLoads)
{
    std::string open;
    std::string close;
    // <scene> and <nodes> take two levels, so the loop adds MAX_NESTING - 2 nodes and the document
    // lands exactly on the limit. With 256 levels that is 254 nodes, d0 to d253.
    for (int i = 0; i < kafle::SceneReader::MAX_NESTING - 2; ++i)
    {
        open += "<node name=\"d" + std::to_string(i) + "\">";
        close += "</node>";
    }
    loadScene("<scene><nodes>" + open + close + "</nodes></scene>");
    EXPECT_NE(findNode("d0"), nullptr);
    // The innermost node is number MAX_NESTING - 3, as counting starts at 0; finding it shows that
    // the nesting was not cut short.
    EXPECT_NE(findNode("d" + std::to_string(kafle::SceneReader::MAX_NESTING - 3)), nullptr);
}

TEST_F(Loader, FileIsFoundInAnotherGroupAndPathIsStripped)
{
    put("elsewhere.xml", inNodes(R"(<node name="found"/>)"));
    // The new group has no locations of its own, so the file can only come from a different group.
    Ogre::ResourceGroupManager::getSingleton().createResourceGroup("Objects");
    loader.parseDotScene("some/folder/elsewhere.xml", "Objects", sceneManager);
    EXPECT_NE(findNode("found"), nullptr);
}

// ------------------------------------------------------------ object files

TEST_F(Loader, ObjectFilePlacementKeepsWholeUnits)
{
    // The fractions are chosen so that the order of adding and cutting shows: 10.7 + 100.5 = 111.2
    // gives 111, while cutting each first would give 110. The negative z tells truncation from
    // rounding down: -3.9 - 50.2 = -54.1 gives -54, not -55.
    put("crate.oxml", R"(<node name="crate" joint="true"><position x="10.7" y="0" z="-3.9"/>
                           <entity name="crate" meshFile="box.mesh"/></node>)");
    put("bare.oxml", R"(<node name="bare" joint="true"/>)");
    const struct
    {
        const char* file;
        Vector3 at;
        const char* node;
        Vector3 placed;
    } cases[] = {
        {"crate.oxml", Vector3(100.5f, 20, -50.2f), "crate", Vector3(111, 20, -54)},
        {"crate.oxml", Vector3(0.5f, 0, 2), "crate912", Vector3(11, 0, -1)},
        {"bare.oxml", Vector3(100.5f, 20.9f, -50.2f), "bare", Vector3(100, 20, -50)},
    };
    // The order of the cases matters: the second places the same file again, and its node is
    // called crate912 only because the first still holds the plain name.
    for (const auto& c : cases)
    {
        loader.parseDotNode(c.file, "General", sceneManager, c.at.x, c.at.y, c.at.z);
        PlacedNode* node = findNode(c.node);
        ASSERT_NE(node, nullptr) << c.node;
        // Exact comparison is fine here, as whole numbers of this size are held exactly in a
        // float.
        EXPECT_EQ(node->getPosition(), c.placed) << c.node;
        EXPECT_TRUE(node->isJoint());
        EXPECT_EQ(node->getParent(), sceneManager->getRootSceneNode());
    }
    // The second copy's entity got a suffix too; the file is unchanged.
    EXPECT_TRUE(sceneManager->hasEntity("crate912"));
    // Placing changes the node in the scene only; the position on disk keeps its fraction, so the
    // next placement starts from the same value.
    EXPECT_NE(readBytes(media("crate.oxml")).find("x=\"10.7\""), std::string::npos);
}

TEST_F(Loader, ObjectFileGoesBelowTheRootWhateverTheAttachNode)
{
    Ogre::SceneNode* other = sceneManager->getRootSceneNode()->createChildSceneNode("other");
    put("o.oxml", R"(<node name="o"/>)");
    // The attach node passed in has no effect on the parent, but the prefix next to it is still
    // applied, which gives "x_o".
    loader.parseDotNode("o.oxml", "General", sceneManager, 0, 0, 0, other, "x_");
    ASSERT_NE(findNode("x_o"), nullptr);
    EXPECT_EQ(findNode("x_o")->getParent(), sceneManager->getRootSceneNode());
}

TEST_F(Loader, BadObjectFilesInsertNothing)
{
    put("empty.oxml", "<!-- no node -->");
    // 3e9 is larger than a signed 32-bit whole number can hold (2147483647), and positions are cut
    // to whole units, so this one is refused.
    put("far.oxml", R"(<node name="far"><position x="3e9" y="0" z="0"/></node>)");
    loader.parseDotNode("empty.oxml", "General", sceneManager, 0, 0, 0);
    EXPECT_TRUE(loggedLine("[DotSceneLoader] Error: Invalid object file. Missing <node>"));
    loader.parseDotNode("far.oxml", "General", sceneManager, 0, 0, 0);
    EXPECT_TRUE(loggedLine("[DotSceneLoader] Error geting node position"));
    loader.parseDotNode("absent.oxml", "General", sceneManager, 0, 0, 0);
    EXPECT_TRUE(loggedLine("[DotSceneLoader] Error creating TiXmlDocument"));
    // Checked once after all three files; since each logs a different line, the checks above
    // cannot be met by an earlier file's message.
    EXPECT_TRUE(sceneManager->getRootSceneNode()->getChildren().empty());
}

TEST_F(Loader, SceneQueriesNameNodesDepthFirstAndLights)
{
    Ogre::SceneNode* kafle = sceneManager->getRootSceneNode()->createChildSceneNode("Kafle");
    kafle->createChildSceneNode("page");
    loadScene(inNodes(R"(<node name="a"><node name="b"/><light name="l1"/></node><node name="c"/>)"));
    // A node comes before its children, and siblings keep the order they were made in: "b" follows
    // "a" before "c" is reached. The start node is left out, as are lights.
    const std::vector<Ogre::String> expected = {"Kafle", "page", "a", "b", "c"};
    EXPECT_EQ(SceneQueries::nodeNames(sceneManager->getRootSceneNode()), expected);
    EXPECT_EQ(SceneQueries::nodeNames(kafle), std::vector<Ogre::String>({"page"}));
    // A null start node gives an empty list, so callers need no check of their own.
    EXPECT_TRUE(SceneQueries::nodeNames(nullptr).empty());
    EXPECT_EQ(SceneQueries::lightNames(sceneManager), std::vector<Ogre::String>({"l1"}));
    EXPECT_TRUE(SceneQueries::lightNames(nullptr).empty());
}

// ------------------------------------------------------------ characters

// The reader only reports character entities; making the characters is the
// sink's (CharacterSpawnerTest).
TEST_F(Loader, EachCharacterEntityIsReportedOnce)
{
    loadScene(inNodes(R"(<node name="n">
      <entity name="walker" meshFile="box.mesh" npc="1"/>
      <entity name="statue" meshFile="box.mesh" npc="TRUE"/>
      <entity name="plain" meshFile="box.mesh"/>
      <entity name="runner" meshFile="box.mesh" npc="true"/>
      <entity name="ghost" meshFile="nothere.mesh" npc="1"/></node>)"));
    // "TRUE" is no true value of the format; a mesh that does not load
    // makes no entity to report.
    ASSERT_EQ(sink.made, std::vector<Ogre::Entity*>({sceneManager->getEntity("walker"),
                                                    sceneManager->getEntity("runner")}));
    // The ghost's mesh fails before there is an entity, so nothing was reported that would have to
    // be taken back.
    EXPECT_TRUE(sink.abandoned.empty());
    EXPECT_FALSE(sceneManager->hasEntity("ghost"));
}

// Uses the base fixture directly, so no sink is around and the reader below is the only one in the
// test.
TEST_F(SceneFixture, WithoutASinkCharacterEntitiesAreOnlyEntities)
{
    put("npc.xml",
        R"(<scene><nodes><node name="n"><entity name="walker" meshFile="box.mesh" npc="1"/></node></nodes></scene>)");
    kafle::SceneReader loader;
    loader.parseDotScene("npc.xml", "General", sceneManager);
    ASSERT_TRUE(sceneManager->hasEntity("walker"));
    // No sink means nobody attached a listener, although the entity is marked as a character.
    EXPECT_EQ(sceneManager->getEntity("walker")->getListener(), nullptr);
    // Having no one to report to does not count as an error.
    EXPECT_EQ(loader.errorCount(), 0u);
}
