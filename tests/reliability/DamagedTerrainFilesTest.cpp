#include "TerrainWorldFolder.h"

#include "terrain/LayerImage.h"
#include "terrain/TerrainPager.h"
#include "terrain/Heightmap.h"
#include "world/WorldLayout.h"

#include <memory>

using namespace kafle;

namespace
{
const int mapSize = 200; // samples each way: 4 x 4 pages of 50

std::string heightmapBytes(size_t count)
{
    std::string bytes(count, '\0');
    for (size_t k = 0; k < count; ++k)
        bytes[k] = char(k % 7);
    return bytes;
}

// Start-up as world creation does it: the pager, then the heightmap and the
// layer image, then pages around the viewer.
using DamagedTerrainFiles = TerrainWorldFolder;

// The world cannot start without these: an engine exception naming the file,
// which the entry point shows in its message box.
TEST_F(DamagedTerrainFiles, UnusableFilesStopStartUpWithTheFileNamed)
{
    const std::string png = pngBytes(mapSize, mapSize);
    const struct
    {
        const char* why;
        const char* file; // written as `bytes`, or not at all when null
        std::string bytes;
        const char* loads; // the file start-up loads
    } cases[] = {
        {"heightmap missing", nullptr, "", "mapa.bin"},
        {"layer image missing", nullptr, "", "terrain.png"},
        {"layer image empty", "terrain.png", "", "terrain.png"},
        {"layer image not an image", "terrain.png", "mapa.bin, not a picture\n", "terrain.png"},
        {"layer image cut after the header", "terrain.png", png.substr(0, 40), "terrain.png"},
        {"layer image cut in the pixels", "terrain.png", png.substr(0, png.size() / 2), "terrain.png"},
        {"layer image of another format's magic", "terrain.png", "GIF89a" + std::string(100, '\x01'),
         "terrain.png"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        std::filesystem::remove(media("terrain.png"));
        if (c.file)
            put(c.file, c.bytes);
        else
            reindex();
        try
        {
            if (std::string(c.loads) == "mapa.bin")
                pager->loadTerrain("mapa.bin", mapSize, mapSize);
            else
                pager->loadLayers("terrain.png");
            ADD_FAILURE() << "loaded without complaint";
        }
        catch (const Ogre::Exception& e)
        {
            EXPECT_NE(e.getFullDescription().find(c.loads), std::string::npos) << e.getFullDescription();
        }
        if (std::string(c.loads) == "mapa.bin")
            EXPECT_EQ(pager->getHeightmap(), nullptr);
        else
            EXPECT_EQ(pager->getLayerImage(), nullptr);
    }
}

// Files the world can live with: a line in the log, and pages, brush and
// save all still work over the whole map.
TEST_F(DamagedTerrainFiles, UsableDamageIsLoggedAndTheWorldGoesOn)
{
    const size_t exact = size_t(mapSize) * mapSize * 2;
    const struct
    {
        const char* why;
        size_t heightmapBytes;
        unsigned imageWidth, imageHeight;
        std::vector<std::string> line; // parts of the expected log line; empty: none expected
    } cases[] = {
        {"empty heightmap", 0, mapSize, mapSize, {"mapa.bin", "0 bytes", "expected"}},
        {"one byte heightmap", 1, mapSize, mapSize, {"mapa.bin", "1 bytes", "expected"}},
        {"odd length heightmap", exact - 1, mapSize, mapSize, {"mapa.bin", "expected"}},
        {"half heightmap", exact / 2, mapSize, mapSize, {"mapa.bin", "expected"}},
        {"long heightmap", exact * 2 + 3, mapSize, mapSize, {"mapa.bin", "longer than the 80000 bytes", "not used"}},
        {"smaller layer image", exact, mapSize / 2, mapSize / 2, {"terrain.png", "100 x 100"}},
        {"one pixel layer image", exact, 1, 1, {"terrain.png", "1 x 1"}},
        {"one row short layer image", exact, mapSize, mapSize - 1, {"terrain.png", "200 x 199"}},
        {"larger layer image", exact, mapSize * 2, mapSize + 5, {"terrain.png", "400 x 205"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        logLines.clear();
        pager = std::make_unique<kafle::TerrainPager>(sceneManager->getSceneNode("Kafle"));
        writeBytes(media("mapa.bin"), heightmapBytes(c.heightmapBytes));
        put("terrain.png", pngBytes(c.imageWidth, c.imageHeight));

        ASSERT_NO_THROW(pager->loadTerrain("mapa.bin", mapSize, mapSize));
        ASSERT_NO_THROW(pager->loadLayers("terrain.png"));
        if (c.line.empty())
            EXPECT_FALSE(logged({"mapa.bin"}) || logged({"terrain.png"}));
        else
            EXPECT_TRUE(logged(c.line));
        EXPECT_EQ(pager->getHeightmap()->getWidth(), mapSize);

        // Pages over every corner of the map, painted and sculpted at the corners.
        for (float x : {-100.0f, 1900.0f, -2100.0f})
            for (float z : {-100.0f, 1900.0f, -2100.0f})
            {
                EXPECT_NO_THROW(pager->followViewer(Ogre::Vector3(x, 0, z)));
                EXPECT_FALSE(pager->getPages().empty());
            }
        for (int layer = 0; layer <= 3; ++layer)
        {
            kafle::Brush brush;
            brush.layer = layer;
            brush.size = 12;
            brush.strength = 40;
            for (long at : {0L, long(mapSize) - 1})
                pager->stamp(at, at, brush);
        }
        pager->refreshSamples(0, 0, mapSize, mapSize, true);
        EXPECT_NO_THROW(pager->getLayerImage()->save(kafle::WorldLayout().layers()));
        EXPECT_NO_THROW(pager->getHeightmap()->saveTerrainData());
        EXPECT_EQ(readBytes(media("mapa.bin")).size(), exact);
        pager->removeAllPlanes();
    }
}
}
