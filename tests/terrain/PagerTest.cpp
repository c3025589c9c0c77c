/*
 * Drives a pager inside an Ogre scene through viewer moves, refreshes and brush stamps, then
 * checks the resulting page list, scene nodes, heights and layer colours. A test calls start() to
 * get a loaded, enlarged map, then usually moves the viewer so that pages appear, or stamps
 * straight onto the sample grid. Pages span 50 samples or 1000 world units, so the map holds page
 * indices -10 to 9 on each axis. The brush tests extend the same fixture with one brush, whose
 * layer decides whether a stamp changes heights or image colours.
 */
#include "TerrainWorld.h"

#include "terrain/LayerImage.h"
#include "terrain/TerrainPage.h"
#include "terrain/TerrainPager.h"
#include "terrain/Heightmap.h"
#include "terrain/TerrainMath.h"

#include <OgreEntity.h>

#include <memory>

using namespace kafle;

// A pager over a 1000 x 1000 heightmap of zeros under the root node "Kafle".
class Pager : public TerrainWorld
{
protected:
    void SetUp() override
    {
        TerrainWorld::SetUp();
        writeHeightmap("mapa.bin", 2, 2, 0);
    }
    void TearDown() override
    {
        // Member destructors run only after TearDown, so without this reset the pager would
        // outlive whatever the base fixture takes down.
        pager.reset();
        TerrainWorld::TearDown();
    }
    // Call after writing any further files.
    void start(const char* layerImage = nullptr)
    {
        openFolder();
        root = sceneManager->getRootSceneNode()->createChildSceneNode("Kafle");
        pager.reset(new kafle::TerrainPager(root));
        // The 2 x 2 file only gets a heightmap into place; setMapSize then enlarges it, so the
        // tests need no million-sample file. The load has to come first.
        pager->loadTerrain("mapa.bin", 2, 2);
        pager->getHeightmap()->setMapSize(1000, 1000);
        if (layerImage)
            pager->loadLayers(layerImage);
    }
    std::vector<kafle::TerrainPage*> listed() const
    {
        // A copy of the page pointers in list order, so that comparing two snapshots shows pages
        // added, removed or replaced.
        return {pager->getPages().begin(), pager->getPages().end()};
    }
    // Whether the page's vertices were lifted to a height of 100 (see fill).
    bool raised(int i, int j) const
    {
        const kafle::TerrainPage* page = pager->getPlaneFromList(i, j);
        // A page that is not listed counts as not raised. The limit of 50 separates untouched zero
        // heights from the 100 that fill() is given.
        return page && page->getEntity()->getMesh()->getBounds().getMaximum().y > 50;
    }
    void fill(uint16_t raw)
    {
        uint16_t* grid = pager->getHeightmap()->getTerrainDataPtr();
        // Writes the samples directly and relies on start() having enlarged the grid to 1000 x
        // 1000. Nothing is refreshed here, so page meshes keep their old heights.
        std::fill(grid, grid + 1000 * 1000, raw);
    }

    // Parent of the page nodes and the pointer node, so its child count tells whether the pager
    // left a node behind. The scene manager owns it.
    Ogre::SceneNode* root = nullptr;
    std::unique_ptr<kafle::TerrainPager> pager;
};

TEST_F(Pager, LoadsTheDiscOfSixtyNinePagesAroundTheViewer)
{
    start();
    // 100 / 1000 and 350 / 1000 both round to 0, which makes page (0, 0) the centre.
    EXPECT_EQ(pager->followViewer(Ogre::Vector3(100, 0, 350)), 1);
    ASSERT_EQ(pager->getPages().size(), 69u);
    EXPECT_EQ(root->numChildren(), 69u);
    for (const kafle::TerrainPage* page : pager->getPages())
        EXPECT_LT(pager->getDistanceToPlayerPos(page->getI(), page->getJ()), 5.0f);
    // The radius of 5 is exclusive. Of the 81 grid points at distance 5 or less, 12 lie at exactly
    // 5, among them (5, 0) and (3, 4), which leaves 69.
    EXPECT_TRUE(pager->findPlaneOnList(4, 0));
    EXPECT_FALSE(pager->findPlaneOnList(5, 0));
    EXPECT_EQ(pager->getPlaneFromList(3, 4), nullptr);
    // Page (1, 0) starts at column 500 + 50 = 550 and row 500, and the name puts the row first.
    EXPECT_EQ(pager->getPlaneFromList(1, 0)->getId()->name, "x:500y:550");

    const std::vector<kafle::TerrainPage*> before = listed();
    EXPECT_EQ(pager->followViewer(Ogre::Vector3(400, 0, -300)), 1);
    EXPECT_EQ(listed(), before) << "same centre page: nothing created or deleted";
}

