// forestgen SCENE_IN SCENE_OUT HEIGHTMAP WIDTH HEIGHT COUNT [SEED]
//
// Copies the scene file SCENE_IN to SCENE_OUT with COUNT more objects
// (trees, pines and rocks in turn, as the object files make them: joint
// nodes with one entity, obstacles, casting shadows) spread evenly at
// random over the map, each standing on the ground of the heightmap
// (WIDTH x HEIGHT samples of 16 bits), turned at random about the vertical
// and sized 0.8 to 1.2. The same seed gives the same file.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "terrain/GroundSurface.h"

int main(int argc, char** argv)
{
    if (argc < 7)
    {
        std::cerr << "usage: forestgen SCENE_IN SCENE_OUT HEIGHTMAP WIDTH HEIGHT COUNT [SEED]\n";
        return 2;
    }
    const long width = std::atol(argv[4]), height = std::atol(argv[5]);
    const long count = std::atol(argv[6]);
    const unsigned seed = argc > 7 ? unsigned(std::atol(argv[7])) : 1u;

    std::ifstream in(argv[1]);
    std::stringstream text;
    text << in.rdbuf();
    std::string scene = text.str();
    const size_t end = scene.rfind("</nodes>");
    if (!in || end == std::string::npos)
    {
        std::cerr << "forestgen: " << argv[1] << " has no </nodes>\n";
        return 1;
    }
    std::vector<uint16_t> grid(size_t(width * height));
    std::ifstream map(argv[3], std::ios::binary);
    map.read(reinterpret_cast<char*>(grid.data()), std::streamsize(grid.size() * 2));
    if (!map)
    {
        std::cerr << "forestgen: " << argv[3] << " is not " << width << " x " << height << " samples\n";
        return 1;
    }
    kafle::GroundSurface ground;
    ground.grid = grid.data();
    ground.width = width;
    ground.height = height;

    const char* kinds[] = {"tree", "pine", "rock"};
    std::mt19937 random(seed);
    // a margin of one sample keeps every object on the map
    const float x0 = ground.xOf(1), x1 = ground.xOf(float(width - 2));
    const float z0 = ground.zOf(1), z1 = ground.zOf(float(height - 2));
    std::uniform_real_distribution<float> ux(x0, x1), uz(z0, z1), turn(0.0f, 3.14159265f), size(0.8f, 1.2f);
    std::string added;
    added.reserve(size_t(count) * 260);
    char line[512];
    for (long i = 0; i < count; ++i)
    {
        const char* kind = kinds[i % 3];
        const float x = ux(random), z = uz(random), half = turn(random), s = size(random);
        float y = 0.0f;
        ground.heightAt(x, z, y);
        std::snprintf(line, sizeof line,
                      "        <node name=\"%s_f%ld\" joint=\"true\">\n"
                      "            <position x=\"%.1f\" y=\"%.1f\" z=\"%.1f\" />\n"
                      "            <rotation qx=\"0\" qy=\"%.4f\" qz=\"0\" qw=\"%.4f\" />\n"
                      "            <scale x=\"%.3f\" y=\"%.3f\" z=\"%.3f\" />\n"
                      "            <entity name=\"%s_f%ld\" meshFile=\"%s.mesh\" queryflag=\"1\" castShadows=\"true\" />\n"
                      "        </node>\n",
                      kind, i, x, y - 2.0f, z, std::sin(half), std::cos(half), s, s, s, kind, i, kind);
        added += line;
    }
    scene.insert(end, added);
    std::ofstream out(argv[2]);
    out << scene;
    return out ? 0 : 1;
}
