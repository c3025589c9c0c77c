#include "terrain/LayerImage.h"

#include "terrain/ImageProbe.h"
#include "terrain/ImageCut.h"
#include "terrain/PngDecoder.h"
#include "terrain/WorldDescription.h"
#include "platform/HugePages.h"
#include "platform/SafeFile.h"

#include <OgreException.h>
#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>
#include "Kafle.h"

namespace kafle
{

namespace
{
const char* const layersGroup = "General";
static_assert(LayerImage::MAX_SIDE == uint32_t(WorldDescription::MAX_SIDE),
              "a layer image is as large as the largest world");

// Any thread: the stream is read by this thread alone, and no engine state
// beyond it is touched.
LayerImage::Decoded readPng(const Ogre::DataStreamPtr& stream)
{
    LayerImage::Decoded out;
    unsigned char* pixels = nullptr;
    PngDecoder::Header header;
    const PngDecoder::Outcome outcome = PngDecoder::decode(
        [&](void* to, size_t size) { return stream->read(to, size); },
        [&](const PngDecoder::Header& h) -> unsigned char* {
            const size_t bytes = size_t(h.width) * size_t(h.height) * size_t(h.channels);
            try
            {
                // the engine's own allocation: the image frees it
                pixels = static_cast<unsigned char*>(OGRE_MALLOC(bytes, Ogre::MEMCATEGORY_GENERAL));
            }
            catch (const std::bad_alloc&)
            {
                pixels = nullptr;
            }
            preferHugePages(pixels, bytes);
            return pixels;
        },
        header, out.problem, LayerImage::MAX_SIDE);
    out.pixels.reset(pixels);
    if (outcome == PngDecoder::Outcome::TooLarge)
        out.refused.swap(out.problem);
    if (outcome != PngDecoder::Outcome::Decoded)
    {
        out.pixels.reset();
        return out;
    }
    out.width = header.width;
    out.height = header.height;
    out.format = header.channels == 4 ? Ogre::PF_BYTE_BGRA : Ogre::PF_BYTE_BGR;
    return out;
}

LayerImage::Decoded readPng(const std::string& name)
{
    try
    {
        return readPng(Ogre::ResourceGroupManager::getSingleton().openResource(name, layersGroup));
    }
    catch (const std::exception&)
    {
        return {}; // the engine's codec meets the same fault and names it
    }
}
} // namespace

void LayerImage::Decoded::Free::operator()(unsigned char* pixels) const
{
    OGRE_FREE(pixels, Ogre::MEMCATEGORY_GENERAL);
}

LayerImage::LayerImage(const std::string& name) : name(name)
{
    take(readPng(name));
}

std::future<LayerImage::Decoded> LayerImage::readAhead(const std::string& name)
{
    Ogre::DataStreamPtr stream;
    try
    {
        stream = Ogre::ResourceGroupManager::getSingleton().openResource(name, layersGroup);
    }
    catch (const std::exception&)
    {
        return {}; // the constructor reads it then, and meets the fault there
    }
    return std::async(std::launch::async, [stream] {
        try
        {
            return readPng(stream);
        }
        catch (const std::exception&)
        {
            return Decoded();
        }
    });
}

LayerImage::LayerImage(const std::string& name, std::future<Decoded> ahead) : name(name)
{
    take(ahead.valid() ? ahead.get() : readPng(name));
}

void LayerImage::take(Decoded decoded)
{
    if (!decoded.refused.empty())
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "layer image '" + name + "' " + decoded.refused,
                    "LayerImage::LayerImage");
    if (decoded.pixels)
    {
        image.loadDynamicImage(decoded.pixels.release(), decoded.width, decoded.height, 1, decoded.format, true);
        return;
    }
    if (!decoded.problem.empty())
        Ogre::LogManager::getSingleton().logMessage("Terrain: layer image '" + name + "': " + decoded.problem +
                                                    "; the engine's codec reads it instead");
    loadWithEngineCodec();
}

void LayerImage::loadWithEngineCodec()
{
    // Throws the engine's own file-not-found, which names the file.
    Ogre::DataStreamPtr file = Ogre::ResourceGroupManager::getSingleton().openResource(name, layersGroup);
    // In memory, as the engine's codec would hold it anyway, so that its
    // header is read before the codec takes memory for the pixels.
    Ogre::DataStreamPtr bytes(new Ogre::MemoryDataStream(name, file));
    file->close();
    const auto* start = static_cast<Ogre::MemoryDataStream*>(bytes.get())->getPtr();
    const std::string chunks = PngDecoder::chunkProblem(start, bytes->size());
    if (!chunks.empty())
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "layer image '" + name + "' is damaged: " + chunks,
                    "LayerImage::LayerImage");
    ImageProbe::Header header;
    // read as the engine's codec for its extension will read it, and only so
    if (ImageProbe::probe(start, bytes->size(), name, header) == ImageProbe::Result::Sized &&
        (header.width > MAX_SIDE || header.height > MAX_SIDE))
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS,
                    "layer image '" + name + "' " +
                        PngDecoder::sizeProblem(uint32_t(std::min<uint64_t>(header.width, UINT32_MAX)),
                                                uint32_t(std::min<uint64_t>(header.height, UINT32_MAX)), MAX_SIDE),
                    "LayerImage::LayerImage");
    try
    {
        image.load(bytes, extension());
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
                    "LayerImage::LayerImage");
    }
}

std::string LayerImage::extension() const
{
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

bool LayerImage::replaceImage(const Ogre::Image& other)
{
    if (other.getWidth() != image.getWidth() || other.getHeight() != image.getHeight() ||
        other.getFormat() != image.getFormat())
        return false;
    image = other;
    return true;
}

void LayerImage::save(const std::string& path)
{
    // Encoded in memory first, so a failing encoder never touches the file.
    Ogre::DataStreamPtr encoded = image.encode(extension());
    std::vector<char> bytes(encoded->size());
    const size_t got = bytes.empty() ? 0 : encoded->read(bytes.data(), bytes.size());

    // An encoder may also "succeed" with nothing (FreeImage does for RGBA as JPG).
    if (bytes.empty() || got != bytes.size() || !replaceFileContents(path, bytes.data(), bytes.size()))
        OGRE_EXCEPT(Ogre::Exception::ERR_CANNOT_WRITE_TO_FILE, "cannot write '" + path + "'",
                    "LayerImage::save");
}

Ogre::Image LayerImage::getCropImage(unsigned x, unsigned y, unsigned width, unsigned height) const
{
    return ImageCut::cropImage(image, x, y, width, height);
}

Ogre::Image LayerImage::getCropImage(const Ogre::Image& source, unsigned x, unsigned y, unsigned width,
                                         unsigned height) const
{
    return ImageCut::cropImage(source, x, y, width, height);
}

} // namespace kafle