TEST_F(Pager, StartCentreCreatesNothingUntilTheViewerMoves)
{
    start();
    // 1000 and 1200 round to page (1, 1). That already counts as the current centre in a new
    // pager, so the call sees no change and loads nothing.
    pager->followViewer(Ogre::Vector3(1000, 0, 1200));
    EXPECT_TRUE(pager->getPages().empty());
    pager->followViewer(Ogre::Vector3(0, 0, 0));
    EXPECT_EQ(pager->getPages().size(), 69u);
}

TEST_F(Pager, MovingKeepsPagesUpToTenAwayAndDeletesFartherOnes)
{
    start();
    pager->followViewer(Ogre::Vector3(0, 0, 0));
    ASSERT_TRUE(pager->findPlaneOnList(-4, 0));
    // The name is copied before the move, because the page object is gone afterwards.
    const std::string far = pager->getPlaneFromList(-4, 0)->getId()->name;
    // The centre becomes page (7, 0). New pages load within 5 of it, while old ones stay until
    // they are more than 10 away, so small moves back and forth do not rebuild pages.
    pager->followViewer(Ogre::Vector3(7000, 0, 0));

    EXPECT_TRUE(pager->findPlaneOnList(-3, 0)) << "distance 10 is kept";
    EXPECT_FALSE(pager->findPlaneOnList(-4, 0)) << "distance 11 is deleted";
    // Ogre names are unique within a scene manager, so a leftover entity or node would clash when
    // the viewer returns and the page is created again.
    EXPECT_FALSE(sceneManager->hasEntity("GroundEntity" + far));
    EXPECT_FALSE(sceneManager->hasSceneNode("gr" + far));
    // The disc spans columns 3 to 11, but the last page on the map is column 9, so columns 10 and
    // 11 must be refused.
    for (const TerrainMath::Cell& c : TerrainMath::pagesInDisc(7, 0, 5))
        EXPECT_EQ(pager->findPlaneOnList(c.a, c.b), c.a <= 9) << c.a << ", " << c.b << ": page 10 is off the map";
    for (const kafle::TerrainPage* page : pager->getPages())
        EXPECT_LE(pager->getDistanceToPlayerPos(page->getI(), page->getJ()), 10.0f);
    EXPECT_EQ(root->numChildren(), pager->getPages().size());
}

TEST_F(Pager, PagesOffTheMapAreNotListed)
{
    start();
    // The centre is page (-8, 0) and its disc starts at column -12. Columns -12 and -11 would hold
    // 5 + 7 pages off the map, so 57 of the 69 remain.
    pager->followViewer(Ogre::Vector3(-8000, 0, 0));
    size_t onMap = 0;
    for (const TerrainMath::Cell& c : TerrainMath::pagesInDisc(-8, 0, 5))
        onMap += c.a >= -10;
    EXPECT_EQ(pager->getPages().size(), onMap);
    EXPECT_TRUE(pager->findPlaneOnList(-10, 0));
    EXPECT_FALSE(pager->findPlaneOnList(-11, 0));
    EXPECT_EQ(root->numChildren(), onMap) << "refused pages leave nothing behind";
}

TEST_F(Pager, WorldToSampleAndPageLookups)
{
    start();
    // Samples are 20 units apart and world 0 is sample 500. The division is floored: -1 / 20 gives
    // -1 and so sample 499, where truncation would give 500.
    const struct
    {
        float x, z, column, row;
    } cases[] = {{0, 0, 500, 500}, {-1, -1, 499, 499}, {19.9f, 20, 500, 501}, {-10000, 9999, 0, 999}};
    for (const auto& c : cases)
        EXPECT_EQ(pager->getPixeltoVertexCoords(c.x, c.z), Ogre::Vector2(c.column, c.row)) << c.x << ", " << c.z;
}

