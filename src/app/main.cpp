#include "platform/CrashReport.h"
#include "platform/Win32Shim.h"

// The console entry point hands over to WinMain, as the desktop program always did.
int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    kafle::installCrashReport();
    return WinMain(nullptr, nullptr, nullptr, 0);
}
