#include "TerrainWorld.h"

#include "terrain/LayerImage.h"
#include "terrain/TerrainPage.h"
#include "terrain/Heightmap.h"

#include <OgreEntity.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>

#include <memory>

using namespace kafle;

// A 1000 x 1000 heightmap in memory and the terrain root node "Kafle".
class Page : public TerrainWorld
{
protected:
    void SetUp() override
    {
        TerrainWorld::SetUp();
        terrain.setMapSize(1000, 1000);
        root = sceneManager->getRootSceneNode()->createChildSceneNode("Kafle");
    }
    void TearDown() override
    {
        pages.clear();
        layers.reset();
        TerrainWorld::TearDown();
    }

    kafle::TerrainPage* makePage(int i, int j, int* result = nullptr)
    {
        pages.emplace_back(new kafle::TerrainPage(root, &terrain, layers.get(), false));
        kafle::TerrainPage* page = pages.back().get();
        page->setPlainSize(1000, 50);
        const int r = page->add(i, j);
        if (result)
            *result = r;
        return page;
    }

    // Page bounds with the engine's padding taken off.
    static std::pair<float, float> heightBounds(const kafle::TerrainPage* page)
    {
        const Ogre::AxisAlignedBox& box = page->getEntity()->getMesh()->getBounds();
        const float f = Ogre::MeshManager::getSingleton().getBoundsPaddingFactor();
        const float lo = box.getMinimum().y, hi = box.getMaximum().y;
        // padded = v -/+ f * (hi - lo) with hi - lo = (1 + 2f) * (max - min)
        const float extent = (hi - lo) / (1 + 2 * f);
        return {lo + f * extent, hi - f * extent};
    }

    Heightmap terrain;
    std::unique_ptr<LayerImage> layers;
    Ogre::SceneNode* root = nullptr;
    std::vector<std::unique_ptr<kafle::TerrainPage>> pages;
};

TEST_F(Page, NamesPositionsAndTheMapEdge)
{
    const struct
    {
        int i, j;
        int result;
        const char* name;
        Ogre::Vector3 node;
    } cases[] = {
        {0, 0, 1, "x:500y:500", {500, 0, 500}},
        {1, 0, 1, "x:500y:550", {1500, 0, 500}},
        {0, -3, 1, "x:350y:500", {500, 0, -2500}},
        {-10, 0, 1, "x:500y:0", {-9500, 0, 500}},
        {9, 9, 1, "x:950y:950", {9500, 0, 9500}},
        {-11, 0, -1, "x:500y:-50", {}},
        {10, 0, -1, "x:500y:1000", {}},
        {0, 10, -1, "x:1000y:500", {}},
    };
    for (const auto& c : cases)
    {
        int result = 0;
        kafle::TerrainPage* page = makePage(c.i, c.j, &result);
        EXPECT_EQ(result, c.result) << c.name;
        ASSERT_NE(page->getId(), nullptr);
        EXPECT_EQ(page->getId()->name, c.name);
        const bool made = c.result == 1;
        EXPECT_EQ(sceneManager->hasSceneNode(std::string("gr") + c.name), made) << c.name;
        EXPECT_EQ(sceneManager->hasEntity(std::string("GroundEntity") + c.name), made) << c.name;
        EXPECT_EQ(Ogre::MeshManager::getSingleton().resourceExists(std::string("ground") + c.name), made) << c.name;
        if (!made)
            continue;
        EXPECT_EQ(page->getNode()->getPosition(), c.node) << c.name;
        EXPECT_EQ(page->getNode()->getParentSceneNode(), root) << c.name;
        EXPECT_EQ(page->getEntity()->getQueryFlags(), 4u) << c.name;
        EXPECT_FALSE(page->getEntity()->getCastShadows()) << c.name;
        EXPECT_EQ(page->getEntity()->getParentSceneNode(), page->getNode()) << c.name;
    }
}

