// Feeds arbitrary text to the reader of "Media/world.cfg": a size within the
// limits, or a refusal naming the file.
#include "terrain/WorldDescription.h"

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

using namespace kafle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    try
    {
        const WorldDescription world = WorldDescription::parse(text, "Media/world.cfg");
        if (!WorldDescription::sideProblem("width", world.width).empty() ||
            !WorldDescription::sideProblem("height", world.height).empty())
            std::abort();
        // What the generator writes for it reads back the same.
        const WorldDescription again = WorldDescription::parse(world.text(), "again");
        if (again.width != world.width || again.height != world.height)
            std::abort();
    }
    catch (const std::invalid_argument& e)
    {
        if (std::string(e.what()).rfind("Media/world.cfg", 0) != 0)
            std::abort();
    }
    return 0;
}
