// The program pellar_caller (PellarCallerMain.cpp) as a child process: a
// caller window in a second process of the test's user, driven one request
// line at a time. While it waits for an answer, the test's thread runs its
// own windows' messages, so that a Pellar sending to them meanwhile is
// served.
//
// UI thread only, like PellarCaller.
#pragma once

#include <sys/types.h>
#include <windows.h>

#include <string>

namespace peers {

class PellarCallerProcess {
 public:
  // Starts `program` (the path of pellar_caller); Pid() is -1 when that fails.
  explicit PellarCallerProcess(const std::string &program);
  // Ends its input, so that it ends too, and waits for it.
  ~PellarCallerProcess();
  PellarCallerProcess(const PellarCallerProcess &) = delete;
  PellarCallerProcess &operator=(const PellarCallerProcess &) = delete;

  pid_t Pid() const { return m_pid; }

  // Sends one request and returns its answer; empty when none comes within
  // `timeoutMs` or the process has ended.
  std::string Ask(const std::string &request, DWORD timeoutMs = 60000);

  // The requests as functions; `bridge` is Pellar's bridge window.
  HWND Window();
  HWND WaitHello();
  LRESULT Send(HWND bridge, WPARAM code, const void *data, DWORD size, ULONG_PTR dwData = 0);
  // The post's result and GetLastError after it.
  std::pair<BOOL, DWORD> Post(HWND bridge, UINT message);

 private:
  pid_t m_pid = -1;
  int m_input = -1;
  int m_output = -1;
  std::string m_buffer;  // output read past the last answer
};

}  // namespace peers
