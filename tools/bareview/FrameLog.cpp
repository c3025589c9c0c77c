// Frame log for whole-program timings, loaded with LD_PRELOAD: every
// glXSwapBuffers of the process appends one line "<seconds> <frame>" to the
// file named by KAFLE_FRAME_LOG, the wall-clock time (CLOCK_REALTIME, so a
// script can compare it with its own clock) taken when the swap returned.
// It counts frames from outside, so the editor and the bare program are
// measured by the same code without either of them knowing.
#include <GL/glx.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

using SwapFn = void (*)(Display*, GLXDrawable);

int logFd = -2; // -2: not opened yet, -1: logging off
unsigned long frames = 0;

SwapFn realSwap()
{
    static SwapFn fn = reinterpret_cast<SwapFn>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    return fn;
}

void record()
{
    if (logFd == -2)
    {
        const char* path = std::getenv("KAFLE_FRAME_LOG");
        logFd = (path && *path) ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }
    if (logFd < 0)
        return;
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%lld.%09ld %lu\n", static_cast<long long>(t.tv_sec), t.tv_nsec,
                                ++frames);
    // One write per line: a process killed at any point leaves whole lines.
    if (n > 0 && write(logFd, line, static_cast<size_t>(n)) < 0)
        logFd = -1;
}

} // namespace

extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
    SwapFn fn = realSwap();
    if (fn == nullptr)
    {
        // No GL library behind us: nothing can be drawn, say so once.
        static bool told = false;
        if (!told)
            std::fputs("framelog: glXSwapBuffers not found after the preload\n", stderr);
        told = true;
        return;
    }
    fn(display, drawable);
    record();
}
