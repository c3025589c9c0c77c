#include "platform/CrashReport.h"

#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>
#include "Kafle.h"

namespace kafle
{

namespace
{

void onFatalSignal(int sig)
{
    // Only async-signal-safe calls here: write and backtrace_symbols_fd.
    const char* name = strsignal(sig);
    const char head[] = "Kafle ended by signal: ";
    ssize_t ignored = write(STDERR_FILENO, head, sizeof(head) - 1);
    ignored = write(STDERR_FILENO, name, strlen(name));
    ignored = write(STDERR_FILENO, "\n", 1);
    (void)ignored;
    void* frames[64];
    int n = backtrace(frames, 64);
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
    // Die of the same signal, with the default action, so the exit status says what happened.
    signal(sig, SIG_DFL);
    raise(sig);
}

} // namespace

void installCrashReport()
{
    // backtrace() loads libgcc on first use, which is not safe inside a handler.
    void* warm[1];
    backtrace(warm, 1);
    for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL})
        signal(sig, onFatalSignal);
}

} // namespace kafle
