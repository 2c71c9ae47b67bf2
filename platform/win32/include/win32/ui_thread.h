// The process's UI thread, and the check that interfaces documented "UI
// thread only" make at their entry.
//
// The UI thread is the first thread that creates a window, pumps or waits for
// the message queue, or passes a UI-thread check; it stays the UI thread for
// the life of the process.
//
// UI_THREAD_ONLY() at the top of a function: a call from any other thread
// prints the function's name and aborts. The check is on in every build: on
// the UI thread it costs one load and one comparison.
#pragma once

#include "win32/types.h"

namespace win32 {

// True when the caller is the UI thread; a caller when there is none yet
// becomes it.
bool ClaimUiThread();
// True when the caller is the UI thread. Claims nothing.
bool IsUiThread();
// GetCurrentThreadId of the UI thread; 0 before there is one.
DWORD UiThreadId();
// Aborts, naming `function`, unless ClaimUiThread() is true.
void CheckUiThread(const char *function);

}  // namespace win32

#define UI_THREAD_ONLY() ::win32::CheckUiThread(__func__)
