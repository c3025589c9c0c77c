/*
 * Reads, checks and writes the text that gives a world's side lengths, and estimates whether the
 * world fits in memory. read takes the file from disk and hands its text to parse, which checks
 * each side with sideProblem; text writes the same width and height lines that parse reads.
 * Failures in reading and parsing go through refuse, which throws, while sideProblem and
 * memoryProblem return a message, or an empty string when there is none. availableMemory gives a
 * figure fit for memoryProblem, and 0 means unknown to both.
 */
#include "terrain/WorldDescription.h"

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include "Kafle.h"

namespace kafle
{

namespace
{

const char* const RANGE = "a world is 256 to 8192 samples on each side";

// Stripping '\r' as well lets lines ending in CRLF parse like plain ones; blank-only text becomes
// empty.
std::string trim(const std::string& s)
{
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    const size_t last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

[[noreturn]] void refuse(const std::string& fileName, int line, const std::string& why)
{
    std::string where = fileName;
    if (line > 0)
        where += ": line " + std::to_string(line);
    throw std::invalid_argument(where + ": " + why);
}

} // namespace

std::string WorldDescription::sideProblem(const std::string& key, int64_t side)
{
    if (side >= MIN_SIDE && side <= MAX_SIDE)
        return "";
    return key + " is " + std::to_string(side) + "; " + RANGE;
}

WorldDescription WorldDescription::parse(const std::string& text, const std::string& fileName)
{
    WorldDescription world;
    world.fromFile = true;
    bool haveWidth = false, haveHeight = false;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw))
    {
        ++lineNumber;
        const std::string line = trim(raw);
        // '#' counts only at the start of a line: in "width = 512 # wide" the value is "512 #
        // wide", which the digit check refuses.
        if (line.empty() || line[0] == '#')
            continue;
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            refuse(fileName, lineNumber, "no '=' in '" + line + "'; it needs width = ... and height = ...");
        const std::string key = trim(line.substr(0, equals));
        const std::string value = trim(line.substr(equals + 1));
        // One pointer answers two questions: null means an unknown key, and a true flag behind it
        // means a repeated one.
        bool* seen = key == "width" ? &haveWidth : key == "height" ? &haveHeight : nullptr;
        if (!seen)
            refuse(fileName, lineNumber, "unknown key '" + key + "'; it needs width = ... and height = ...");
        if (*seen)
            refuse(fileName, lineNumber, key + " given twice");
        // Digits only: "1e3", "4k", "+5" and "" are refused rather than half-read.
        if (value.empty() || value.size() > 9 || value.find_first_not_of("0123456789") != std::string::npos)
            refuse(fileName, lineNumber, key + " is '" + value + "', not a whole number; " + RANGE);
        // At most nine digits get here, so stoll cannot overflow, and the range check comes before
        // the cast to int32_t.
        const int64_t side = std::stoll(value);
        const std::string problem = sideProblem(key, side);
        if (!problem.empty())
            refuse(fileName, lineNumber, problem);
        *seen = true;
        (key == "width" ? world.width : world.height) = int32_t(side);
    }
    if (!haveWidth || !haveHeight)
        refuse(fileName, 0, std::string("no ") + (haveWidth ? "height" : "width") +
                                "; it needs width = ... and height = ..., each 256 to 8192 samples");
    return world;
}

WorldDescription WorldDescription::read(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
    {
        // Absence is the one stat failure that yields the default size; others, such as a denied
        // folder, are refused, so the world is not opened at a wrong size.
        if (errno == ENOENT)
            return WorldDescription();
        refuse(path, 0, std::string("cannot be read: ") + std::strerror(errno));
    }
    if (S_ISDIR(info.st_mode))
        refuse(path, 0, "cannot be read: it is a folder");
    // Read whole below: a file of another kind is not taken into memory.
    if (uint64_t(info.st_size) > MAX_FILE_BYTES)
        refuse(path, 0, "is " + std::to_string(uint64_t(info.st_size)) +
                            " bytes; a world description is a few lines, at most " +
                            std::to_string(MAX_FILE_BYTES) + " bytes");
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    // An empty file sets failbit on text, not on file, so it passes the next check and parse
    // reports the missing width.
    text << file.rdbuf();
    if (!file)
        refuse(path, 0, std::string("cannot be read: ") + std::strerror(errno));
    return parse(text.str(), path);
}

std::string WorldDescription::text() const
{
    return "# Kafle world: heightmap and layer image size in samples (20 units each)\n"
           "width = " +
           std::to_string(width) + "\nheight = " + std::to_string(height) + "\n";
}

uint64_t WorldDescription::bytesNeeded() const
{
    // Per sample: 2 heightmap bytes and 2 more while the file is decoded, 3
    // for the RGB layer image, about 7 while the codec decodes it; plus a
    // fixed 256 MiB for the engine, GUI, meshes and textures.
    const uint64_t samples = uint64_t(width) * uint64_t(height);
    // 1000 x 1000 gives 14,000,000 + 268,435,456 = 282,435,456 bytes. The sides are widened before
    // multiplying, so the product is not formed in 32 bits.
    return samples * 14 + (uint64_t(256) << 20);
}

std::string WorldDescription::memoryProblem(uint64_t available, const std::string& fileName) const
{
    if (available == 0 || bytesNeeded() <= available)
        return "";
    char amounts[128];
    std::snprintf(amounts, sizeof amounts, "needs about %.1f GB of memory; %.1f GB are available",
                  double(bytesNeeded()) / 1e9, double(available) / 1e9);
    return fileName + ": a " + std::to_string(width) + " x " + std::to_string(height) + " world " + amounts;
}

namespace
{
// A "Key:   123 kB" line of a /proc file, in bytes; 0 when absent.
uint64_t procKilobytes(const char* path, const std::string& key)
{
    std::ifstream in(path);
    std::string line;
    // The colon is part of the match, so a longer name starting with key does not count. strtoull
    // skips the padding and stops before "kB": 2048 kB gives 2,097,152.
    while (std::getline(in, line))
        if (line.compare(0, key.size() + 1, key + ":") == 0)
            return std::strtoull(line.c_str() + key.size() + 1, nullptr, 10) * 1024;
    return 0;
}
} // namespace

uint64_t WorldDescription::availableMemory()
{
    uint64_t available = procKilobytes("/proc/meminfo", "MemAvailable");
    struct rlimit limit;
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
    {
        const uint64_t used = procKilobytes("/proc/self/status", "VmSize");
        // A limit already used up gives 1, not 0, because 0 would read as unknown and
        // memoryProblem would let the world through.
        const uint64_t room = limit.rlim_cur > used ? limit.rlim_cur - used : 1;
        available = available == 0 ? room : std::min(available, room);
    }
    return available;
}

} // namespace kafle
