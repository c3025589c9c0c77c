#pragma once

// The few Windows entry points the application shell is written against,
// provided on Linux by small functions of our own.

typedef void* HINSTANCE;
typedef void* HWND;
typedef char* LPSTR;
typedef unsigned int UINT;

constexpr UINT MB_OK = 0x0;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_TASKMODAL = 0x2000;

// Shows an error message: always on standard error, and in a small window when
// a person can answer it (a display and no unattended run). Returns 1 (IDOK).
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);

// The program's real entry point (defined with the application).
int WinMain(HINSTANCE instance, HINSTANCE prevInstance, LPSTR cmdLine, int showCmd);
