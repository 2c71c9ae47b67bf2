/*
 * Sends the Win32 window, message and timer calls either to this process's MessageQueue or, for a
 * handle of another process, to the Remote functions. IsOwnHandle decides which; for the rest
 * HandleProcess must give a positive process number, or the handle counts as invalid. Messages are
 * taken out with GetMessageW or PeekMessageW and passed on through DispatchMessageW, while timers
 * and DestroyWindow work on own windows only.
 */
#include "win32/window.h"

#include "key_state.h"
#include "message_queue.h"
#include "runtime_folder.h"
#include "session_link.h"
#include "win32/error.h"
#include "win32/ui_thread.h"

using win32::detail::IsOwnHandle;
using win32::detail::MessageQueue;

namespace win32 {

HWND CreateMessageWindow(IMessageHandler *handler) { return MessageQueue::Instance().CreateWindow(handler); }

bool WaitForMessage(DWORD timeoutMs) { return MessageQueue::Instance().Wait(timeoutMs); }

void SetTimerClock(std::function<ULONGLONG()> nowMs) { MessageQueue::Instance().SetClock(std::move(nowMs)); }

void SetTimeScale(double scale) { MessageQueue::Instance().SetTimeScale(scale); }

DWORD GetMessageSenderProcessId() { return static_cast<DWORD>(win32::detail::CurrentSenderProcess()); }

std::string SessionLinkFault() { return win32::detail::RuntimeFolderFault(); }

}  // namespace win32

BOOL DestroyWindow(HWND hwnd) {
  if (!IsOwnHandle(hwnd) || !MessageQueue::Instance().Destroy(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  if (hwnd == nullptr || hwnd == HWND_BROADCAST) return FALSE;
  if (IsOwnHandle(hwnd)) return MessageQueue::Instance().Exists(hwnd) ? TRUE : FALSE;
  if (win32::detail::HandleProcess(hwnd) <= 0) return FALSE;
  return win32::detail::RemoteIsWindow(hwnd);
}

// Clears *processId first, so a failed call leaves 0 there. IsWindow has already vetted the handle
// by the time HandleProcess is asked.
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
  if (processId != nullptr) *processId = 0;
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  pid_t process = win32::detail::HandleProcess(hwnd);
  if (processId != nullptr) *processId = static_cast<DWORD>(process);
  if (IsOwnHandle(hwnd)) return win32::UiThreadId();
  // Linux gives a process's main thread the same id as the process, so the other side need not be
  // asked.
  return static_cast<DWORD>(process);  // the other process's main thread
}

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_COPYDATA carries a pointer to data that the sender keeps valid only during the call; a post
  // returns before the message is handled.
  if (message == WM_COPYDATA) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
    return FALSE;
  }
  // A broadcast reports TRUE whatever became of it: neither outcome is looked at.
  if (hwnd == HWND_BROADCAST) {
    MessageQueue::Instance().PostToAll(message, wParam, lParam);
    win32::detail::BroadcastToOtherProcesses(message, wParam, lParam);
    return TRUE;
  }
  if (IsOwnHandle(hwnd)) {
    if (MessageQueue::Instance().Post(hwnd, message, wParam, lParam)) return TRUE;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (hwnd == nullptr || win32::detail::HandleProcess(hwnd) <= 0) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return win32::detail::RemotePost(hwnd, message, wParam, lParam);
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsOwnHandle(hwnd)) {
    // The error is set because the returned value alone may not tell a missing window from a
    // handler that answered 0.
    if (!MessageQueue::Instance().Exists(hwnd)) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return MessageQueue::Instance().Send(hwnd, message, wParam, lParam);
  }
  if (hwnd == nullptr || hwnd == HWND_BROADCAST || win32::detail::HandleProcess(hwnd) <= 0) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return win32::detail::RemoteSend(hwnd, message, wParam, lParam);
}

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  if (msg == nullptr || (hwnd != nullptr && !IsOwnHandle(hwnd))) {
    SetLastError(msg == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    // The result has three outcomes: -1 for bad arguments, 0 for WM_QUIT, 1 otherwise. A loop must
    // test for > 0, or it would run on after an error.
    return -1;
  }
  MessageQueue::Instance().Next(msg, true, true, win32::detail::MessageFilter{hwnd, filterMin, filterMax});
  win32::detail::NoteInputMessage(*msg);
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
  if (msg == nullptr || (hwnd != nullptr && !IsOwnHandle(hwnd))) {
    SetLastError(msg == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  const bool remove = (removeMsg & PM_REMOVE) != 0;
  if (!MessageQueue::Instance().Next(msg, false, remove, win32::detail::MessageFilter{hwnd, filterMin, filterMax}))
    return FALSE;
  // Noted only on removal: a message left in the queue is met again later and would be noted
  // twice.
  if (remove) win32::detail::NoteInputMessage(*msg);
  return TRUE;
}

LRESULT DispatchMessageW(const MSG *msg) {
  if (msg == nullptr || msg->hwnd == nullptr) return 0;
  return MessageQueue::Instance().Dispatch(msg);
}

void PostQuitMessage(int exitCode) { MessageQueue::Instance().PostQuit(exitCode); }

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC timerFunc) {
  // A timer callback is refused rather than ignored, so a caller cannot wait for calls that never
  // come.
  if (timerFunc != nullptr || !IsOwnHandle(hwnd)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return MessageQueue::Instance().SetTimer(hwnd, id, elapseMs);
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
  if (!IsOwnHandle(hwnd)) return FALSE;
  return MessageQueue::Instance().KillTimer(hwnd, id);
}
