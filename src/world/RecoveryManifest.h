#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>
#include "Kafle.h"

namespace kafle
{

// The manifest of a recovery copy ("recovery.txt"), as Recovery::writeCopy
// writes it:
//
//   kafle recovery 1
//   saved = 1765807380
//   file = mapa.bin 2000000 0123456789abcdef
//   file = terrain.png 1234567 fedcba9876543210
//   file = scene.xml 5120 00ff00ff00ff00ff
//
// "saved" is when the copy was written (seconds since 1970); each "file" line
// names a file of the copy's folder with its size in bytes and its 64-bit
// FNV-1a hash in 16 hex digits. Lines of other keys are skipped. Parsing
// only: no file is opened here, no engine types.
struct RecoveryManifest
{
    static constexpr const char* FIRST_LINE = "kafle recovery 1";
    // No manifest comes near it; a longer file is not read.
    static constexpr size_t MAX_BYTES = 64 * 1024;
    // A copy holds the world's three files.
    static constexpr size_t FILES = 3;

    struct File
    {
        std::string name;  // a plain file name: no folder, not "." or ".."
        uint64_t size = 0;
        std::string digest;  // 16 lower-case hex digits
    };

    std::time_t saved = 0;
    std::vector<File> files;

    // Reads a manifest's text into out. "" when it names FILES different
    // files and when it was saved; otherwise why not: "not a recovery
    // manifest" (another first line, or longer than MAX_BYTES), "incomplete
    // manifest" (files or the time missing), or what is wrong with a line
    // ("line 3 names a file outside its folder: ../x").
    static std::string parse(const std::string& text, RecoveryManifest& out);

    // The file named so, or null.
    const File* find(const std::string& name) const;
};

} // namespace kafle
