// The generated models, loaded the way the editor loads them.

#include "support/HeadlessOgre.h"

#include <OgreCompositorManager.h>
#include <OgreHighLevelGpuProgramManager.h>
#include <OgreSkeletonInstance.h>

#include <tinyxml.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

namespace
{

// These figures must have a skeleton and a "Walk" animation; the static meshes below are only
// checked for loading and materials.
const char* const characterMeshes[] = {"ninja.mesh", "villager.mesh", "farmer.mesh"};
const char* const staticMeshes[] = {"sphere.mesh", "tree.mesh",     "pine.mesh", "rock.mesh",
                                    "house.mesh",  "crate.mesh",    "lamppost.mesh", "well.mesh"};

class GeneratedMeshes : public HeadlessOgre
{
protected:
    // The locations must be added before the groups are initialised, since that step parses the
    // scripts in them. Added later, their materials would be unknown to the tests.
    void SetUp() override
    {
        HeadlessOgre::SetUp();
        addWorldLocation("models");
        addWorldLocation("materials");
        initialiseGroups();
    }

    // The manager keeps loaded meshes by name, so asking again for the same one is cheap.
    Ogre::MeshPtr mesh(const std::string& name)
    {
        return Ogre::MeshManager::getSingleton().load(name, "General");
    }
};

TEST_F(GeneratedMeshes, EveryMeshLoadsWithKnownMaterials)
{
    std::vector<std::string> all(std::begin(staticMeshes), std::end(staticMeshes));
    all.insert(all.end(), std::begin(characterMeshes), std::end(characterMeshes));
    for (const std::string& name : all)
    {
        SCOPED_TRACE(name);
        Ogre::Entity* entity = sceneManager->createEntity(name);
        ASSERT_GT(entity->getNumSubEntities(), 0u);
        EXPECT_FALSE(entity->getMesh()->getBounds().isNull());
        for (unsigned i = 0; i < entity->getNumSubEntities(); ++i)
        {
            // The engine replaces an unknown material with a default one instead of failing, so
            // the name stored in the mesh is looked up directly.
            const std::string& material = entity->getSubEntity(i)->getSubMesh()->getMaterialName();
            EXPECT_TRUE(Ogre::MaterialManager::getSingleton().resourceExists(material)) << material;
        }
    }
}

TEST_F(GeneratedMeshes, CharactersHaveALoopingWalk)
{
    for (const char* name : characterMeshes)
    {
        SCOPED_TRACE(name);
        Ogre::Entity* entity = sceneManager->createEntity(name);
        ASSERT_TRUE(entity->hasSkeleton());
        Ogre::AnimationState* walk = entity->getAnimationState("Walk");
        EXPECT_GT(walk->getLength(), 0.0f);

        // A quarter cycle in, the left leg has swung forward (-Z, the way the
        // figure faces) and the right leg back; the arms swing the other way.
        Ogre::SkeletonInstance* skeleton = entity->getSkeleton();
        Ogre::Animation* animation = skeleton->getAnimation("Walk");
        // The derived position includes the rotations of all parent bones. A foot's own local
        // position would hardly show the swing of the hip above it.
        auto derivedZ = [&](const char* bone) { return skeleton->getBone(bone)->_getDerivedPosition().z; };
        // Applying an animation adds to the current pose, so the skeleton is reset before each
        // sample. Without the reset the quarter-cycle pose would leak into the next ones.
        skeleton->reset();
        animation->apply(skeleton, 0.25f * walk->getLength());
        skeleton->_updateTransforms();
        // Forward is the smaller z. With the left foot at -20 and the right at 20, the test is -20
        // < 20 - 30 = -10, which passes.
        EXPECT_LT(derivedZ("Foot.L"), derivedZ("Foot.R") - 30.0f);
        EXPECT_GT(derivedZ("Forearm.L"), derivedZ("Forearm.R") + 10.0f);
        const float quarterFootL = derivedZ("Foot.L");

        // The cycle closes: the end pose is the start pose.
        skeleton->reset();
        animation->apply(skeleton, 0.0f);
        const float startFootL = derivedZ("Foot.L");
        skeleton->reset();
        animation->apply(skeleton, walk->getLength());
        EXPECT_NEAR(derivedZ("Foot.L"), startFootL, 0.01f);
        // A walk that never moves would also close its cycle, so the foot must differ clearly
        // between the start and the quarter.
        EXPECT_GT(std::fabs(quarterFootL - startFootL), 10.0f);
    }
}

TEST_F(GeneratedMeshes, PlayerIsAboutHumanHeight)
{
    const Ogre::AxisAlignedBox box = mesh("ninja.mesh")->getBounds();
    // The soles lie at the mesh's origin, so a node placed at ground height puts the figure on the
    // ground.
    EXPECT_NEAR(box.getMinimum().y, 0.0f, 1.0f);
    EXPECT_GT(box.getMaximum().y, 170.0f);
    EXPECT_LT(box.getMaximum().y, 195.0f);
}

TEST_F(GeneratedMeshes, PointerMarkerSizeAtItsNodeScale)
{
    const Ogre::AxisAlignedBox box = mesh("sphere.mesh")->getBounds();
    // At scale 15 the limits of 20 and 40 allow a mesh between about 1.33 and 2.67 units wide.
    const float across = box.getSize().x * 15.0f; // the pointer node's scale
    EXPECT_GE(across, 20.0f);
    EXPECT_LE(across, 40.0f);
}

TEST_F(GeneratedMeshes, ScriptsDeclareWhatTheEditorNames)
{
    EXPECT_TRUE(Ogre::MaterialManager::getSingleton().resourceExists("Template/Red50"));
    // This proves only that a script declares the program. Whether it compiles is not tested
    // without a window.
    EXPECT_TRUE(Ogre::HighLevelGpuProgramManager::getSingleton().resourceExists("TerrainVP"));
    EXPECT_TRUE(Ogre::HighLevelGpuProgramManager::getSingleton().resourceExists("TerrainFP"));
    EXPECT_TRUE(Ogre::CompositorManager::getSingleton().resourceExists("blur"));

    // Materials the scene file names for its sky.
    TiXmlDocument scene(worldPath("Media/scene.xml"));
    ASSERT_TRUE(scene.LoadFile());
    const TiXmlElement* environment = scene.RootElement()->FirstChildElement("environment");
    // Without this check a scene lacking the element would crash the loop below.
    ASSERT_NE(environment, nullptr);
    for (const TiXmlElement* e = environment->FirstChildElement(); e; e = e->NextSiblingElement())
    {
        if (const char* material = e->Attribute("material"))
        {
            EXPECT_TRUE(Ogre::MaterialManager::getSingleton().resourceExists(material)) << material;
        }
    }
}

// Placed objects, as the scene reader builds them: each node's position and
// scale apply to its entities and child nodes. Rotations are about the
// vertical only and do not change heights.
struct Extent
{
    // The limits start reversed so that the first box sets both. An object with no entity keeps
    // the huge bottom and fails the floating check.
    float bottom = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::lowest();
    bool obstacle = false;
};

// The fallback is returned when the child element is missing, and also when its attribute is
// missing or not a number, because the query then leaves v as it was.
float attribute(const TiXmlElement* e, const char* child, const char* name, float fallback)
{
    const TiXmlElement* c = e->FirstChildElement(child);
    double v = fallback;
    if (c)
        c->QueryDoubleAttribute(name, &v);
    return static_cast<float>(v);
}

// Position and scale are passed by value, so a node affects its own subtree and not its siblings,
// while extent gathers the result of the whole tree.
void measure(const TiXmlElement* node, float y, float scale, Extent& extent,
             const std::function<Ogre::AxisAlignedBox(const std::string&)>& bounds)
{
    // The offset uses the parents' scale, so it must be added before this node's own scale is
    // multiplied in. A parent at 10 with scale 2 and a child at 5 with scale 3 give y = 10 + 5 * 2
    // = 20 and scale 6; a box top of 4 then lies at 20 + 24 = 44.
    y += attribute(node, "position", "y", 0.0f) * scale;
    scale *= attribute(node, "scale", "y", 1.0f);
    for (const TiXmlElement* e = node->FirstChildElement("entity"); e; e = e->NextSiblingElement("entity"))
    {
        const Ogre::AxisAlignedBox box = bounds(e->Attribute("meshFile"));
        extent.bottom = std::min(extent.bottom, y + box.getMinimum().y * scale);
        extent.top = std::max(extent.top, y + box.getMaximum().y * scale);
        int flag = 0;
        e->QueryIntAttribute("queryflag", &flag);
        // One entity with flag 1 makes the whole object an obstacle. An entity without the
        // attribute counts as 0.
        extent.obstacle = extent.obstacle || flag == 1;
    }
    for (const TiXmlElement* c = node->FirstChildElement("node"); c; c = c->NextSiblingElement("node"))
        measure(c, y, scale, extent, bounds);
}

TEST_F(GeneratedMeshes, InsertableObjectsStandOnTheGroundAndBlockTheWalker)
{
    // The walker's obstacle ray starts twice its half depth above its feet
    // (half depth: half the z extent of its mesh's box).
    const float rayHeight = mesh("ninja.mesh")->getBounds().getSize().z;
    auto bounds = [&](const std::string& name) { return mesh(name)->getBounds(); };

    int files = 0;
    for (const char* folder : {"Media/objects", "Media/otherobjects"})
        for (const auto& f : std::filesystem::directory_iterator(worldPath(folder)))
        {
            if (f.path().extension() != ".oxml")
                continue;
            ++files;
            SCOPED_TRACE(f.path().string());
            TiXmlDocument doc(f.path().string());
            ASSERT_TRUE(doc.LoadFile());
            Extent extent;
            // The file's root element is itself measured as a node, so its own position and scale
            // count too.
            measure(doc.RootElement(), 0.0f, 1.0f, extent, bounds);
            EXPECT_LE(extent.bottom, 0.0f) << "floats above the insertion point";
            EXPECT_GT(extent.bottom, -100.0f) << "sunk into the ground";
            if (extent.obstacle)
            {
                EXPECT_GT(extent.top, rayHeight) << "too low for the walker's obstacle ray";
            }
        }
    // Folders with no object files would pass the loop unnoticed, so a minimum number is required.
    EXPECT_GE(files, 6);
}

} // namespace
