// Threads. A thread handle is a win32::Waitable that becomes signalled when
// the thread's routine returns; closing the handle does not stop the thread
// (it runs on, detached). There is no way to end another thread: a worker is
// asked to stop and waited for.
#pragma once

#include "win32/types.h"
#include "win32/waitable.h"

#ifndef WINAPI
#define WINAPI
#endif
#ifndef __stdcall
#define __stdcall
#endif

#define STILL_ACTIVE 259u

typedef DWORD (*LPTHREAD_START_ROUTINE)(LPVOID parameter);

// Starts `start(parameter)` on a new thread. stackSize 0 takes the default.
// flags must be 0 (CREATE_SUSPENDED is not supported: ERROR_INVALID_PARAMETER).
// *threadId (when not null) receives the id that GetCurrentThreadId returns on
// that thread. Returns the thread handle, or null on failure.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, size_t stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD flags, LPDWORD threadId);

// The run-time library's thread start, as the Windows C library has it: the
// same as CreateThread with an `unsigned` routine; returns the thread handle
// as an integer, 0 on failure (errno set as well as the last error).
uintptr_t _beginthreadex(void *security, unsigned stackSize, unsigned (*start)(void *), void *argument,
                         unsigned flags, unsigned *threadId);

// The routine's return value once the thread has ended, STILL_ACTIVE before.
// FALSE (ERROR_INVALID_HANDLE) when the handle is not a thread.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode);

// The kernel's id of the calling thread (unique among live threads).
DWORD GetCurrentThreadId();

void Sleep(DWORD milliseconds);
