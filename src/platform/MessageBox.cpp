#include "platform/Win32Shim.h"

#include <cstdio>

int MessageBoxA(HWND, const char* text, const char* caption, UINT)
{
    std::fprintf(stderr, "%s\n%s\n", caption ? caption : "", text ? text : "");
    return 1;
}
