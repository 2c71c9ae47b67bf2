// Where the program is and where it works: its own file, its folder, the
// temporary folder and the current folder. Paths come back with '/' as the
// separator. Buffer sizes and return values are in wide characters.
#pragma once

#include <string>

#include "win32/types.h"

// The running program's full path (from /proc/self/exe; in a shared library
// this is the host program's path). Only a null module is supported, others
// fail with ERROR_INVALID_HANDLE. Returns the length copied without the
// terminator; when the buffer is too small, the path is cut to size - 1
// characters, terminated, `size` is returned and the last error is
// ERROR_INSUFFICIENT_BUFFER. 0 on failure.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);

// TMPDIR when set (made to end in '/'), else "/tmp/". Returns the length
// without the terminator, or, when the buffer is too small, the size needed
// including it (buffer untouched).
DWORD GetTempPathW(DWORD size, LPWSTR buffer);

// The process's current folder (no trailing '/'); same return convention as
// GetTempPathW, 0 on failure.
DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer);
BOOL SetCurrentDirectoryW(LPCWSTR path);

namespace win32 {

// The folder of the running program, ending in '/'; empty when the program's
// path cannot be read.
std::wstring GetProgramFolder();

}  // namespace win32
