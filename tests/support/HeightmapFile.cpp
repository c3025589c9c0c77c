/*
 * Decodes a heightmap from raw bytes and looks up heights by world position.
 */
#include "HeightmapFile.h"

#include <cmath>
#include <fstream>
#include <iterator>

HeightmapFile::HeightmapFile(const std::string& bytes) : samples(bytes.size() / 2)
{
    // Going through uint8_t keeps a high byte from spreading its sign: bytes 38 FF (hex) give
    // FF38, which is -200.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = int16_t(uint16_t(uint8_t(bytes[2 * i])) | uint16_t(uint8_t(bytes[2 * i + 1])) << 8);
}

HeightmapFile HeightmapFile::read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return HeightmapFile(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

std::optional<double> HeightmapFile::groundAt(double x, double z) const
{
    const long column = std::lround(x / kSpacing + kSize / 2), row = std::lround(z / kSpacing + kSize / 2);
    // The last test covers a short file, where a position on the map may have no sample.
    if (column < 0 || row < 0 || column >= kSize || row >= kSize ||
        size_t(row) * kSize + size_t(column) >= samples.size())
        return std::nullopt;
    return at(int(column), int(row));
}
