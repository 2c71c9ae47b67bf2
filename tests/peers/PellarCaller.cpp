/*
 * Starts programs as child processes and exchanges WM_COPYDATA messages with them from one window.
 * PumpUntil is the wait beneath WaitExit and WaitHello: it tests a condition, then dispatches this
 * thread's messages, so HandleMessage can append to m_received while either is waiting. WaitHello
 * reads that list through m_helloSeen, an index that only moves forward. Start adds a pid to
 * m_children and WaitExit removes it once reaped, which leaves the destructor with the children
 * nobody waited for.
 */
#include "peers/PellarCaller.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <sstream>

#include "win32/codepage_string.h"

extern char **environ;

namespace peers {

PellarCaller::PellarCaller() : m_hwnd(win32::CreateMessageWindow(this)) {}

PellarCaller::~PellarCaller() {
  DestroyWindow();
  for (pid_t pid : m_children) {
    // kill also succeeds on a child that has ended but was not reaped, so waitpid clears that one
    // too.
    if (kill(pid, SIGKILL) == 0) waitpid(pid, nullptr, 0);
  }
}

std::wstring PellarCaller::CommandLine(const std::wstring &key, const std::wstring &account) const {
  return L"-main[" + std::to_wstring(reinterpret_cast<uintptr_t>(m_hwnd)) + L"] -key[" + key + L"] -account[" +
         account + L"]";
}

pid_t PellarCaller::Start(const std::string &program, const std::wstring &arguments,
                          const std::vector<std::string> &environment, const std::string &errorFile) {
  // Splitting is on whitespace alone, with no quoting: a key that contains a space would arrive as
  // two arguments.
  std::vector<std::string> words{program};
  std::istringstream split(WideToMultiByte(CP_UTF8, arguments.c_str()));
  for (std::string word; split >> word;) words.push_back(word);
  std::vector<char *> argv;
  // Pointers are taken only when `words` is complete, because a later push_back could move the
  // strings.
  for (std::string &word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  std::vector<std::string> variables = environment;
  auto replaced = [&](const char *variable) {
    // The length includes the "=", so that a given "PATH=x" replaces PATH but not PATHEXT. For
    // "HOME=/root" it is 5.
    const size_t name = std::strcspn(variable, "=") + 1;
    for (const std::string &given : environment)
      if (given.compare(0, name, variable, name) == 0) return true;
    // Only the inherited DISPLAY is left out; one passed in `environment` is already in
    // `variables`.
    return std::strncmp(variable, "DISPLAY=", 8) == 0;
  };
  for (char **e = environ; *e != nullptr; ++e)
    if (!replaced(*e)) variables.push_back(*e);
  std::vector<char *> envp;
  for (std::string &e : variables) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!errorFile.empty())
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return -1;
  m_children.push_back(pid);
  return pid;
}

int PellarCaller::WaitExit(pid_t pid, DWORD timeoutMs) {
  int status = 0;
  // waitpid returns 0 while the child runs. For a pid that is not a child it returns -1, so the
  // wait lasts until the time-out.
  const bool ended = PumpUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, timeoutMs);
  // After a time-out the pid stays in m_children, to be waited for again or killed by the
  // destructor.
  if (!ended) return -1;
  std::erase(m_children, pid);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool PellarCaller::PumpUntil(const std::function<bool()> &done, DWORD timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  MSG msg;
  // The condition is tested before the deadline, so a time-out of 0 still tests it once.
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // A child's end is no message: look again every few milliseconds.
    win32::WaitForMessage(5);
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  return true;
}

HWND PellarCaller::WaitHello(DWORD timeoutMs) {
  HWND bridge = nullptr;
  PumpUntil(
      [&] {
        // The increment also runs for the record that matches, so the next call starts after it.
        // With codes 2, 1, 1 the first call returns the second record's window and leaves
        // m_helloSeen at 2.
        for (; bridge == nullptr && m_helloSeen < m_received.size(); ++m_helloSeen)
          if (m_received[m_helloSeen].code == 1) bridge = reinterpret_cast<HWND>(m_received[m_helloSeen].dwData);
        return bridge != nullptr;
      },
      timeoutMs);
  return bridge;
}

LRESULT PellarCaller::Send(HWND bridge, WPARAM code, const void *data, DWORD size, ULONG_PTR dwData) {
  COPYDATASTRUCT copy{dwData, size, const_cast<void *>(data)};
  return SendMessageW(bridge, WM_COPYDATA, code, reinterpret_cast<LPARAM>(&copy));
}

LRESULT PellarCaller::SendWithoutData(HWND bridge, WPARAM code) { return SendMessageW(bridge, WM_COPYDATA, code, 0); }

void PellarCaller::PostBroadcast(WPARAM code, LPARAM lParam) {
  PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"qxbroadcast"), code, lParam);
}

void PellarCaller::DestroyWindow() {
  // The test lets the destructor call this again after a test has already destroyed the window.
  if (IsWindow(m_hwnd)) ::DestroyWindow(m_hwnd);
}

LRESULT PellarCaller::HandleMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_COPYDATA) return 0;
  const auto *data = reinterpret_cast<const COPYDATASTRUCT *>(lParam);
  if (data == nullptr) {
    m_received.push_back(CopyData{wParam, 0, 0, false, win32::GetMessageSenderProcessId()});
  } else {
    // Only whether lpData was null is kept, as the data it points to is valid only during the
    // send.
    m_received.push_back(
        CopyData{wParam, data->dwData, data->cbData, data->lpData != nullptr, win32::GetMessageSenderProcessId()});
  }
  // A copy: the handler may send, and receive, further messages.
  const CopyData received = m_received.back();
  if (m_onCopyData) m_onCopyData(received);
  return 0;
}

}  // namespace peers
