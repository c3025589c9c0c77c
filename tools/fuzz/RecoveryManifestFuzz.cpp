// Feeds arbitrary text to the reader of a recovery copy's manifest: accepted
// manifests name exactly the copy's files, each by a plain name inside the
// copy's folder, once.
#include "world/RecoveryManifest.h"

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

using namespace kafle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    RecoveryManifest manifest;
    const std::string problem = RecoveryManifest::parse(text, manifest);
    if (!problem.empty())
        return 0;
    if (manifest.files.size() != RecoveryManifest::FILES || manifest.saved <= 0)
        std::abort();
    std::set<std::string> names;
    for (const RecoveryManifest::File& file : manifest.files)
    {
        if (file.name.empty() || file.name == "." || file.name == ".." ||
            file.name.find('/') != std::string::npos || !names.insert(file.name).second)
            std::abort();
    }
    return 0;
}
