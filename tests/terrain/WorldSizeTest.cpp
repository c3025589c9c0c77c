// Worlds of any size from 256 to 8192 samples a side: the pages tile the whole
// map with the centre at world (0, 0), the pages at the edges of a map that is
// not a whole number of pages wide show its last samples, and addressing,
// brush and ground queries reach every corner.

#include "TerrainWorld.h"

#include "terrain/ChunkGeometry.h"
#include "terrain/LayerImage.h"
#include "terrain/TerrainPage.h"
#include "terrain/TerrainPager.h"
#include "terrain/Heightmap.h"
#include "terrain/TerrainMath.h"

#include <OgreEntity.h>
#include <OgreTextureManager.h>

#include <memory>

using namespace kafle;

namespace
{
constexpr int kSamples = 50; // samples a page
constexpr float kStep = 20;  // world units a sample

struct SizeCase
{
    int size;
    int firstPage, lastPage; // page indices that show any of the map
};
// Counted from the middle sample, 128 of 256, page -3 begins at 128 - 150 = -22 and page 2 at 228,
// so both hang over the edge. 1000 divides evenly, from page -10 at sample 0 to page 9 at 950.
const SizeCase kSizes[] = {{256, -3, 2}, {1000, -10, 9}, {1024, -11, 10}, {4096, -41, 40}};
} // namespace

TEST(WorldSize, PagesTileEverySampleOnceAtAnySize)
{
    // The size plus one brings in odd maps, such as 257, where the middle sample does not split
    // the map evenly. The table has no page range for those, so only the tiling is checked.
    for (const SizeCase& c : kSizes)
        for (int size : {c.size, c.size + 1})
        {
            // Counts how many pages show each sample: 0 would be a gap between pages and 2 an
            // overlap.
            std::vector<int> shown(size_t(size), 0);
            int first = 1 << 30, last = -(1 << 30);
            // Far more pages than the map needs are tried, so a page wrongly taken as on the grid
            // well outside it would move first or last.
            for (int i = -size; i <= size; ++i)
            {
                const int start = TerrainMath::firstSample(i, kSamples, size);
                if (!TerrainMath::pageOnGrid(start, kSamples, size))
                    continue;
                first = std::min(first, i);
                last = std::max(last, i);
                // An edge page may begin before sample 0 or run past the last one, so its span is
                // cut to the map before counting.
                for (int k = std::max(0, start); k < std::min(size, start + kSamples); ++k)
                    ++shown[size_t(k)];
            }
            for (int k = 0; k < size; ++k)
                ASSERT_EQ(shown[size_t(k)], 1) << "size " << size << ", sample " << k;
            if (size == c.size)
            {
                EXPECT_EQ(first, c.firstPage) << size;
                EXPECT_EQ(last, c.lastPage) << size;
            }
        }
}

// A pager over a size x size heightmap in memory, every sample 7.
class SizedWorld : public TerrainWorld
{
protected:
    void TearDown() override
    {
        // The pages were given the pager's heightmap and layer image, and both pages and pager
        // were given a node of the scene. They go in that order, while what they were built on
        // still exists.
        pages.clear();
        pager.reset();
        TerrainWorld::TearDown();
    }
    void start(int size, bool withLayers)
    {
        // loadTerrain reads a tiny 2 x 2 file, then the grid is set to the real size in memory and
        // filled with 7. No full-size heightmap file is written, which for 4096 x 4096 would be 32
        // MB.
        writeHeightmap("mapa.bin", 2, 2, 0);
        if (withLayers)
            writeImage("terrain.png", unsigned(size), unsigned(size), 10, 20, 30);
        openFolder();
        // clearScene destroys the node of an earlier round, so each start makes a new one.
        root = sceneManager->getRootSceneNode()->createChildSceneNode("Kafle");
        pager.reset(new kafle::TerrainPager(root));
        pager->loadTerrain("mapa.bin", 2, 2);
        uint16_t* grid = pager->getHeightmap()->setMapSize(size, size);
        std::fill(grid, grid + size_t(size) * size, uint16_t(7));
        if (withLayers)
            pager->loadLayers("terrain.png");
    }
    // Makes page (i, j) on its own; 1 when it is on the map, -1 when not.
    int add(int i, int j)
    {
        // The page is kept in the list even when add returns -1, so pages.back() is the page made
        // last, on the map or not.
        pages.emplace_back(new kafle::TerrainPage(root, pager->getHeightmap(), pager->getLayerImage(), false));
        // 1000 world units over 50 samples is the 20 units a sample of kStep.
        pages.back()->setPlainSize(1000, kSamples);
        return pages.back()->add(i, j);
    }

    Ogre::SceneNode* root = nullptr;
    std::unique_ptr<kafle::TerrainPager> pager;
    std::vector<std::unique_ptr<kafle::TerrainPage>> pages;
};

