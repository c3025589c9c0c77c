#pragma once

#include <OgreDataStream.h>

#include <cstdint>
#include <string>
#include <vector>
#include "Kafle.h"

namespace kafle
{

// The heightmap: width x height signed 16-bit heights in one row-major grid,
// loaded from and saved to a raw little-endian resource file ("mapa.bin").
// Addressed in samples only (column, row); pages map world units onto it.
class Heightmap
{
public:
    Heightmap();
    // Loads the resource name as a width x height grid.
    Heightmap(const std::string& name, long width, long height);

    Heightmap(const Heightmap&) = delete;
    Heightmap& operator=(const Heightmap&) = delete;

    // Reads the resource name (group "General", else any group) into a new
    // grid. A short file leaves the missing samples at 0 and logs a warning.
    uint16_t* loadTerrainData(const std::string& name, long width, long height);
    // Writes the grid back to the loaded name in the first writable location
    // of group "General". The old file is replaced only once the new one is
    // complete.
    void saveTerrainData();
    // Where saveTerrainData writes: the file in the first writable location
    // of group "General" when that is a folder; empty otherwise.
    std::string savePath() const;
    // The grid as the file holds it: little-endian 16-bit samples.
    std::vector<unsigned char> fileBytes() const;
    // The same into `out`, reusing its memory when it already has the size.
    void fileBytesInto(std::vector<unsigned char>& out) const;
    // Takes the samples of a heightmap file of this grid's size; false (and
    // nothing changed) for any other length.
    bool setFileBytes(const std::vector<unsigned char>& bytes);

    // A new all-zero grid of the given size.
    uint16_t* setMapSize(long width, long height);

    // Raw 16 bits of a sample; 0 outside the grid.
    uint16_t getPixel(long column, long row) const;
    // Stores a height; cells outside the grid are ignored.
    void setPixel(long column, long row, int16_t value);

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    uint16_t* getTerrainDataPtr() { return terrainData.empty() ? nullptr : terrainData.data(); }
    Heightmap* getHeightmap() { return this; }
    const std::string& getName() const { return name; }

private:
    std::vector<uint16_t> terrainData;
    int32_t height = 0;
    int32_t width = 0;
    std::string name;
    Ogre::DataStreamPtr stream;
};

} // namespace kafle
