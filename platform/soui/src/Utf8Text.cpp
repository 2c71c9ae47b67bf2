#include "Utf8Text.h"

#include <windows.h>

#include <cstring>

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

}  // namespace SOUI
