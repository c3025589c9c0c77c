#include "platform/SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
SafeFileWriteHook writeHook;

// Several writes, so a fault can fall between them, as on a real disk.
const size_t chunkSize = 64 * 1024;

bool writeAll(int fd, const std::string& temporary, const char* bytes, size_t size)
{
    size_t done = 0;
    while (done < size)
    {
        if (writeHook && !writeHook(temporary, done))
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
    return !writeHook || writeHook(temporary, done);
}
}

void setSafeFileWriteHook(SafeFileWriteHook hook)
{
    writeHook = std::move(hook);
}

bool writeTemporary(const std::string& path, const void* data, size_t size)
{
    const std::string temporary = path + ".saving";
    mode_t mode = 0644;
    struct stat old;
    if (::stat(path.c_str(), &old) == 0)
    {
        // rename() would happily put a file in place of an empty folder.
        if (!S_ISREG(old.st_mode))
            return false;
        mode = old.st_mode & 07777;
    }

    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    bool written = writeAll(fd, temporary, static_cast<const char*>(data), size);
    // On disk before the rename, or a crash could leave an empty file under the old name.
    written = written && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (!written)
        ::unlink(temporary.c_str());
    return written;
}

bool commitTemporary(const std::string& path)
{
    const std::string temporary = path + ".saving";
    if (std::rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    ::unlink(temporary.c_str());
    return false;
}

void discardTemporary(const std::string& path)
{
    ::unlink((path + ".saving").c_str());
}

bool replaceFileContents(const std::string& path, const void* data, size_t size)
{
    return writeTemporary(path, data, size) && commitTemporary(path);
}
