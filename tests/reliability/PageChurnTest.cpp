#include "TerrainWorldFolder.h"

#include "terrain/TerrainPager.h"
#include "terrain/Heightmap.h"

#include <malloc.h>
#include <memory>

using namespace kafle;

namespace
{

// What a page registers with the engine, counted.
struct Registered
{
    size_t pages, meshes, materials, textures, entities, nodes;
    bool operator==(const Registered& o) const
    {
        return pages == o.pages && meshes == o.meshes && materials == o.materials && textures == o.textures &&
               entities == o.entities && nodes == o.nodes;
    }
};

std::ostream& operator<<(std::ostream& out, const Registered& r)
{
    return out << r.pages << " pages, " << r.meshes << " meshes, " << r.materials << " materials, " << r.textures
               << " textures, " << r.entities << " entities, " << r.nodes << " nodes";
}

class PageChurn : public TerrainWorldFolder
{
protected:
    void SetUp() override
    {
        TerrainWorldFolder::SetUp();
        writeBytes(media("mapa.bin"), std::string(size_t(1000) * 1000 * 2, '\0'));
        put("terrain.png", pngBytes(1000, 1000));
        pager->loadTerrain("mapa.bin", 1000, 1000);
        pager->loadLayers("terrain.png");
    }

    static size_t registered(Ogre::ResourceManager& manager)
    {
        size_t n = 0;
        for (auto it = manager.getResourceIterator(); it.hasMoreElements(); it.moveNext())
            ++n;
        return n;
    }
    Registered count() const
    {
        const size_t entities = sceneManager->getMovableObjects("Entity").size();
        return {pager->getPages().size(),
                registered(Ogre::MeshManager::getSingleton()),
                registered(Ogre::MaterialManager::getSingleton()),
                registered(Ogre::TextureManager::getSingleton()),
                entities,
                tiles->getChildren().size()};
    }

    // Across the whole map and back: a diagonal, the edges and the far corners.
    void roundTrip()
    {
        const float path[][2] = {{0, 0},         {-9800, -9800}, {9800, -9800}, {9800, 9800}, {-9800, 9800},
                                 {-9800, -9800}, {9800, 9800},   {0, 0}};
        for (size_t k = 0; k + 1 < sizeof path / sizeof path[0]; ++k)
            for (int step = 0; step < 20; ++step)
            {
                const float t = float(step) / 20.0f;
                pager->followViewer(Ogre::Vector3(path[k][0] + (path[k + 1][0] - path[k][0]) * t, 0,
                                                 path[k][1] + (path[k + 1][1] - path[k][1]) * t));
            }
        pager->followViewer(Ogre::Vector3(0, 0, 0));
        // Deleted materials' passes are freed when a frame is rendered; stand in for the frames.
        Ogre::Pass::processPendingPassUpdates();
    }
};

TEST_F(PageChurn, EveryPageGivesBackWhatItRegistered)
{
    const Registered empty = count();
    pager->followViewer(Ogre::Vector3(0, 0, 0));
    const Registered first = count();
    ASSERT_EQ(first.pages, 69u);
    // What one page holds, from the first disc; the rest (ground textures
    // the page materials name) is shared and registered once.
    auto perPage = [&](size_t now, size_t before) { return (now - before) / first.pages; };
    const Registered page{1, perPage(first.meshes, empty.meshes), perPage(first.materials, empty.materials),
                          perPage(first.textures, empty.textures), perPage(first.entities, empty.entities),
                          perPage(first.nodes, empty.nodes)};
    ASSERT_EQ(page.meshes, 1u);
    ASSERT_EQ(page.entities, 1u);
    auto expected = [&](size_t pages) {
        return Registered{pages,
                          first.meshes + (pages - first.pages) * page.meshes,
                          first.materials + (pages - first.pages) * page.materials,
                          first.textures + (pages - first.pages) * page.textures,
                          first.entities + (pages - first.pages) * page.entities,
                          first.nodes + (pages - first.pages) * page.nodes};
    };

    roundTrip();
    const Registered settled = count();
    logLines.clear();
    logLines.shrink_to_fit();
    const size_t heapAfterFirst = mallinfo2().uordblks;
    for (int trip = 2; trip <= 5; ++trip)
    {
        roundTrip();
        logLines.clear(); // the fixture's own copy of the log is not the pager's memory
        logLines.shrink_to_fit();
        SCOPED_TRACE(trip);
        EXPECT_EQ(count(), settled) << "back at the start, as after the first trip";
        EXPECT_EQ(count(), expected(count().pages)) << "nothing is left behind by deleted pages";
    }
    // Heap in use after four more trips: within 256 kB of before. Each trip
    // makes and deletes some 200 pages; a leak of even 300 bytes a page shows.
    const size_t heapAfterLast = mallinfo2().uordblks;
    EXPECT_LT(heapAfterLast, heapAfterFirst + 256 * 1024) << heapAfterFirst << " -> " << heapAfterLast;

    pager->removeAllPlanes();
    EXPECT_EQ(count(), expected(0));
}

} // namespace
