/*
 * Makes a uniquely named temporary folder, writes inputs into it as files, and deletes it with its
 * contents on destruction. Failing to make the folder or write a file throws, while failing to
 * delete is ignored.
 */
#include "FuzzScratch.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

FuzzScratch& FuzzScratch::shared()
{
    static FuzzScratch scratch;
    return scratch;
}

FuzzScratch::FuzzScratch()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kafle_fuzz_XXXXXX";
    // mkdtemp fills in the six X's in place, so it needs a writable buffer ending in a null.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr)
        throw std::runtime_error("FuzzScratch: cannot make " + pattern);
    path = name.data();
}

FuzzScratch::~FuzzScratch()
{
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

std::string FuzzScratch::put(const std::string& name, const uint8_t* data, size_t size) const
{
    const std::string file = path + "/" + name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    if (!out)
        throw std::runtime_error("FuzzScratch: cannot write " + file);
    return file;
}
