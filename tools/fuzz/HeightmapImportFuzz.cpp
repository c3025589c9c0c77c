// Feeds arbitrary bytes to heightmap import, as an image file (8- and 16-bit
// grey PNG, colour PNG; other formats refused) and as a raw file, fitted to a
// small world. Every input gives samples or a message, never both.
#include "terrain/HeightmapInterchange.h"

#include "FuzzScratch.h"

#include <cstdint>
#include <cstdlib>

using namespace kafle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const char* name : {"input.png", "input.r16"})
    {
        const std::string path = FuzzScratch::shared().put(name, data, size);
        const HeightmapInterchange::Heights heights = HeightmapInterchange::importHeightmap(path, 37, 21);
        if (heights.ok() != (heights.samples.size() == size_t(37 * 21)))
            std::abort();
    }
    return 0;
}
