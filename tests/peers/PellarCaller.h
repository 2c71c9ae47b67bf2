// The window of another program that drives Pellar: a top-level window of
// this process that starts Pellar with "-main[<its handle>]", records every
// WM_COPYDATA it receives (Pellar's Hello), sends Pellar the caller's
// commands, posts the hand-over message, and can be destroyed while Pellar
// runs.
//
// UI thread only (the thread that made it): Pellar's sends reach the window
// only while that thread runs its messages, which every wait here does.
#pragma once

#include <sys/types.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace peers {

class PellarCaller : public win32::IMessageHandler {
 public:
  // What the window saw of one WM_COPYDATA.
  struct CopyData {
    WPARAM code;
    ULONG_PTR dwData;
    DWORD cbData;
    bool hasData;
    DWORD sender;  // the sending process
  };

  PellarCaller();
  ~PellarCaller();  // destroys the window; ends Pellar processes still running
  PellarCaller(const PellarCaller &) = delete;
  PellarCaller &operator=(const PellarCaller &) = delete;

  HWND Window() const { return m_hwnd; }
  // "-main[<this window>] -key[<key>] -account[<account>]".
  std::wstring CommandLine(const std::wstring &key, const std::wstring &account) const;

  // Starts `program` with the words of `arguments` (no shell), without an X
  // display so that its windows stay off screen. `environment` ("NAME=value")
  // replaces or adds variables; `errorFile`, when given, receives its
  // standard error. The process id, or -1.
  pid_t Start(const std::string &program, const std::wstring &arguments,
              const std::vector<std::string> &environment = {}, const std::string &errorFile = "");
  // Runs this thread's messages until the process ends or `timeoutMs`
  // passes: its exit code, -1 on time-out, 128 + n when killed by signal n.
  int WaitExit(pid_t pid, DWORD timeoutMs);
  // Runs this thread's messages until `done` or `timeoutMs`; false on time-out.
  bool PumpUntil(const std::function<bool()> &done, DWORD timeoutMs);
  // Waits for a Hello that no earlier call returned (it may have come
  // during another wait); the bridge window it names, or null.
  HWND WaitHello(DWORD timeoutMs);

  // Sends a command to `bridge` as the caller does; the bridge's answer.
  LRESULT Send(HWND bridge, WPARAM code, const void *data, DWORD size, ULONG_PTR dwData = 0);
  // Sends WM_COPYDATA with a null lParam.
  LRESULT SendWithoutData(HWND bridge, WPARAM code);
  // Posts "qxbroadcast" to every top-level window.
  void PostBroadcast(WPARAM code, LPARAM lParam);

  void DestroyWindow();
  const std::vector<CopyData> &Received() const { return m_received; }

  // Runs inside each WM_COPYDATA the window receives, once it is recorded,
  // while the sender still waits for the answer.
  void OnCopyData(std::function<void(const CopyData &)> handler) { m_onCopyData = std::move(handler); }

  LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HWND m_hwnd;
  std::vector<CopyData> m_received;
  size_t m_helloSeen = 0;  // m_received before this index is looked at by WaitHello
  std::vector<pid_t> m_children;
  std::function<void(const CopyData &)> m_onCopyData;
};

}  // namespace peers
