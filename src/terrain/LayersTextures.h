#pragma once

#include <OgreImage.h>

#include <string>

// The layer blend image ("terrain.png"): one pixel per heightmap sample, its
// red, green and blue channels weigh the three ground textures. Painted in
// memory by the brush, cut into one piece per page, saved under "Media/".
class LayersTextures
{
public:
    // Loads the image name from resource group "General".
    explicit LayersTextures(const std::string& name);

    // Writes the image to "Media/" + name (relative to the working folder),
    // encoded by the name's extension. The old file is replaced only once the
    // new one is complete.
    void save();

    Ogre::Image getCropImage(unsigned x, unsigned y, unsigned width, unsigned height) const;
    Ogre::Image getCropImage(const Ogre::Image& image, unsigned x, unsigned y, unsigned width,
                             unsigned height) const;

    // Where save() writes ("Media/" + name) and how (the name's extension).
    std::string savePath() const { return "Media/" + name; }
    std::string extension() const;
    // Takes another image of the same size and format; false (and nothing
    // changed) otherwise.
    bool replaceImage(const Ogre::Image& other);

    // The held image, for the brush's pixel access.
    Ogre::Image& getImage() { return image; }
    const std::string& getName() const { return name; }

private:
    std::string name;
    Ogre::Image image;
};
