#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>
#include "Kafle.h"

namespace kafle
{

// The note a save leaves in the folder of its files before it replaces the
// first of them, and removes once the last is in place. Found at start, it
// means the save was cut short; it names every file of the save with the
// size and checksum of its new contents, so the start can tell whether each
// file is there in its new form (in place, or still as its complete
// temporary) and then finish the save, or else put the old files back.
//
// The text, one line each, nothing after "end":
//
//   kafle save journal 1
//   file <size> <crc32, 8 lower-case hex digits> <old|new> <name>
//   ...
//   end
//
// "old" says a file of that name was there before the save (and is kept
// until the save is complete), "new" that the save makes it. Names are plain
// file names in the journal's folder: no folder part, so a journal cannot
// point the start at a file elsewhere. No engine types.
class SaveJournal
{
public:
    static constexpr const char* FILE_NAME = "save.journal";
    static constexpr const char* HEADER = "kafle save journal 1";
    // Bounds a parser holds a journal to before it believes a line of it.
    static constexpr size_t MAX_FILES = 16;
    static constexpr size_t MAX_NAME = 255;
    static constexpr size_t MAX_TEXT = 8192;
    static constexpr uint64_t MAX_SIZE = uint64_t(1) << 40;  // bytes of one file

    struct File
    {
        std::string name;
        uint64_t size = 0;
        uint32_t checksum = 0;
        bool hadOld = false;
        bool operator==(const File& o) const
        {
            return name == o.name && size == o.size && checksum == o.checksum && hadOld == o.hadOld;
        }
    };
    std::vector<File> files;

    // The journal's text. The names must pass plainName.
    std::string text() const;

    // The journal a text holds. False, with the reason ("SaveJournal::parse():
    // line 2: expected ..., got ..."), for anything but a whole journal as
    // text() writes it; nothing in the text is trusted before it is checked.
    static bool parse(const std::string& text, SaveJournal& out, std::string& reason);

    // Whether a name may stand in a journal: 1 to MAX_NAME bytes, no '/',
    // no control character, not "." or "..".
    static bool plainName(const std::string& name);

    // CRC-32 (zlib's) of bytes; continue a running one by passing it back.
    static uint32_t checksum(const void* data, size_t size, uint32_t running = 0);
};

} // namespace kafle
