#include "app/Screenshot.h"

#include "platform/SafeFile.h"

#include <OgreDataStream.h>
#include <OgreImage.h>
#include <OgreLogManager.h>
#include <OgreRenderWindow.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <stdexcept>
#include <vector>
#include "Kafle.h"

namespace kafle
{

std::string saveScreenshot(RenderWindow* window, unsigned long milliseconds)
{
    // Encoded in memory and written through a temporary: a crash while it is
    // written leaves no cut picture behind.
    char stamp[64] = {0};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    const std::string name = std::string("screenshot_") + stamp + "_" + std::to_string(milliseconds % 1000) + ".jpg";
    try
    {
        // JPEG from 24-bit pixels: FreeImage writes nothing from 32-bit ones
        Image image;
        image.create(PF_BYTE_RGB, window->getWidth(), window->getHeight());
        window->copyContentsToMemory(Box(0, 0, window->getWidth(), window->getHeight()), image.getPixelBox());
        DataStreamPtr encoded = image.encode("jpg");
        std::vector<char> bytes(encoded->size());
        if (bytes.empty() || encoded->read(bytes.data(), bytes.size()) != bytes.size())
            throw std::runtime_error("the encoder gave nothing");
        if (!replaceFileContents(name, bytes.data(), bytes.size()))
            throw std::runtime_error(std::strerror(errno));
    }
    catch (const std::exception& e)
    {
        LogManager::getSingleton().logMessage("Screenshot: cannot write " + name + ": " + e.what());
    }
    return name;
}

} // namespace kafle
