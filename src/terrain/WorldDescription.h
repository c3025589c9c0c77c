#pragma once

#include <cstdint>
#include <string>
#include "Kafle.h"

namespace kafle
{

// The size of a world's heightmap and layer image in samples, as the small
// text file "Media/world.cfg" states it:
//
//   # comment
//   width = 4096
//   height = 4096
//
// A world without the file is 1000 x 1000, so worlds made before sizes could
// change open as they always did. No engine types: the editor reads it before
// the engine starts, and the world generator and tests share it.
struct WorldDescription
{
    static constexpr int32_t MIN_SIDE = 256;
    static constexpr int32_t MAX_SIDE = 8192;
    static constexpr int32_t DEFAULT_SIDE = 1000;
    // Longest description read.
    static constexpr uint64_t MAX_FILE_BYTES = 64 * 1024;

    int32_t width = DEFAULT_SIDE;
    int32_t height = DEFAULT_SIDE;
    bool fromFile = false;

    // Reads the text of a description. Throws std::invalid_argument with a
    // message that names fileName, the line and the allowed range.
    static WorldDescription parse(const std::string& text, const std::string& fileName);

    // Reads the file at path; an absent file gives the default size. Throws
    // std::invalid_argument when it is present but cannot be read or used.
    static WorldDescription read(const std::string& path);

    // "" when side is a usable size, otherwise why not (names key and range).
    static std::string sideProblem(const std::string& key, int64_t side);

    // The file's text for this size, as the generator writes it.
    std::string text() const;

    // Memory the editor needs for a world of this size: the heightmap, the
    // layer image and their transient copies while they are read, plus what
    // the engine and GUI take at any size.
    uint64_t bytesNeeded() const;
    // "" when `available` bytes hold the world, otherwise a message naming
    // fileName and both amounts.
    std::string memoryProblem(uint64_t available, const std::string& fileName) const;
    // Memory this process can still take: the system's available memory, or
    // less when an address-space limit is set. 0 when it cannot be told.
    static uint64_t availableMemory();
};

} // namespace kafle
