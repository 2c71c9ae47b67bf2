/*
 * Turns attribute text into booleans, integers, rectangles and sizes. Lists are cut at the commas
 * and each piece goes through ParseInt, so blanks around a number are accepted there too. The
 * output is written only once the whole text has been accepted, so a caller can preload a default
 * and keep it on FALSE.
 */
#include "AttrParse.h"

#include <cwchar>
#include <string>
#include <vector>

namespace SOUI {
namespace {

// Empty pieces are kept: "1,,2" gives three parts and an empty text gives one. ParseInt then
// refuses the empty piece, so a stray comma fails the whole list.
std::vector<std::wstring> SplitComma(const std::wstring &text) {
  std::vector<std::wstring> parts;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(L',', start);
    parts.push_back(text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
    if (comma == std::wstring::npos) break;
    start = comma + 1;
  }
  return parts;
}

std::wstring Trim(const std::wstring &s) {
  const size_t b = s.find_first_not_of(L" \t");
  if (b == std::wstring::npos) return std::wstring();
  return s.substr(b, s.find_last_not_of(L" \t") - b + 1);
}

}  // namespace

BOOL ParseBool(const SStringW &text, bool *out) {
  // The text is not trimmed here, so " 1" is refused.
  if (text == L"1" || text.CompareNoCase(L"true") == 0) {
    *out = true;
    return TRUE;
  }
  if (text == L"0" || text.CompareNoCase(L"false") == 0) {
    *out = false;
    return TRUE;
  }
  return FALSE;
}

BOOL ParseInt(const SStringW &text, long long *out) {
  const std::wstring s = Trim(text.str());
  if (s.empty()) return FALSE;
  wchar_t *end = nullptr;
  const long long value = std::wcstoll(s.c_str(), &end, 0);
  // The first test catches text without a number, the second anything left after it, as in "12px".
  if (end == s.c_str() || *end != 0) return FALSE;
  *out = value;
  return TRUE;
}

BOOL ParseRect4(const SStringW &text, RECT *out) {
  std::vector<long long> values;
  for (const std::wstring &part : SplitComma(text.str())) {
    long long v = 0;
    if (!ParseInt(SStringW(part), &v)) return FALSE;
    values.push_back(v);
  }
  // Short forms are widened to four edges: "3" becomes 3,3,3,3 and "3,5" becomes 3,5,3,5. Three
  // values are refused.
  if (values.size() == 1) values = {values[0], values[0], values[0], values[0]};
  else if (values.size() == 2) values = {values[0], values[1], values[0], values[1]};
  else if (values.size() != 4) return FALSE;
  *out = RECT{static_cast<LONG>(values[0]), static_cast<LONG>(values[1]), static_cast<LONG>(values[2]),
              static_cast<LONG>(values[3])};
  return TRUE;
}

BOOL ParseSize2(const SStringW &text, SIZE *out) {
  const std::vector<std::wstring> parts = SplitComma(text.str());
  long long w = 0, h = 0;
  if (parts.size() != 2 || !ParseInt(SStringW(parts[0]), &w) || !ParseInt(SStringW(parts[1]), &h)) return FALSE;
  *out = SIZE{static_cast<LONG>(w), static_cast<LONG>(h)};
  return TRUE;
}

}  // namespace SOUI
