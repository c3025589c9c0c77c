#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "world/WorldSnapshot.h"
#include "world/WorldWriter.h"
#include "Kafle.h"

namespace kafle
{

class EditHistory;
class SceneWriter;
class TerrainPager;

// The one save path: the snapshot's memory made ready on a worker, the world
// copied into it on the frame thread, the files encoded and written on a
// worker, and put in place on the frame thread (WorldWriter), with the
// progress, the result and the timing log line. A save asked for while one
// runs follows it, with the world as it is then. Save world, Save and quit
// and the recovery copies (with a copy writer of their own) all go through it.
class WorldSaver
{
public:
    // Where a save's world comes from.
    struct Source
    {
        // The sizes of the copies. None (or an empty shape): the copy is
        // taken at once, into fresh memory.
        std::function<WorldSnapshot::Shape()> shape;
        // Copies the world into the snapshot on the frame thread; gives the
        // edit history's state the copy holds.
        std::function<uint64_t(WorldSnapshot&)> take;
        // Files the editor has no part for (no scene writer): every save
        // names them as failed.
        std::vector<std::string> missing;
    };
    // The editor's world: the pager's heightmap and layer image and the
    // writer's scene; an edit from the copy on is a step of its own, so the
    // history's state stays what is saved.
    static Source worldSource(TerrainPager* pager, SceneWriter* scene, EditHistory* history);

    // What an ended save gives.
    struct Result
    {
        std::vector<std::string> failed;  // empty: everything written
        bool asBefore = true;             // after a failure: the files are as they were
        uint64_t state = 0;               // the state the files hold
    };

    // Saves the world's own files, all three or none, with the save's log
    // lines; a save that writes everything marks `history` (when given)
    // saved at the state its copy holds.
    explicit WorldSaver(Source source, EditHistory* history = nullptr);
    // Writes copies with `copy` instead (the recovery copies, in a folder of
    // their own, under their own manifest); nothing is marked or logged.
    WorldSaver(Source source, WorldWriter::CopyWriter copy);

    WorldSaver(const WorldSaver&) = delete;
    WorldSaver& operator=(const WorldSaver&) = delete;

    // Starts a save; `then`, when given, learns whether everything was
    // written. A save asked for while one is written follows it; one asked
    // for while a copy is still to be taken is that one. Always true.
    bool save(std::function<void(bool)> then = {});
    // Once a frame: takes the copy once its memory is ready, reports the
    // progress, and ends a save whose files are written. Software rendering
    // takes every core, so the frame first gives the worker up to
    // `pauseSeconds` to get on (the window still answers every frame).
    void update(double pauseSeconds = 0);
    // Ends a save whose files are written (after at most `pauseSeconds`),
    // but takes no copy.
    void finishWritten(double pauseSeconds = 0);
    // Waits for every save under way, the one asked for meanwhile too, and
    // ends them (at quit).
    void finish();

    // A copy is being made ready or taken, or files are being written.
    bool saving() const { return writer.busy() || ahead.valid(); }
    bool writing() const { return writer.busy(); }
    bool copyBeingPrepared() const { return ahead.valid(); }
    // The copy's memory is ready: the next update takes it.
    bool copyReady() const;
    // Drops a copy made ready but not taken (nothing is to be saved after all).
    void dropPreparedCopy();
    // Waits at most `seconds` for the worker to have written the files.
    bool waitWritten(double seconds) const { return writer.waitWritten(seconds); }
    // A save under way will write the world as it is now: no edit came after
    // its copy was taken, or the copy is still to be taken.
    bool coversWorld() const;

    // `then` learns whether the save under way (with the one asked for
    // meanwhile) wrote everything; without a save under way, the next one.
    void whenSaved(std::function<void(bool)> then) { afterSave.push_back(std::move(then)); }
    // The percent written, each time it changes (0 when a save begins).
    void setOnProgress(std::function<void(int)> progress) { onProgress = std::move(progress); }
    // Every ended save, before the one asked for meanwhile begins.
    void setOnEnded(std::function<void(const Result&)> ended) { onEnded = std::move(ended); }
    // After a save that wrote everything, when no edit came meanwhile (the
    // recovery copy is then stale).
    void setOnSaved(std::function<void()> saved) { onSaved = std::move(saved); }

private:
    // Takes the copy into the prepared snapshot (waiting for it when it is
    // not ready) and hands it to the writer.
    void startWriting();
    void ended(const std::vector<std::string>& written);

    Source source;
    EditHistory* history = nullptr;
    // the world's own files: the save's log lines
    const bool logged;
    WorldWriter writer;
    // the next save's snapshot, its buffers being made on a worker
    std::future<std::unique_ptr<WorldSnapshot>> ahead;
    uint64_t savingState = 0;
    int shownPercent = -1;
    // how long the frame thread spent taking the last save's snapshot
    double snapshotSeconds = 0.0;
    std::vector<std::function<void(bool)>> afterSave;
    bool saveAgain = false;  // asked for while one was written
    std::function<void(int)> onProgress;
    std::function<void(const Result&)> onEnded;
    std::function<void()> onSaved;
};

} // namespace kafle
