#include "terrain/LayersTextures.h"

#include "terrain/MyImage.h"

#include <OgreException.h>
#include <OgreResourceGroupManager.h>

#include <cstdio>
#include <fstream>
#include <vector>

LayersTextures::LayersTextures(const std::string& name) : name(name)
{
    image.load(name, "General");
}

void LayersTextures::save()
{
    const std::string path = "Media/" + name;
    const size_t dot = name.find_last_of('.');
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);

    // Encode in memory first, then write beside the target and swap it in:
    // a failure at any step leaves the previous file as it was.
    Ogre::DataStreamPtr encoded = image.encode(extension);
    std::vector<char> bytes(encoded->size());
    const size_t got = bytes.empty() ? 0 : encoded->read(bytes.data(), bytes.size());

    const std::string temporary = path + ".saving";
    bool written = false;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (out)
        {
            out.write(bytes.data(), static_cast<std::streamsize>(got));
            out.close();
            written = !out.fail() && got == bytes.size();
        }
    }
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        OGRE_EXCEPT(Ogre::Exception::ERR_CANNOT_WRITE_TO_FILE, "cannot write '" + path + "'",
                    "LayersTextures::save");
    }
}

Ogre::Image LayersTextures::getCropImage(unsigned x, unsigned y, unsigned width, unsigned height) const
{
    return MyImage::cropImage(image, x, y, width, height);
}

Ogre::Image LayersTextures::getCropImage(const Ogre::Image& source, unsigned x, unsigned y, unsigned width,
                                         unsigned height) const
{
    return MyImage::cropImage(source, x, y, width, height);
}
