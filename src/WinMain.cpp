/*
 * Entry point that does no work and returns 0 at once.
 */
#include "platform/Win32Shim.h"

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    return 0;
}
