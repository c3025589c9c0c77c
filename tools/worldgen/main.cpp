// Generates the binary media of the default world into a Media folder:
// models/ (meshes, skeletons), textures/ (ground and sky textures), the heightmap
// "mapa.bin" and the layer image "terrain.png". Deterministic: the same
// bytes on every run.
//
//   worldgen <media folder> <OGRE plug-in folder>
//   worldgen --size N[xM] --out DIR [--flat] [--force] [--plugins DIR]
//                                  a new world's heightmap, layer image and
//                                  description in DIR/Media (the rest of a world
//                                  folder comes from scripts/sync-world)
//   worldgen --height <x> <z>...   prints the ground height at world points
//                                  (for placing objects in scene files)

#include "GroundTextures.h"
#include "Heightfield.h"
#include "Humanoid.h"
#include "MediaExport.h"
#include "Props.h"
#include "SkyTexture.h"

#include "terrain/WorldDescription.h"

#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>

#include <filesystem>
#include <fstream>
#include <iostream>

using namespace kafle;

namespace
{

// Replaces whatever the file held before. Failures come out as std::runtime_error, which
// withEngine turns into a message and exit status 1.
void writeBytes(const std::vector<std::uint8_t>& bytes, const std::string& path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open already sets the stream's error state and makes the write do nothing, so this
    // one test covers both calls.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

// Must run inside withEngine, which sets up the OGRE managers and the image codec. Unlike
// generateWorld, it writes straight to the final names and replaces existing files without asking.
void generate(const std::string& media)
{
    using namespace worldgen;
    const std::string models = media + "/models/";
    const std::string textures = media + "/textures/";
    // Also creates the media folder itself, which the heightmap and layer image below are written
    // into.
    std::filesystem::create_directories(models);
    std::filesystem::create_directories(textures);

    // The skeleton is named twice, as a bare file name and as the path under models/; change both
    // together.
    exportCharacter(buildHumanoid(ninjaStyle()), models + "ninja.mesh", "ninja.skeleton", models + "ninja.skeleton");
    exportCharacter(buildHumanoid(villagerStyle()), models + "villager.mesh", "villager.skeleton",
                    models + "villager.skeleton");
    exportCharacter(buildHumanoid(farmerStyle()), models + "farmer.mesh", "farmer.skeleton",
                    models + "farmer.skeleton");

    exportStaticMesh(buildPointerSphere(), models + "sphere.mesh");
    exportStaticMesh(buildBroadleafTree(), models + "tree.mesh");
    exportStaticMesh(buildPine(), models + "pine.mesh");
    exportStaticMesh(buildRock(), models + "rock.mesh");
    exportStaticMesh(buildBroadleafTreeFar(), models + "tree_far.mesh");
    exportStaticMesh(buildPineFar(), models + "pine_far.mesh");
    exportStaticMesh(buildRockFar(), models + "rock_far.mesh");
    exportStaticMesh(buildHouse(), models + "house.mesh");
    exportStaticMesh(buildCrate(), models + "crate.mesh");
    exportStaticMesh(buildLampPost(), models + "lamppost.mesh");
    exportStaticMesh(buildWell(), models + "well.mesh");

    // The same size goes to the maker and, as width and height, to the saver. They have to agree,
    // or the pixel data would not match the image's dimensions.
    const int size = 1024;
    saveRgbImage(makeDirtTexture(size), size, size, textures + "Dirt.jpg");
    saveRgbImage(makeRockTexture(size), size, size, textures + "terr_rock6.jpg");
    saveRgbImage(makeGrassTexture(size), size, size, textures + "grass_1024.jpg");
    saveRgbImage(makeSkyTexture(512), 512, 512, textures + "sky.jpg");

    // One set of heights feeds both the heightmap and the layer image, so the painted ground
    // matches the relief.
    const std::vector<std::int16_t> heights = generateHeightmap(worldSamples, worldSamples);
    writeBytes(encodeHeightmap(heights), media + "/mapa.bin");
    saveRgbImage(generateLayerImage(heights, worldSamples, worldSamples), worldSamples, worldSamples,
                 media + "/terrain.png");
}

struct NewWorld
{
    // Zero means that no --size was read; readSize sets both sides or throws.
    int width = 0, height = 0;
    std::string out;
    bool flat = false;
    bool force = false;
    std::string plugins = OGRE_PLUGIN_DIR;
};

// "4096" or "4096x2048"; throws std::invalid_argument with the reason.
void readSize(const std::string& text, NewWorld& world)
{
    // Without an 'x' this is npos, and substr(0, npos) below yields the whole text.
    const size_t x = text.find('x');
    // "4096" gives 4096 for both sides and "4096x2048" one each. "4096x" leaves the second side
    // empty and "1x2x3" leaves "2x3", and the check below rejects both.
    const std::string sides[2] = {text.substr(0, x), x == std::string::npos ? text.substr(0) : text.substr(x + 1)};
    int* targets[2] = {&world.width, &world.height};
    for (int k = 0; k < 2; ++k)
    {
        // Digits only, so signs, spaces and fractions are refused. At most nine digits means
        // 999999999 at the largest, which fits even a 32-bit long, so stol cannot overflow.
        if (sides[k].empty() || sides[k].size() > 9 || sides[k].find_first_not_of("0123456789") != std::string::npos)
            throw std::invalid_argument("--size " + text + ": not N or NxM in whole samples");
        const long side = std::stol(sides[k]);
        // An empty answer from sideProblem means the side is acceptable.
        if (!WorldDescription::sideProblem("", side).empty())
            throw std::invalid_argument("--size " + text + ": a world is 256 to 8192 samples on each side");
        *targets[k] = int(side);
    }
}

// Throws std::invalid_argument for any bad command line, which main answers with the usage text.
// If an option is repeated, the last one wins.
NewWorld readNewWorld(int argc, char** argv)
{
    NewWorld world;
    for (int i = 1; i < argc; ++i)
    {
        const std::string a = argv[i];
        // An option that needs a value but comes last matches no branch below and ends up in the
        // final else as incomplete.
        const bool hasValue = i + 1 < argc;
        if (a == "--size" && hasValue)
            readSize(argv[++i], world);
        else if (a == "--out" && hasValue)
            world.out = argv[++i];
        else if (a == "--plugins" && hasValue)
            world.plugins = argv[++i];
        else if (a == "--flat")
            world.flat = true;
        else if (a == "--force")
            world.force = true;
        else
            throw std::invalid_argument("unknown or incomplete option '" + a + "'");
    }
    // Testing the width is enough, because readSize never returns with only one side set.
    if (world.width == 0 || world.out.empty())
        throw std::invalid_argument("--size and --out are both needed");
    return world;
}

// Writes through a temporary name and renames, so an interrupted run leaves
// no half file under the real name.
void commit(const std::string& temporary, const std::string& path)
{
    // With an error_code, rename reports failure here instead of throwing, so the message can name
    // the target file.
    std::error_code failed;
    std::filesystem::rename(temporary, path, failed);
    if (failed)
        throw std::runtime_error("cannot write " + path + ": " + failed.message());
}

// Writes all three files under temporary names before the first rename, so a failure while
// generating leaves an existing world's files as they were.
void generateWorld(const NewWorld& world)
{
    using namespace worldgen;
    const std::string media = world.out + "/Media";
    // Only mapa.bin decides whether a world is already there; terrain.png and world.cfg are not
    // looked at.
    if (!world.force && std::filesystem::exists(media + "/mapa.bin"))
        throw std::runtime_error(media + "/mapa.bin exists; --force replaces that world's terrain");
    std::filesystem::create_directories(media);

    std::cout << "worldgen: " << world.width << " x " << world.height << (world.flat ? " flat" : "")
              << " world in " << world.out << "\nworldgen: heights..." << std::endl;
    const std::vector<std::int16_t> heights =
        world.flat ? flatHeightmap(world.width, world.height) : generateHeightmap(world.width, world.height);
    writeBytes(encodeHeightmap(heights), media + "/mapa.bin.part");
    std::cout << "worldgen: layer image..." << std::endl;
    // This temporary name keeps .png at the end, unlike the other two, because OGRE chooses an
    // image codec by the file extension.
    saveRgbImage(generateLayerImage(heights, world.width, world.height), world.width, world.height,
                 media + "/terrain.part.png");
    WorldDescription description;
    description.width = world.width;
    description.height = world.height;
    {
        // The block closes the stream before the rename below, since Windows can refuse to rename
        // an open file. The explicit flush brings out write errors while they can still be
        // reported.
        std::ofstream text(media + "/world.cfg.part");
        text << description.text();
        if (!text.flush())
            throw std::runtime_error("cannot write " + media + "/world.cfg");
    }
    // Three separate renames, not one atomic step: a stop between them can leave new files beside
    // old ones.
    commit(media + "/mapa.bin.part", media + "/mapa.bin");
    commit(media + "/terrain.part.png", media + "/terrain.png");
    commit(media + "/world.cfg.part", media + "/world.cfg");
    std::cout << "worldgen: done" << std::endl;
}

// Runs the job with just enough of OGRE to build and save media, without a window. Returns 0, or 1
// after printing the message of an exception from the plug-in load or the job.
template <typename Job> int withEngine(const std::string& plugins, Job job)
{
    // Created before Root, which then uses this log manager instead of making its own, and deleted
    // only after Root is gone.
    auto* log = new Ogre::LogManager();
    log->createLog("worldgen.log", true, false, true); // no console, no file
    int status = 0;
    {
        Ogre::Root root("", "", "");
        Ogre::MaterialManager::getSingleton().initialise();
        // Keeps mesh buffers in main memory, as no render system is loaded to provide them.
        // Declared after root, so it is destroyed first.
        Ogre::DefaultHardwareBufferManager buffers;
        try
        {
            // FreeImage: the only codec here that writes JPEG.
            root.loadPlugin(plugins + "/Codec_FreeImage");
            job();
        }
        catch (const std::exception& e)
        {
            std::cerr << "worldgen: " << e.what() << "\n";
            status = 1;
        }
        // Meshes hold buffers from the manager above, so they must go before the block ends and
        // destroys it. This also runs after a failed job.
        Ogre::MeshManager::getSingleton().removeAll();
        Ogre::SkeletonManager::getSingleton().removeAll();
    }
    delete log;
    return status;
}

const char* const USAGE =
    "usage: worldgen --size N[xM] --out DIR [--flat] [--force] [--plugins DIR]\n"
    "         a new world of N x M samples (256 to 8192 each; N alone: square) in DIR/Media:\n"
    "         heightmap, layer image and world.cfg; --flat makes level ground, --force\n"
    "         replaces an existing heightmap, --plugins names OGRE's plug-in folder\n"
    "       worldgen --height X Z [X Z ...]\n"
    "         the default land's ground height at world points\n"
    "       worldgen MEDIA_FOLDER OGRE_PLUGIN_FOLDER\n"
    "         the default world's generated media (what the build runs)\n"
    "       worldgen --help\n";

} // namespace

int main(int argc, char** argv)
{
    // Needs no OGRE, so it is answered before the engine starts. With fewer than two coordinates,
    // --height falls through to the option parser, which rejects it.
    if (argc >= 4 && std::string(argv[1]) == "--height")
    {
        // Takes arguments in pairs; a last X without a Z is ignored, so "1 2 3" prints one line.
        for (int i = 2; i + 1 < argc; i += 2)
        {
            const float x = std::stof(argv[i]), z = std::stof(argv[i + 1]);
            std::cout << x << " " << z << " " << worldgen::terrainHeight(x, z) << "\n";
        }
        return 0;
    }
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))
    {
        std::cout << USAGE;
        return 0;
    }
    // rfind with position 0 can match only at the start, so this asks whether the argument begins
    // with "--".
    if (argc >= 2 && std::string(argv[1]).rfind("--", 0) == 0)
    {
        // Options are parsed before the engine starts: a bad command line returns 2, a failed run
        // 1.
        NewWorld world;
        try
        {
            world = readNewWorld(argc, argv);
        }
        catch (const std::invalid_argument& e)
        {
            std::cerr << "worldgen: " << e.what() << "\n" << USAGE;
            return 2;
        }
        // Capturing by reference is fine because withEngine runs the job before it returns.
        return withEngine(world.plugins, [&] { generateWorld(world); });
    }
    if (argc != 3)
    {
        std::cerr << USAGE;
        return 2;
    }
    return withEngine(argv[2], [&] { generate(argv[1]); });
}
