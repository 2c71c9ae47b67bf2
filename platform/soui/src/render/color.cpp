#include "soui/render/color.h"

#include "TextScan.h"

namespace SOUI {
namespace {

int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

bool ParseHexColor(std::wstring_view hex, COLORREF *color) {
  if (hex.size() != 6 && hex.size() != 8) return false;
  BYTE parts[4] = {0, 0, 0, 0xFF};
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int hi = HexDigit(hex[i]);
    const int lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    parts[i / 2] = static_cast<BYTE>(hi * 16 + lo);
  }
  *color = RGBA(parts[0], parts[1], parts[2], parts[3]);
  return true;
}

// "(r, g, b)" or "(r, g, b, a)" after the function name.
bool ParseFunctionColor(std::wstring_view args, COLORREF *color) {
  args = TrimBlanks(args);
  if (args.size() < 2 || args.front() != L'(' || args.back() != L')') return false;
  args = args.substr(1, args.size() - 2);
  long parts[4] = {0, 0, 0, 0xFF};
  int count = 0;
  while (true) {
    const size_t comma = args.find(L',');
    if (count == 4) return false;
    if (!ParseDecimal(TrimBlanks(args.substr(0, comma)), 255, &parts[count])) return false;
    ++count;
    if (comma == std::wstring_view::npos) break;
    args.remove_prefix(comma + 1);
  }
  if (count < 3) return false;
  *color = RGBA(parts[0], parts[1], parts[2], parts[3]);
  return true;
}

}  // namespace

bool ParseColor(std::wstring_view text, COLORREF *color) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == L'#') return ParseHexColor(text.substr(1), color);
  for (std::wstring_view name : {std::wstring_view(L"rgba"), std::wstring_view(L"rgb")}) {
    if (text.size() > name.size() && EqualsNoCase(text.substr(0, name.size()), name)) {
      return ParseFunctionColor(text.substr(name.size()), color);
    }
  }
  return false;
}

}  // namespace SOUI
