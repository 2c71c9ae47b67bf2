#include "TextConversion.h"

#include <windows.h>

#include <cstring>

namespace zel {
namespace {

std::wstring Utf8ToWide(const std::string &utf8) {
  if (utf8.empty()) return {};
  const int count = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  if (count <= 0) return {};
  std::wstring wide(static_cast<size_t>(count), L'\0');
  if (MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), count) != count) return {};
  return wide;
}

std::string WideToAnsi(const wchar_t *wide, size_t length) {
  if (length == 0) return {};
  const int n = static_cast<int>(length);
  const int bytes = WideCharToMultiByte(CP_ACP, 0, wide, n, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string ansi(static_cast<size_t>(bytes), '\0');
  if (WideCharToMultiByte(CP_ACP, 0, wide, n, ansi.data(), bytes, nullptr, nullptr) != bytes) return {};
  return ansi;
}

}  // namespace

std::string Utf8ToAnsi(const std::string &utf8) {
  const std::wstring wide = Utf8ToWide(utf8);
  return WideToAnsi(wide.data(), wide.size());
}

std::string Utf8ToAnsiCut(const std::string &utf8, size_t maxBytes) {
  const std::wstring wide = Utf8ToWide(utf8);
  std::string ansi = WideToAnsi(wide.data(), wide.size());
  if (ansi.size() <= maxBytes) return ansi;
  // Too long: keep whole characters while they fit.
  std::string cut;
  for (wchar_t c : wide) {
    const std::string one = WideToAnsi(&c, 1);
    if (cut.size() + one.size() > maxBytes) break;
    cut += one;
  }
  return cut;
}

void StoreText(char *member, size_t width, const char *text, size_t length) {
  if (width == 0) return;
  const size_t n = length < width ? length : width - 1;
  std::memcpy(member, text, n);
  member[n] = '\0';
}

}  // namespace zel
