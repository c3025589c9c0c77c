#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "world/WorldSaver.h"
#include "world/WorldSnapshot.h"
#include "Kafle.h"

namespace kafle
{

// Recovery copies of unsaved work: while the world is modified, every
// interval of editing the editor's three files are written into a folder of
// their own ("Recovery/" in the world folder), never over the world's files.
// They go through the save's own path (WorldSaver): the snapshot is taken on
// the frame thread, encoding and writing run on a worker. A manifest written last names each file with its size and hash, so
// a copy cut short by a kill is seen as damaged, never taken as complete. A
// clean end removes the folder; the next start offers a copy that is
// complete and newer than the world's files.
class Recovery
{
public:
    static constexpr double DEFAULT_INTERVAL = 120.0;

    explicit Recovery(std::string folder, double intervalSeconds = DEFAULT_INTERVAL);

    Recovery(const Recovery&) = delete;
    Recovery& operator=(const Recovery&) = delete;

    // Once a frame: `seconds` of editing went by; `state` names the world as
    // it is now (the edit history's state), so that a world that did not
    // change since the last copy is not copied again. While the world is
    // modified a copy is written every interval (when none is in flight);
    // `takeInto` fills the snapshot the worker writes, only then (in place:
    // the engine's images copy on every move). With the world's `shape`, the
    // snapshot's memory is first made ready on a worker and the copy taken on
    // the first frame after (copying a big world into fresh memory holds the
    // frame for a second); without, it is taken at once.
    void update(double seconds, bool modified, uint64_t state, const std::function<void(WorldSnapshot&)>& takeInto,
                const WorldSnapshot::Shape& shape = WorldSnapshot::Shape());
    // The copy on disk holds the world in this state (a restored copy).
    void noteCopied(uint64_t state);

    // What went wrong with the last write, once per run of failures (the
    // editor shows it once); empty otherwise.
    std::string takeProblem();
    // Writes finished since the start (tests and the log).
    int writesDone() const { return done; }
    int writesStarted() const { return started; }
    // The next copy's memory is being made ready (or is ready, not yet taken).
    bool copyBeingPrepared() const { return saver.copyBeingPrepared(); }

    // Waits at most `seconds` for the write in flight; true when none is left.
    bool waitForWrite(double seconds);
    // The end of unsaved work (saved, or quit without saving): waits for the
    // write in flight, then removes the folder.
    void discard();

    // Writes a copy now, on this thread: the files, then the manifest. False,
    // with the reason, when it could not.
    static bool writeCopy(const WorldSnapshot& snapshot, const std::string& folder, std::string& problem);

    // A copy found in a folder.
    struct Found
    {
        bool usable = false;
        std::time_t saved = 0;  // when it was written
        std::string reason;     // why it is not usable
    };
    // Whether the folder holds a complete, undamaged copy written after the
    // last change of any of the world's files.
    static Found inspect(const std::string& folder, const std::vector<std::string>& worldFiles);

    // "2026-12-15 14:03", local time.
    static std::string timeText(std::time_t t);

    // 64-bit FNV-1a of the bytes: the manifest's check of each file.
    static uint64_t hash(const void* data, size_t size);

private:
    // what the update that takes a copy gives for it
    std::function<void(WorldSnapshot&)> takeNow;
    uint64_t stateNow = 0;
    WorldSnapshot::Shape shapeNow;

    std::string folder;
    double interval;
    double editing = 0.0;
    int done = 0;
    int started = 0;
    std::string problem;    // of the last write
    bool reported = false;  // the current run of failures was shown
    // the world's state the last written copy holds
    uint64_t copied = 0;
    bool anyCopy = false;
    // last: its worker, which writes into the folder, ends first
    WorldSaver saver;
};

} // namespace kafle
