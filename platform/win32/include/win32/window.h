// Windows and window messages.
//
// A window here is a message target: an object implementing
// win32::IMessageHandler, registered with CreateMessageWindow. The kit's host
// windows are built on it. Each process has one UI thread (the thread that
// first creates a window or reads the message queue) and one message queue,
// which the UI thread drains with GetMessageW / PeekMessageW and
// DispatchMessageW; the calls may nest (a modal loop inside a handler).
//
// Handles are unique within the user's session and never reused within a
// run: the value is (process id << 32) | serial number (counting up from a
// random start), so that another
// process's window can be named (in decimal on a command line, say) and
// reached. Messages to another process's window travel over the session link
// (see CreateMessageWindow); only WM_COPYDATA (whose data is copied) and
// registered messages (0xC000-0xFFFF) may cross, since every other message's
// parameters may be pointers: a private message such as WM_USER + n reaches a
// window only from the window's own process.
#pragma once

#include "win32/gdi.h"
#include "win32/types.h"

#include <functional>
#include <string>

struct HWND__;
typedef HWND__ *HWND;
typedef uintptr_t ULONG_PTR;
typedef void *PVOID;

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
typedef MSG *LPMSG;

// WM_COPYDATA's lParam. On the receiving side lpData is valid only during the
// handler call.
struct COPYDATASTRUCT {
  ULONG_PTR dwData;
  DWORD cbData;
  PVOID lpData;
};
typedef COPYDATASTRUCT *PCOPYDATASTRUCT;

#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_SIZE 0x0005
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_COPYDATA 0x004A
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_TIMER 0x0113
#define WM_USER 0x0400

// The first and last number RegisterWindowMessageW hands out.
#define MAXREGISTEREDMESSAGE_FIRST 0xC000
#define MAXREGISTEREDMESSAGE_LAST 0xFFFF

// Posting to HWND_BROADCAST reaches every top-level window of every process
// of this user's session.
#define HWND_BROADCAST (reinterpret_cast<HWND>(static_cast<uintptr_t>(0xffff)))

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

typedef void (*TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

namespace win32 {

// The code behind a window. Called on the UI thread only, one message at a
// time (but re-entrantly when a handler runs a nested loop or sends to its
// own window).
class IMessageHandler {
 public:
  virtual LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;

 protected:
  ~IMessageHandler() = default;
};

// Registers a top-level window whose messages go to `handler`, which must
// outlive the window (until DestroyWindow returns). UI thread only. The first
// window also opens this process's end of the session link, so that other
// processes can reach its windows. Never fails short of memory.
HWND CreateMessageWindow(IMessageHandler *handler);

// Waits until a message, a sent message or a due timer is ready, or
// `timeoutMs` passes (0xFFFFFFFF waits without limit). UI thread only.
// True when something is ready.
bool WaitForMessage(DWORD timeoutMs);

// Replaces the clock window timers are measured with (milliseconds, any
// origin); an empty function restores the monotonic clock. For tests: with an
// injected clock, waits no longer end at a timer's due time; advance the clock
// and drain the queue with PeekMessageW.
void SetTimerClock(std::function<ULONGLONG()> nowMs);

// Test hook, the same in every layer: each window timer's period is
// multiplied by `scale` when the timer is set (1, real time, unless a test
// sets it). Any thread; timers already set keep their period.
void SetTimeScale(double scale);

// The process that sent the message the calling thread's handler is running:
// for a message sent from another process of the session (WM_COPYDATA or a
// registered message), that process's id as the session link's socket
// reports it (the peer's credentials, not anything the sender wrote);
// otherwise, and outside any handler, this process's id.
DWORD GetMessageSenderProcessId();

// Why this process and the session's other processes cannot reach each
// other's windows: empty when they can; otherwise a sentence naming the
// per-user runtime folder and what is wrong with it (it cannot be made, is
// no folder, belongs to another user or is open to others). Registered
// messages and named mutexes are then off as well. Any thread.
std::string SessionLinkFault();

}  // namespace win32

// Sends WM_DESTROY to the window's handler, then forgets the window: its
// timers end, messages still queued for it are dropped and later posts fail.
// UI thread only, and only for this process's windows.
BOOL DestroyWindow(HWND hwnd);

// Whether `hwnd` is a live window of this or another process of the session.
// Any thread.
BOOL IsWindow(HWND hwnd);

// The process of any live window of the session in *processId (0 when the
// window does not exist), and the id of the thread that handles its messages:
// this process's UI thread, or for another process's window that process's
// main thread (whose id is the process id). 0 when the window does not exist.
// Any thread.
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId);

