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
// (see CreateMessageWindow); only WM_COPYDATA and messages from WM_USER up
// may cross, since other messages' parameters may be pointers.
#pragma once

#include "win32/gdi.h"
#include "win32/types.h"

#include <functional>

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

}  // namespace win32

// Sends WM_DESTROY to the window's handler, then forgets the window: its
// timers end, messages still queued for it are dropped and later posts fail.
// UI thread only, and only for this process's windows.
BOOL DestroyWindow(HWND hwnd);

// Whether `hwnd` is a live window of this or another process of the session.
// Any thread.
BOOL IsWindow(HWND hwnd);

// Queues a message for the window and returns at once. Any thread. FALSE
// (GetLastError ERROR_INVALID_WINDOW_HANDLE) when the window does not exist,
// so the caller still owns whatever the parameters point at. HWND_BROADCAST
// queues it for every top-level window of the session (TRUE even when there
// is none). WM_COPYDATA cannot be posted (ERROR_MESSAGE_SYNC_ONLY).
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Delivers a message and returns the handler's result. On the UI thread to
// one of its windows the handler is called directly; from another thread or
// to another process's window the call waits until the UI thread that owns
// the window has handled it (a UI thread waiting on another process goes on
// handling messages sent to its own windows meanwhile). 0 when the window
// does not exist or vanishes before handling the message.
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Waits for the next message and fills `msg`; sent messages are handled
// inside the call. Returns 0 on WM_QUIT, -1 when filters are given (this
// queue has none: pass NULL, 0, 0), otherwise non-zero. UI thread only.
BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);
// As GetMessageW without waiting: FALSE when nothing is ready. `removeMsg` is
// PM_REMOVE or PM_NOREMOVE.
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
