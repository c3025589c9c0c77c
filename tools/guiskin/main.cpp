// Writes the GUI skin atlas, its MyGUI resource files and the loading image
// into a folder (the build's world Media/gui). Same bytes on every run.

#include "LoadingImage.h"
#include "SkinAtlas.h"

#include <Ogre.h>

#include <fstream>
#include <iostream>

namespace
{
// The image only borrows the pixel buffer, because the last argument leaves ownership with the
// caller, so bytes has to stay alive until save returns. Saving also needs the image codec that
// main loads first.
void savePng(const Canvas& canvas, const std::string& path)
{
    std::vector<uint8_t> bytes = canvas.toBytes();
    Ogre::Image image;
    image.loadDynamicImage(bytes.data(), canvas.width(), canvas.height(), 1, Ogre::PF_BYTE_RGBA, false);
    image.save(path);
}

void saveText(const std::string& text, const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    // A failed open leaves the stream in a failed state, so this check also catches an output
    // folder that doesn't exist.
    if (!out)
        throw std::runtime_error("guiskin: cannot write " + path);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: guiskin <output folder>\n";
        return 2;
    }
    const std::string folder = argv[1];
    try
    {
        // Root makes its own log manager if none exists, so this one comes first; the final true
        // keeps the log from being written to disk.
        auto* logs = new Ogre::LogManager();
        logs->createLog("guiskin.log", true, false, true);
        auto* root = new Ogre::Root("", "", "");
        root->loadPlugin(std::string(OGRE_PLUGIN_DIR) + "/Codec_FreeImage");

        const SkinAtlas atlas;
        savePng(atlas.paint(), folder + "/kafle_skin.png");
        saveText(atlas.skinXml("kafle_skin.png"), folder + "/MyGUI_KafleSkin.xml");
        saveText(atlas.pointerXml("kafle_skin.png"), folder + "/MyGUI_KaflePointers.xml");
        savePng(paintLoadingImage(1024, 768), folder + "/kafle_loading.png");

        // Root still logs while it shuts down, so the log manager goes last.
        delete root;
        delete logs;
    }
    catch (const std::exception& e)
    {
        std::cerr << "guiskin: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
