// Case-insensitive comparison of wide texts, as the kit's CompareNoCase does
// for the exchange, commodity and currency codes the back-end sends.
#pragma once

#include <cwctype>
#include <string>

// True when the two texts are equal ignoring letter case.
inline bool EqualsNoCase(const std::wstring &a, const std::wstring &b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  }
  return true;
}
