// Named mutexes, used as session-wide "one at a time" markers (one login per
// account, one instance per key). A name exists while any handle to it is
// open in any process of the user's session and vanishes with the last one,
// also when its process dies. Backed by lock files in the session's runtime
// folder. Waiting on or releasing the mutex is not offered.
#pragma once

#include "win32/types.h"


// Opens the named mutex, creating it when no process holds it. Returns a
// handle to close with CloseHandle; GetLastError() is ERROR_ALREADY_EXISTS
// when it existed (also when this process already holds it), ERROR_SUCCESS
// when this call created it. `attributes` must be null; `initialOwner` is
// accepted as given. NULL (ERROR_INVALID_PARAMETER) without a name; NULL
// (ERROR_ACCESS_DENIED) when the runtime folder is unusable. Any thread.
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCWSTR name);

inline HANDLE CreateMutex(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCWSTR name) {
  return CreateMutexW(attributes, initialOwner, name);
}
