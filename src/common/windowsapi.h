#pragma once

// The one way the program's Windows files include the Win32 API: without the parts they do
// not use (each adds its <commdlg.h> or similar itself) and without the min/max macros
// that clash with the standard library. Only files that CMake builds for Windows alone
// include it.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
