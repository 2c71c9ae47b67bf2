// Small scanning helpers shared by the colour and font-descriptor readers.
#pragma once

#include <cwctype>
#include <string_view>

namespace SOUI {

inline std::wstring_view TrimBlanks(std::wstring_view s) {
  while (!s.empty() && std::iswspace(s.front())) s.remove_prefix(1);
  while (!s.empty() && std::iswspace(s.back())) s.remove_suffix(1);
  return s;
}

// The keywords compared are ASCII: their letters fold without the locale's
// tables, which would cost a look-up per character on every paint.
inline wchar_t FoldCase(wchar_t c) {
  if (c >= L'A' && c <= L'Z') return static_cast<wchar_t>(c - L'A' + L'a');
  return c < 0x80 ? c : static_cast<wchar_t>(std::towlower(c));
}

inline bool EqualsNoCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

// A non-empty run of decimal digits (no sign), at most `limit`.
inline bool ParseDecimal(std::wstring_view s, long limit, long *value) {
  if (s.empty()) return false;
  long v = 0;
  for (wchar_t c : s) {
    if (c < L'0' || c > L'9') return false;
    v = v * 10 + (c - L'0');
    if (v > limit) return false;
  }
  *value = v;
  return true;
}

}  // namespace SOUI
