#include "TerrainWorld.h"

#include "terrain/DistantTerrain.h"
#include "terrain/Heightmap.h"
#include "terrain/LayerImage.h"
#include "terrain/TerrainChunk.h"
#include "terrain/TerrainPage.h"
#include "terrain/TerrainPager.h"

#include <OgreEntity.h>

#include <map>
#include <memory>
#include <set>
#include <utility>

using namespace kafle;

// A pager over a 1000 x 1000 map of zeros with a black layer image, its
// distant ground made by the first view.
class DistantGround : public TerrainWorld
{
protected:
    void SetUp() override
    {
        TerrainWorld::SetUp();
        writeHeightmap("mapa.bin", 2, 2, 0);
        writeImage("terrain.png", 1000, 1000, 0, 0, 0);
        declareTerrainPrograms();
        openFolder();
        root = sceneManager->getRootSceneNode()->createChildSceneNode("Kafle");
        pager = std::make_unique<TerrainPager>(root);
        pager->loadTerrain("mapa.bin", 2, 2);
        pager->getHeightmap()->setMapSize(1000, 1000);
        pager->loadLayers("terrain.png");
    }
    void TearDown() override
    {
        pager.reset();
        TerrainWorld::TearDown();
    }
    void view(const Ogre::Vector3& at)
    {
        pager->followViewer(at);
        pager->updateView(at);
    }
    // Pages of the map drawn, by what draws them: 'p' a page with every
    // sample, 'c' a chunk; each page of the map should be drawn once.
    std::map<std::pair<int32_t, int32_t>, std::string> drawn() const
    {
        std::map<std::pair<int32_t, int32_t>, std::string> pages;
        for (const TerrainPage* page : pager->getPages())
            if (page->isShown())
                pages[{page->getI(), page->getJ()}] += "p";
        const DistantTerrain* distant = pager->getDistantTerrain();
        const LodQuadtree& tree = distant->lod();
        for (const LodTile& t : tree.tiles())
        {
            const TerrainChunk* chunk = distant->findChunk(t.level, t.a, t.b);
            if (!chunk || !chunk->isVisible())
                continue;
            for (int32_t a = t.a << t.level; a < (t.a + 1) << t.level; ++a)
                for (int32_t b = t.b << t.level; b < (t.b + 1) << t.level; ++b)
                    if (a < 20 && b < 20)
                        pages[{tree.firstPageI() + a, tree.firstPageJ() + b}] += "c";
        }
        return pages;
    }
    uint16_t* grid() { return pager->getHeightmap()->getTerrainDataPtr(); }

    Ogre::SceneNode* root = nullptr;
    std::unique_ptr<TerrainPager> pager;
};

// From any place the whole map is drawn, each page once: the pages next to
// the viewer with every sample, the rest by chunks; the pages loaded for
// editing but not drawn stay loaded (picked, walked on).
TEST_F(DistantGround, TheWholeMapIsDrawnOnceFromAnywhere)
{
    const Ogre::Vector3 places[] = {{120, 150, 340}, {-9900, 100, 9900}, {0, 30000, 0}, {4000, 800, -2500}};
    for (const Ogre::Vector3& at : places)
    {
        view(at);
        const auto pages = drawn();
        EXPECT_EQ(pages.size(), 400u) << at;
        for (const auto& [page, by] : pages)
            EXPECT_EQ(by.size(), 1u) << at << ": page " << page.first << ", " << page.second << " drawn by " << by;
        size_t shownPages = 0;
        for (const TerrainPage* page : pager->getPages())
            shownPages += page->isShown();
        EXPECT_LE(shownPages, 4u) << at;
        EXPECT_GE(pager->getPages().size(), 15u) << at << ": the editing disc stays loaded";
    }
    // near the ground the page under the viewer is drawn with every sample
    view(Ogre::Vector3(120, 150, 340));
    EXPECT_TRUE(pager->getPlaneFromList(0, 0)->isShown());
    EXPECT_TRUE(pager->getPlaneFromList(0, 0)->getEntity()->isVisible());
    EXPECT_FALSE(pager->getPlaneFromList(3, 3)->isShown());
    EXPECT_NE(pager->getPlaneFromList(3, 3), nullptr);
}

// A sculpt anywhere — an import, an undo — reaches the chunks that show its
// samples at once: their vertices and their bounds.
TEST_F(DistantGround, EditsReachTheChunksThatShowThem)
{
    for (const Ogre::Vector3& at : {Ogre::Vector3(0, 30000, 0), Ogre::Vector3(-2000, 120, 3000)})
  {
    view(at);
    const DistantTerrain* distant = pager->getDistantTerrain();
    ASSERT_GT(distant->shownChunks(), 0u);
    // a raised block far from the viewer's pages: samples 760..840 x 60..140
    for (long r = 60; r < 140; ++r)
        for (long c = 760; c < 840; ++c)
            grid()[r * 1000 + c] = 3000;
    pager->refreshSamples(760, 60, 840, 140, true);
    bool seen = false;
    for (const LodTile& t : distant->lod().tiles())
    {
        const TerrainChunk* chunk = distant->findChunk(t.level, t.a, t.b);
        if (chunk == nullptr)
        {
            EXPECT_TRUE(t.page) << "only a page drawn with every sample has no chunk";
            continue;
        }
        const ChunkPlacement& p = chunk->getPlacement();
        // a chunk shows the block when one of its vertices stands on it
        bool column = false, row = false;
        for (int k = 0; k <= p.cells; ++k)
        {
            column = column || (p.firstColumn + k * p.step >= 760 && p.firstColumn + k * p.step < 840);
            row = row || (p.firstRow + k * p.step >= 60 && p.firstRow + k * p.step < 140);
        }
        if (!(column && row))
        {
            EXPECT_EQ(chunk->geometry().maxY, 0.0f);
            continue;
        }
        seen = true;
        EXPECT_EQ(chunk->geometry().maxY, 3000.0f) << "level " << t.level;
        EXPECT_GE(chunk->getEntity()->getMesh()->getBounds().getMaximum().y, 3000.0f);
    }
    EXPECT_TRUE(seen) << at;
    // undone: back to flat everywhere
    for (long r = 60; r < 140; ++r)
        for (long c = 760; c < 840; ++c)
            grid()[r * 1000 + c] = 0;
    pager->refreshSamples(760, 60, 840, 140, true);
    for (const LodTile& t : distant->lod().tiles())
        if (const TerrainChunk* chunk = distant->findChunk(t.level, t.a, t.b))
        {
            EXPECT_EQ(chunk->geometry().maxY, 0.0f) << at;
        }
  }
}

// Chunks left behind are kept for a while, then dropped; the count stays
// bounded however far one travels.
TEST_F(DistantGround, ChunksLeftBehindAreDropped)
{
    for (int step = 0; step < 1400; ++step)
    {
        const float t = float(step) / 1400.0f;
        view(Ogre::Vector3(-9500 + 19000 * t, 120, -9500 + 19000 * std::fabs(std::sin(t * 9))));
    }
    EXPECT_LT(pager->getDistantTerrain()->cachedChunks(), 400u);
    EXPECT_GT(pager->getDistantTerrain()->shownChunks(), 0u);
}
