// File handles: open, read, write, seek, size and times.
//
// Paths as in win32/filesystem.h. A file handle is a win32::KernelObject that
// owns the open file; CloseHandle closes it. Linux has no share modes, so the
// share argument is accepted and ignored: other openers are never refused.
// One handle is used by one thread at a time.
#pragma once

#include "win32/systemtime.h"
#include "win32/types.h"

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u

#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u

#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu

// Overlapped (asynchronous) input and output is not offered: pass null.
struct _OVERLAPPED;
typedef struct _OVERLAPPED *LPOVERLAPPED;

// Opens or creates a file (never a folder: ERROR_ACCESS_DENIED). `disposition`
// as on Windows: CREATE_NEW fails with ERROR_FILE_EXISTS on an existing file;
// CREATE_ALWAYS and OPEN_ALWAYS succeed on one and set ERROR_ALREADY_EXISTS
// (ERROR_SUCCESS when they created it); OPEN_EXISTING and TRUNCATE_EXISTING
// fail on a missing one. Attribute and flag bits are ignored; new files get
// mode 0666 less the umask. Returns INVALID_HANDLE_VALUE on failure.
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES attributes,
                   DWORD disposition, DWORD flagsAndAttributes, HANDLE templateFile);

// Reads up to `size` bytes at the file pointer; *bytesRead 0 at the end of
// the file, which is still a success.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD size, LPDWORD bytesRead, LPOVERLAPPED overlapped);
// Writes all `size` bytes unless an error stops it; *bytesWritten tells how
// many were written.
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD size, LPDWORD bytesWritten, LPOVERLAPPED overlapped);

// Moves the file pointer; the distance is signed 32-bit, or 64-bit with
// *distanceHigh as its upper half. Returns the low half of the new position
// (the high half into *distanceHigh), INVALID_SET_FILE_POINTER on failure
// (ERROR_NEGATIVE_SEEK before the start).
DWORD SetFilePointer(HANDLE file, LONG distance, LONG *distanceHigh, DWORD moveMethod);

// The low half of the size (high half into *sizeHigh when given),
// INVALID_FILE_SIZE on failure.
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);

// Any of the three may be null. The creation time is the last-write time.
BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite);
