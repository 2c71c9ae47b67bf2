/*
 * Runs a program with pipes as its standard input and output, and turns each call into one line
 * written and one line read back. Ask does the exchange; Window, WaitHello, Send and Post build a
 * request for it and parse the decimal numbers in the reply. Between looks at the reply pipe, Ask
 * dispatches this thread's messages. Bytes read past a newline stay in m_buffer for the next call.
 */
#include "peers/PellarCallerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <sstream>
#include <vector>

extern char **environ;

namespace peers {
namespace {

std::string HandleText(HWND hwnd) { return std::to_string(reinterpret_cast<uintptr_t>(hwnd)); }

// An empty answer parses as 0, so a request that failed gives a null handle.
HWND ParseHandle(const std::string &text) {
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoull(text.c_str(), nullptr, 10)));
}

// Two lower-case digits a byte: 0x0a 0xff becomes "0aff". No data becomes "-", because an empty
// word would vanish when the reader splits the line at spaces.
std::string Hex(const void *data, DWORD size) {
  if (data == nullptr || size == 0) return "-";
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (DWORD i = 0; i < size; ++i) {
    const unsigned char byte = static_cast<const unsigned char *>(data)[i];
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

}  // namespace

PellarCallerProcess::PellarCallerProcess(const std::string &program) {
  int in[2], out[2];
  // Close-on-exec keeps the parent's pipe ends out of the child; holding the write end of its own
  // input, it would never see that input end. The copies dup2 makes on 0 and 1 do not carry the
  // flag.
  if (pipe2(in, O_CLOEXEC) != 0) return;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  std::string name = program;
  char *argv[] = {name.data(), nullptr};
  if (posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, environ) != 0) m_pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  // The child's ends are closed here so that a read from m_output reports end of file once the
  // child is gone.
  close(in[0]);
  close(out[1]);
  m_input = in[1];
  m_output = out[0];
}

PellarCallerProcess::~PellarCallerProcess() {
  // The input must be closed before waitpid: its end is what makes the child exit, and waitpid
  // blocks until then.
  if (m_input >= 0) close(m_input);
  if (m_pid > 0) waitpid(m_pid, nullptr, 0);
  if (m_output >= 0) close(m_output);
}

std::string PellarCallerProcess::Ask(const std::string &request, DWORD timeoutMs) {
  const std::string line = request + "\n";
  if (m_pid <= 0 || write(m_input, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return "";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // The buffer is searched first, since one read may bring part of a line or more than one.
    const size_t end = m_buffer.find('\n');
    if (end != std::string::npos) {
      std::string answer = m_buffer.substr(0, end);
      m_buffer.erase(0, end + 1);
      return answer;
    }
    if (std::chrono::steady_clock::now() >= deadline) return "";
    // The answer is no message: look at the pipe between messages.
    win32::WaitForMessage(5);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    pollfd output{m_output, POLLIN, 0};
    if (poll(&output, 1, 0) <= 0) continue;
    char chunk[4096];
    const ssize_t n = read(m_output, chunk, sizeof chunk);
    // 0 means that the child has closed its output, so no answer can follow.
    if (n <= 0) return "";
    m_buffer.append(chunk, static_cast<size_t>(n));
  }
}

HWND PellarCallerProcess::Window() { return ParseHandle(Ask("window")); }

HWND PellarCallerProcess::WaitHello() { return ParseHandle(Ask("hello")); }

LRESULT PellarCallerProcess::Send(HWND bridge, WPARAM code, const void *data, DWORD size, ULONG_PTR dwData) {
  std::ostringstream request;
  request << "send " << HandleText(bridge) << " " << code << " " << dwData << " " << Hex(data, size);
  return static_cast<LRESULT>(std::strtoll(Ask(request.str()).c_str(), nullptr, 10));
}

std::pair<BOOL, DWORD> PellarCallerProcess::Post(HWND bridge, UINT message) {
  std::istringstream answer(Ask("post " + HandleText(bridge) + " " + std::to_string(message)));
  // An empty answer leaves -1 in place, which tells a request without a reply from a post that
  // returned 0.
  BOOL posted = -1;
  DWORD error = 0;
  answer >> posted >> error;
  return {posted, error};
}

}  // namespace peers