TEST_F(Page, VerticesTakeSignedHeightsAndTheEdgeReadsTheNeighbour)
{
    terrain.setPixel(500, 500, -1);   // low-X, low-Z corner of page (0, 0)
    terrain.setPixel(525, 525, 1234); // centre
    terrain.setPixel(550, 550, 300);  // first sample of page (1, 1)
    kafle::TerrainPage* page = makePage(0, 0);
    const std::vector<float> y = pageHeights(page);
    ASSERT_EQ(y.size(), 289u);
    // Grid vertex (16, 0) sits at local (-500, -500); (0, 16) at (+500, +500).
    EXPECT_EQ(y[16], -1.0f);
    EXPECT_EQ(y[8 * 17 + 8], 1234.0f);
    EXPECT_EQ(y[16 * 17], 300.0f);
    const auto bounds = heightBounds(page);
    EXPECT_NEAR(bounds.first, -1.0f, 1e-2);
    EXPECT_NEAR(bounds.second, 1234.0f, 1e-2);

    // refresh re-reads the heightmap in place.
    terrain.setPixel(525, 525, -20);
    page->refresh();
    EXPECT_EQ(pageHeights(page)[8 * 17 + 8], -20.0f);
}

TEST_F(Page, BoundsAlwaysHoldZero)
{
    kafle::TerrainPage* flat = makePage(0, 0);
    auto bounds = heightBounds(flat);
    EXPECT_NEAR(bounds.first, 0.0f, 1e-3);
    EXPECT_NEAR(bounds.second, 2.0f, 1e-3) << "a flat page still gets some height";

    std::fill(terrain.getTerrainDataPtr(), terrain.getTerrainDataPtr() + 1000 * 1000, uint16_t(-5));
    terrain.setPixel(500, 50, -9); // low corner of page (0, -9)
    kafle::TerrainPage* low = makePage(0, -9);
    bounds = heightBounds(low);
    EXPECT_NEAR(bounds.first, -9.0f, 1e-3);
    EXPECT_NEAR(bounds.second, 0.0f, 1e-3);
}

TEST_F(Page, LastPageKeepsHeightsBeyondTheMap)
{
    std::fill(terrain.getTerrainDataPtr(), terrain.getTerrainDataPtr() + 1000 * 1000, uint16_t(7));
    kafle::TerrainPage* page = makePage(9, 0);
    const std::vector<float> y = pageHeights(page);
    for (int row = 0; row <= 16; ++row)
    {
        EXPECT_EQ(y[row * 17 + 0], 0.0f) << "vertex at +X would read column 1000";
        EXPECT_EQ(y[row * 17 + 1], 7.0f);
    }
}

TEST_F(Page, MaterialRebuiltTwiceIsRegisteredOnce)
{
    writeImage("terrain.png", 1000, 1000, 0, 255, 0);
    declareTerrainPrograms();
    openFolder();
    layers.reset(new LayerImage("terrain.png"));
    kafle::TerrainPage* page = makePage(0, 0);
    page->setAmbient(Ogre::ColourValue(0.25f, 0.5f, 0.75f, 1));

    const Ogre::MaterialPtr first = page->getMaterial();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getName(), "Matx:500y:500");
    EXPECT_EQ(page->getEntity()->getSubEntity(0)->getMaterial(), first);
    EXPECT_TRUE(Ogre::TextureManager::getSingleton().resourceExists("AlphaBlendTexturex:500y:500"));

    page->refreshMaterial();
    const Ogre::MaterialPtr second = page->getMaterial();
    EXPECT_NE(second, first);
    EXPECT_EQ(page->getEntity()->getSubEntity(0)->getMaterial(), second);
    EXPECT_EQ(Ogre::MaterialManager::getSingleton().getByName("Matx:500y:500"), second);
    size_t materials = 0, textures = 0;
    for (const auto& r : Ogre::MaterialManager::getSingleton().getResourceIterator())
        materials += r.second->getName() == "Matx:500y:500";
    for (const auto& r : Ogre::TextureManager::getSingleton().getResourceIterator())
        textures += r.second->getName() == "AlphaBlendTexturex:500y:500";
    EXPECT_EQ(materials, 1u);
    EXPECT_EQ(textures, 1u);

    ASSERT_EQ(second->getNumTechniques(), 1u);
    const Ogre::Technique* technique = second->getTechnique(0);
    ASSERT_EQ(technique->getNumPasses(), 2u);
    const Ogre::Pass* blend = technique->getPass(0);
    EXPECT_EQ(blend->getVertexProgramName(), "TerrainVP");
    EXPECT_EQ(blend->getFragmentProgramName(), "TerrainFP");
    ASSERT_EQ(blend->getNumTextureUnitStates(), 4u);
    const Ogre::TextureUnitState* alpha = blend->getTextureUnitState(0);
    EXPECT_EQ(alpha->getTextureName(), "AlphaBlendTexturex:500y:500");
    EXPECT_EQ(alpha->getTextureAddressingMode().u, Ogre::TAM_CLAMP);
    EXPECT_FLOAT_EQ(alpha->getTextureRotate().valueRadians(), 3.1415f);
    const struct
    {
        const char* name;
        float scale;
    } ground[] = {{"Dirt.jpg", 0.2f}, {"terr_rock6.jpg", 0.25f}, {"grass_1024.jpg", 0.25f}};
    for (int k = 0; k < 3; ++k)
    {
        const Ogre::TextureUnitState* unit = blend->getTextureUnitState(k + 1);
        EXPECT_EQ(unit->getTextureName(), ground[k].name);
        EXPECT_FLOAT_EQ(unit->getTextureUScale(), ground[k].scale);
        EXPECT_FLOAT_EQ(unit->getTextureVScale(), ground[k].scale);
    }
    const Ogre::TexturePtr cut = Ogre::TextureManager::getSingleton().getByName("AlphaBlendTexturex:500y:500");
    EXPECT_EQ(cut->getWidth(), 50u);
    EXPECT_EQ(cut->getHeight(), 50u);

    const Ogre::Pass* shade = technique->getPass(1);
    EXPECT_EQ(shade->getAmbient(), Ogre::ColourValue(0.25f, 0.5f, 0.75f, 1));
    EXPECT_EQ(shade->getSourceBlendFactor(), Ogre::SBF_DEST_COLOUR);
    EXPECT_EQ(shade->getDestBlendFactor(), Ogre::SBF_ZERO);
    EXPECT_EQ(shade->getNumTextureUnitStates(), 0u);
    EXPECT_FALSE(shade->hasVertexProgram());
}