TEST_F(Pager, PaintLayerRefreshRebuildsMaterialsOnly)
{
    writeImage("terrain.png", 1000, 1000, 0, 0, 0);
    declareTerrainPrograms();
    start("terrain.png");
    pager->followViewer(Ogre::Vector3(0, 0, 0));
    // Holding the old materials by shared pointer keeps them alive, so a new material cannot reuse
    // an old address and pass for the same one.
    std::map<const kafle::TerrainPage*, Ogre::MaterialPtr> before;
    for (const kafle::TerrainPage* page : pager->getPages())
        before[page] = page->getMaterial();
    // The grid changes behind the meshes' backs. If the refresh below rebuilt heights as well, the
    // pages would rise to 100 and raised() would report it.
    fill(100);
    // Every sample of the map, as a paint stroke over all of it refreshes.
    pager->refreshSamples(0, 0, 1000, 1000, false);
    for (const kafle::TerrainPage* page : pager->getPages())
    {
        EXPECT_NE(page->getMaterial(), before[page]) << page->getI() << ", " << page->getJ();
        EXPECT_EQ(page->getEntity()->getSubEntity(0)->getMaterial(), page->getMaterial());
        EXPECT_FALSE(raised(page->getI(), page->getJ())) << "heights untouched";
    }
}

TEST_F(Pager, BoundingBoxesShowOnLoadedAndLaterPages)
{
    start();
    pager->followViewer(Ogre::Vector3(0, 0, 0));
    pager->showPageBoxes(true);
    // Pages of the first disc lie less than 10 from the new centre (3, 0) and are kept, so the
    // loop sees both pages that existed when boxes were switched on and pages created later.
    pager->followViewer(Ogre::Vector3(3000, 0, 0));
    for (const kafle::TerrainPage* page : pager->getPages())
        EXPECT_TRUE(page->getNode()->getShowBoundingBox()) << page->getI() << ", " << page->getJ();
}

TEST_F(Pager, RemoveAllPlanesDeletesEveryPage)
{
    start();
    pager->followViewer(Ogre::Vector3(0, 0, 0));
    pager->removeAllPlanes();
    EXPECT_TRUE(pager->getPages().empty());
    EXPECT_EQ(root->numChildren(), 0u);
    // The mesh of page (0, 0). Ogre's mesh manager keeps a mesh after its entity is destroyed, so
    // the pager has to remove it separately.
    EXPECT_FALSE(Ogre::MeshManager::getSingleton().resourceExists("groundx:500y:500"));
}

TEST_F(Pager, PointerIsAScaledSphereWithQueryFlagTwo)
{
    start();
    kafle::PageMesh stand;
    stand.setPlane(Ogre::Plane(Ogre::Vector3::UNIT_Y, 0));
    stand.setPageSize(2);
    stand.setSamplesPerPage(3);
    // Registering a small flat mesh under this name lets the pointer's entity be created without a
    // mesh file on disk. It has to exist before createPointer().
    stand.build("sphere.mesh");
    // Without a registered material of this name Ogre would fall back to a default one, and the
    // name check below would fail.
    Ogre::MaterialManager::getSingleton().create("Template/Red50", "General");

    pager->createPointer();
    Ogre::SceneNode* node = pager->get3dPointer();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getName(), "SphereNode");
    EXPECT_EQ(node->getParentSceneNode(), root);
    EXPECT_EQ(node->getScale(), Ogre::Vector3(15, 15, 15));
    EXPECT_EQ(node->getPosition(), Ogre::Vector3::ZERO);
    Ogre::Entity* sphere = sceneManager->getEntity("sphare");
    EXPECT_EQ(sphere->getParentSceneNode(), node);
    // Scene queries whose mask lacks this bit pass over the sphere.
    EXPECT_EQ(sphere->getQueryFlags(), 2u);
    EXPECT_FALSE(sphere->getCastShadows());
    EXPECT_EQ(sphere->getSubEntity(0)->getMaterialName(), "Template/Red50");

    EXPECT_THROW(pager->createPointer(), Ogre::Exception) << "a second pointer clashes by name";
}

// --- brush ---------------------------------------------------------------

class PagerBrush : public Pager
{
protected:
    // One stamp of `brush` with this radius and strength.
    void draw(long column, long row, long radius, int strength)
    {
        brush.size = radius;
        brush.strength = strength;
        // Only size and strength are set here; layer, tool, fall-off and target stay as the test
        // last left them.
        pager->stamp(column, row, brush);
    }
    kafle::Brush brush;

