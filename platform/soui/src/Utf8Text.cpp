#include "Utf8Text.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace SOUI {

SStringW Utf8ToWide(const char *text) {
  if (text == nullptr || *text == 0) return SStringW();
  const int len = static_cast<int>(std::strlen(text));
  const int need = MultiByteToWideChar(CP_UTF8, 0, text, len, nullptr, 0);
  if (need <= 0) return SStringW();
  std::wstring out(static_cast<size_t>(need), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, len, out.data(), need);
  return SStringW(std::move(out));
}

std::string WideToUtf8Text(const wchar_t *text) {
  if (text == nullptr || *text == 0) return std::string();
  const int len = static_cast<int>(std::wcslen(text));
  const int need = WideCharToMultiByte(CP_UTF8, 0, text, len, nullptr, 0, nullptr, nullptr);
  if (need <= 0) return std::string();
  std::string out(static_cast<size_t>(need), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, len, out.data(), need, nullptr, nullptr);
  return out;
}

}  // namespace SOUI
