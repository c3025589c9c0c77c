#include "platform/SaveCommit.h"

#include "platform/SafeFile.h"
#include "platform/SaveJournal.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "Kafle.h"

namespace kafle
{

namespace
{
std::string nameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

bool sameFolder(const std::string& a, const std::string& b)
{
    struct stat x, y;
    return ::stat(a.c_str(), &x) == 0 && ::stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

// Whether the file at path holds exactly `size` bytes with that checksum.
bool holds(const std::string& path, uint64_t size, uint32_t checksum)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) == size;
    if (same)
    {
        std::vector<char> chunk(1 << 20);
        uint32_t crc = 0;
        uint64_t done = 0;
        while (done < size)
        {
            const ssize_t n = ::read(fd, chunk.data(), chunk.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            crc = SaveJournal::checksum(chunk.data(), size_t(n), crc);
            done += uint64_t(n);
        }
        same = done == size && crc == checksum;
    }
    ::close(fd);
    return same;
}

std::string namesOf(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

// The step that failed, for the log: "rename Media/mapa.bin: Input/output error".
std::string failure(const char* step, const std::string& path)
{
    return std::string(step) + " " + path + ": " + std::strerror(errno);
}

// Broken into lines for the editor's notice window, which does not wrap.
const char* const completedNotice = "The last save was cut short.\nIt has been completed now: the\nworld is as it was saved.";
const char* const undoneNotice =
    "The last save was cut short before\nall its files were written. It has\nbeen undone: the world is as it\nwas before that save.";
} // namespace

std::string SaveCommit::journalPath(const std::string& folder)
{
    return folder + "/" + SaveJournal::FILE_NAME;
}

std::string SaveCommit::keptPath(const std::string& path)
{
    return path + KEPT_SUFFIX;
}

std::string SaveCommit::begin(const std::vector<Planned>& files)
{
    if (files.empty())
        return std::string();
    const std::string folder = folderOf(files.front().path);
    const std::string path = journalPath(folder);
    SaveJournal journal;
    for (const Planned& f : files)
    {
        SaveJournal::File entry;
        entry.name = nameOf(f.path);
        entry.size = f.size;
        entry.checksum = f.checksum;
        entry.hadOld = isFile(f.path);
        // one folder, one journal: a file elsewhere could not be put back from it
        if (!SaveJournal::plainName(entry.name) || !sameFolder(folderOf(f.path), folder))
        {
            errno = EXDEV;
            return f.path;
        }
        journal.files.push_back(entry);
    }
    const std::string text = journal.text();
    // Written in place: a journal cut short by a crash cannot be read, and
    // one that cannot be read is undone at start, which is right, as no file
    // has been replaced before the journal is whole and on disk.
    std::string failed;
    if (!writeFlushed(path, text.data(), text.size()))
        failed = path;
    // Each old file gets a second name now, off the frame thread, so that the
    // commit is only the renames. Where there are no hard links the commit
    // moves the old file aside instead.
    std::vector<std::string> linked;
    for (size_t i = 0; failed.empty() && i < files.size(); ++i)
    {
        if (!journal.files[i].hadOld)
            continue;
        const std::string& file = files[i].path;
        bool done = linkFile(file, keptPath(file));
        if (!done && errno == EEXIST)
            done = removeFile(keptPath(file)) && linkFile(file, keptPath(file));
        if (done)
            linked.push_back(keptPath(file));
        else if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK && errno != ENOSYS)
            failed = file;
    }
    if (failed.empty() && !flushFolder(folder))
        failed = path;
    if (failed.empty())
        return failed;
    const int why = errno;
    for (const std::string& kept : linked)
        removeFile(kept);
    removeFile(path);
    errno = why;
    return failed;
}

std::string SaveCommit::settle(const std::vector<std::string>& paths)
{
    if (paths.empty())
        return std::string();
    const std::string folder = folderOf(paths.front());
    if (!exists(journalPath(folder)))
        return std::string();
    return recover(folder, paths).outcome == Recovered::Failed ? journalPath(folder) : std::string();
}

SaveCommit::Result SaveCommit::commit(const std::vector<std::string>& paths)
{
    Result result;
    if (paths.empty())
        return result;
    const std::string folder = folderOf(paths.front());
    struct State
    {
        bool movedAside = false;  // the old file's only name is its kept one
        bool replaced = false;    // the new file is in place
    };
    std::vector<State> states(paths.size());
    for (size_t i = 0; i < paths.size() && result.failed.empty(); ++i)
    {
        const std::string& path = paths[i];
        // an old file without a second name: no hard links here
        if (isFile(path) && !exists(keptPath(path)))
        {
            if (!renameFile(path, keptPath(path)))
            {
                result.failed = path;
                break;
            }
            states[i].movedAside = true;
        }
        if (!renameFile(temporaryPath(path), path))
            result.failed = path;
        else
            states[i].replaced = true;
    }
    if (result.failed.empty())
        return result;

    // Put back what was replaced, last first.
    const int why = errno;
    bool back = true;
    for (size_t i = paths.size(); i-- > 0;)
    {
        if (!states[i].replaced && !states[i].movedAside)
            continue;
        const std::string kept = keptPath(paths[i]);
        back = (exists(kept) ? renameFile(kept, paths[i]) : removeFile(paths[i])) && back;
    }
    back = back && flushFolder(folder);
    if (!back)
    {
        // The journal stays: the next start finishes or undoes the save.
        result.asBefore = false;
        errno = why;
        return result;
    }
    for (size_t i = 0; i < paths.size(); ++i)
    {
        removeFile(keptPath(paths[i]));
        removeFile(temporaryPath(paths[i]));
    }
    // last: while it is there, the next start would still sort the files out
    removeFile(journalPath(folder));
    flushFolder(folder);
    errno = why;
    return result;
}

bool SaveCommit::release(const std::vector<std::string>& paths)
{
    if (paths.empty())
        return true;
    const std::string folder = folderOf(paths.front());
    // Not on disk yet: the journal and the old files stay, and the next start
    // completes the save.
    if (!flushFolder(folder))
        return false;
    for (const std::string& path : paths)
        removeFile(keptPath(path));
    removeFile(journalPath(folder));
    flushFolder(folder);
    return true;
}

void SaveCommit::abandon(const std::vector<std::string>& paths)
{
    if (paths.empty())
        return;
    for (const std::string& path : paths)
    {
        removeFile(temporaryPath(path));
        removeFile(keptPath(path));
    }
    removeFile(journalPath(folderOf(paths.front())));
}

SaveCommit::Recovered SaveCommit::recover(const std::string& folder, const std::vector<std::string>& worldFiles)
{
    Recovered r;
    const std::string journalFile = journalPath(folder);

    if (!exists(journalFile))
    {
        // No save in flight: leftovers of one that died before its journal
        // was written (temporaries), or of a finished one whose tidying
        // failed (kept old files).
        std::vector<std::string> unfinished, kept;
        for (const std::string& path : worldFiles)
        {
            if (exists(temporaryPath(path)) && removeFile(temporaryPath(path)))
                unfinished.push_back(nameOf(path));
            if (exists(keptPath(path)))
            {
                // an old file whose own name is gone is put back, never lost
                const bool done = isFile(path) ? removeFile(keptPath(path)) : renameFile(keptPath(path), path);
                if (done)
                    kept.push_back(nameOf(path));
            }
        }
        if (unfinished.empty() && kept.empty())
            return r;
        flushFolder(folder);
        if (!unfinished.empty())
        {
            r.outcome = Recovered::Undone;
            r.log = "Start: the last save was cut short before its journal; its unfinished files were removed (" +
                    namesOf(unfinished) + "), the world's files are as they were before it";
            r.notice = undoneNotice;
        }
        else
        {
            r.outcome = Recovered::Tidied;
            r.log = "Start: removed old files kept by the last save (" + namesOf(kept) + ")";
        }
        return r;
    }

    std::string text;
    {
        const int fd = ::open(journalFile.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0)
        {
            // one byte more than a journal may have, so that a longer one is refused, not cut
            std::vector<char> buffer(SaveJournal::MAX_TEXT + 1);
            size_t got = 0;
            while (got < buffer.size())
            {
                const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    break;
                got += size_t(n);
            }
            ::close(fd);
            text.assign(buffer.data(), got);
        }
    }
    SaveJournal journal;
    std::string unreadable;
    std::vector<std::string> paths;
    std::vector<std::string> names;
    if (SaveJournal::parse(text, journal, unreadable))
    {
        for (const SaveJournal::File& f : journal.files)
        {
            paths.push_back(folder + "/" + f.name);
            names.push_back(f.name);
        }
    }
    else
    {
        // Cut short while the journal was written, so before any file was
        // replaced: undone with the names a save uses.
        for (const std::string& path : worldFiles)
        {
            paths.push_back(path);
            names.push_back(nameOf(path));
        }
    }

    // Whether each file is there in its new form, in place or as its temporary.
    std::vector<bool> inPlace(paths.size(), false);
    bool complete = unreadable.empty();
    for (size_t i = 0; complete && i < paths.size(); ++i)
    {
        const SaveJournal::File& f = journal.files[i];
        inPlace[i] = holds(paths[i], f.size, f.checksum);
        complete = inPlace[i] || holds(temporaryPath(paths[i]), f.size, f.checksum);
    }

    auto failed = [&](const std::string& what) {
        r.outcome = Recovered::Failed;
        r.log = "Start: the last save was cut short and could not be " + std::string(complete ? "completed" : "undone") +
                " (" + what + "); the world's files may be a mix of old and new, and " + journalFile +
                " is kept for the next start";
        r.notice = r.log;
        return r;
    };

    if (complete)
    {
        for (size_t i = 0; i < paths.size(); ++i)
            if (!inPlace[i] && !renameFile(temporaryPath(paths[i]), paths[i]))
                return failed(failure("rename", paths[i]));
    }
    else
    {
        for (size_t i = 0; i < paths.size(); ++i)
        {
            const std::string kept = keptPath(paths[i]);
            if (exists(kept))
            {
                // A kept name of the very file still in place renames to
                // nothing; removing it below leaves the file.
                if (!renameFile(kept, paths[i]))
                    return failed(failure("rename", kept));
            }
            else if (unreadable.empty() && !journal.files[i].hadOld &&
                     holds(paths[i], journal.files[i].size, journal.files[i].checksum))
            {
                // made by this save, with nothing before it
                if (!removeFile(paths[i]))
                    return failed(failure("remove", paths[i]));
            }
        }
    }
    if (!flushFolder(folder))
        return failed(failure("flush", folder));
    for (const std::string& path : paths)
    {
        removeFile(temporaryPath(path));
        removeFile(keptPath(path));
    }
    removeFile(journalFile);
    flushFolder(folder);

    if (complete)
    {
        r.outcome = Recovered::Completed;
        r.log = "Start: the last save was cut short; it was completed, every file is the new one (" +
                namesOf(names) + ")";
        r.notice = completedNotice;
    }
    else
    {
        r.outcome = Recovered::Undone;
        r.log = "Start: the last save was cut short; it was undone, every file is the old one (" + namesOf(names) +
                ")" + (unreadable.empty() ? std::string() : "; its journal could not be read: " + unreadable);
        r.notice = undoneNotice;
    }
    return r;
}

} // namespace kafle
