// Feeds arbitrary bytes to layer image import: a PNG is decoded by the
// engine's codec on a headless engine, converted and fitted to a small world;
// anything else is refused. Every input gives an image of the world's size or
// a message.
#include "EngineRoot.h"
#include "FuzzScratch.h"
#include "terrain/HeightmapInterchange.h"

#include <Ogre.h>

#include <cstdint>
#include <cstdlib>

using namespace kafle;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static EngineRoot* engine = nullptr; // lives to the end of the process
    if (!engine)
    {
        EngineRoot::Options o;
        o.logName = "fuzz.log"; // no file, no console
        o.sceneManagerName = "fuzz";
        engine = new EngineRoot(o);
    }
    const std::string path = FuzzScratch::shared().put("input.png", data, size);
    const HeightmapInterchange::ImportedLayers layer =
        HeightmapInterchange::importLayerImage(path, 37, 21, Ogre::PF_BYTE_RGB);
    if (layer.ok() != (layer.image.getWidth() == 37 && layer.image.getHeight() == 21))
        std::abort();
    return 0;
}
