#include "terrain/HeightmapPreview.h"

#include <chrono>
#include <sys/stat.h>
#include "Kafle.h"

namespace kafle
{

HeightmapPreview::~HeightmapPreview()
{
    if (running.valid())
        running.wait();
}

HeightmapPreview::Key HeightmapPreview::keyOf(const std::string& path)
{
    Key key;
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return key;
    key.path = path;
    key.size = int64_t(st.st_size);
    key.modified = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return key;
}

HeightmapPreview::Read HeightmapPreview::readValues(const Key& key)
{
    Read read;
    read.key = key;
    auto file = std::make_shared<HeightmapInterchange::HeightmapFile>();
    read.error = HeightmapInterchange::readHeightmap(key.path, *file);
    if (read.error.empty())
        read.file = std::move(file);
    return read;
}

void HeightmapPreview::start(const Key& key)
{
    runningKey = key;
    running = std::async(std::launch::async, &HeightmapPreview::readValues, key);
}

void HeightmapPreview::finish()
{
    kept = running.get();
    runningKey = Key();
}

void HeightmapPreview::settle()
{
    // the chosen file's state now, and the read to start next
    if (chosen.empty())
    {
        current = State::None;
        return;
    }
    if (current == State::Failed)
        return;  // its header refused it, or its read failed
    if (kept.key == chosen)
    {
        current = kept.file ? State::Ready : State::Failed;
        problem = kept.error;
        return;
    }
    current = State::Reading;
    if (!running.valid())
        start(chosen);
}

void HeightmapPreview::choose(const std::string& path)
{
    const Key key = keyOf(path);
    if (key == chosen && current != State::None)
        return;
    chosen = key;
    problem.clear();
    current = State::None;
    if (chosen.empty())
        return;
    // the header at once (it reads a few hundred bytes): a file that cannot
    // be imported is told so now
    const std::string refused = HeightmapInterchange::probeHeightmap(path, head);
    if (!refused.empty())
    {
        current = State::Failed;
        problem = refused;
        return;
    }
    settle();
}

bool HeightmapPreview::poll()
{
    if (!running.valid() || running.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return false;
    const State before = current;
    finish();
    if (chosen.empty())
        kept = Read();  // read for a dialog that has closed since
    settle();
    return current != before;
}

std::shared_ptr<const HeightmapInterchange::HeightmapFile> HeightmapPreview::values()
{
    if (chosen.empty() || (current == State::Failed && !(kept.key == chosen)))
        return nullptr;  // no file, or its header refused it (error() says why)
    if (!(kept.key == chosen))
    {
        if (running.valid())
            finish();
        if (!(kept.key == chosen))
            kept = readValues(chosen);
        if (current != State::Failed)
            settle();
    }
    if (!kept.file)
        problem = kept.error;
    return kept.file;
}

void HeightmapPreview::forget()
{
    // a read under way ends on its own; poll() lets it go
    kept = Read();
    chosen = Key();
    current = State::None;
    problem.clear();
}

} // namespace kafle
