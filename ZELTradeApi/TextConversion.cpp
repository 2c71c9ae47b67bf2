/*
 * Converts UTF-8 to the system code page by way of UTF-16, and stores texts in fixed-width
 * members.
 */
#include "TextConversion.h"

#include <win32/codepage_string.h>

#include <cstring>

namespace zel {

std::string Utf8ToAnsi(const std::string &utf8) { return WideToMultiByte(CP_ACP, MultiByteToWide(CP_UTF8, utf8)); }

std::string Utf8ToAnsiCut(const std::string &utf8, size_t maxBytes) {
  const std::wstring wide = MultiByteToWide(CP_UTF8, utf8);
  std::string ansi = WideToMultiByte(CP_ACP, wide);
  if (ansi.size() <= maxBytes) return ansi;
  // Too long: keep whole characters while they fit.
  std::string cut;
  // With maxBytes 3, two double-byte characters yield only the first.
  for (wchar_t c : wide) {
    const std::string one = WideToMultiByte(CP_ACP, std::wstring_view(&c, 1));
    if (cut.size() + one.size() > maxBytes) break;
    cut += one;
  }
  return cut;
}

// Width 5 holds at most four bytes and the zero; longer text is cut by bytes.
void StoreText(char *member, size_t width, const char *text, size_t length) {
  if (width == 0) return;
  const size_t n = length < width ? length : width - 1;
  std::memcpy(member, text, n);
  member[n] = '\0';
}

}  // namespace zel
