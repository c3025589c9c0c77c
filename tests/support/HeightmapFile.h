#pragma once

// A saved heightmap ("Media/mapa.bin"): 1000 x 1000 signed 16-bit samples,
// little-endian, row by row, no header. Sample (column, row) lies at world
// x = (column - 500) * 20, z = (row - 500) * 20. No engine: the window tests
// and the whole-program benchmark read the editor's files with it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class HeightmapFile
{
public:
    static constexpr int kSize = 1000;
    static constexpr double kSpacing = 20;

    // From the bytes of the file; a short file gives fewer samples.
    explicit HeightmapFile(const std::string& bytes);
    // Reads the file at `path`; no samples when it cannot be read.
    static HeightmapFile read(const std::string& path);

    int at(int column, int row) const { return samples[size_t(row) * kSize + size_t(column)]; }
    // Height of the sample nearest to a world point; none off the map.
    std::optional<double> groundAt(double x, double z) const;
    // Height under a world point, 0 off the map.
    double ground(double x, double z) const { return groundAt(x, z).value_or(0); }

    std::vector<int16_t> samples;
};