TEST_F(Page, MissingProgramsAreLoggedAndThePageStillStands)
{
    int result = 0;
    kafle::TerrainPage* page = makePage(0, 0, &result);
    EXPECT_EQ(result, 1);
    EXPECT_NE(page->getEntity()->getParentSceneNode(), nullptr);
    const std::string log = logText();
    const size_t line = log.find("Exception: Terrain - material0\n");
    ASSERT_NE(line, std::string::npos) << log;
    EXPECT_NE(log.find("TerrainVP", line), std::string::npos) << "the description follows";
}

TEST_F(Page, ExistingNodeIsReusedAndExistingMeshFailsTheAdd)
{
    Ogre::SceneNode* existing = root->createChildSceneNode("grx:500y:500");
    kafle::TerrainPage* page = makePage(0, 0);
    EXPECT_EQ(page->getNode(), existing);

    Ogre::MeshManager::getSingleton().createManual("groundx:500y:550", Ogre::RGN_DEFAULT);
    int result = 0;
    makePage(1, 0, &result);
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(sceneManager->hasEntity("GroundEntityx:500y:550"));
    const std::string log = logText();
    const size_t line = log.find("Exception: Add/refresh\n");
    ASSERT_NE(line, std::string::npos) << log;
    EXPECT_NE(log.find("groundx:500y:550", line), std::string::npos) << "the description follows";
}

TEST_F(Page, DeletingAPageRemovesEverythingItMade)
{
    writeImage("terrain.png", 1000, 1000, 0, 0, 0);
    declareTerrainPrograms();
    openFolder();
    layers.reset(new LayerImage("terrain.png"));
    makePage(0, 0);
    ASSERT_TRUE(Ogre::MaterialManager::getSingleton().resourceExists("Matx:500y:500"));
    pages.clear();
    EXPECT_FALSE(sceneManager->hasSceneNode("grx:500y:500"));
    EXPECT_FALSE(sceneManager->hasEntity("GroundEntityx:500y:500"));
    EXPECT_FALSE(Ogre::MeshManager::getSingleton().resourceExists("groundx:500y:500"));
    EXPECT_FALSE(Ogre::MaterialManager::getSingleton().resourceExists("Matx:500y:500"));
    EXPECT_FALSE(Ogre::TextureManager::getSingleton().resourceExists("AlphaBlendTexturex:500y:500"));
    EXPECT_EQ(root->numChildren(), 0u);
}

TEST_F(Page, BoundingBoxFlagFollowsTheSetter)
{
    kafle::TerrainPage* page = makePage(0, 0);
    EXPECT_FALSE(page->getNode()->getShowBoundingBox());
    page->setBoundingBox(true);
    EXPECT_TRUE(page->getNode()->getShowBoundingBox());
    page->refresh();
    EXPECT_TRUE(page->getNode()->getShowBoundingBox()) << "refresh keeps the flag";
}
