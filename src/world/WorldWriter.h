#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "world/WorldSnapshot.h"
#include "Kafle.h"

namespace kafle
{

// Saves a world snapshot without holding up the frames: the layer image is
// encoded and every file written to its temporary on a worker thread; the
// renames into place, a matter of milliseconds, are left to the frame thread
// (finish), so that the world's files change in the same frame as the
// editor learns the result; the old files kept meanwhile and the journal are
// then removed on a worker. All three files or none, as WorldSnapshot::save,
// also after a crash at any instant. With a copy writer it writes a copy in
// a folder of its own instead (a recovery copy), whole on the worker.
class WorldWriter
{
public:
    // Writes a whole copy of the snapshot on the worker, nothing left for
    // finish to rename; false, with the reason, when it could not.
    using CopyWriter = std::function<bool(const WorldSnapshot&, std::string& problem)>;

    explicit WorldWriter(CopyWriter copy = CopyWriter());
    // Waits for the worker; files written but not yet renamed are removed,
    // with the journal.
    ~WorldWriter();

    WorldWriter(const WorldWriter&) = delete;
    WorldWriter& operator=(const WorldWriter&) = delete;

    // Starts writing; false when a write is already in flight. Held by
    // pointer: the engine's images copy on every move.
    bool start(std::unique_ptr<WorldSnapshot> snapshot);
    // Started and not yet finished.
    bool busy() const { return running; }
    // How far the write is, 0 to 100 (the layer image's encoding counts for
    // most of it).
    int percent() const;
    // Once the worker is done: renames the files into place and gives the
    // paths that failed (empty on success; a copy writer's reason instead of
    // a path), true. False while the worker
    // still works, or when nothing was started.
    bool finish(std::vector<std::string>& failed);
    // Whether the world's files are as they were after the last finish that
    // failed; false only when even putting the old files back failed (the
    // next start then finishes or undoes the save).
    bool lastLeftAsBefore() const { return asBefore; }
    // Waits at most `seconds` for the worker to have written the files;
    // true when it has (or nothing runs).
    bool waitWritten(double seconds) const;
    // Waits for the worker, then finishes as above, and waits for the old
    // files and the journal to be removed; false when nothing was started
    // (after waiting for the last save's tidying up).
    bool finishNow(std::vector<std::string>& failed);
    // Of the last finished write, in seconds from its start: when the files
    // were made (the layer image encoded), written, and renamed into place;
    // and how long the renames took on the frame thread.
    struct Timing
    {
        double made = 0, written = 0, finished = 0, commit = 0;
    };
    Timing lastTiming() const { return timing; }

private:
    void work();

    CopyWriter copy;
    std::unique_ptr<WorldSnapshot> snapshot;
    std::vector<WorldSnapshot::File> files;
    std::vector<std::string> failures;
    std::thread worker;
    bool running = false;
    bool asBefore = true;
    std::atomic<bool> written{false};
    std::atomic<uint32_t> rowsEncoded{0};
    uint32_t rowsTotal = 0;
    std::chrono::steady_clock::time_point began;
    Timing timing;
};

} // namespace kafle
