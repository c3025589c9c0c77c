// The default world's files: heightmap, layer image, scene and object files.

#include "support/HeadlessOgre.h"

#include "Heightfield.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{

using namespace worldgen;

// A file that can't be opened gives an empty vector, not an error, because both iterators then
// already stand at the end. Callers must check the size before they index.
std::vector<std::uint8_t> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool meshExists(const std::string& name)
{
    return std::filesystem::exists(worldPath("Media/models/" + name));
}

// Every entity below `e` names a generated mesh; collects the entities.
void collectEntities(const TiXmlElement* e, std::vector<const TiXmlElement*>& out)
{
    // Goes depth first in document order and never tests `e` itself. The pointers still belong to
    // the TiXmlDocument, so the list must not outlive it.
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement())
    {
        if (c->ValueStr() == "entity")
            out.push_back(c);
        // Also descends into entities, so one nested at any depth below `e` is found.
        collectEntities(c, out);
    }
}

TEST(WorldFiles, HeightmapFileIsTheGeneratedGridLittleEndian)
{
    const std::vector<std::uint8_t> bytes = readFile(worldPath("Media/mapa.bin"));
    // Two bytes for each of 1000 x 1000 samples. The check is fatal because the reads below index
    // straight into `bytes`.
    ASSERT_EQ(bytes.size(), 2000000u);
    const std::vector<std::int16_t> heights = generateHeightmap(worldSamples, worldSamples);
    // Sample (column 505, row 517) sits at element 505 + 517 * 1000.
    const std::size_t i = 505 + 517 * 1000;
    // Element 517505 occupies bytes 1035010 (low) and 1035011 (high). The bytes are joined as an
    // int, and the cast restores the sign: FF FF gives 65535, then -1.
    const auto stored = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    EXPECT_EQ(stored, heights[i]);
    // The single sample above checks the byte order without relying on encodeHeightmap(); this
    // covers the rest of the file.
    EXPECT_TRUE(bytes == encodeHeightmap(heights));
}

TEST(WorldFiles, EncodingWritesLowByteFirst)
{
    // 258 is 0x0102 and must come out as 02 01, so swapped bytes would show. -1 reads the same
    // either way and only checks the sign bits.
    const std::vector<std::uint8_t> bytes = encodeHeightmap({1, -1, -32768, 258});
    const std::vector<std::uint8_t> expected = {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80, 0x02, 0x01};
    EXPECT_EQ(bytes, expected);
}

class ShippedLayerImage : public HeadlessOgre
{
};

TEST_F(ShippedLayerImage, DecodesToTheHeightmapSizeWithTheGeneratedWeights)
{
    Ogre::Image image;
    std::ifstream in(worldPath("Media/terrain.png"), std::ios::binary);
    // `false` keeps the data stream from deleting `in`, which is a local object. Declared after
    // `in`, the stream is also destroyed before it.
    Ogre::DataStreamPtr stream(new Ogre::FileStreamDataStream(&in, false));
    image.load(stream, "png");
    // Fatal, since the pixels read below reach column 999 and row 999.
    ASSERT_EQ(image.getWidth(), 1000u);
    ASSERT_EQ(image.getHeight(), 1000u);

    // Channels as the editor reads them: red dark layer, green grass, blue rock.
    const std::vector<std::int16_t> heights = generateHeightmap(worldSamples, worldSamples);
    const std::vector<std::uint8_t> rgb = generateLayerImage(heights, worldSamples, worldSamples);
    // Column first, then row. The corners (999, 0) and (0, 999) are both there so that exchanged
    // axes can show up.
    for (auto [c, r] : {std::pair{0, 0}, {505, 517}, {999, 0}, {0, 999}, {640, 330}, {250, 700}})
    {
        SCOPED_TRACE(testing::Message() << "pixel " << c << "," << r);
        const Ogre::ColourValue colour = image.getColourAt(c, r, 0);
        // Three bytes per pixel, row after row: pixel (505, 517) starts at 3 * 517505 = 1552515.
        const std::size_t i = 3 * (static_cast<std::size_t>(r) * 1000 + c);
        // Colours come back as 0..1. Once scaled to 0..255, a tolerance of half a step absorbs
        // float rounding but still fails a byte that is off by one.
        EXPECT_NEAR(colour.r * 255.0f, rgb[i], 0.5f);
        EXPECT_NEAR(colour.g * 255.0f, rgb[i + 1], 0.5f);
        EXPECT_NEAR(colour.b * 255.0f, rgb[i + 2], 0.5f);
    }
}

