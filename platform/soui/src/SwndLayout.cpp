/*
 * Turns layout text into sizes and positions, and sizes into pixels. SSizeSpec::Parse and ParsePos
 * both read numbers through SLayoutSize::Parse and then refuse negative ones. Results are built in
 * locals and stored only on success, so refused text leaves the previous value intact.
 */
#include "soui/SwndLayout.h"

#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

namespace SOUI {

BOOL SLayoutSize::Parse(const SStringW &text, SLayoutSize *out) {
  const std::wstring s = text.str();
  if (s.empty()) return FALSE;
  wchar_t *end = nullptr;
  const float v = std::wcstof(s.c_str(), &end);
  if (end == s.c_str()) return FALSE;
  // Whatever follows the number must be exactly a unit: "12dp" passes, "12 dp" doesn't.
  const std::wstring unit(end);
  SLayoutSize size;
  size.value = v;
  if (unit == L"dp") size.unit = dp;
  else if (!unit.empty() && unit != L"px") return FALSE;
  *out = size;
  return TRUE;
}

int SLayoutSize::ToPixels(int scale) const {
  // Scale is a percentage: 10dp at 150 gives 15 pixels, while px values ignore it.
  const float px = unit == dp ? value * static_cast<float>(scale) / 100.0f : value;
  return static_cast<int>(std::lround(px));
}

BOOL SSizeSpec::Parse(const SStringW &text, SSizeSpec *out) {
  SSizeSpec sizeSpec;
  // "-2" and "-1" are matched as words before the number branch, which would refuse them as
  // negative.
  if (text.CompareNoCase(L"full") == 0 || text == L"-2") {
    sizeSpec.kind = kFull;
  } else if (text == L"-1" || text.CompareNoCase(L"wrap") == 0 || text.CompareNoCase(L"wrap_content") == 0) {
    sizeSpec.kind = kContent;
  } else {
    if (!SLayoutSize::Parse(text, &sizeSpec.size) || sizeSpec.size.value < 0) return FALSE;
    sizeSpec.kind = kFixed;
  }
  *out = sizeSpec;
  return TRUE;
}

BOOL SwndLayout::ParsePos(const SStringW &text) {
  std::vector<std::wstring> parts;
  size_t start = 0;
  const std::wstring s = text.str();
  for (;;) {
    const size_t comma = s.find(L',', start);
    // A trailing comma adds an empty part, so "1,2," counts three and is refused.
    parts.push_back(s.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
    if (comma == std::wstring::npos) break;
    start = comma + 1;
  }
  if (parts.size() != 2 && parts.size() != 4) return FALSE;
  SPosItem items[4];
  for (size_t i = 0; i < parts.size(); ++i) {
    std::wstring p = parts[i];
    while (!p.empty() && p.front() == L' ') p.erase(0, 1);
    while (!p.empty() && p.back() == L' ') p.pop_back();
    if (p.empty()) return FALSE;
    SPosItem item;
    switch (p[0]) {
      case L'-': item.type = POS_END; break;
      case L'[': item.type = POS_PREV_FAR; break;
      case L'{': item.type = POS_PREV_NEAR; break;
      case L'@': item.type = POS_SIZE; break;
      case L'%': item.type = POS_PERCENT; break;
      default: item.type = POS_INIT; break;
    }
    if (item.type == POS_SIZE && i < 2) return FALSE;
    // The marker is cut off first, so "-10" is POS_END with 10, and "--10" fails as negative.
    const std::wstring number = item.type == POS_INIT ? p : p.substr(1);
    if (!SLayoutSize::Parse(SStringW(number), &item.size) || item.size.value < 0) return FALSE;
    items[i] = item;
  }
  count = static_cast<int>(parts.size());
  // Copies all four, so a two-part text resets the last two.
  for (int i = 0; i < 4; ++i) this->items[i] = items[i];
  return TRUE;
}

}  // namespace SOUI
