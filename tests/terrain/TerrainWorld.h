#pragma once

#include "support/ScratchWorld.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kafle
{
class TerrainPage;
}

// The scratch world (ScratchWorld) with what terrain tests write into it:
// heightmaps and layer images, in the fixture's scene.
class TerrainWorld : public ScratchWorld
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the group see the files written so far and initialises the
    // groups; call after writing the files the test loads.
    void openFolder();
    // Path of a file in the world's Media folder.
    std::string path(const std::string& file) const { return media(file); }
    void writeBytes(const std::string& file, const std::vector<unsigned char>& bytes) const;
    std::vector<unsigned char> readBytes(const std::string& file) const;
    // A heightmap file of width x height samples, every sample raw.
    void writeHeightmap(const std::string& file, int width, int height, uint16_t raw) const;
    // An RGB layer image of the given size, every pixel (r, g, b).
    void writeImage(const std::string& file, unsigned width, unsigned height, unsigned char r,
                    unsigned char g, unsigned char b) const;
    // Vertex heights (y) of a page's mesh, by vertex index.
    static std::vector<float> pageHeights(const kafle::TerrainPage* page);
    // Stand-ins for the terrain shader programs, so page materials build
    // without a render system.
    void declareTerrainPrograms();
};