TEST(LayerWeightsRule, FollowsSlopeAndHeight)
{
    // Each row holds the inputs of layerWeights() and the accepted range for grass and rock; dark
    // only has to stay within 0..1. The first and last rows differ in `patch` alone: going from
    // 0.3 to -0.8 must take grass from at least 0.95 to at most 0.05.
    const struct
    {
        const char* why;
        float height, slope, patch, path;
        float minGrass, maxGrass, minRock, maxRock;
    } cases[] = {
        {"gentle meadow is grass", 50, 0.1f, 0.3f, 0, 0.95f, 1.0f, 0.0f, 0.05f},
        {"cliff is rock", 50, 1.2f, 0.3f, 0, 0.0f, 0.05f, 0.95f, 1.0f},
        {"just below the rock limit stays grass", 50, 0.4f, 0.3f, 0, 0.95f, 1.0f, 0.0f, 0.05f},
        {"valley floor is bare dirt", -220, 0.05f, 0.3f, 0, 0.0f, 0.05f, 0.0f, 0.05f},
        {"worn path has little grass", 0, 0.05f, 0.3f, 0.85f, 0.0f, 0.2f, 0.0f, 0.05f},
        {"bare patch in a meadow", 50, 0.1f, -0.8f, 0, 0.0f, 0.05f, 0.0f, 0.05f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        const LayerWeights w = layerWeights(c.height, c.slope, c.patch, c.path);
        EXPECT_GE(w.grass, c.minGrass);
        EXPECT_LE(w.grass, c.maxGrass);
        EXPECT_GE(w.rock, c.minRock);
        EXPECT_LE(w.rock, c.maxRock);
        EXPECT_GE(w.dark, 0.0f);
        EXPECT_LE(w.dark, 1.0f);
    }
}

// The walker stops where the ground within 48 units ahead (its half depth,
// sampled every 12 units) rises or falls by more than 40.
constexpr float lookAhead = 48.0f;
constexpr float climbLimit = 40.0f;

// Returns highest minus lowest of five samples, so climbs and drops count alike, as does a bump in
// between: heights 0, 10, 30, 20, 5 give 30. (dx, dz) must have length 1 for the steps to be world
// units.
float spreadAlong(float x, float z, float dx, float dz)
{
    float lo = 1e9f, hi = -1e9f;
    // The extra half unit lets the sample at 48 in; a plain `s < lookAhead` would end at 36.
    for (float s = 0.0f; s < lookAhead + 0.5f; s += 12.0f)
    {
        const float h = terrainHeight(x + dx * s, z + dz * s);
        lo = std::min(lo, h);
        hi = std::max(hi, h);
    }
    return hi - lo;
}

TEST(DefaultTerrain, StartIsLevelGroundNearZero)
{
    // The player stands at y = 0 until its first step snaps it to the ground.
    EXPECT_NEAR(terrainHeight(startX, startZ), 0.0f, 10.0f);
    // Rings up to 1000 units out, 16 directions each (0.3927 is about a sixteenth of a full turn).
    // Every probe looks outward, so the outermost samples lie at 1048.
    for (float r = 0.0f; r <= 1000.0f; r += 100.0f)
        for (int a = 0; a < 16; ++a)
        {
            const float angle = 0.3927f * static_cast<float>(a);
            const float x = startX + r * std::cos(angle), z = startZ + r * std::sin(angle);
            EXPECT_LT(spreadAlong(x, z, std::cos(angle), std::sin(angle)), 10.0f) << x << "," << z;
        }
}

TEST(DefaultTerrain, RidgesCannotBeClimbed)
{
    for (const RidgeLine& ridge : ridgeLines())
    {
        // Walk up the ridge's flank at its middle, square to the crest.
        const float mx = 0.5f * (ridge.x1 + ridge.x2), mz = 0.5f * (ridge.z1 + ridge.z2);
        // The crest's direction turned by a quarter. A ridge from (0, 0) to (300, 400) gives
        // (-400, 300), and dividing by the length 500 makes it (-0.8, 0.6). The two ends must
        // differ, or the length is zero.
        float nx = ridge.z1 - ridge.z2, nz = ridge.x2 - ridge.x1;
        const float len = std::sqrt(nx * nx + nz * nz);
        nx /= len;
        nz /= len;
        SCOPED_TRACE(testing::Message() << "ridge at " << mx << "," << mz);
        // Starts 150 units from the crest line and looks towards it, covering distances 150 down
        // to 102. The next line does the same from the other side, with the signs reversed.
        EXPECT_GT(spreadAlong(mx + nx * 150.0f, mz + nz * 150.0f, -nx, -nz), climbLimit);
        EXPECT_GT(spreadAlong(mx - nx * 150.0f, mz - nz * 150.0f, nx, nz), climbLimit);
    }
}

TEST(DefaultTerrain, MostOfTheMiddleIsWalkable)
{
    // Central 12 x 12 km, away from the far mountains.
    int walkable = 0, total = 0;
    // 81 x 81 points, 6561 in all.
    for (float z = -6000.0f; z <= 6000.0f; z += 150.0f)
        for (float x = -6000.0f; x <= 6000.0f; x += 150.0f)
        {
            ++total;
            // A point counts only if both the +x and the +z probe stay within the limit, so a
            // steep rise along one axis is enough to reject it.
            if (spreadAlong(x, z, 1.0f, 0.0f) <= climbLimit && spreadAlong(x, z, 0.0f, 1.0f) <= climbLimit)
                ++walkable;
        }
    // The cast avoids integer division, which would give 0 for anything short of all points. At
    // least 5905 of the 6561 must be walkable.
    EXPECT_GT(static_cast<double>(walkable) / total, 0.9);
}

TEST(SceneFiles, SceneParsesAndNamesGeneratedMeshes)
{
    TiXmlDocument doc(worldPath("Media/scene.xml"));
    ASSERT_TRUE(doc.LoadFile()) << doc.ErrorDesc();
    const TiXmlElement* scene = doc.RootElement();
    ASSERT_EQ(scene->ValueStr(), "scene");
    ASSERT_NE(scene->FirstChildElement("nodes"), nullptr);
    ASSERT_NE(scene->FirstChildElement("environment"), nullptr);
    EXPECT_NE(scene->FirstChildElement("environment")->FirstChildElement("colourAmbient"), nullptr);

    std::vector<const TiXmlElement*> entities;
    collectEntities(scene, entities);
    int npcs = 0;
    for (const TiXmlElement* e : entities)
    {
        const std::string mesh = e->Attribute("meshFile") ? e->Attribute("meshFile") : "";
        EXPECT_TRUE(meshExists(mesh)) << mesh;
        // Attribute() returns null for a missing attribute, and a std::string can't be built from
        // that. Empty means not a character.
        const std::string npc = e->Attribute("npc") ? e->Attribute("npc") : "";
        if (npc == "1" || npc == "true")
        {
            ++npcs;
            // A character's own walk test sees every entity with the
            // obstacle flag, itself included: flagged, it would never move.
            int flag = 0;
            // Without the attribute, `flag` keeps its 0 and the entity passes.
            e->QueryIntAttribute("queryflag", &flag);
            EXPECT_NE(flag, 1) << mesh;
        }
    }
    // Keeps the check above from passing merely because the scene has no characters.
    EXPECT_GE(npcs, 2);
}

TEST(SceneFiles, SceneLightsIncludeTheSunAndALampPost)
{
    TiXmlDocument doc(worldPath("Media/scene.xml"));
    ASSERT_TRUE(doc.LoadFile());
    int directional = 0, lampPosts = 0;
    // Looks only at nodes directly under `nodes` and at lights directly inside them; deeper ones
    // are not counted.
    for (const TiXmlElement* node = doc.RootElement()->FirstChildElement("nodes")->FirstChildElement("node"); node;
         node = node->NextSiblingElement("node"))
        for (const TiXmlElement* light = node->FirstChildElement("light"); light;
             light = light->NextSiblingElement("light"))
        {
            const std::string type = light->Attribute("type");
            directional += type == "directional";
            const TiXmlElement* entity = node->FirstChildElement("entity");
            // A point light counts as a lamp post only if the first entity in its own node is the
            // lamp post mesh.
            lampPosts += type == "point" && entity && std::string(entity->Attribute("meshFile")) == "lamppost.mesh";
        }
    EXPECT_EQ(directional, 1);
    EXPECT_GE(lampPosts, 1);
}

TEST(SceneFiles, ObjectFilesAreJointNodesOfGeneratedMeshes)
{
    const struct
    {
        const char* folder;
        int atLeast;
    } groups[] = {{"Media/objects", 1}, {"Media/otherobjects", 1}};
    for (const auto& g : groups)
    {
        int files = 0;
        // Doesn't enter subfolders. A missing folder throws, which fails the test.
        for (const auto& f : std::filesystem::directory_iterator(worldPath(g.folder)))
        {
            if (f.path().extension() != ".oxml")
                continue;
            ++files;
            SCOPED_TRACE(f.path().string());
            TiXmlDocument doc(f.path().string());
            ASSERT_TRUE(doc.LoadFile()) << doc.ErrorDesc();
            const TiXmlElement* root = doc.RootElement();
            ASSERT_EQ(root->ValueStr(), "node");
            const std::string joint = root->Attribute("joint") ? root->Attribute("joint") : "";
            EXPECT_TRUE(joint == "true" || joint == "1");
            std::vector<const TiXmlElement*> entities;
            collectEntities(root, entities);
            EXPECT_FALSE(entities.empty());
            for (const TiXmlElement* e : entities)
                EXPECT_TRUE(meshExists(e->Attribute("meshFile"))) << e->Attribute("meshFile");
        }
        // An empty folder would otherwise pass, as the loop would have nothing to check.
        EXPECT_GE(files, g.atLeast) << g.folder;
    }
}

TEST(SceneFiles, LampPostObjectHoldsItsLight)
{
    TiXmlDocument doc(worldPath("Media/objects/lamppost.oxml"));
    ASSERT_TRUE(doc.LoadFile());
    const TiXmlElement* light = doc.RootElement()->FirstChildElement("light");
    ASSERT_NE(light, nullptr);
    // Compares the text, not the pointers, and a missing `type` (null) is reported as a mismatch.
    EXPECT_STREQ(light->Attribute("type"), "point");
}

} // namespace
