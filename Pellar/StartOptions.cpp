/*
 * Cuts the bracketed values out of the command line and checks them in turn, stopping at the first
 * fault. Fields read before it stay filled, so the options count only when the answer is true.
 */
#include "StartOptions.h"

#include <cerrno>
#include <cstdint>
#include <cwchar>

namespace {

// A handle written as a decimal number of up to 64 bits; 0 for anything else.
uint64_t ParseHandle(const std::wstring &text) {
  // wcstoull alone would accept leading spaces, a sign and trailing text; "-1" would come back as
  // the largest 64-bit value.
  if (text.empty() || text.find_first_not_of(L"0123456789") != std::wstring::npos) return 0;
  // Overflow shows only in errno, which wcstoull never clears: a leftover ERANGE would refuse a
  // good number.
  errno = 0;
  const unsigned long long value = std::wcstoull(text.c_str(), nullptr, 10);
  return errno == ERANGE ? 0 : value;
}

bool IsSafeFolderName(const std::wstring &name) {
  if (name.empty() || name == L"." || name == L"..") return false;
  for (wchar_t c : name) {
    if (c == L'/' || c == L'\\' || c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

}  // namespace

std::wstring GetSwitchText(const std::wstring &commandLine, const std::wstring &name) {
  // The bracket must follow the switch at once: "-key -account[x]" has no
  // key, rather than the account's value.
  const size_t at = commandLine.find(name + L'[');
  if (at == std::wstring::npos) return std::wstring();
  const size_t open = at + name.size();
  const size_t close = commandLine.find(L']', open + 1);
  if (close == std::wstring::npos) return std::wstring();
  // For "-key[ab]", open is 4 and close is 7, so two characters from index 5 are taken; "-key[]"
  // gives an empty text.
  return commandLine.substr(open + 1, close - open - 1);
}

bool ReadStartOptions(const std::wstring &commandLine, StartOptions *options, std::string *fault) {
  const auto refuse = [fault](const char *why) {
    if (fault != nullptr) *fault = why;
    return false;
  };
  options->caller = reinterpret_cast<HWND>(static_cast<uintptr_t>(ParseHandle(GetSwitchText(commandLine, L"-main"))));
  if (options->caller == nullptr || !IsWindow(options->caller)) return refuse("-main[<window>] names no live window");
  options->key = GetSwitchText(commandLine, L"-key");
  if (options->key.empty()) return refuse("-key[<key>] is missing or empty");
  options->account = GetSwitchText(commandLine, L"-account");
  if (!IsSafeFolderName(options->account)) return refuse("-account[<account>] is missing, empty or no folder name");
  return true;
}
