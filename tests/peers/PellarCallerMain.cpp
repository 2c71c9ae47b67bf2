// pellar_caller: a PellarCaller in a process of its own, so that a test can
// drive Pellar from a second process of the same user. It reads one request a
// line on standard input and answers each with one line on standard output,
// running its window's messages while it waits (Pellar's Hello must reach
// it):
//   window                           the caller window's handle
//   start <program> <key> <account>  starts Pellar for this window: its pid
//   wait-exit <pid>                  Pellar's exit code (-1 after 30 s)
//   hello                            the bridge window a new Hello names (0
//                                    when none comes within 30 s)
//   send <bridge> <code> <dwData> <hex|->
//                                    sends WM_COPYDATA with those bytes ("-":
//                                    none, lpData null): the answer
//   send-null <bridge> <code>        sends WM_COPYDATA with a null lParam
//   post <bridge> <message>          posts the message with wParam and
//                                    lParam 0: "<result> <GetLastError>"
//   destroy                          destroys the window: "destroyed"
// It ends when standard input ends, killing a Pellar it started that still
// runs.
#include <poll.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "peers/PellarCaller.h"

namespace {

constexpr DWORD kWaitMs = 30000;

HWND ReadHandle(std::istringstream &words) {
  uint64_t value = 0;
  words >> value;
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(value));
}

std::string HandleText(HWND hwnd) { return std::to_string(reinterpret_cast<uintptr_t>(hwnd)); }

std::vector<unsigned char> Unhex(const std::string &text) {
  std::vector<unsigned char> bytes;
  if (text == "-") return bytes;
  for (size_t i = 0; i + 1 < text.size(); i += 2)
    bytes.push_back(static_cast<unsigned char>(std::stoi(text.substr(i, 2), nullptr, 16)));
  return bytes;
}

std::string Answer(peers::PellarCaller &caller, const std::string &line) {
  std::istringstream words(line);
  std::string request;
  words >> request;
  if (request == "window") return HandleText(caller.Window());
  if (request == "start") {
    std::string program, key, account;
    words >> program >> key >> account;
    const std::wstring wideKey(key.begin(), key.end()), wideAccount(account.begin(), account.end());
    return std::to_string(caller.Start(program, caller.CommandLine(wideKey, wideAccount)));
  }
  if (request == "wait-exit") {
    pid_t pid = 0;
    words >> pid;
    return std::to_string(caller.WaitExit(pid, kWaitMs));
  }
  if (request == "hello") return HandleText(caller.WaitHello(kWaitMs));
  if (request == "send") {
    const HWND bridge = ReadHandle(words);
    WPARAM code = 0;
    ULONG_PTR dwData = 0;
    std::string hex;
    words >> code >> dwData >> hex;
    const std::vector<unsigned char> bytes = Unhex(hex);
    return std::to_string(caller.Send(bridge, code, bytes.empty() ? nullptr : bytes.data(),
                                      static_cast<DWORD>(bytes.size()), dwData));
  }
  if (request == "send-null") {
    const HWND bridge = ReadHandle(words);
    WPARAM code = 0;
    words >> code;
    return std::to_string(caller.SendWithoutData(bridge, code));
  }
  if (request == "post") {
    const HWND bridge = ReadHandle(words);
    UINT message = 0;
    words >> message;
    SetLastError(0);
    const BOOL posted = PostMessageW(bridge, message, 0, 0);
    return std::to_string(posted) + " " + std::to_string(GetLastError());
  }
  if (request == "destroy") {
    caller.DestroyWindow();
    return "destroyed";
  }
  return "unknown request";
}

}  // namespace

int main() {
  peers::PellarCaller caller;
  std::string pending;
  for (;;) {
    bool readable = false;
    // Standard input is no message: look at it between messages.
    caller.PumpUntil(
        [&] {
          pollfd input{0, POLLIN, 0};
          readable = poll(&input, 1, 0) > 0;
          return readable;
        },
        0xFFFFFFFF);
    char chunk[4096];
    const ssize_t n = read(0, chunk, sizeof chunk);
    if (n <= 0) return 0;
    pending.append(chunk, static_cast<size_t>(n));
    for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
      const std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      std::printf("%s\n", Answer(caller, line).c_str());
      std::fflush(stdout);
    }
  }
}
