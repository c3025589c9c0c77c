/*
 * Turns the editor's live world into the bytes of its files and puts them on disk as one set. The
 * buffers are sized and touched first, then filled from the pager and the scene writer, then
 * encoded into a list of paths and bytes, and that list goes through SaveCommit. The static steps
 * keep no state between calls: each builds its paths from the list it is given, so writing the
 * temporaries, committing and releasing must run in that order over the same paths. Filling reads
 * live editor objects, while encoding and writing read only the snapshot and the list.
 */
#include "world/WorldSnapshot.h"

#include <OgreDataStream.h>

#include <cstring>
#include <future>
#include <thread>

#include "world/WorldLayout.h"
#include "scene/ScenePrinter.h"
#include "scene/SceneWriter.h"
#include "terrain/LayerImage.h"
#include "terrain/PngEncoder.h"
#include "platform/HugePages.h"
#include "platform/SafeFile.h"
#include "platform/SaveCommit.h"
#include "platform/SaveJournal.h"
#include "terrain/TerrainPager.h"
#include "terrain/Heightmap.h"
#include "Kafle.h"

namespace kafle
{

namespace
{
// Only '/' separates: "media/a.png" gives "a.png", and a path without a slash comes back whole.
std::string fileName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
}

// A missing part leaves its fields in s untouched, not cleared. An empty path is how files() knows
// to skip a part, so s should be fresh when a part may be missing.
void WorldSnapshot::takeInto(WorldSnapshot& s, TerrainPager* pager, SceneWriter* saver)
{
    if (pager != nullptr && pager->getLayerImage() != nullptr)
    {
        LayerImage* layers = pager->getLayerImage();
        s.layersPath = WorldLayout().media(layers->getName());
        s.layersExtension = layers->extension();
        // The memcpy is right only if everything that decides the byte layout agrees. An image
        // with mipmaps or several faces, for which shapeOf reserves nothing, takes the plain
        // assignment instead.
        const Ogre::Image& image = layers->getImage();
        // into the reserved buffer when it has the shape: no fresh memory
        if (s.layers.getData() != nullptr && image.getData() != nullptr && s.layers.getWidth() == image.getWidth() &&
            s.layers.getHeight() == image.getHeight() && s.layers.getDepth() == image.getDepth() &&
            s.layers.getFormat() == image.getFormat() && s.layers.getNumFaces() == image.getNumFaces() &&
            s.layers.getNumMipmaps() == image.getNumMipmaps() && s.layers.getSize() == image.getSize())
            std::memcpy(s.layers.getData(), image.getData(), image.getSize());
        else
            s.layers = image;
    }
    if (pager != nullptr && pager->getHeightmap() != nullptr)
    {
        Heightmap* terrain = pager->getHeightmap();
        s.heightmapPath = terrain->savePath();
        if (s.heightmapPath.empty())
            s.heightmapPath = WorldLayout().media(terrain->getName());
        terrain->fileBytesInto(s.heights);
    }
    if (saver != nullptr)
    {
        s.scenePath = WorldLayout().scene();
        // only copied here: the text is printed where the files are made
        saver->recordsInto(s.sceneRecords);
        s.sceneRecorded = true;
        // sceneFileText prefers this text to the records, so text left from earlier use would be
        // written in place of the scene just copied.
        s.sceneText.clear();
    }
}

// Fields left at their defaults mean there is nothing to reserve for that part; takeInto still
// works, but then allocates on the calling thread.
WorldSnapshot::Shape WorldSnapshot::shapeOf(TerrainPager* pager)
{
    Shape shape;
    if (pager != nullptr && pager->getLayerImage() != nullptr)
    {
        const Ogre::Image& image = pager->getLayerImage()->getImage();
        // reserve creates a flat image from format, width and height alone, so a buffer for any
        // other layout would never match in takeInto.
        if (image.getData() != nullptr && image.getDepth() == 1 && image.getNumFaces() == 1 &&
            image.getNumMipmaps() == 0)
        {
            shape.imageWidth = image.getWidth();
            shape.imageHeight = image.getHeight();
            shape.imageFormat = image.getFormat();
        }
    }
    if (pager != nullptr && pager->getHeightmap() != nullptr)
    {
        const Heightmap* terrain = pager->getHeightmap();
        // Two bytes a sample, widened to size_t before multiplying: 1025 by 1025 samples need
        // 2101250 bytes.
        shape.heightBytes = size_t(terrain->getWidth()) * size_t(terrain->getHeight()) * 2;
    }
    return shape;
}

void WorldSnapshot::reserve(const Shape& shape)
{
    // The page faults are the kernel's work and run side by side: the two
    // buffers on two threads take about 0.6 of the time of one after the other.
    std::thread heightsThread([this, bytes = shape.heightBytes] {
        // Clearing first spares reserve from copying old elements. reserve allocates without
        // writing, so preferHugePages gets the memory before the zeros of assign touch it, and
        // assign stays within the capacity and does not move the buffer.
        heights.clear();
        heights.reserve(bytes);
        preferHugePages(heights.data(), bytes);
        heights.assign(bytes, 0);
    });
    if (shape.imageWidth != 0 && shape.imageHeight != 0 && shape.imageFormat != Ogre::PF_UNKNOWN)
    {
        layers.create(shape.imageFormat, shape.imageWidth, shape.imageHeight);
        preferHugePages(layers.getData(), layers.getSize());
        std::memset(layers.getData(), 0, layers.getSize());
    }
    // The thread writes to a member through this, so it must end before the snapshot is handed on.
    heightsThread.join();
}

std::future<std::unique_ptr<WorldSnapshot>> WorldSnapshot::prepare(const Shape& shape)
{
    // The shape is captured by copy, as the caller's may be gone when the worker runs. An
    // exception in reserve surfaces at the future's get(), and destroying the future waits for the
    // worker.
    return std::async(std::launch::async, [shape] {
        auto snapshot = std::make_unique<WorldSnapshot>();
        snapshot->reserve(shape);
        return snapshot;
    });
}

// Appends to out in the order layer image, heightmap, scene and stops at the first part that
// cannot be made, so after false out may already hold earlier files.
bool WorldSnapshot::files(const std::string& folder, std::vector<File>& out, std::string& failedPath,
                          std::atomic<uint32_t>* rowsEncoded) const
{
    auto place = [&](const std::string& path) { return folder.empty() ? path : folder + "/" + fileName(path); };
    if (!layersPath.empty())
    {
        std::vector<char> bytes;
        const Ogre::PixelFormat format = layers.getFormat();
        const bool bgr = format == Ogre::PF_BYTE_BGR || format == Ogre::PF_BYTE_BGRA;
        const bool alpha = format == Ogre::PF_BYTE_RGBA || format == Ogre::PF_BYTE_BGRA;
        // Other formats and extensions go through the engine's encoder, which does not advance
        // rowsEncoded.
        const bool rowByRow = (layersExtension == "png" || layersExtension == "PNG") && layers.getData() != nullptr &&
                              layers.getDepth() == 1 && (bgr || alpha || format == Ogre::PF_BYTE_RGB);
        if (rowByRow)
        {
            std::string problem;
            PngEncoder::encode(layers.getData(), layers.getWidth(), layers.getHeight(), alpha ? 4 : 3, bgr,
                               layers.getRowSpan(), bytes, problem, rowsEncoded);
        }
        else
        {
            try
            {
                // encode() only reads the image, though it is not declared const
                Ogre::DataStreamPtr encoded = const_cast<Ogre::Image&>(layers).encode(layersExtension);
                bytes.resize(encoded->size());
                const size_t got = bytes.empty() ? 0 : encoded->read(bytes.data(), bytes.size());
                // an encoder may also "succeed" with nothing
                if (got != bytes.size())
                    bytes.clear();
            }
            catch (const std::exception&)
            {
                bytes.clear();
            }
        }
        // Empty bytes count as failure on either route; the engine's route clears them on a short
        // read or an exception so that it ends here too.
        if (bytes.empty())
        {
            failedPath = place(layersPath);
            return false;
        }
        out.push_back(File{place(layersPath), std::move(bytes)});
    }
    if (!heightmapPath.empty())
        out.push_back(File{place(heightmapPath), std::vector<char>(heights.begin(), heights.end())});
    if (!scenePath.empty())
    {
        // An empty text is a failure, so an empty file never replaces the scene on disk.
        const std::string text = sceneFileText();
        if (text.empty())
        {
            failedPath = place(scenePath);
            return false;
        }
        out.push_back(File{place(scenePath), std::vector<char>(text.begin(), text.end())});
    }
    return true;
}

std::string WorldSnapshot::sceneFileText() const
{
    if (!sceneText.empty() || !sceneRecorded)
        return sceneText;
    return ScenePrinter::text(sceneRecords);
}

namespace
{
// Keeps the order of the files. Only the paths are read, so a caller may pass files whose bytes
// are already dropped, as WorldWriter does for release.
std::vector<std::string> pathsOf(const std::vector<WorldSnapshot::File>& files)
{
    std::vector<std::string> paths;
    for (const WorldSnapshot::File& f : files)
        paths.push_back(f.path);
    return paths;
}
} // namespace

// A failure before the commit returns with asBefore still true. A failed commit returns without
// release, which would remove the old files.
std::vector<std::string> WorldSnapshot::writeAll(const std::vector<File>& files, bool* asBefore)
{
    if (asBefore != nullptr)
        *asBefore = true;
    std::vector<std::string> failed = writeTemporaries(files);
    if (!failed.empty())
        return failed;
    failed = commit(files, asBefore);
    if (failed.empty())
        release(files);
    return failed;
}

std::vector<std::string> WorldSnapshot::writeTemporaries(const std::vector<File>& files)
{
    const std::string unsettled = SaveCommit::settle(pathsOf(files));
    if (!unsettled.empty())
        return {unsettled};
    // The journal's checksums, on a second thread while the files are written
    // (a big world's files take a tenth of a second to sum). The future waits
    // for it however this is left.
    std::future<std::vector<SaveCommit::Planned>> summing = std::async(std::launch::async, [&files] {
        // Both threads only read the files, so they need no lock.
        std::vector<SaveCommit::Planned> planned;
        for (const File& f : files)
            planned.push_back({f.path, f.bytes.size(), SaveJournal::checksum(f.bytes.data(), f.bytes.size())});
        return planned;
    });
    for (size_t written = 0; written < files.size(); ++written)
    {
        const File& f = files[written];
        if (!writeTemporary(f.path, f.bytes.data(), f.bytes.size()))
        {
            // If the third of three files fails, written is 2 and the temporaries of files 0 and 1
            // are discarded.
            for (size_t i = 0; i < written; ++i)
                discardTemporary(files[i].path);
            return {f.path};
        }
    }
    // get() waits for the checksums, so begin runs only once every temporary is written and every
    // sum is known.
    const std::string failed = SaveCommit::begin(summing.get());
    if (failed.empty())
        return {};
    for (const File& f : files)
        discardTemporary(f.path);
    return {failed};
}

std::vector<std::string> WorldSnapshot::commit(const std::vector<File>& files, bool* asBefore)
{
    // SaveCommit names at most one failed path, so the returned list holds one entry or none.
    const SaveCommit::Result result = SaveCommit::commit(pathsOf(files));
    if (asBefore != nullptr)
        *asBefore = result.asBefore;
    if (result.failed.empty())
        return {};
    return {result.failed};
}

void WorldSnapshot::release(const std::vector<File>& files)
{
    SaveCommit::release(pathsOf(files));
}

void WorldSnapshot::abandon(const std::vector<File>& files)
{
    SaveCommit::abandon(pathsOf(files));
}

std::vector<std::string> WorldSnapshot::save() const
{
    return saveTo(std::string());
}

// Runs wholly on the calling thread. Everything is encoded before the first write, so an encoding
// failure leaves the disk untouched.
std::vector<std::string> WorldSnapshot::saveTo(const std::string& folder) const
{
    std::vector<File> made;
    std::string failed;
    if (!files(folder, made, failed))
        return {failed};
    return writeAll(made);
}

} // namespace kafle
