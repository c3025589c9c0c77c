#pragma once

#include "support/ScratchWorld.h"

#include "platform/SafeFile.h"
#include "terrain/LayerImage.h"
#include "terrain/Heightmap.h"

#include <OgreColourValue.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

// A world folder whose three files hold old contents on disk while the
// heightmap and the layer image in memory are changed, so that any write of
// a save that gets through shows. 200 x 200 samples: 80,000 heightmap bytes,
// more than one write chunk.
class ChangedWorld : public ScratchWorld
{
protected:
    static constexpr int mapSize = 200;

    void SetUp() override
    {
        ScratchWorld::SetUp();
        std::string heights(size_t(mapSize) * mapSize * 2, '\0');
        for (size_t k = 0; k < heights.size(); ++k)
            heights[k] = char(k * 7 + 3);
        writeBytes(media("mapa.bin"), heights);
        writeBytes(media("terrain.png"), pngBytes(mapSize, mapSize));
        writeBytes(media("scene.xml"), "<scene><nodes><node name=\"old\"/></nodes></scene>\n");
        reindex();
        terrain = std::make_unique<kafle::Heightmap>("mapa.bin", mapSize, mapSize);
        terrain->setPixel(5, 5, 1234);
        layers = std::make_unique<kafle::LayerImage>("terrain.png");
        layers->getImage().setColourAt(Ogre::ColourValue(1, 0, 0), 5, 5, 0);
    }

    void TearDown() override
    {
        kafle::setSafeFileWriteHook(nullptr);
        terrain.reset();
        layers.reset();
        ScratchWorld::TearDown();
    }

    // Every file and folder below a folder with its bytes.
    static std::map<std::string, std::string> files(const std::filesystem::path& folder)
    {
        std::map<std::string, std::string> all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            all[entry.path().string()] =
                entry.is_directory() ? std::string("<folder>") : readBytes(entry.path().string());
        return all;
    }

    std::unique_ptr<kafle::Heightmap> terrain;
    std::unique_ptr<kafle::LayerImage> layers;
};
