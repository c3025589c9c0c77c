#include "terrain/LayersTextures.h"

#include "terrain/MyImage.h"
#include "platform/SafeFile.h"

#include <OgreException.h>
#include <OgreResourceGroupManager.h>

#include <vector>

LayersTextures::LayersTextures(const std::string& name) : name(name)
{
    try
    {
        image.load(name, "General");
    }
    catch (const Ogre::FileNotFoundException&)
    {
        throw; // names the file already
    }
    catch (const Ogre::Exception& e)
    {
        // The decoder's own text does not say which file it could not read,
        // and this one ends start-up: name it for the error box.
        OGRE_EXCEPT(Ogre::Exception::ERR_INTERNAL_ERROR,
                    "cannot load the layer image '" + name + "': " + e.getDescription(),
                    "LayersTextures::LayersTextures");
    }
}

std::string LayersTextures::extension() const
{
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

bool LayersTextures::replaceImage(const Ogre::Image& other)
{
    if (other.getWidth() != image.getWidth() || other.getHeight() != image.getHeight() ||
        other.getFormat() != image.getFormat())
        return false;
    image = other;
    return true;
}

void LayersTextures::save()
{
    const std::string path = savePath();

    // Encoded in memory first, so a failing encoder never touches the file.
    Ogre::DataStreamPtr encoded = image.encode(extension());
    std::vector<char> bytes(encoded->size());
    const size_t got = bytes.empty() ? 0 : encoded->read(bytes.data(), bytes.size());

    // An encoder may also "succeed" with nothing (FreeImage does for RGBA as JPG).
    if (bytes.empty() || got != bytes.size() || !replaceFileContents(path, bytes.data(), bytes.size()))
        OGRE_EXCEPT(Ogre::Exception::ERR_CANNOT_WRITE_TO_FILE, "cannot write '" + path + "'",
                    "LayersTextures::save");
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
