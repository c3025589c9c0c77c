#include "app/FrameCounter.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include "Kafle.h"

namespace kafle
{

FrameCounter::FrameCounter()
{
    if (const char* path = std::getenv("KAFLE_FRAME_FILE"))
        if (*path != '\0')
            open(path);
}

FrameCounter::FrameCounter(const std::string& path)
{
    open(path);
}

FrameCounter::~FrameCounter()
{
    if (fd >= 0)
        close(fd);
}

void FrameCounter::open(const std::string& path)
{
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    write();  // 0 before the first frame
}

bool FrameCounter::frameEnded(const Ogre::FrameEvent&)
{
    ++count;
    write();
    return true;
}

void FrameCounter::write()
{
    if (fd < 0)
        return;
    // the count only grows, so its text never gets shorter: no stale digits
    // stay behind at the end
    char text[24];
    const int n = std::snprintf(text, sizeof text, "%llu\n", static_cast<unsigned long long>(count));
    if (n > 0 && pwrite(fd, text, size_t(n), 0) < 0)
    {
        // a counter that cannot be written is no reason to stop editing
    }
}

} // namespace kafle
