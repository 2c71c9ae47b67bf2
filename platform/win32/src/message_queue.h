// The process's window registry and UI message queue (internal).
//
// One mutex guards everything here: the live windows, the posted and sent
// messages, the timers and the quit request. The UI thread's identity is
// win32/ui_thread.h's, shared with the thread-rule checks.
// Handlers are always called with the mutex released, so a handler may post,
// send, create or destroy windows and run nested loops.
//
//   posted:  FIFO of PostMessageW messages; a message whose window is gone by
//            the time a retrieval passes it is dropped. A retrieval with a
//            filter takes the first message the filter accepts, leaving the
//            ones before it in place.
//   sent:    FIFO of messages sent from other threads or processes, each with
//            a promise the sender waits on; handled before any posted one. A
//            message from another process that is still here at its deadline
//            is withdrawn (by its listener thread, or by the UI thread that
//            comes to it late, after the process was stopped), so that it is
//            either handled or refused, never both.
//   timers:  (window, id) -> period and due time on the timer clock; a due
//            timer yields WM_TIMER only when nothing is posted.
#pragma once

#include "session_frame.h"
#include "win32/window.h"

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace win32::detail {

inline uint64_t HandleValue(HWND hwnd) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(hwnd)); }
inline HWND HandleFromValue(uint64_t value) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(value)); }
// The process a handle belongs to (0 for HWND_BROADCAST and null).
inline pid_t HandleProcess(HWND hwnd) { return static_cast<pid_t>(HandleValue(hwnd) >> 32); }
bool IsOwnHandle(HWND hwnd);

// The window and message range of GetMessageW / PeekMessageW: a null window
// accepts every window, min = max = 0 every message.
struct MessageFilter {
  HWND hwnd = nullptr;
  UINT min = 0;
  UINT max = 0;
  bool Accepts(HWND window, UINT message) const {
    if (hwnd != nullptr && window != hwnd) return false;
    return (min == 0 && max == 0) || (message >= min && message <= max);
  }
};

// The process whose message the calling thread is handling (see
// win32::GetMessageSenderProcessId).
pid_t CurrentSenderProcess();

// WM_COPYDATA's contents as received from another process.
struct CopyData {
  ULONG_PTR dwData = 0;
  std::vector<uint8_t> bytes;
};

// What became of a sent message: handled (kAnswered, with the handler's
// result), withdrawn unhandled, or refused for want of the window.
struct SentAnswer {
  ReplyStatus status = ReplyStatus::kAnswered;
  LRESULT result = 0;
};

class MessageQueue {
 public:
  // Lives until the process ends (never destroyed, so that the session
  // listener thread may use it during exit).
  static MessageQueue &Instance();

  HWND CreateWindow(IMessageHandler *handler);
  BOOL Destroy(HWND hwnd);
  bool Exists(HWND hwnd);
  // Local windows only; false when the window does not exist or is being
  // destroyed (its WM_DESTROY handler has run or is running, so nobody would
  // take what the parameters own).
  bool Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // Queues the message for every window of this process.
  void PostToAll(UINT message, WPARAM wParam, LPARAM lParam);
  void PostQuit(int exitCode);
  // Local windows, any thread.
  LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // A message that arrived from process `sender`, handed to the UI thread.
  // When the UI thread has not begun to handle it by `takeBy`, it is
  // withdrawn, never handled; once begun, it is waited for to its end. A
  // window that is gone, or is being destroyed when its turn comes, refuses
  // it.
  // `copyData` empty: lParam is passed as it is (WM_COPYDATA without a
  // COPYDATASTRUCT passes 0).
  SentAnswer SendFromSession(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, std::optional<CopyData> copyData,
                             pid_t sender, std::chrono::steady_clock::time_point takeBy);

  // Handles every message sent from other threads or processes. UI thread.
  void ProcessSentMessages();
  // Readable (an eventfd) whenever a sent message is waiting; for a UI thread
  // that waits on a socket and must keep answering sent messages.
  int SentMessageEventFd() const { return m_sentEventFd; }

  // The first message `filter` accepts (sent messages are handled first,
  // whatever the filter).
  BOOL Next(MSG *msg, bool wait, bool remove, const MessageFilter &filter);
  bool Wait(DWORD timeoutMs);
  LRESULT Dispatch(const MSG *msg);

  UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs);
  BOOL KillTimer(HWND hwnd, UINT_PTR id);
  void SetClock(std::function<ULONGLONG()> nowMs);
  void SetTimeScale(double scale);
  // `ms` multiplied by the time scale.
  int ScaledMs(int ms);

 private:
  struct Window {
    IMessageHandler *handler = nullptr;
    bool destroying = false;
  };
  struct Posted {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  struct Sent {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::optional<CopyData> copyData;
    pid_t sender = 0;  // another process; 0 for this one
    uint64_t serial = 0;  // names it in m_sent while it waits there
    // When the UI thread must have begun to handle it; none for a message
    // of this process.
    std::optional<std::chrono::steady_clock::time_point> takeBy;
    std::promise<SentAnswer> answer;
  };
  struct Timer {
    UINT elapseMs;
    ULONGLONG due;
    uint64_t order;
  };

  MessageQueue();
  void BecomeUiThreadLocked();
  ULONGLONG NowLocked() const;
  IMessageHandler *HandlerLocked(HWND hwnd) const;
  void HandleSent(Sent &sent);
  // Queues the message and waits for its answer; withdraws it when the UI
  // thread has not taken it by its `takeBy`.
  SentAnswer QueueSent(std::unique_ptr<Sent> sent);
  // The next due timer `filter` accepts, if any.
  std::optional<std::pair<HWND, UINT_PTR>> DueTimerLocked(ULONGLONG now, const MessageFilter &filter) const;
  void Notify();
  bool ReadyLocked() const;
  // Removes a posted message and returns the one after it, leaving no copy
  // of it behind in the queue's storage: the leak checker would count a
  // pointer parameter left in a vacated slot as still owned, and a payload
  // that nobody freed would go unreported.
  std::deque<Posted>::iterator ErasePostedLocked(std::deque<Posted>::iterator it);
  // Waits for a notification, the deadline or (on the monotonic clock) the
  // next due timer, whichever comes first.
  void WaitLocked(std::unique_lock<std::mutex> &lock,
                  std::optional<std::chrono::steady_clock::time_point> deadline);

  std::mutex m_mutex;
  std::condition_variable m_ready;
  std::map<uint64_t, Window> m_windows;
  uint32_t m_nextSerial;
  std::deque<Posted> m_posted;
  std::deque<std::unique_ptr<Sent>> m_sent;
  uint64_t m_nextSentSerial = 0;
  std::map<std::pair<uint64_t, UINT_PTR>, Timer> m_timers;
  uint64_t m_timerOrder = 0;
  std::function<ULONGLONG()> m_clock;
  double m_timeScale = 1.0;  // multiplies the period of each timer set
  bool m_listenerStarted = false;
  int m_sentEventFd = -1;
  bool m_sentEventFdSignalled = false;  // written since the UI thread last drained it; guarded by m_mutex
};

}  // namespace win32::detail
