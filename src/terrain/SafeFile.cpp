/*
 * Success hinges on two checks in turn, the stream's state after closing and the result of the
 * rename.
 */
#include "terrain/SafeFile.h"

#include <cstdio>
#include <fstream>

bool replaceFileContents(const std::string& path, const void* data, size_t size)
{
    const std::string temporary = path + ".saving";
    bool written = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out)
        {
            out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
            // Closing flushes buffered bytes, so a full disk may show only in the fail() that
            // follows.
            out.close();
            written = !out.fail();
        }
    }
    if (written && std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    std::remove(temporary.c_str());
    return false;
}
