// A caller of Pellar, built outside the tree against the installed win32
// layer only:
//
//   c++ -std=c++20 pellar_caller.cpp $(pkg-config --cflags --libs norvik-win32) -o pellar-caller
//   ./pellar-caller <prefix>/Pellar/Pellar <key> <account> <exchange> <commodity> <contract>
//
// It starts Pellar for a window of its own, waits for Pellar's Hello,
// switches following on, waits for a line on standard input (time for the
// follower accounts to sign in: an order sent before reaches no one), has
// every follower buy one lot of the contract at the market, and at the next
// line ends Pellar. Exit code 0 when Pellar carried out every command and
// ended.
//
// The arguments are read as the shell hands them over, in the encoding of
// the user's locale (LANG, LC_ALL): a path, key or account in Chinese
// reaches Pellar whole. The record's texts are written in the system code
// page, as Pellar reads them.
#include <windows.h>

#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <iostream>
#include <optional>
#include <string>

namespace {

enum : WPARAM { kHello = 1, kFollowOrder = 3, kSetFollow = 8, kExit = 998 };

// The window Pellar greets; Hello names the bridge window in dwData.
class CallerWindow : public win32::IMessageHandler {
 public:
  HWND bridge = nullptr;
  LRESULT HandleMessage(HWND, UINT message, WPARAM code, LPARAM lParam) override {
    const auto *data = reinterpret_cast<const COPYDATASTRUCT *>(lParam);
    if (message == WM_COPYDATA && code == kHello && data != nullptr) bridge = reinterpret_cast<HWND>(data->dwData);
    return 0;
  }
};

// An argument as wide text, decoded from the locale's multibyte encoding
// (std::setlocale(LC_ALL, "") first); empty when it is not text of it.
std::optional<std::wstring> FromLocale(const char *text) {
  std::mbstate_t state{};
  const char *from = text;
  const size_t size = std::mbsrtowcs(nullptr, &from, 0, &state);
  if (size == static_cast<size_t>(-1)) return std::nullopt;
  std::wstring wide(size, L'\0');
  from = text;
  state = std::mbstate_t{};
  std::mbsrtowcs(wide.data(), &from, size, &state);
  return wide;
}

// Text in the system code page (CP_ACP), as the follow record carries it.
std::string ToSystemCodePage(const std::wstring &text) {
  const int size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string narrow(size > 0 ? size : 1, '\0');
  WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, narrow.data(), size, nullptr, nullptr);
  narrow.resize(std::strlen(narrow.c_str()));
  return narrow;
}

// The 59-byte follow record, little-endian: commodity type, order type,
// side, quantity and open/close effect as int32, the price as a double, then
// exchange (9 bytes), commodity and contract (11 each), NUL-padded.
std::string FollowRecord(int orderType, int side, int quantity, int effect, double price, const char *exchange,
                         const char *commodity, const char *contract) {
  std::string record;
  auto put = [&](uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) record += static_cast<char>(value >> (8 * i));
  };
  auto text = [&](const char *value, size_t width) {
    std::string field(value, strnlen(value, width - 1));  // cut to leave room for the NUL
    field.resize(width, '\0');
    record += field;
  };
  for (int field : {int('F'), orderType, side, quantity, effect}) put(static_cast<uint32_t>(field), 4);
  uint64_t bits;
  std::memcpy(&bits, &price, sizeof bits);
  put(bits, 8);
  text(exchange, 9);
  text(commodity, 11);
  text(contract, 11);
  return record;
}

// WM_COPYDATA to the bridge window; false, with a line saying why, when it
// was not carried out (no such window, or not taken in time).
bool Send(HWND bridge, WPARAM code, ULONG_PTR dwData, const std::string &data = "") {
  COPYDATASTRUCT copy{dwData, static_cast<DWORD>(data.size()), const_cast<char *>(data.data())};
  SetLastError(ERROR_SUCCESS);
  SendMessageW(bridge, WM_COPYDATA, code, reinterpret_cast<LPARAM>(&copy));
  const DWORD error = GetLastError();
  if (error == ERROR_SUCCESS) return true;
  std::fprintf(stderr, "command %lu not carried out: error %lu\n", static_cast<unsigned long>(code),
               static_cast<unsigned long>(error));
  return false;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: %s <Pellar> <key> <account> <exchange> <commodity> <contract>\n", argv[0]);
    return 2;
  }
  std::setlocale(LC_ALL, "");
  std::wstring args[7];
  for (int i = 1; i < argc; ++i) {
    std::optional<std::wstring> wide = FromLocale(argv[i]);
    if (!wide) {
      std::fprintf(stderr, "argument %d is not text of the locale's encoding\n", i);
      return 2;
    }
    args[i] = *wide;
  }
  CallerWindow caller;
  HWND window = win32::CreateMessageWindow(&caller);
  std::wstring commandLine = L"\"" + args[1] + L"\" -main[" + std::to_wstring(reinterpret_cast<uintptr_t>(window)) +
                             L"] -key[" + args[2] + L"] -account[" + args[3] + L"]";
  STARTUPINFOW startup{};
  PROCESS_INFORMATION pellar{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &pellar)) {
    std::fprintf(stderr, "cannot start %s\n", argv[1]);
    return 1;
  }
  // Hello comes as a sent message, handled while this thread reads its queue.
  for (ULONGLONG end = GetTickCount64() + 10000; caller.bridge == nullptr && GetTickCount64() < end;) {
    MSG msg;
    win32::WaitForMessage(100);
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  if (caller.bridge == nullptr) {
    std::fprintf(stderr, "no Hello from Pellar\n");
    return 1;
  }
  bool sent = Send(caller.bridge, kSetFollow, 1);
  std::printf("following on; press Enter once the followers have signed in\n");
  std::fflush(stdout);
  std::string line;
  std::getline(std::cin, line);
  const std::string exchange = ToSystemCodePage(args[4]), commodity = ToSystemCodePage(args[5]),
                    contract = ToSystemCodePage(args[6]);
  sent = sent && Send(caller.bridge, kFollowOrder, 0,
                      FollowRecord('1', 'B', 1, 'O', 0, exchange.c_str(), commodity.c_str(), contract.c_str()));
  std::printf("order sent; press Enter to end Pellar\n");
  std::fflush(stdout);
  std::getline(std::cin, line);
  // Exit ends Pellar inside the command, and its answer may go with it:
  // Pellar's end is the answer.
  COPYDATASTRUCT exit{0, 0, nullptr};
  SendMessageW(caller.bridge, WM_COPYDATA, kExit, reinterpret_cast<LPARAM>(&exit));
  const bool ended = WaitForSingleObject(pellar.hProcess, 10000) == WAIT_OBJECT_0;
  CloseHandle(pellar.hProcess);
  CloseHandle(pellar.hThread);
  DestroyWindow(window);
  std::printf(sent && ended ? "Pellar took every command and ended\n" : "Pellar did not take every command\n");
  return sent && ended ? 0 : 1;
}
