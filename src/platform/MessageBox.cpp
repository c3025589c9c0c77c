#include "platform/Win32Shim.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

// A person may be there to read a window: there is a display and nobody said
// the run is unattended (CI, tests, scripts set CI or KAFLE_UNATTENDED).
bool someoneCanAnswer()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return false;
    return !std::getenv("CI") && !std::getenv("KAFLE_UNATTENDED");
}

// Shows the text in an X11 message window (xmessage) and waits until it is
// closed. The text goes through a pipe, never through a command line.
void showWindow(const char* text, const char* caption)
{
    int fds[2];
    if (pipe(fds) != 0)
        return;
    pid_t pid = fork();
    if (pid < 0)
    {
        close(fds[0]);
        close(fds[1]);
        return;
    }
    if (pid == 0)
    {
        dup2(fds[0], STDIN_FILENO);
        close(fds[0]);
        close(fds[1]);
        execlp("xmessage", "xmessage", "-center", "-title", caption, "-buttons", "OK:0",
               "-default", "OK", "-file", "-", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[0]);
    size_t left = std::strlen(text);
    while (left > 0)
    {
        ssize_t n = write(fds[1], text, left);
        if (n <= 0)
            break;
        text += n;
        left -= size_t(n);
    }
    close(fds[1]);
    int status = 0;
    waitpid(pid, &status, 0);
}

} // namespace

int MessageBoxA(HWND, const char* text, const char* caption, UINT)
{
    if (!text)
        text = "";
    if (!caption)
        caption = "";
    std::fprintf(stderr, "%s\n%s\n", caption, text);
    std::fflush(stderr);
    if (someoneCanAnswer())
        showWindow(text, caption);
    return 1;
}
