#include "terrain/Heightmap.h"

#include "platform/HugePages.h"
#include "platform/SafeFile.h"
#include "terrain/TerrainMath.h"

#include <OgreArchive.h>
#include <OgreException.h>
#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>

#include <algorithm>
#include "Kafle.h"

namespace kafle
{

namespace
{
const char* const heightmapGroup = "General";

// The file holds little-endian samples.
void fromFileOrder(uint16_t* samples, size_t count)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    (void)samples;
    (void)count;
#else
    for (size_t k = 0; k < count; ++k)
        samples[k] = static_cast<uint16_t>((samples[k] >> 8) | (samples[k] << 8));
#endif
}

size_t cellCount(long width, long height)
{
    if (width <= 0 || height <= 0)
        return 0;
    return static_cast<size_t>(width) * static_cast<size_t>(height);
}
}

Heightmap::Heightmap() = default;

Heightmap::Heightmap(const std::string& name, long width, long height)
{
    loadTerrainData(name, width, height);
}

uint16_t* Heightmap::loadTerrainData(const std::string& name, long width, long height)
{
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    Ogre::DataStreamPtr opened = groups.openResource(name, heightmapGroup, nullptr, false);
    if (!opened)
        opened = groups.openResource(name, Ogre::RGN_AUTODETECT);

    const size_t count = cellCount(width, height);
    const size_t expected = count * 2;
    // Read straight into the grid: a big world's heightmap is hundreds of
    // megabytes, and a second buffer for the file's bytes would double that
    // while the editor starts.
    std::vector<uint16_t> grid;
    grid.reserve(count);
    preferHugePages(grid.data(), expected);
    grid.resize(count);
    const size_t got = expected == 0 ? 0 : opened->read(grid.data(), expected);
    char beyond = 0;
    const bool longer = got == expected && opened->read(&beyond, 1) == 1;
    opened->close();
    if (got % 2 != 0)
        grid[got / 2] = 0; // half a sample is a missing one
    fromFileOrder(grid.data(), got / 2);
    if (got < expected)
    {
        Ogre::LogManager::getSingleton().logMessage(
            "Terrain: heightmap '" + name + "' has " + std::to_string(got) + " bytes, expected " +
            std::to_string(expected) + " for " + std::to_string(width) + " x " +
            std::to_string(height) + " samples; the missing samples are 0");
    }
    else if (longer)
    {
        // a world description that states too small a size, most likely
        Ogre::LogManager::getSingleton().logMessage(
            "Terrain: heightmap '" + name + "' is longer than the " + std::to_string(expected) +
            " bytes of " + std::to_string(width) + " x " + std::to_string(height) +
            " samples; the rest is not used");
    }

    terrainData.swap(grid);
    this->width = static_cast<int32_t>(count ? width : 0);
    this->height = static_cast<int32_t>(count ? height : 0);
    this->name = name;
    stream = opened;
    return getTerrainDataPtr();
}

void Heightmap::saveTerrainData()
{
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    std::vector<unsigned char> bytes(terrainData.size() * 2);
    TerrainMath::encodeSamples(terrainData.data(), terrainData.size(), bytes.data());

    // The engine creates resources in the group's first writable location.
    // When the file already exists there as a plain file, write beside it and
    // swap it in, so a failed write never leaves a truncated heightmap behind.
    for (const auto& location : groups.getResourceLocationList(heightmapGroup))
    {
        const Ogre::Archive* archive = location.archive;
        if (archive->isReadOnly())
            continue;
        if (archive->getType() == "FileSystem" && archive->exists(name))
        {
            const std::string path = archive->getName() + "/" + name;
            if (!replaceFileContents(path, bytes.data(), bytes.size()))
                OGRE_EXCEPT(Ogre::Exception::ERR_CANNOT_WRITE_TO_FILE, "cannot write '" + path + "'",
                            "Heightmap::saveTerrainData");
            stream.reset();
            return;
        }
        break;
    }

    // Nothing there to lose: let the engine create (and index) the file.
    Ogre::DataStreamPtr out = groups.createResource(name, heightmapGroup, true);
    const size_t written = bytes.empty() ? 0 : out->write(bytes.data(), bytes.size());
    out->close();
    stream = out;
    if (written != bytes.size())
        OGRE_EXCEPT(Ogre::Exception::ERR_CANNOT_WRITE_TO_FILE,
                    "wrote " + std::to_string(written) + " of " + std::to_string(bytes.size()) +
                        " bytes of '" + name + "'",
                    "Heightmap::saveTerrainData");
}

std::string Heightmap::savePath() const
{
    for (const auto& location : Ogre::ResourceGroupManager::getSingleton().getResourceLocationList(heightmapGroup))
    {
        const Ogre::Archive* archive = location.archive;
        if (archive->isReadOnly())
            continue;
        if (archive->getType() == "FileSystem")
            return archive->getName() + "/" + name;
        break;
    }
    return std::string();
}

std::vector<unsigned char> Heightmap::fileBytes() const
{
    std::vector<unsigned char> bytes;
    fileBytesInto(bytes);
    return bytes;
}

void Heightmap::fileBytesInto(std::vector<unsigned char>& out) const
{
    const size_t size = terrainData.size() * 2;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // The file's byte order is the grid's own: one copy, without first
    // zeroing a buffer that a save of a big world makes on the frame thread.
    const unsigned char* grid = reinterpret_cast<const unsigned char*>(terrainData.data());
    if (out.size() == size)
        std::copy(grid, grid + size, out.begin());
    else
        out.assign(grid, grid + size);
#else
    out.resize(size);
    TerrainMath::encodeSamples(terrainData.data(), terrainData.size(), out.data());
#endif
}

bool Heightmap::setFileBytes(const std::vector<unsigned char>& bytes)
{
    if (bytes.size() != terrainData.size() * 2)
        return false;
    TerrainMath::decodeSamples(bytes.data(), bytes.size(), terrainData.data(), terrainData.size());
    return true;
}

uint16_t* Heightmap::setMapSize(long width, long height)
{
    const size_t count = cellCount(width, height);
    terrainData.assign(count, 0);
    this->width = static_cast<int32_t>(count ? width : 0);
    this->height = static_cast<int32_t>(count ? height : 0);
    return getTerrainDataPtr();
}

uint16_t Heightmap::getPixel(long column, long row) const
{
    if (!TerrainMath::insideGrid(column, row, width, height))
        return 0;
    return terrainData[TerrainMath::sampleIndex(column, row, width)];
}

void Heightmap::setPixel(long column, long row, int16_t value)
{
    if (!TerrainMath::insideGrid(column, row, width, height))
        return;
    terrainData[TerrainMath::sampleIndex(column, row, width)] = static_cast<uint16_t>(value);
}

} // namespace kafle
