/*
 * Saves a world snapshot in the background. start() takes the snapshot and launches a thread,
 * work() encodes it and writes temporaries there, and finish() commits them on the caller's
 * thread. Until the thread is joined, files and failures belong to it.
 */
#include "WorldWriter.h"

#include "platform/SafeFile.h"

WorldWriter::~WorldWriter()
{
    if (worker.joinable())
        worker.join();
    // Still running here means finish() never committed, so the temporaries would stay on disk.
    if (running && failures.empty())
        for (const WorldSnapshot::File& f : files)
            discardTemporary(f.path);
}

bool WorldWriter::start(WorldSnapshot taken)
{
    if (running)
        return false;
    snapshot = std::move(taken);
    files.clear();
    failures.clear();
    written = false;
    rowsEncoded = 0;
    rowsTotal = snapshot.layersPath.empty() ? 0 : uint32_t(snapshot.layers.getHeight());
    running = true;
    worker = std::thread([this] { work(); });
    return true;
}

void WorldWriter::work()
{
    std::string failedPath;
    if (!snapshot.files(std::string(), files, failedPath, &rowsEncoded))
        failures.push_back(failedPath);
    else
        failures = WorldSnapshot::writeTemporaries(files);
    // Set last: finish() takes it as leave to join and read the results.
    written = true;
}

int WorldWriter::percent() const
{
    if (!running)
        return 0;
    if (written)
        return 100;
    // encoding the image is nearly all of the work; writing gets the last tenth
    const double encoded = rowsTotal ? double(rowsEncoded.load()) / rowsTotal : 1.0;
    // 500 of 1000 rows give 45; without a layer image it is 90 at once.
    return int(encoded * 90.0);
}

bool WorldWriter::finish(std::vector<std::string>& failed)
{
    if (!running || !written)
        return false;
    if (worker.joinable())
        worker.join();
    // A single failure keeps every file from being committed.
    failed = failures.empty() ? WorldSnapshot::commit(files) : failures;
    running = false;
    files.clear();
    snapshot = WorldSnapshot();
    return true;
}

bool WorldWriter::finishNow(std::vector<std::string>& failed)
{
    if (!running)
        return false;
    if (worker.joinable())
        worker.join();
    return finish(failed);
}
