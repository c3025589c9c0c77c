// Prints the ground point under window pixels of the walk-mode view, for the
// whole-program benchmark's walk (scripts/bench-program), with the same view
// and heightmap reading the window tests use.
//
// Usage: ground_under HEIGHTMAP PLAYER_X PLAYER_Y PLAYER_Z REACH COLUMN ROW...
// One line per row: "ROW X Y Z", or "ROW none" when the ray meets no ground
// within REACH units of the eye.

#include "FollowView.h"

#include <cstdio>
#include <cstdlib>

using namespace kafle;

int main(int argc, char** argv)
{
    if (argc < 8)
    {
        std::fprintf(stderr, "usage: ground_under HEIGHTMAP PLAYER_X PLAYER_Y PLAYER_Z REACH COLUMN ROW...\n");
        return 2;
    }
    const HeightmapFile heights = HeightmapFile::read(argv[1]);
    if (heights.samples.size() != size_t(HeightmapFile::kSize) * HeightmapFile::kSize)
    {
        std::fprintf(stderr, "ground_under: %s is not a %d x %d heightmap\n", argv[1], HeightmapFile::kSize,
                     HeightmapFile::kSize);
        return 1;
    }
    const World player{std::atof(argv[2]), std::atof(argv[3]), std::atof(argv[4])};
    const double reach = std::atof(argv[5]);
    const double column = std::atof(argv[6]);
    for (int i = 7; i < argc; ++i)
    {
        const double row = std::atof(argv[i]);
        if (const auto ground = groundUnder(column, row, heights, player, reach))
            std::printf("%s %.3f %.3f %.3f\n", argv[i], ground->x, ground->y, ground->z);
        else
            std::printf("%s none\n", argv[i]);
    }
    return 0;
}
