#include "world/Recovery.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "world/RecoveryManifest.h"
#include "world/WorldLayout.h"
#include "world/WorldSnapshot.h"
#include "platform/SafeFile.h"
#include "Kafle.h"

namespace kafle
{

namespace fs = std::filesystem;

namespace
{
WorldSaver::Source copySource(std::function<void(WorldSnapshot&)>& take, uint64_t& state,
                              WorldSnapshot::Shape& shape, int& started)
{
    WorldSaver::Source source;
    source.shape = [&shape] { return shape; };
    source.take = [&take, &state, &started](WorldSnapshot& copy) {
        ++started;
        // the frame thread's part: a copy of the data
        take(copy);
        return state;
    };
    return source;
}
} // namespace

Recovery::Recovery(std::string folder, double intervalSeconds)
    : folder(std::move(folder)), interval(intervalSeconds),
      saver(copySource(takeNow, stateNow, shapeNow, started),
            [this](const WorldSnapshot& copy, std::string& why) { return writeCopy(copy, this->folder, why); })
{
    saver.setOnEnded([this](const WorldSaver::Result& result) {
        problem = result.failed.empty() ? std::string() : result.failed.front();
        if (result.failed.empty())
        {
            noteCopied(result.state);
            ++done;
        }
    });
}

uint64_t Recovery::hash(const void* data, size_t size)
{
    uint64_t h = 14695981039346656037ull;
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
    {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

std::string Recovery::timeText(std::time_t t)
{
    char text[32] = {0};
    std::tm local{};
    localtime_r(&t, &local);
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M", &local);
    return text;
}

bool Recovery::writeCopy(const WorldSnapshot& snapshot, const std::string& folder, std::string& why)
{
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
    {
        why = "cannot make " + folder + ": " + ec.message();
        return false;
    }
    std::vector<WorldSnapshot::File> files;
    std::string failed;
    if (!snapshot.files(folder, files, failed))
    {
        why = "cannot encode " + failed;
        return false;
    }
    // The manifest decides: it names each file with its hash and is written
    // last, so a copy cut short anywhere is ignored, never half taken. The
    // files go to temporaries first, so the copy before this one stays
    // usable until they are all written.
    for (size_t i = 0; i < files.size(); ++i)
    {
        if (!writeTemporary(files[i].path, files[i].bytes.data(), files[i].bytes.size()))
        {
            for (size_t k = 0; k < i; ++k)
                discardTemporary(files[k].path);
            why = "cannot write " + files[i].path;
            return false;
        }
    }
    // From here until the new manifest is in place the folder holds no copy.
    const std::string manifestPath = folder + "/" + WorldLayout::RECOVERY_MANIFEST;
    if (!removeFile(manifestPath))
    {
        for (const WorldSnapshot::File& f : files)
            discardTemporary(f.path);
        why = "cannot replace " + manifestPath;
        return false;
    }
    for (const WorldSnapshot::File& f : files)
    {
        if (!commitTemporary(f.path))
        {
            for (const WorldSnapshot::File& other : files)
                discardTemporary(other.path);
            why = "cannot write " + f.path;
            return false;
        }
    }
    if (!flushFolder(folder))
    {
        why = "cannot flush " + folder;
        return false;
    }
    std::ostringstream manifest;
    manifest << "kafle recovery 1\n";
    manifest << "saved = " << std::time(nullptr) << "\n";
    for (const WorldSnapshot::File& f : files)
    {
        char digest[17];
        std::snprintf(digest, sizeof(digest), "%016llx",
                      static_cast<unsigned long long>(hash(f.bytes.data(), f.bytes.size())));
        manifest << "file = " << fs::path(f.path).filename().string() << " " << f.bytes.size() << " " << digest
                 << "\n";
    }
    const std::string text = manifest.str();
    if (!replaceFileContents(manifestPath, text.data(), text.size()))
    {
        why = "cannot write " + manifestPath;
        return false;
    }
    return true;
}

void Recovery::update(double seconds, bool modified, uint64_t state,
                      const std::function<void(WorldSnapshot&)>& takeInto, const WorldSnapshot::Shape& shape)
{
    takeNow = takeInto;
    stateNow = state;
    shapeNow = shape;
    if (saver.copyBeingPrepared())
    {
        if (!saver.copyReady())
            return;
        // saved meanwhile: nothing to keep a copy of
        if (modified)
            saver.update();
        else
            saver.dropPreparedCopy();
        return;
    }
    // a copy is whole once written: its end needs no renames
    saver.finishWritten();
    if (!modified)
    {
        editing = 0.0;
        return;
    }
    editing += seconds;
    if (editing < interval || saver.writing())
        return;
    // nothing new since the last copy: the next change is copied at once
    if (anyCopy && copied == state)
        return;
    editing = 0.0;
    saver.save();
}

void Recovery::noteCopied(uint64_t state)
{
    copied = state;
    anyCopy = true;
}

std::string Recovery::takeProblem()
{
    if (saver.writing())
        return std::string();
    if (problem.empty())
    {
        reported = false;
        return std::string();
    }
    if (reported)
        return std::string();
    reported = true;
    return problem;
}

bool Recovery::waitForWrite(double seconds)
{
    if (!saver.waitWritten(seconds))
        return false;
    saver.finishWritten();
    return true;
}

void Recovery::discard()
{
    // a write still running would make the folder again
    if (!waitForWrite(30.0))
        return;
    editing = 0.0;
    anyCopy = false;
    std::error_code ec;
    fs::remove_all(folder, ec);
}

Recovery::Found Recovery::inspect(const std::string& folder, const std::vector<std::string>& worldFiles)
{
    Found found;
    const fs::path manifestPath = fs::path(folder) / WorldLayout::RECOVERY_MANIFEST;
    std::ifstream in(manifestPath, std::ios::binary);
    if (!in)
    {
        found.reason = "no manifest";
        return found;
    }
    // One byte past the largest manifest is enough to refuse a longer file.
    std::string text(RecoveryManifest::MAX_BYTES + 1, '\0');
    in.read(&text[0], std::streamsize(text.size()));
    text.resize(size_t(in.gcount()));
    RecoveryManifest manifest;
    found.reason = RecoveryManifest::parse(text, manifest);
    if (!found.reason.empty())
        return found;
    found.saved = manifest.saved;
    // The copy holds the world's files under their own names: the ones a
    // restore reads.
    for (const std::string& world : worldFiles)
    {
        if (manifest.find(fs::path(world).filename().string()) == nullptr)
        {
            found.reason = "incomplete manifest";
            return found;
        }
    }
    for (const RecoveryManifest::File& entry : manifest.files)
    {
        const fs::path path = fs::path(folder) / entry.name;
        std::error_code ec;
        // By its size first: a file of another length is not read at all.
        if (fs::file_size(path, ec) != entry.size || ec)
        {
            found.reason = entry.name + " is missing or damaged";
            return found;
        }
        std::ifstream file(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        char actual[17];
        std::snprintf(actual, sizeof(actual), "%016llx",
                      static_cast<unsigned long long>(hash(bytes.data(), bytes.size())));
        if (!file.is_open() || bytes.size() != entry.size || entry.digest != actual)
        {
            found.reason = entry.name + " is missing or damaged";
            return found;
        }
    }
    std::error_code ec;
    const auto written = fs::last_write_time(manifestPath, ec);
    for (const std::string& world : worldFiles)
    {
        std::error_code missing;
        const auto changed = fs::last_write_time(world, missing);
        if (!missing && changed >= written)
        {
            found.reason = "older than " + world;
            return found;
        }
    }
    found.usable = true;
    return found;
}

} // namespace kafle
