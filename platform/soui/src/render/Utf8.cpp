/*
 * Turns wide text into UTF-8, giving an empty string for a null pointer.
 */
#include "Utf8.h"

#include <win32/codepage_string.h>


namespace SOUI {

std::string WideToUtf8(const wchar_t *text, int len) {
  if (!text) return std::string();
  return WideToMultiByte(CP_UTF8, len < 0 ? std::wstring_view(text) : std::wstring_view(text, static_cast<size_t>(len)));
}

}  // namespace SOUI
