// The UI thread's message loops. Each drains the process's message queue
// (posted messages, messages sent from other threads and processes, timers,
// the notify centre's asynchronous events) and may run nested inside a
// handler: a modal dialog's loop keeps everything flowing. UI thread only.
//
// Message filters see each message a loop takes from the queue before it is
// dispatched, newest filter first; a filter that returns TRUE keeps the
// message from going further. Pop-ups use them to close on a press outside
// themselves. Messages sent with SendMessageW go straight to their window
// and pass no filter.
#pragma once

#include <windows.h>

#include <functional>

namespace SOUI {

struct IMessageFilter {
  virtual BOOL PreTranslateMessage(MSG *pMsg) = 0;

 protected:
  ~IMessageFilter() = default;
};

class SMessageLoop {
 public:
  // Runs until WM_QUIT (returns its exit code) or, when hMainWnd is given,
  // until that window no longer exists (returns 0).
  static int Run(HWND hMainWnd);
  // Dispatches everything ready now without waiting; the number of messages
  // dispatched. For tests and idle processing.
  static int PumpMessages();
  // Dispatches until `done` holds (true) or `timeoutMs` passes (false;
  // 0xFFFFFFFF: no limit). A WM_QUIT met on the way is put back for the
  // outer loop and ends the wait with false.
  static bool PumpUntil(const std::function<bool()> &done, DWORD timeoutMs);

  // The filter must stay alive until it is removed; adding it twice is a
  // no-op. A filter may add or remove filters from PreTranslateMessage.
  static void AddMessageFilter(IMessageFilter *pFilter);
  static void RemoveMessageFilter(IMessageFilter *pFilter);
};

}  // namespace SOUI
