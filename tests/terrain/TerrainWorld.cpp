/*
 * Helper code for the terrain tests: it writes heightmaps and layer images into the scratch
 * world's Media folder and reads built pages back for checking. A test writes its files first,
 * then calls openFolder so the resource group sees them, and only then loads terrain.
 * writeHeightmap builds its bytes in memory and leaves the file to writeBytes, while writeImage
 * saves through OGRE. Set-up and tear-down add nothing to the scratch world's own.
 */
#include "TerrainWorld.h"

#include "terrain/TerrainPage.h"

#include <OgreEntity.h>
#include <OgreSubMesh.h>

#include <OgreHighLevelGpuProgramManager.h>

#include <cstring>
#include <fstream>

using namespace kafle;

void TerrainWorld::SetUp()
{
    ScratchWorld::SetUp();
}

void TerrainWorld::TearDown()
{
    ScratchWorld::TearDown();
}

std::vector<float> TerrainWorld::pageHeights(const kafle::TerrainPage* page)
{
    const Ogre::VertexData* data = page->getEntity()->getMesh()->sharedVertexData;
    Ogre::HardwareVertexBufferSharedPtr buffer = data->vertexBufferBinding->getBuffer(0);
    // Copies vertex buffer 0 to memory and takes four bytes at offset 4 of each vertex: y, the
    // second float of a position that must open the vertex. Another vertex layout would need
    // another offset.
    std::vector<float> out(data->vertexCount);
    std::vector<unsigned char> bytes(buffer->getSizeInBytes());
    buffer->readData(0, bytes.size(), bytes.data());
    for (size_t v = 0; v < out.size(); ++v)
        std::memcpy(&out[v], bytes.data() + v * buffer->getVertexSize() + 4, 4);
    return out;
}

void TerrainWorld::openFolder()
{
    reindex();
    initialiseGroups();
}

void TerrainWorld::writeBytes(const std::string& file, const std::vector<unsigned char>& bytes) const
{
    std::ofstream out(path(file), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path(file);
}

std::vector<unsigned char> TerrainWorld::readBytes(const std::string& file) const
{
    // A file that cannot be opened gives an empty vector, the same as an empty file.
    std::ifstream in(path(file), std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void TerrainWorld::writeHeightmap(const std::string& file, int width, int height, uint16_t raw) const
{
    std::vector<unsigned char> bytes(size_t(width) * size_t(height) * 2);
    for (size_t k = 0; k < bytes.size(); k += 2)
    {
        // Low byte first, whatever the machine's own order: a raw 258 is stored as 2, then 1.
        bytes[k] = static_cast<unsigned char>(raw & 0xFF);
        bytes[k + 1] = static_cast<unsigned char>(raw >> 8);
    }
    writeBytes(file, bytes);
}

void TerrainWorld::writeImage(const std::string& file, unsigned width, unsigned height, unsigned char r,
                              unsigned char g, unsigned char b) const
{
    Ogre::Image image(Ogre::PF_BYTE_RGB, width, height);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            image.setColourAt(Ogre::ColourValue(r / 255.0f, g / 255.0f, b / 255.0f), x, y, 0);
    image.save(path(file));
}

void TerrainWorld::declareTerrainPrograms()
{
    auto& programs = Ogre::HighLevelGpuProgramManager::getSingleton();
    programs.createProgram("TerrainVP", "General", "glsl", Ogre::GPT_VERTEX_PROGRAM);
    programs.createProgram("TerrainFP", "General", "glsl", Ogre::GPT_FRAGMENT_PROGRAM);
    programs.createProgram("TerrainChunkVP", "General", "glsl", Ogre::GPT_VERTEX_PROGRAM);
}
