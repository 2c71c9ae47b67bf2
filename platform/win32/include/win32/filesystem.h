// Folders, file attributes, deletion and directory enumeration.
//
// Paths are wide; '\\' is accepted as a separator and becomes '/', and the
// text reaches the file system as UTF-8. Failures return the documented
// failure value and set the last error (ERROR_FILE_NOT_FOUND when the entry is
// missing, ERROR_PATH_NOT_FOUND when a folder on the way is, ERROR_ALREADY_EXISTS,
// ERROR_DIR_NOT_EMPTY, ERROR_ACCESS_DENIED ...). All calls may come from any
// thread; one find handle is used by one thread at a time.
#pragma once

#include "win32/systemtime.h"
#include "win32/types.h"

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

// One level: the parent must exist (else ERROR_PATH_NOT_FOUND).
BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES attributes);
// Only an empty folder (else ERROR_DIR_NOT_EMPTY).
BOOL RemoveDirectoryW(LPCWSTR path);
// Only a file (a folder gives ERROR_ACCESS_DENIED).
BOOL DeleteFileW(LPCWSTR path);

// FILE_ATTRIBUTE_DIRECTORY for a folder, FILE_ATTRIBUTE_READONLY when the
// owner may not write, FILE_ATTRIBUTE_NORMAL for a plain file;
// INVALID_FILE_ATTRIBUTES when the entry does not exist.
DWORD GetFileAttributesW(LPCWSTR path);
// Whether a file or folder exists at the path.
BOOL PathFileExistsW(LPCWSTR path);

typedef struct _WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;  // Linux keeps no creation time here: the last write
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  WCHAR cFileName[MAX_PATH];
  WCHAR cAlternateFileName[14];  // always empty: there are no short names
} WIN32_FIND_DATAW, *LPWIN32_FIND_DATAW;

// Enumerates the folder part of `pattern` (up to its last separator, the
// current folder when there is none) for names matching the last part: '*'
// stands for any run of characters, '?' for one, letters match without regard
// to case, and "*.*" matches every name. As on Windows the entries "." and
// ".." are listed. Returns a handle to pass to FindNextFileW and FindClose
// with the first match in `data`, or INVALID_HANDLE_VALUE (ERROR_FILE_NOT_FOUND
// when nothing matches, ERROR_PATH_NOT_FOUND when the folder is missing).
HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data);
// The next match; FALSE with ERROR_NO_MORE_FILES at the end.
BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data);
// Ends the enumeration and frees the handle.
BOOL FindClose(HANDLE find);
