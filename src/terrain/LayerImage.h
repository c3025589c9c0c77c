#pragma once

#include <OgreImage.h>

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include "Kafle.h"

namespace kafle
{

// The layer blend image ("terrain.png"): one pixel per heightmap sample, its
// red, green and blue channels weigh the three ground textures. Painted in
// memory by the brush, cut into one piece per page, saved where the world
// keeps it (its owner names the path).
class LayerImage
{
public:
    // The image's pixels as this program's own PNG reader gives them.
    struct Decoded
    {
        struct Free
        {
            void operator()(unsigned char* pixels) const;
        };
        // empty: the engine's codec is to read the file
        std::unique_ptr<unsigned char, Free> pixels;
        uint32_t width = 0;
        uint32_t height = 0;
        Ogre::PixelFormat format = Ogre::PF_UNKNOWN;
        // why a PNG of the kinds the reader reads could not be read
        std::string problem;
        // why the file is not to be read at all, by any decoder (its header
        // claims a picture larger than MAX_SIDE)
        std::string refused;
    };

    // The largest side of a layer image: it covers the world at one pixel per
    // heightmap sample, and no world is larger. A file whose header claims
    // more is refused before memory for its pixels is taken.
    static constexpr uint32_t MAX_SIDE = 8192;

    // Loads the image name from resource group "General". Throws the engine's
    // exception when it is missing, cannot be decoded, or is refused by its
    // size ("layer image 'terrain.png' is 100000 x 100000 pixels; the largest
    // accepted is 8192 x 8192").
    explicit LayerImage(const std::string& name);
    // Opens image name of resource group "General" and reads it on a worker,
    // so that reading a big world's image overlaps the rest of start-up.
    static std::future<Decoded> readAhead(const std::string& name);
    // Takes the image read ahead, or reads it now when that could not start
    // (an invalid future); the engine's codec reads the file when the reader
    // left it (not a PNG it reads, or a damaged one), as it always did.
    LayerImage(const std::string& name, std::future<Decoded> ahead);

    // Writes the image to path, encoded by the name's extension. The old file
    // is replaced only once the new one is complete.
    void save(const std::string& path);

    Ogre::Image getCropImage(unsigned x, unsigned y, unsigned width, unsigned height) const;
    Ogre::Image getCropImage(const Ogre::Image& image, unsigned x, unsigned y, unsigned width,
                             unsigned height) const;

    // How save() encodes: the name's extension.
    std::string extension() const;
    // Takes another image of the same size and format; false (and nothing
    // changed) otherwise.
    bool replaceImage(const Ogre::Image& other);

    // The held image, for the brush's pixel access.
    Ogre::Image& getImage() { return image; }
    const std::string& getName() const { return name; }

private:
    void take(Decoded decoded);
    void loadWithEngineCodec();

    std::string name;
    Ogre::Image image;
};

} // namespace kafle
