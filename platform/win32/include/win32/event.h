// Unnamed events. An event handle is a win32::Waitable; CloseHandle frees it.
#pragma once

#include "win32/types.h"
#include "win32/waitable.h"

// A new unnamed event: manual reset (stays signalled until ResetEvent, wakes
// every waiter) or auto reset (one successful wait resets it). Named events
// are not supported: a non-null name fails with ERROR_INVALID_PARAMETER.
// Returns null on failure.
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES attributes, BOOL manualReset, BOOL initialState, LPCWSTR name);

// FALSE (ERROR_INVALID_HANDLE) when the handle is not an event.
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