// Queues a message for the window and returns at once. Any thread. FALSE
// (GetLastError ERROR_INVALID_WINDOW_HANDLE) when the window does not exist
// or is being destroyed (its WM_DESTROY has been sent), so the caller still
// owns whatever the parameters point at. HWND_BROADCAST queues it for every
// top-level window of this process, and a registered message also for those
// of the session's other processes (TRUE even when there is none).
// WM_COPYDATA cannot be posted (ERROR_MESSAGE_SYNC_ONLY); any other message
// but a registered one to another process's window fails with
// ERROR_ACCESS_DENIED.
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Delivers a message and returns the handler's result. On the UI thread to
// one of its windows the handler is called directly; from another thread or
// to another process's window the call waits until the owning UI thread has
// handled it (a UI thread waiting on another process handles messages sent
// to its own windows meanwhile). A message to another process's window that
// its UI thread has not begun to handle within 10 s times that process's
// time scale is taken back out of its queue: the call returns 0 with
// ERROR_TIMEOUT, and the message is never handled. 0 when the window does
// not exist or vanishes first. Only WM_COPYDATA and registered messages
// reach another process's window; any other returns 0 with
// ERROR_ACCESS_DENIED. A send to another process that returns an error was
// not handled and will not be, unless that process ended while handling it.
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Waits for the next message and fills `msg`; sent messages are handled
// inside the call, whatever the filter. The filter: `hwnd` null takes any
// window's message, else only that window's (one of this process's windows;
// -1 with ERROR_INVALID_WINDOW_HANDLE otherwise); `filterMin` and `filterMax`
// both 0 take any message, else only those from filterMin to filterMax. The
// first queued message the filter takes is retrieved; the others stay queued
// in their order. WM_QUIT belongs to no window, so a filter with a window
// leaves it queued. Returns 0 on WM_QUIT, -1 on an invalid parameter,
// otherwise non-zero. UI thread only.
BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
// As GetMessageW without waiting: FALSE when nothing the filter takes is
// ready. `removeMsg` is PM_REMOVE or PM_NOREMOVE.
BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg);
// Calls the handler of msg->hwnd; 0 when the window no longer exists.
LRESULT DispatchMessageW(const MSG *msg);
// Queues WM_QUIT with `exitCode` as wParam. Any thread.
void PostQuitMessage(int exitCode);

// The message number for `name`, the same in every process of the session
// (names compare without regard to case); 0 on failure.
UINT RegisterWindowMessageW(LPCWSTR name);

// Starts or restarts timer `id` of the window: WM_TIMER (wParam = id) every
// `elapseMs` (at least 10), generated when the queue has nothing else; missed periods
// collapse into one message. `timerFunc` must be null. Returns `id`, or 0 when
// the window is not this process's or `id` is 0. UI thread only.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC timerFunc);
// Stops the timer; a WM_TIMER not yet dispatched is not generated any more.
BOOL KillTimer(HWND hwnd, UINT_PTR id);

inline BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return PostMessageW(hwnd, message, wParam, lParam);
}
inline LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessageW(hwnd, message, wParam, lParam);
}
inline UINT RegisterWindowMessage(LPCWSTR name) { return RegisterWindowMessageW(name); }