    int16_t height(long column, long row) const
    {
        // The grid stores unsigned 16-bit values, so they are converted to signed before
        // comparing.
        return TerrainMath::sampleHeight(pager->getHeightmap()->getPixel(column, row));
    }
    std::vector<uint16_t> grid() const
    {
        const uint16_t* p = pager->getHeightmap()->getTerrainDataPtr();
        return std::vector<uint16_t>(p, p + 1000 * 1000);
    }
};

TEST_F(PagerBrush, SculptFallsOffLinearlyAndLeavesTheOuterTenth)
{
    start();
    // (13, 16) from the centre gives 169 + 256 = 425, just over 20 squared, while (12, 16) gives
    // exactly 400. The preset 7 shows that the stamp does not write there.
    pager->getHeightmap()->setPixel(513, 516, 7);
    // The weight is 1 - distance / radius: 10 of 20 gives 0.5 and 20 units. At distance 19 it is
    // 0.05, inside the outer tenth, and is treated as 0.
    draw(500, 500, 20, 40);
    const struct
    {
        long column, row;
        int16_t height;
        const char* why;
    } cases[] = {
        {500, 500, 40, "centre at full strength"},
        {510, 500, 20, "half the radius"},
        {490, 500, 20, "symmetric in -X"},
        {500, 510, 20, "symmetric in +Z"},
        {519, 500, 0, "outer tenth unchanged"},
        {512, 516, 0, "on the rim"},
        {513, 516, 7, "outside the disc"},
        {521, 500, 0, "beyond the radius"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(height(c.column, c.row), c.height) << c.why;

    draw(500, 500, 20, -40);
    // The first lowering brings the centre from 40 back to 0, the second to -40.
    draw(500, 500, 20, -40);
    EXPECT_EQ(height(500, 500), -40);
    EXPECT_EQ(pager->getHeightmap()->getPixel(500, 500), uint16_t(0xFFD8)) << "stored as the 16-bit pattern of -40";
    EXPECT_EQ(height(510, 500), -20);
}

TEST_F(PagerBrush, StrokeAtTheGridEdgeTouchesNothingOutside)
{
    start();
    draw(3, 500, 10, 40);
    EXPECT_EQ(height(3, 500), 40);
    EXPECT_GT(height(0, 500), 0) << "column 0 is inside the disc";
    // Columns -7..-1 of rows 490..510 would wrap onto the end of the row before.
    for (long row = 489; row <= 510; ++row)
        for (long column = 990; column < 1000; ++column)
            ASSERT_EQ(height(column, row), 0) << column << ", " << row;

    draw(999, 999, 10, 40);
    EXPECT_EQ(height(999, 999), 40);
    EXPECT_EQ(height(0, 0), 0) << "no wrap past the last sample";
}

TEST_F(PagerBrush, SculptSaturatesInsteadOfWrapping)
{
    start();
    pager->getHeightmap()->setPixel(100, 100, 32760);
    pager->getHeightmap()->setPixel(200, 200, -32760);
    // 32760 + 40 = 32800 does not fit in 16 signed bits and would wrap to a deep pit; it has to
    // stop at 32767.
    draw(100, 100, 3, 40);
    draw(200, 200, 3, -40);
    EXPECT_EQ(height(100, 100), 32767);
    EXPECT_EQ(height(200, 200), -32768);
}

TEST_F(PagerBrush, RadiusZeroStampsTheCentreAndNegativeRadiusNothing)
{
    start();
    draw(500, 500, 0, 25);
    EXPECT_EQ(height(500, 500), 25);
    EXPECT_EQ(height(501, 500), 0);
    EXPECT_EQ(height(500, 499), 0);

    const std::vector<uint16_t> before = grid();
    draw(500, 500, -5, 25);
    EXPECT_EQ(grid(), before);
}

TEST_F(PagerBrush, PaintAddsToTheLayerChannelAndClamps)
{
    writeImage("layers.png", 64, 64, 51, 51, 255);
    start("layers.png");
    const std::vector<uint16_t> heightsBefore = grid();
    const float step = 1.0f / 255.0f;
    for (int layer = 1; layer <= 3; ++layer)
    {
        // Each pass writes and reloads the image, so the previous layer's paint does not carry
        // over. The image reference is fetched again after the load.
        writeImage("layers.png", 64, 64, 51, 51, 255);
        pager->loadLayers("layers.png");
        Ogre::Image& image = pager->getLayerImage()->getImage();
        // The layer's channel, and the others that must stay put.
        auto channel = [&](unsigned x, unsigned y, int which) { return image.getColourAt(x, y, 0)[which]; };
        const int mine = layer - 1;

        brush.layer = layer;
        // Strength 150 is a gain of 0.5 at the centre. Two pixels out of five the fall-off is 0.6,
        // so 0.3 is added: 0.2 becomes 0.5, and blue, already full, stays at 1.
        draw(30, 30, 5, 150);
        const float start = mine == 2 ? 1.0f : 0.2f;
        EXPECT_NEAR(channel(30, 30, mine), std::min(1.0f, start + 0.5f), step) << "layer " << layer;
        EXPECT_NEAR(channel(32, 30, mine), std::min(1.0f, start + 0.3f), step) << "layer " << layer;
        // Colours are stored in 8 bits, so computed values may be off by one level. Half a level
        // is the tolerance where nothing may change.
        EXPECT_NEAR(channel(35, 30, mine), start, step / 2) << "rim gets nothing, layer " << layer;
        for (int other = 0; other < 3; ++other)
            if (other != mine)
            {
                EXPECT_NEAR(channel(30, 30, other), other == 2 ? 1.0f : 0.2f, step / 2) << "layer " << layer;
            }

        // A gain of -1 takes even a full channel to 0.
        draw(30, 30, 5, -300);
        EXPECT_EQ(channel(30, 30, mine), 0.0f) << "removing clamps at 0, layer " << layer;

        draw(0, 63, 5, 150); // reaches past two edges of the image
        EXPECT_GT(channel(0, 63, mine), start - step) << "layer " << layer;
    }
    EXPECT_EQ(grid(), heightsBefore) << "painting leaves the heightmap alone";
}

TEST_F(PagerBrush, UnknownLayerRewritesTheSameColours)
{
    writeImage("layers.png", 64, 64, 12, 34, 56);
    start("layers.png");
    Ogre::Image& image = pager->getLayerImage()->getImage();
    // Compares raw bytes, so a change of a single level in any channel would show.
    const std::vector<Ogre::uchar> before(image.getData(), image.getData() + image.getSize());
    for (int layer : {4, -1})
    {
        brush.layer = layer;
        draw(30, 30, 10, 150);
        EXPECT_EQ(std::vector<Ogre::uchar>(image.getData(), image.getData() + image.getSize()), before) << layer;
    }
}

TEST_F(PagerBrush, StampsWithTheChosenToolAndFalloff)
{
    writeImage("layers.png", 64, 64, 0, 0, 0);
    start("layers.png");
    // These defaults are checked before the test changes the brush.
    EXPECT_EQ(brush.tool, BrushTools::Tool::RaiseLower) << "the original brush at first";
    EXPECT_EQ(brush.falloff, BrushTools::Falloff::Linear);
    EXPECT_EQ(brush.size, 10);
    EXPECT_EQ(brush.strength, 50);

    brush.tool = BrushTools::Tool::SetHeight;
    brush.falloff = BrushTools::Falloff::Constant;
    brush.parameters.target = -250;
    // With this tool the strength is not a height to add: one stamp at 100 takes the samples from
    // 0 exactly to the target.
    draw(500, 500, 10, 100);
    EXPECT_EQ(height(500, 500), -250);
    EXPECT_EQ(height(510, 500), -250) << "constant fall-off reaches the rim";
    EXPECT_EQ(height(511, 500), 0);

    // Painting takes the fall-off too; the tool is for heights only.
    brush.layer = 2;
    draw(30, 30, 5, 150);
    Ogre::Image& image = pager->getLayerImage()->getImage();
    EXPECT_NEAR(image.getColourAt(35, 30, 0).g, 0.5f, 1.0f / 255.0f) << "constant: the rim at full gain";
    brush.falloff = BrushTools::Falloff::Constant;
    draw(30, 30, 5, -150);
    EXPECT_EQ(image.getColourAt(35, 30, 0).g, 0.0f) << "a negative strength removes the layer";
}
