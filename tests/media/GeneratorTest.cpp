// The media generator: repeatable output and sound pieces.

#include "GroundTextures.h"
#include "Heightfield.h"
#include "Humanoid.h"
#include "Noise.h"
#include "Props.h"
#include "SkyTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/wait.h>

namespace
{

using namespace worldgen;
namespace fs = std::filesystem;

// The build puts the generator beside the default world.
const std::string generator = std::string(KAFLE_WORLD_DIR) + "/../tools/worldgen/worldgen";

// A file that cannot be opened comes back as an empty vector, not as an error, so callers have to
// compare the contents or check for emptiness.
std::vector<char> readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Generator, TwoRunsWriteIdenticalFiles)
{
    // The process id keeps test runs going on at the same time apart; the removal below clears
    // what an earlier process with the same id may have left.
    const fs::path base = fs::temp_directory_path() / ("kafle-worldgen-" + std::to_string(::getpid()));
    fs::remove_all(base);
    const fs::path first = base / "a", second = base / "b";
    for (const fs::path& out : {first, second})
    {
        // The quotes keep a path with spaces one argument for the shell. OGRE_PLUGIN_DIR is a
        // string literal that the preprocessor joins to its neighbours.
        const std::string command = "\"" + generator + "\" \"" + out.string() + "\" \"" OGRE_PLUGIN_DIR "\"";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    int files = 0;
    for (const auto& f : fs::recursive_directory_iterator(first))
    {
        if (!f.is_regular_file())
            continue;
        ++files;
        const fs::path relative = fs::relative(f.path(), first);
        SCOPED_TRACE(relative.string());
        const std::vector<char> a = readFile(f.path());
        // Also needed for the comparison below: a file missing from the second run reads as empty,
        // and can only differ from a if a is not empty.
        EXPECT_FALSE(a.empty());
        EXPECT_TRUE(a == readFile(second / relative));
    }
    // Without this an empty output directory would pass, as the loop would compare nothing.
    EXPECT_GT(files, 0);
    fs::remove_all(base);
}

// 64-bit FNV-1a. The cast matters where char is signed: a byte of 0xFF would otherwise widen to 64
// set bits and change the whole hash. The multiplication is meant to wrap.
uint64_t fnv1a(const std::vector<char>& bytes)
{
    uint64_t h = 0xcbf29ce484222325ull;
    for (char c : bytes)
        h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return h;
}

// Returns the generator's exit code, or -1 if the command did not end by exiting. The shell splits
// arguments at spaces, so one string can hold several options. Output is thrown away.
int runGenerator(const std::string& arguments)
{
    const std::string command = "\"" + generator + "\" " + arguments + " >/dev/null 2>&1";
    // system returns a wait status, not the exit code; the macros below take the code out of it.
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// New worlds of a chosen size: the 1000 one is the shipped world's terrain
// byte for byte, a small one has no mountains, a flat one is flat, and bad
// requests create nothing.
TEST(Generator, NewWorldsOfAChosenSize)
{
    const fs::path base = fs::temp_directory_path() / ("kafle-newworld-" + std::to_string(::getpid()));
    fs::remove_all(base);

    ASSERT_EQ(runGenerator("--size 1000 --out " + (base / "a").string()), 0);
    const std::vector<char> heights = readFile(base / "a/Media/mapa.bin");
    // The shipped world's heightmap as it was before sizes could change.
    EXPECT_EQ(fnv1a(heights), 0xcfb2ea9e400c9ffeull);
    EXPECT_TRUE(heights == readFile(fs::path(KAFLE_WORLD_DIR) / "Media/mapa.bin"));
    EXPECT_TRUE(fs::exists(base / "a/Media/terrain.png"));
    const std::vector<char> description = readFile(base / "a/Media/world.cfg");
    EXPECT_NE(std::string(description.begin(), description.end()).find("width = 1000\nheight = 1000\n"),
              std::string::npos);

    // Relies on the run above having created the world. Exit code 1 stands for a refusal to
    // overwrite, 2 for bad options; the next run gets past the refusal with --force.
    EXPECT_EQ(runGenerator("--size 1000 --out " + (base / "a").string()), 1) << "an existing world is kept";
    EXPECT_EQ(runGenerator("--size 1000 --out " + (base / "a").string() + " --force --flat"), 0);
    const std::vector<char> flat = readFile(base / "a/Media/mapa.bin");
    // 1000 x 1000 samples of two bytes each.
    ASSERT_EQ(flat.size(), 2000000u);
    EXPECT_TRUE(std::all_of(flat.begin(), flat.end(), [](char c) { return c == 0; }));

    ASSERT_EQ(runGenerator("--size 300x256 --out " + (base / "small").string()), 0);
    const std::vector<std::int16_t> small = generateHeightmap(300, 256);
    const std::vector<char> smallFile = readFile(base / "small/Media/mapa.bin");
    const std::vector<std::uint8_t> expected = encodeHeightmap(small);
    EXPECT_TRUE(smallFile == std::vector<char>(expected.begin(), expected.end()));
    // The land keeps its world positions: the small map is the middle of the
    // shipped one (whose mountains lie farther north than it reaches).
    const std::vector<std::int16_t> shipped = generateHeightmap(1000, 1000);
    for (int r = 0; r < 256; ++r)
        for (int c = 0; c < 300; ++c)
            ASSERT_EQ(small[size_t(r) * 300 + size_t(c)], shipped[size_t(r + 372) * 1000 + size_t(c + 350)])
                << c << ", " << r;

    // 255 is one below the 256 accepted above, and 8193 one too many; the others are malformed
    // sizes and an unknown option. Each string ends in --out so that the path can be appended.
    for (const char* bad : {"--size 255 --out", "--size 8193 --out", "--size 4k --out", "--size 512x --out",
                            "--size 512 --bogus --out"})
    {
        EXPECT_EQ(runGenerator(std::string(bad) + " " + (base / "bad").string()), 2) << bad;
        // The cases share one directory, which has to stay absent through all of them.
        EXPECT_FALSE(fs::exists(base / "bad")) << bad;
    }
    fs::remove_all(base);
}

// Asking for help is not a mistake: the usage on standard output, exit 0. A
// mistake still gets the usage, on standard error, and exit 2.
TEST(Generator, HelpPrintsTheUsage)
{
    for (const char* ask : {"--help", "-h"})
    {
        // Standard error is dropped, so usage printed there would leave text empty and fail the
        // checks below.
        FILE* out = ::popen(("\"" + generator + "\" " + ask + " 2>/dev/null").c_str(), "r");
        ASSERT_NE(out, nullptr);
        std::string text;
        char buffer[256];
        // fgets returns at most 255 characters at a time, so longer lines arrive in pieces and are
        // joined here.
        while (std::fgets(buffer, sizeof buffer, out))
            text += buffer;
        const int status = ::pclose(out);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ask << " (was: unknown or incomplete option)";
        // Searching backwards from position 0 can only match at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(text.rfind("usage: worldgen --size N[xM] --out DIR", 0), 0u) << text;
        EXPECT_NE(text.find("--height"), std::string::npos) << text;
    }
    EXPECT_EQ(runGenerator("--help --size 300"), 2) << "help takes no other options";
}

TEST(Noise, PeriodicNoiseWraps)
{
    for (int period : {1, 4, 7})
        for (float x : {0.1f, 1.7f, 3.3f})
        {
            // Keeps y off whole numbers for these x. Gradient noise is zero at lattice points,
            // where the comparison would hold without any wrapping.
            const float y = 0.45f * x + 0.2f;
            EXPECT_NEAR(gradientNoise(x, y, 9u, period), gradientNoise(x + period, y, 9u, period), 1e-4f);
            // Going down by a period reaches negative coordinates, such as 0.245 - 4 = -3.755, so
            // wrapping has to work below zero as well.
            EXPECT_NEAR(gradientNoise(x, y, 9u, period), gradientNoise(x, y - period, 9u, period), 1e-4f);
        }
}

// Mean absolute difference between neighbouring columns (or rows) a and b.
double edgeDifference(const std::vector<std::uint8_t>& rgb, int size, int a, int b, bool columns)
{
    double sum = 0.0;
    for (int i = 0; i < size; ++i)
        for (int ch = 0; ch < 3; ++ch)
        {
            // Pixels are stored row by row, three bytes each. When comparing columns, i walks down
            // the rows and a stays the column; otherwise a is the row and i walks along it.
            const std::size_t pa = columns ? (static_cast<std::size_t>(i) * size + a) : (static_cast<std::size_t>(a) * size + i);
            const std::size_t pb = columns ? (static_cast<std::size_t>(i) * size + b) : (static_cast<std::size_t>(b) * size + i);
            sum += std::abs(static_cast<int>(rgb[3 * pa + ch]) - static_cast<int>(rgb[3 * pb + ch]));
        }
    return sum / (size * 3);
}

// A texture tiles when the step from its last column or row back to its first is no rougher than
// the steps inside it. The seam is therefore measured against the texture's own average step: with
// an average of 4, it must stay below 6.
TEST(GroundTextures, TileWithoutVisibleSeams)
{
    const int size = 256;
    const struct
    {
        const char* name;
        std::function<std::vector<std::uint8_t>(int)> make;
        // Set lower for the sky, which may be smoother than the ground textures.
        double minDetail; // mean step between neighbouring pixels
    } textures[] = {{"dirt", makeDirtTexture, 1.0},
                    {"rock", makeRockTexture, 1.0},
                    {"grass", makeGrassTexture, 1.0},
                    {"sky", makeSkyTexture, 0.3}};
    for (const auto& t : textures)
    {
        SCOPED_TRACE(t.name);
        const std::vector<std::uint8_t> rgb = t.make(size);
        ASSERT_EQ(rgb.size(), static_cast<std::size_t>(size * size * 3));
        for (bool columns : {true, false})
        {
            double inner = 0.0;
            for (int k = 0; k + 1 < size; ++k)
                inner += edgeDifference(rgb, size, k, k + 1, columns);
            // size pixels in a line have size - 1 neighbouring pairs; the pair that wraps round is
            // the seam and is measured separately.
            inner /= size - 1;
            const double seam = edgeDifference(rgb, size, size - 1, 0, columns);
            EXPECT_GT(inner, t.minDetail) << "flat texture";
            EXPECT_LT(seam, 1.5 * inner) << (columns ? "left/right seam" : "top/bottom seam");
        }
    }
}

// Back faces are culled: every triangle must wind counter-clockwise seen
// from the side its normals point to, or the model shows holes.
TEST(Models, TrianglesFaceTheirNormals)
{
    const struct
    {
        const char* name;
        // buildHumanoid takes a style and returns more than a mesh, so the last two rows wrap it
        // in lambdas to fit this signature.
        std::function<MeshBuilder()> build;
    } models[] = {
        {"sphere", buildPointerSphere},
        {"tree", buildBroadleafTree},
        {"pine", buildPine},
        {"rock", buildRock},
        {"house", buildHouse},
        {"crate", buildCrate},
        {"lamp post", buildLampPost},
        {"well", buildWell},
        {"ninja", [] { return buildHumanoid(ninjaStyle()).geometry; }},
        {"villager", [] { return buildHumanoid(villagerStyle()).geometry; }},
    };
    for (const auto& m : models)
    {
        SCOPED_TRACE(m.name);
        const MeshBuilder g = m.build();
        std::size_t wrong = 0, checked = 0;
        for (const MeshBuilder::Part& part : g.parts())
            for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3)
            {
                const MeshVertex& a = part.vertices[part.indices[i]];
                const MeshVertex& b = part.vertices[part.indices[i + 1]];
                const MeshVertex& c = part.vertices[part.indices[i + 2]];
                // For corners in counter-clockwise order the cross product points towards the
                // viewer, so it should agree with the stored normals.
                const Ogre::Vector3 face = (b.position - a.position).crossProduct(c.position - a.position);
                // A triangle with almost no area has no dependable direction, so it is left out of
                // the count.
                if (face.squaredLength() < 1e-8f)
                    continue;
                ++checked;
                // The three normals are summed because on a rounded surface each corner leans its
                // own way. A face exactly at right angles to the sum counts as wrong too.
                if (face.dotProduct(a.normal + b.normal + c.normal) <= 0.0f)
                    ++wrong;
            }
        // Keeps an empty mesh, or one of slivers alone, from passing with nothing checked.
        EXPECT_GT(checked, 0u);
        EXPECT_EQ(wrong, 0u) << "of " << checked;
    }
}

TEST(Models, CharactersFaceNegativeZ)
{
    // Toes point forward: the feet reach further towards -Z than towards +Z.
    for (const HumanoidStyle& style : {ninjaStyle(), villagerStyle(), farmerStyle()})
    {
        const Humanoid h = buildHumanoid(style);
        // Both start at the origin, so a model without vertices on the foot bones leaves 0 < -5
        // and fails.
        float front = 0.0f, back = 0.0f;
        for (const MeshBuilder::Part& part : h.geometry.parts())
            for (const MeshVertex& v : part.vertices)
                if (v.bone == BoneFootL || v.bone == BoneFootR)
                {
                    front = std::min(front, v.position.z);
                    back = std::max(back, v.position.z);
                }
        // The toes must reach at least 5 units farther than the heels: heels at 8 need toes beyond
        // -13.
        EXPECT_LT(front, -back - 5.0f);
    }
}

TEST(Models, LampPostStandsBelowItsLantern)
{
    const Ogre::AxisAlignedBox box = buildLampPost().bounds();
    // The model's origin is up at the lantern, so the foot lies about lampHeight below zero and
    // only the top rises above it.
    EXPECT_NEAR(box.getMinimum().y, -lampHeight, 25.0f);
    EXPECT_GT(box.getMaximum().y, 0.0f);
}

} // namespace
