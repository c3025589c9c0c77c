/*
 * Runs a heightmap through real raw files: load, read and change samples, save, and compare the
 * bytes on disk. A test puts its file in the world folder before openFolder, then builds the
 * Heightmap from a file name and a grid size, since the file itself holds nothing but samples.
 * Files longer or shorter than the grid, a missing file, cells outside the grid and a change of
 * grid size are covered too.
 */
#include "TerrainWorld.h"

#include "terrain/Heightmap.h"
#include "terrain/TerrainMath.h"

#include <filesystem>

using namespace kafle;

class HeightmapFiles : public TerrainWorld
{
};

TEST_F(HeightmapFiles, FullSizeLoadAndSaveAreByteIdentical)
{
    // 1000 x 1000 samples of two bytes each.
    std::vector<unsigned char> bytes(2000000);
    uint32_t seed = 12345;
    for (unsigned char& b : bytes)
    {
        // A fixed seed gives the same bytes on every run; the top byte is taken because the low
        // bits of such a generator repeat after short periods.
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<unsigned char>(seed >> 24);
    }
    writeBytes("mapa.bin", bytes);
    openFolder();

    Heightmap terrain("mapa.bin", 1000, 1000);
    ASSERT_EQ(terrain.getWidth(), 1000);
    ASSERT_EQ(terrain.getHeight(), 1000);
    EXPECT_EQ(terrain.getPixel(999, 999), bytes[1999998] | (bytes[1999999] << 8));
    // With the file gone, the bytes compared below can only come from the save.
    std::remove(path("mapa.bin").c_str());
    terrain.saveTerrainData();
    EXPECT_EQ(readBytes("mapa.bin"), bytes);
    EXPECT_FALSE(std::filesystem::exists(path("mapa.bin.saving"))) << "no temporary file left";
}

TEST_F(HeightmapFiles, SamplesReadLittleEndianAndSigned)
{
    // Low byte first, row by row: 0x0001 and 0xFFFF in row 0, 0x8000 and 0x7FFF in row 1.
    writeBytes("m.bin", {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x7F});
    openFolder();
    Heightmap terrain("m.bin", 2, 2);
    EXPECT_EQ(terrain.getPixel(0, 0), 1);
    EXPECT_EQ(terrain.getPixel(1, 0), 0xFFFF);
    EXPECT_EQ(TerrainMath::sampleHeight(terrain.getPixel(1, 0)), -1);
    EXPECT_EQ(TerrainMath::sampleHeight(terrain.getPixel(0, 1)), -32768);
    EXPECT_EQ(TerrainMath::sampleHeight(terrain.getPixel(1, 1)), 32767);
}

TEST_F(HeightmapFiles, SampleAddressIsColumnPlusRowTimesWidth)
{
    writeHeightmap("m.bin", 10, 4, 0);
    openFolder();
    Heightmap terrain("m.bin", 10, 4);
    terrain.setPixel(3, 2, 0x1234);
    // 2 * 10 + 3 = 23, so the sample takes bytes 46 and 47 of the file.
    EXPECT_EQ(terrain.getTerrainDataPtr()[23], 0x1234);
    terrain.saveTerrainData();
    const std::vector<unsigned char> saved = readBytes("m.bin");
    ASSERT_EQ(saved.size(), 80u);
    EXPECT_EQ(saved[46], 0x34);
    EXPECT_EQ(saved[47], 0x12);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), 0), 78);

    Heightmap reloaded("m.bin", 10, 4);
    EXPECT_EQ(reloaded.getPixel(3, 2), 0x1234);
    EXPECT_FALSE(Ogre::ResourceGroupManager::getSingleton().resourceExists("General", "m.bin.saving"));
}

TEST_F(HeightmapFiles, SetPixelOutsideTheGridChangesNothing)
{
    writeHeightmap("m.bin", 10, 4, 7);
    openFolder();
    Heightmap terrain("m.bin", 10, 4);
    const std::vector<uint16_t> before(terrain.getTerrainDataPtr(), terrain.getTerrainDataPtr() + 40);
    // {10, 0} and {-1, 1} would come to indices 10 and 9, inside the array of 40, so column and
    // row must each be checked, not just the index.
    const long cells[][2] = {{-1, 0}, {10, 0}, {0, 4}, {0, -1}, {-1, 1}, {10, 3}};
    for (const auto& c : cells)
        terrain.setPixel(c[0], c[1], -3);
    EXPECT_EQ(std::vector<uint16_t>(terrain.getTerrainDataPtr(), terrain.getTerrainDataPtr() + 40), before);
    EXPECT_EQ(terrain.getPixel(-1, 0), 0);
    EXPECT_EQ(terrain.getPixel(10, 0), 0);
}

TEST_F(HeightmapFiles, LongerFileIsSavedBackAtGridSize)
{
    // 91 bytes, 11 more than the grid's 80.
    std::vector<unsigned char> bytes(10 * 4 * 2 + 11, 0x05);
    writeBytes("m.bin", bytes);
    openFolder();
    Heightmap terrain("m.bin", 10, 4);
    EXPECT_EQ(terrain.getPixel(9, 3), 0x0505);
    terrain.saveTerrainData();
    EXPECT_EQ(readBytes("m.bin"), std::vector<unsigned char>(80, 0x05));
}

TEST_F(HeightmapFiles, ShortFileIsZeroFilledWithAWarning)
{
    // Two whole samples and half of a third: the lone 0x07 must not show up in sample 2.
    writeBytes("short.bin", {0x09, 0x00, 0x08, 0x00, 0x07});
    openFolder();
    Heightmap terrain("short.bin", 3, 2);
    EXPECT_EQ(terrain.getPixel(0, 0), 9);
    EXPECT_EQ(terrain.getPixel(1, 0), 8);
    for (long c = 2; c < 6; ++c)
        EXPECT_EQ(terrain.getPixel(c % 3, c / 3), 0) << "sample " << c;
    const std::string log = logText();
    EXPECT_NE(log.find("'short.bin' has 5 bytes, expected 12"), std::string::npos) << log;
}

TEST_F(HeightmapFiles, MissingFileRaisesFileNotFound)
{
    openFolder();
    EXPECT_THROW(Heightmap("absent.bin", 4, 4), Ogre::FileNotFoundException);
}

TEST_F(HeightmapFiles, SetMapSizeGivesAZeroGrid)
{
    writeHeightmap("m.bin", 10, 4, 0x4444);
    openFolder();
    Heightmap terrain("m.bin", 10, 4);
    const uint16_t* grid = terrain.setMapSize(5, 3);
    EXPECT_EQ(terrain.getWidth(), 5);
    EXPECT_EQ(terrain.getHeight(), 3);
    EXPECT_EQ(std::count(grid, grid + 15, 0), 15);
    terrain.setPixel(4, 2, 1);
    // The returned pointer is the live grid: (4, 2) is 2 * 5 + 4 = 14.
    EXPECT_EQ(grid[14], 1);
    terrain.setPixel(5, 2, 1);
    // Column 5 is one past the width, so sample 14 is still the only one set.
    EXPECT_EQ(std::count(grid, grid + 15, 0), 14);
}
