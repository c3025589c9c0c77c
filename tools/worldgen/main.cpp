// Generates the binary media of the default world into a Media folder:
// models/ (meshes, skeletons), textures/ (ground and sky textures), the heightmap
// "mapa.bin" and the layer image "terrain.png". Deterministic: the same
// bytes on every run.
//
//   worldgen <media folder> <OGRE plug-in folder>
//   worldgen --height <x> <z>...   prints the ground height at world points
//                                  (for placing objects in scene files)

#include "GroundTextures.h"
#include "Heightfield.h"
#include "Humanoid.h"
#include "MediaExport.h"
#include "Props.h"
#include "SkyTexture.h"

#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>

#include <filesystem>
#include <fstream>
#include <iostream>

namespace
{

void writeBytes(const std::vector<std::uint8_t>& bytes, const std::string& path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void generate(const std::string& media)
{
    using namespace worldgen;
    const std::string models = media + "/models/";
    const std::string textures = media + "/textures/";
    std::filesystem::create_directories(models);
    std::filesystem::create_directories(textures);

    exportCharacter(buildHumanoid(ninjaStyle()), models + "ninja.mesh", "ninja.skeleton", models + "ninja.skeleton");
    exportCharacter(buildHumanoid(villagerStyle()), models + "villager.mesh", "villager.skeleton",
                    models + "villager.skeleton");
    exportCharacter(buildHumanoid(farmerStyle()), models + "farmer.mesh", "farmer.skeleton",
                    models + "farmer.skeleton");

    exportStaticMesh(buildPointerSphere(), models + "sphere.mesh");
    exportStaticMesh(buildBroadleafTree(), models + "tree.mesh");
    exportStaticMesh(buildPine(), models + "pine.mesh");
    exportStaticMesh(buildRock(), models + "rock.mesh");
    exportStaticMesh(buildHouse(), models + "house.mesh");
    exportStaticMesh(buildCrate(), models + "crate.mesh");
    exportStaticMesh(buildLampPost(), models + "lamppost.mesh");
    exportStaticMesh(buildWell(), models + "well.mesh");

    const int size = 1024;
    saveRgbImage(makeDirtTexture(size), size, size, textures + "Dirt.jpg");
    saveRgbImage(makeRockTexture(size), size, size, textures + "terr_rock6.jpg");
    saveRgbImage(makeGrassTexture(size), size, size, textures + "grass_1024.jpg");
    saveRgbImage(makeSkyTexture(512), 512, 512, textures + "sky.jpg");

    const std::vector<std::int16_t> heights = generateHeightmap(worldSamples, worldSamples);
    writeBytes(encodeHeightmap(heights), media + "/mapa.bin");
    saveRgbImage(generateLayerImage(heights, worldSamples, worldSamples), worldSamples, worldSamples,
                 media + "/terrain.png");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 4 && std::string(argv[1]) == "--height")
    {
        for (int i = 2; i + 1 < argc; i += 2)
        {
            const float x = std::stof(argv[i]), z = std::stof(argv[i + 1]);
            std::cout << x << " " << z << " " << worldgen::terrainHeight(x, z) << "\n";
        }
        return 0;
    }
    if (argc != 3)
    {
        std::cerr << "usage: worldgen <media folder> <OGRE plug-in folder>\n";
        return 2;
    }
    auto* log = new Ogre::LogManager();
    log->createLog("worldgen.log", true, false, true); // no console, no file
    int status = 0;
    {
        Ogre::Root root("", "", "");
        Ogre::MaterialManager::getSingleton().initialise();
        Ogre::DefaultHardwareBufferManager buffers;
        try
        {
            // FreeImage: the only codec here that writes JPEG.
            root.loadPlugin(std::string(argv[2]) + "/Codec_FreeImage");
            generate(argv[1]);
        }
        catch (const std::exception& e)
        {
            std::cerr << "worldgen: " << e.what() << "\n";
            status = 1;
        }
        Ogre::MeshManager::getSingleton().removeAll();
        Ogre::SkeletonManager::getSingleton().removeAll();
    }
    delete log;
    return status;
}
