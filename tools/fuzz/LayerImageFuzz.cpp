// Feeds arbitrary bytes to the world's layer image as the editor loads it at
// start: the own PNG reader, and the engine's codec for what it leaves (other
// PNG kinds, damaged files), on a headless engine; then cuts a page's piece
// out of what loaded.
#include "EngineRoot.h"
#include "FuzzScratch.h"
#include "terrain/LayerImage.h"

#include <Ogre.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace kafle;

namespace
{
EngineRoot::Options options()
{
    EngineRoot::Options o;
    o.logName = "fuzz.log"; // no file, no console
    o.sceneManagerName = "fuzz";
    return o;
}

void start()
{
    static EngineRoot* engine = nullptr; // lives to the end of the process
    if (engine)
        return;
    engine = new EngineRoot(options());
    // A resource group indexes its folders when it is initialised: the file
    // must be there first, and is then read afresh on every open.
    FuzzScratch::shared().put("terrain.png", nullptr, 0);
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    groups.addResourceLocation(FuzzScratch::shared().folder(), "FileSystem", "General");
    groups.initialiseAllResourceGroups();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    start();
    FuzzScratch::shared().put("terrain.png", data, size);
    try
    {
        LayerImage layers("terrain.png");
        const Ogre::Image piece = layers.getCropImage(0, 0, 50, 50);
        (void)piece;
    }
    catch (const Ogre::FileNotFoundException&)
    {
        std::abort(); // the harness lost its file: nothing below was fuzzed
    }
    catch (const Ogre::Exception&)
    {
        // refused or undecodable: what start-up reports
    }
    return 0;
}
