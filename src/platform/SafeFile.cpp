#include "platform/SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "Kafle.h"

namespace kafle
{

namespace
{
SafeFileWriteHook writeHook;
SafeFileStepHook stepHook;

// Several writes, so a fault can fall between them, as on a real disk.
const size_t chunkSize = 64 * 1024;

// Whether the step may run; a refused one fails as an I/O error would,
// unless the hook set another error.
bool allowed(FileStep step, const std::string& path)
{
    if (!stepHook)
        return true;
    errno = 0;
    if (stepHook(step, path))
        return true;
    if (errno == 0)
        errno = EIO;
    return false;
}

// Closes a descriptor however the scope is left (a test's hook may throw).
struct Descriptor
{
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Closes now; false when the close reports an error.
    bool close()
    {
        const int closing = fd;
        fd = -1;
        return ::close(closing) == 0;
    }
    int fd;
};

bool writeAll(int fd, const std::string& temporary, const char* bytes, size_t size)
{
    size_t done = 0;
    while (done < size)
    {
        if (writeHook && !writeHook(temporary, done))
            return false;
        if (!allowed(FileStep::Write, temporary))
            return false;
        const size_t part = size - done < chunkSize ? size - done : chunkSize;
        const ssize_t n = ::write(fd, bytes + done, part);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    // Once more with everything written: a fault may also strike before the rename.
    return (!writeHook || writeHook(temporary, done)) && allowed(FileStep::Write, temporary);
}
}

void setSafeFileWriteHook(SafeFileWriteHook hook)
{
    writeHook = std::move(hook);
}

void setSafeFileStepHook(SafeFileStepHook hook)
{
    stepHook = std::move(hook);
}

const char* fileStepName(FileStep step)
{
    switch (step)
    {
    case FileStep::Write: return "write";
    case FileStep::Flush: return "flush";
    case FileStep::Rename: return "rename";
    case FileStep::Link: return "link";
    case FileStep::Remove: return "remove";
    case FileStep::FlushFolder: return "flush folder";
    }
    return "?";
}

std::string temporaryPath(const std::string& path)
{
    return path + ".saving";
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool renameFile(const std::string& from, const std::string& to)
{
    return allowed(FileStep::Rename, to) && std::rename(from.c_str(), to.c_str()) == 0;
}

bool linkFile(const std::string& existing, const std::string& newName)
{
    return allowed(FileStep::Link, newName) && ::link(existing.c_str(), newName.c_str()) == 0;
}

bool removeFile(const std::string& path)
{
    if (!allowed(FileStep::Remove, path))
        return false;
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool flushFolder(const std::string& folder)
{
    if (!allowed(FileStep::FlushFolder, folder))
        return false;
    Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.fd < 0)
        return false;
    // Some file systems cannot flush a folder at all; their entries are as
    // safe as they get.
    const bool flushed = ::fsync(fd.fd) == 0 || errno == EINVAL || errno == EROFS;
    const int why = errno;
    fd.close();
    errno = why;
    return flushed;
}

bool writeTemporary(const std::string& path, const void* data, size_t size)
{
    const std::string temporary = temporaryPath(path);
    mode_t mode = 0644;
    struct stat old;
    if (::stat(path.c_str(), &old) == 0)
    {
        // rename() would happily put a file in place of an empty folder.
        if (!S_ISREG(old.st_mode))
        {
            errno = EISDIR;
            return false;
        }
        mode = old.st_mode & 07777;
    }

    bool written = false;
    {
        Descriptor fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        if (fd.fd < 0)
            return false;
        written = writeAll(fd.fd, temporary, static_cast<const char*>(data), size);
        // On disk before the rename, or a crash could leave an empty file under the old name.
        written = written && ::fchmod(fd.fd, mode) == 0 && allowed(FileStep::Flush, temporary) && ::fsync(fd.fd) == 0;
        written = fd.close() && written;
    }
    if (!written)
    {
        const int why = errno;
        ::unlink(temporary.c_str());
        errno = why;
    }
    return written;
}

bool writeFlushed(const std::string& path, const void* data, size_t size)
{
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.fd < 0)
        return false;
    const bool written = writeAll(fd.fd, path, static_cast<const char*>(data), size) &&
                         allowed(FileStep::Flush, path) && ::fsync(fd.fd) == 0;
    const int why = errno;
    const bool closed = fd.close();
    if (written && !closed)
        return false;
    errno = why;
    return written;
}

bool commitTemporary(const std::string& path)
{
    const std::string temporary = temporaryPath(path);
    if (renameFile(temporary, path))
        return true;
    const int why = errno;
    ::unlink(temporary.c_str());
    errno = why;
    return false;
}

void discardTemporary(const std::string& path)
{
    ::unlink(temporaryPath(path).c_str());
}

bool replaceFileContents(const std::string& path, const void* data, size_t size)
{
    return writeTemporary(path, data, size) && commitTemporary(path) && flushFolder(folderOf(path));
}

} // namespace kafle
