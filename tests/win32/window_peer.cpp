// The other process of the cross-process window tests. Started by
// win32_window_test with one of these command lines, it reports on standard
// output, one line at a time:
//   window [<scale>]  sets the time scale (1 unless given), creates a
//                     top-level window and prints "hwnd <decimal>";
//                     then prints what reaches the window ("copydata <wParam>
//                     <dwData> <cbData> <hex>", "copydata-null <wParam>",
//                     "broadcast <wParam> <lParam>", "user <wParam> <lParam>"
//                     for the registered "window-peer-user", "private
//                     <message>" for any message from WM_USER up that is not
//                     registered); a sent "window-peer-double" answers wParam
//                     * 2; a sent "window-peer-callback" sends WM_COPYDATA
//                     back to the window in lParam and answers its result + 1;
//                     a sent "window-peer-stall" prints "stalling" and keeps
//                     the UI thread until standard input reads "release",
//                     then answers 5
//                     until standard input reads "destroy" (destroys the window,
//                     prints "destroyed") or ends (exits)
//   send <hwnd> <wParam> <dwData> <hex>
//                     sends WM_COPYDATA to the window, prints "result <r>"
//   message <hwnd> <post|send> <number|registered>
//                     posts or sends that message (or the registered
//                     "window-peer-user") with wParam 7, lParam 8 to the
//                     window, prints "result <r> error <GetLastError>"
//   mutex <name>      creates the named mutex, prints "created" or "exists",
//                     holds it until standard input ends
//   fault <hwnd>      prints "fault <why the session link is off>" ("fault -"
//                     when it is on), then "iswindow <IsWindow(hwnd)>"
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr UINT kDestroyRequest = WM_USER + 3;  // posted within the process

UINT UserMessage() { return RegisterWindowMessageW(L"window-peer-user"); }
UINT DoubleMessage() { return RegisterWindowMessageW(L"window-peer-double"); }
UINT CallbackMessage() { return RegisterWindowMessageW(L"window-peer-callback"); }
UINT StallMessage() { return RegisterWindowMessageW(L"window-peer-stall"); }

std::atomic<bool> g_released{false};

void Say(const std::string &line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

std::string Hex(const void *data, size_t size) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  const auto *bytes = static_cast<const unsigned char *>(data);
  for (size_t i = 0; i < size; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out.empty() ? "-" : out;
}

std::vector<unsigned char> Unhex(const std::string &text) {
  std::vector<unsigned char> out;
  if (text == "-") return out;
  for (size_t i = 0; i + 1 < text.size(); i += 2) out.push_back(static_cast<unsigned char>(std::stoi(text.substr(i, 2), nullptr, 16)));
  return out;
}

class PeerWindow : public win32::IMessageHandler {
 public:
  PeerWindow() : m_broadcast(RegisterWindowMessageW(L"window-peer-broadcast")), m_hwnd(win32::CreateMessageWindow(this)) {}
  HWND Handle() const { return m_hwnd; }

  LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COPYDATA) {
      const auto *cds = reinterpret_cast<const COPYDATASTRUCT *>(lParam);
      if (cds == nullptr) {
        Say("copydata-null " + std::to_string(wParam));
        return 1;
      }
      Say("copydata " + std::to_string(wParam) + " " + std::to_string(cds->dwData) + " " + std::to_string(cds->cbData) +
          " " + Hex(cds->lpData, cds->cbData));
      return 1000 + cds->cbData;
    }
    if (message == m_broadcast) {
      Say("broadcast " + std::to_string(wParam) + " " + std::to_string(lParam));
    } else if (message == UserMessage()) {
      Say("user " + std::to_string(wParam) + " " + std::to_string(lParam));
    } else if (message == DoubleMessage()) {
      return static_cast<LRESULT>(wParam) * 2;
    } else if (message == CallbackMessage()) {
      // Calls back into the sender while the sender waits for this answer.
      char text[] = "back";
      COPYDATASTRUCT cds{11, 4, text};
      HWND caller = reinterpret_cast<HWND>(static_cast<uintptr_t>(lParam));
      return SendMessageW(caller, WM_COPYDATA, wParam, reinterpret_cast<LPARAM>(&cds)) + 1;
    } else if (message == StallMessage()) {
      Say("stalling");
      while (!g_released) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      return 5;
    } else if (message == kDestroyRequest) {
      DestroyWindow(hwnd);
      Say("destroyed");
    } else if (message >= WM_USER && message < MAXREGISTEREDMESSAGE_FIRST) {
      Say("private " + std::to_string(message));
    }
    return 0;
  }

 private:
  UINT m_broadcast;
  HWND m_hwnd;
};

int RunWindow() {
  PeerWindow window;
  HWND hwnd = window.Handle();
  Say("hwnd " + std::to_string(reinterpret_cast<uintptr_t>(hwnd)));
  std::thread input([hwnd] {
    std::string line;
    while (std::getline(std::cin, line)) {
      if (line == "destroy") PostMessageW(hwnd, kDestroyRequest, 0, 0);
      if (line == "release") g_released = true;
    }
    PostQuitMessage(0);
  });
  input.detach();
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  std::_Exit(0);  // the input thread may still be reading
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && args.size() <= 2 && args[0] == "window") {
    if (args.size() == 2) win32::SetTimeScale(std::stod(args[1]));
    return RunWindow();
  }
  if (args.size() == 5 && args[0] == "send") {
    HWND target = reinterpret_cast<HWND>(static_cast<uintptr_t>(std::stoull(args[1])));
    std::vector<unsigned char> data = Unhex(args[4]);
    COPYDATASTRUCT cds{static_cast<ULONG_PTR>(std::stoull(args[3])), static_cast<DWORD>(data.size()),
                       data.empty() ? nullptr : data.data()};
    LRESULT result = SendMessageW(target, WM_COPYDATA, static_cast<WPARAM>(std::stoull(args[2])), reinterpret_cast<LPARAM>(&cds));
    Say("result " + std::to_string(result));
    return 0;
  }
  if (args.size() == 4 && args[0] == "message") {
    HWND target = reinterpret_cast<HWND>(static_cast<uintptr_t>(std::stoull(args[1])));
    UINT message = args[3] == "registered" ? UserMessage() : static_cast<UINT>(std::stoul(args[3], nullptr, 0));
    SetLastError(0);
    LRESULT result = args[2] == "post" ? PostMessageW(target, message, 7, 8) : SendMessageW(target, message, 7, 8);
    Say("result " + std::to_string(result) + " error " + std::to_string(GetLastError()));
    return 0;
  }
  if (args.size() == 2 && args[0] == "fault") {
    const std::string fault = win32::SessionLinkFault();
    Say("fault " + (fault.empty() ? std::string("-") : fault));
    Say("iswindow " + std::to_string(IsWindow(reinterpret_cast<HWND>(static_cast<uintptr_t>(std::stoull(args[1]))))));
    return 0;
  }
  if (args.size() == 2 && args[0] == "mutex") {
    std::wstring name(args[1].begin(), args[1].end());
    HANDLE mutex = CreateMutexW(nullptr, TRUE, name.c_str());
    if (mutex == nullptr) return 1;
    Say(GetLastError() == ERROR_ALREADY_EXISTS ? "exists" : "created");
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    CloseHandle(mutex);
    return 0;
  }
  return 2;
}
