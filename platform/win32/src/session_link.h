// Messages between processes of the user's session (internal).
//
// Every process that has a window listens on "<runtime folder>/wnd-<pid>.sock"
// (a Unix-domain stream socket) on a thread of its own. A connection carries
// one frame (session_frame.h). The listener accepts only peers of the same
// user (SO_PEERCRED), reads the whole frame with a time limit, refuses any
// frame of the wrong size or shape or with a message that may not cross
// processes, answers is-window queries itself and hands posted and sent
// messages to the UI thread's queue, sent ones with the peer's process id.
// Each connection is served on a thread of its own (a bounded number at
// once): a post is queued and answered at once; a send waits for the UI
// thread to handle it, or, when the UI thread has not begun to by the
// deadline the send carries, is withdrawn and answered as such; neither
// waits for another connection. A sender waits for its answer a little past
// that deadline at most, so a receiver that cannot answer (stopped) does
// not hold it.
#pragma once

#include "win32/window.h"

#include <string>

namespace win32::detail {

// Opens this process's socket and starts the listener; called once, when the
// first window is created. Without a usable runtime folder the process's
// windows are simply unreachable from other processes.
void StartSessionListener();

// The socket path of process `pid` (empty without a runtime folder).
std::string SessionSocketPath(pid_t pid);

BOOL RemoteIsWindow(HWND hwnd);
// Both fail with ERROR_ACCESS_DENIED for a message that may not cross
// processes (IsCrossProcessMessage), without contacting the other process.
BOOL RemotePost(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Answers 0 with ERROR_TIMEOUT when the other process did not begin to
// handle the message within the send limit (10 s times the time scale),
// and with ERROR_INVALID_WINDOW_HANDLE when the window or its process is
// gone; such a message is never handled. ERROR_TIMEOUT also answers a
// message begun in time but not answered shortly after the limit: that one
// may have been handled.
LRESULT RemoteSend(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Posts the message to every top-level window of the other processes; a
// message that may not cross processes stays in this one.
void BroadcastToOtherProcesses(UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace win32::detail
