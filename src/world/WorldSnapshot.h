#pragma once

#include <OgreImage.h>

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "scene/SceneRecords.h"
#include "Kafle.h"

namespace kafle
{

class SceneWriter;
class TerrainPager;

// The three files of a world (layer image, heightmap, scene) as a save writes
// them. Taken on the frame thread in a few milliseconds (copies of the
// heightmap and the image, the scene's records); printing the scene,
// encoding and writing need nothing else, so they may run on a worker
// thread.
class WorldSnapshot
{
public:
    // The world as the editor holds it now, into an existing snapshot (an
    // engine image copies on every move, and a big world's layer image is
    // hundreds of megabytes). A part the editor does not have (no pager, no
    // scene writer) is left empty and not written.
    static void takeInto(WorldSnapshot& s, TerrainPager* pager, SceneWriter* saver);

    // The sizes of the copies a snapshot of the world holds.
    struct Shape
    {
        size_t heightBytes = 0;
        uint32_t imageWidth = 0;
        uint32_t imageHeight = 0;
        Ogre::PixelFormat imageFormat = Ogre::PF_UNKNOWN;
    };
    static Shape shapeOf(TerrainPager* pager);
    // Makes the buffers of that shape and touches every page of them, so that
    // takeInto only copies into them. The first touch of fresh memory costs
    // far more than the copy (the kernel maps and zeroes each page: about a
    // second for the 320 MB of an 8192 world), so this runs on a worker
    // while the frames go on. Any thread; no engine state is read.
    void reserve(const Shape& shape);
    // A snapshot with its buffers reserved on a worker thread.
    static std::future<std::unique_ptr<WorldSnapshot>> prepare(const Shape& shape);

    // One file of the set: where it goes and what it holds.
    struct File
    {
        std::string path;
        std::vector<char> bytes;
    };

    // The files to write, the layer image encoded, under their own paths or,
    // with a folder, under folder + "/" + the file's own name. False, with
    // the path of the file that could not be made, when the encoder failed.
    // rowsEncoded, when given, counts the layer image's rows as they are
    // encoded (an 8-bit RGB or RGBA PNG goes row by row).
    bool files(const std::string& folder, std::vector<File>& out, std::string& failedPath,
               std::atomic<uint32_t>* rowsEncoded = nullptr) const;

    // Writes the files to the paths the world's files have, or, with a
    // folder, to folder + "/" + the file's own name, as one: after a failure
    // or a crash at any instant they are all old or all new (SaveCommit).
    // Every file goes to its temporary, flushed, then a journal naming them
    // is written; only then are they renamed over the old files, in the order
    // layer image, heightmap, scene, each old file kept until all are in
    // place. Returns the paths that failed; empty on success. After a
    // failure every file is as it was (asBefore, when given, says whether
    // that holds: when even putting the old files back failed, the next
    // start finishes or undoes the save).
    static std::vector<std::string> writeAll(const std::vector<File>& files, bool* asBefore = nullptr);
    // writeAll in three parts. writeTemporaries: every file to its
    // temporary, then the journal and a second name for each old file (on
    // failure the temporaries written so far are removed and the failed path
    // returned). commit: only the renames, which take microseconds, so a
    // writer on another thread can leave them to the frame thread. release:
    // the renames flushed to disk, then the old files and the journal
    // removed; it may run on another thread after the commit.
    static std::vector<std::string> writeTemporaries(const std::vector<File>& files);
    static std::vector<std::string> commit(const std::vector<File>& files, bool* asBefore = nullptr);
    static void release(const std::vector<File>& files);
    // Drops the temporaries, kept old files and the journal of files that
    // will not be committed.
    static void abandon(const std::vector<File>& files);

    // Encodes and writes: the paths that failed, or empty.
    std::vector<std::string> save() const;
    // The same files under another folder (a recovery copy).
    std::vector<std::string> saveTo(const std::string& folder) const;

    std::string layersPath;
    std::string layersExtension;
    Ogre::Image layers;
    std::string heightmapPath;
    std::vector<unsigned char> heights;
    std::string scenePath;
    // The scene as takeInto copies it, printed by sceneFileText.
    SceneRecords sceneRecords;
    bool sceneRecorded = false;
    // A scene file's text given as it is: written instead of the records.
    std::string sceneText;
    // The scene file's bytes: sceneText when given, else the records
    // printed (any thread); empty when there is neither.
    std::string sceneFileText() const;
};

} // namespace kafle
