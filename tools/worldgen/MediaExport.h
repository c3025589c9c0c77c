#pragma once

#include "Humanoid.h"
#include "MeshBuilder.h"

#include <cstdint>
#include <string>
#include <vector>

// Engine glue of the generator: turns built geometry into OGRE mesh and
// skeleton files and pixel buffers into image files. Needs a root with the
// default hardware buffer manager and an image codec.
namespace worldgen
{

// Writes `geometry` as a static mesh file; the mesh is named after the file.
void exportStaticMesh(const MeshBuilder& geometry, const std::string& path);

// Writes a character's mesh and its skeleton with the looping "Walk"
// animation. The mesh refers to the skeleton by `skeletonName`.
void exportCharacter(const Humanoid& character, const std::string& meshPath, const std::string& skeletonName,
                     const std::string& skeletonPath);

// Saves width x height RGB pixels (3 bytes each, row-major) in the format
// given by the file extension.
void saveRgbImage(const std::vector<std::uint8_t>& rgb, int width, int height, const std::string& path);

} // namespace worldgen
