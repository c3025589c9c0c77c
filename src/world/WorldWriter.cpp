#include "world/WorldWriter.h"
#include "Kafle.h"

namespace kafle
{

WorldWriter::WorldWriter(CopyWriter copy) : copy(std::move(copy))
{
}

WorldWriter::~WorldWriter()
{
    if (worker.joinable())
        worker.join();
    // a copy writer leaves nothing half put in place
    if (running && failures.empty() && !copy)
        WorldSnapshot::abandon(files);
}

bool WorldWriter::start(std::unique_ptr<WorldSnapshot> taken)
{
    if (running || !taken)
        return false;
    // the last save's tidying up
    if (worker.joinable())
        worker.join();
    snapshot = std::move(taken);
    files.clear();
    failures.clear();
    written = false;
    rowsEncoded = 0;
    rowsTotal = snapshot->layersPath.empty() ? 0 : uint32_t(snapshot->layers.getHeight());
    running = true;
    began = std::chrono::steady_clock::now();
    timing = Timing();
    worker = std::thread([this] { work(); });
    return true;
}

namespace
{
double since(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}
} // namespace

void WorldWriter::work()
{
    if (copy)
    {
        std::string problem;
        if (!copy(*snapshot, problem))
            failures.push_back(problem);
        timing.made = timing.written = since(began);
        written = true;
        return;
    }
    std::string failedPath;
    const bool made = snapshot->files(std::string(), files, failedPath, &rowsEncoded);
    timing.made = since(began);
    if (!made)
        failures.push_back(failedPath);
    else
        failures = WorldSnapshot::writeTemporaries(files);
    timing.written = since(began);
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
    return int(encoded * 90.0);
}

bool WorldWriter::waitWritten(double seconds) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (running && !written)
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool WorldWriter::finish(std::vector<std::string>& failed)
{
    if (!running || !written)
        return false;
    if (worker.joinable())
        worker.join();
    asBefore = true;
    const auto committing = std::chrono::steady_clock::now();
    failed = failures.empty() && !copy ? WorldSnapshot::commit(files, &asBefore) : failures;
    timing.commit = since(committing);
    timing.finished = since(began);
    running = false;
    snapshot.reset();
    if (failed.empty() && !copy)
    {
        // The files are in place. Flushing the folder and removing the old
        // files and the journal go on a worker, so the frame does not wait
        // for the disk; until the journal is gone a crash still ends all new.
        std::vector<WorldSnapshot::File> done;
        for (const WorldSnapshot::File& f : files)
            done.push_back(WorldSnapshot::File{f.path, {}});
        worker = std::thread([done = std::move(done)] { WorldSnapshot::release(done); });
    }
    files.clear();
    return true;
}

bool WorldWriter::finishNow(std::vector<std::string>& failed)
{
    // the save itself, or the tidying up after the last one
    if (worker.joinable())
        worker.join();
    if (!running)
        return false;
    const bool finished = finish(failed);
    // at the end of the program: the journal must not outlive a finished save
    if (worker.joinable())
        worker.join();
    return finished;
}

} // namespace kafle