TEST_F(SizedWorld, EdgePagesStandAndLiftWhatTheyShowOfTheMap)
{
    for (const SizeCase& c : kSizes)
    {
        SCOPED_TRACE("size " + std::to_string(c.size));
        // Several sizes run in one test, so the last round's pages and pager are dropped before
        // clearScene removes the nodes under them.
        pages.clear();
        pager.reset();
        sceneManager->clearScene();
        start(c.size, false);
        for (int corner : {c.firstPage, c.lastPage})
        {
            ASSERT_EQ(add(corner, corner), 1) << "corner page " << corner;
            const std::vector<float> y = pageHeights(pages.back().get());
            // 50 samples a side need 51 vertices a side to close the last cell: 51 x 51 = 2601 for
            // the lattice, then 4 x 51 = 204 for the skirt, 2805 in all.
            const size_t lattice = size_t(kSamples + 1) * size_t(kSamples + 1);
            ASSERT_EQ(y.size(), lattice + 4 * size_t(kSamples + 1)) << "the lattice, then its skirt";
            const auto end = y.begin() + std::ptrdiff_t(lattice);
            // The map is filled with 7, not 0, so a lifted vertex can be told from one past the
            // map. Any third height makes the two counts fall short of the lattice.
            const size_t lifted = size_t(std::count(y.begin(), end, 7.0f));
            const size_t past = size_t(std::count(y.begin(), end, 0.0f));
            EXPECT_EQ(lifted + past, lattice) << "a vertex shows its sample, or stays at 0 past the map";
            EXPECT_GT(lifted, 0u) << "the page shows the map's last samples";
            // below the page's lowest vertex: those at 0 past the map, if any
            const float skirt = (past > 0 ? 0.0f : 7.0f) - SKIRT_DEPTH;
            for (auto s = end; s != y.end(); ++s)
                EXPECT_EQ(*s, skirt) << "skirt vertex " << s - end;
        }
        EXPECT_EQ(add(c.firstPage - 1, 0), -1);
        EXPECT_EQ(add(0, c.lastPage + 1), -1);
    }
}

TEST_F(SizedWorld, AddressingBrushAndGroundReachEveryCorner)
{
    for (const SizeCase& c : kSizes)
    {
        SCOPED_TRACE("size " + std::to_string(c.size));
        pager.reset();
        sceneManager->clearScene();
        start(c.size, false);
        const float half = float(c.size / 2);
        // For size 256, low is -128 x 20 = -2560 and high is 127 x 20 + 19.9 = 2559.9, just inside
        // the last sample, 255.
        const float low = -half * kStep, high = (float(c.size - 1) - half) * kStep + 19.9f;
        const struct
        {
            // Column goes with x and row with z; the points with unequal coordinates would show a
            // swap. A sample covers the 20 units from its own position upwards, so 19.9 is still
            // the middle sample and 20 the next. -1 must round down to half - 1, not towards zero
            // to half.
            float x, z, column, row;
        } points[] = {{0, 0, half, half},
                      {-1, -1, half - 1, half - 1},
                      {19.9f, 20, half, half + 1},
                      {low, low, 0, 0},
                      {high, high, float(c.size - 1), float(c.size - 1)},
                      {low, high, 0, float(c.size - 1)}};
        for (const auto& p : points)
            EXPECT_EQ(pager->getPixeltoVertexCoords(p.x, p.z), Ogre::Vector2(p.column, p.row)) << p.x << ", " << p.z;

        Heightmap* terrain = pager->getHeightmap();
        const long last = c.size - 1;
        kafle::Brush brush;
        brush.strength = 5;
        for (long corner : {0L, last})
        {
            // The stamp adds the strength to the height, 7 + 5 = 12. The ground query below relies
            // on the stamp at the last corner having been made.
            pager->stamp(corner, corner, brush);
            EXPECT_EQ(terrain->getPixel(corner, corner), 7 + 5) << "the brush reaches the corner";
        }
        float ground = 0;
        EXPECT_TRUE(pager->groundCeiling(high, high, ground));
        EXPECT_EQ(ground, 12.0f);
        // 40 units are two samples beyond the last one.
        EXPECT_FALSE(pager->groundCeiling(high + 40, high + 40, ground)) << "past the map";
    }
}

TEST_F(SizedWorld, EdgePagesOfAnUnevenMapGetAPageSizedBlendTexture)
{
    // Declared once, before the loop, since both sizes can use the same programs and a second one
    // of the same name would clash.
    declareTerrainPrograms();
    for (int size : {256, 1024})
    {
        SCOPED_TRACE("size " + std::to_string(size));
        pages.clear();
        pager.reset();
        sceneManager->clearScene();
        start(size, true);
        const int lastPage = size == 256 ? 2 : 10;
        // The map's first page is -lastPage - 1: pages -3 and 2 for 256, -11 and 10 for 1024, as
        // in kSizes. These pages hang over the edge.
        for (int corner : {-lastPage - 1, lastPage})
        {
            ASSERT_EQ(add(corner, corner), 1);
            const std::string name = "AlphaBlendTexture" + pages.back()->getId()->name;
            const Ogre::TexturePtr blend = Ogre::TextureManager::getSingleton().getByName(name);
            ASSERT_TRUE(blend) << name;
            // The texture must keep the full 50 x 50 of a page even where part of the page lies
            // past the map; the layer image is 256 or 1024 a side.
            EXPECT_EQ(blend->getWidth(), unsigned(kSamples)) << "not the whole layer image";
            EXPECT_EQ(blend->getHeight(), unsigned(kSamples));
        }
        pages.clear();
    }
}
