// Internal: the bridge between Win32 wide paths and the Linux file system.
#pragma once

#include <string>

#include "win32/types.h"

namespace win32 {

// The UTF-8 form of a wide path, with '\\' turned into '/'. False (last error
// ERROR_INVALID_NAME, or ERROR_PATH_NOT_FOUND for a null or empty path) when
// the path cannot be expressed.
bool ToFileSystemPath(LPCWSTR path, std::string &out);

// A file-system name (UTF-8) as wide text; bytes that are not UTF-8 become
// U+FFFD.
std::wstring FromFileSystemText(const std::string &text);

// Sets the last error for a failed call on `path` from errno's value:
// a missing entry is ERROR_FILE_NOT_FOUND when its folder exists and
// ERROR_PATH_NOT_FOUND when the folder does not, as Windows tells them apart.
void SetLastErrorFromErrno(int error, const std::string &path);

}  // namespace win32
