/*
 * Reads colours written as hex digits or as rgb and rgba calls, and retints one colour with the
 * tone of another. Both parsers gather channels in a local array and write the result only once
 * the whole text is accepted, so a failure leaves the caller's colour untouched. Retinting goes
 * through HSL and back.
 */
#include "soui/render/color.h"

#include "TextScan.h"

#include <algorithm>
#include <cmath>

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
    // Two digits make one channel: "80" gives 8 * 16 + 0 = 128. Six digits leave alpha at 0xFF.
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
    // Checked before parsing, so a fifth value never writes past the array.
    if (count == 4) return false;
    if (!ParseDecimal(TrimBlanks(args.substr(0, comma)), 255, &parts[count])) return false;
    ++count;
    // After a trailing comma the loop runs again on an empty part, which ParseDecimal rejects.
    if (comma == std::wstring_view::npos) break;
    args.remove_prefix(comma + 1);
  }
  if (count < 3) return false;
  *color = RGBA(parts[0], parts[1], parts[2], parts[3]);
  return true;
}

// Hue in degrees [0, 360), saturation and lightness in [0, 1].
struct Hsl {
  double h, s, l;
};

Hsl ToHsl(COLORREF c) {
  const double r = GetRValue(c) / 255.0, g = GetGValue(c) / 255.0, b = GetBValue(c) / 255.0;
  const double hi = std::max({r, g, b}), lo = std::min({r, g, b});
  Hsl out{0.0, 0.0, (hi + lo) / 2.0};
  const double d = hi - lo;
  // Greys have no hue, and leaving here avoids dividing by zero below.
  if (d <= 0.0) return out;
  out.s = out.l > 0.5 ? d / (2.0 - hi - lo) : d / (hi + lo);
  // Adding 6 keeps the hue from going negative: (255, 0, 51) gives -0.2 + 6 = 5.8, or 348 degrees.
  if (hi == r) out.h = std::fmod((g - b) / d + 6.0, 6.0);
  else if (hi == g) out.h = (b - r) / d + 2.0;
  else out.h = (r - g) / d + 4.0;
  out.h *= 60.0;
  return out;
}

BYTE Channel(double v) { return static_cast<BYTE>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

COLORREF FromHsl(const Hsl &c, BYTE alpha) {
  // For hue 0, saturation 1 and lightness 0.75, chroma is 0.5, x is 0 and m is 0.5, giving (255,
  // 128, 128).
  const double chroma = (1.0 - std::fabs(2.0 * c.l - 1.0)) * c.s;
  const double x = chroma * (1.0 - std::fabs(std::fmod(c.h / 60.0, 2.0) - 1.0));
  const double m = c.l - chroma / 2.0;
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(c.h / 60.0) % 6) {
    case 0: r = chroma, g = x; break;
    case 1: r = x, g = chroma; break;
    case 2: g = chroma, b = x; break;
    case 3: g = x, b = chroma; break;
    case 4: r = x, b = chroma; break;
    default: r = chroma, b = x; break;
  }
  return RGBA(Channel(r + m), Channel(g + m), Channel(b + m), alpha);
}

}  // namespace

bool ParseColor(std::wstring_view text, COLORREF *color) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == L'#') return ParseHexColor(text.substr(1), color);
  // The longer name goes first, since "rgb" also matches the start of "rgba" and would leave an
  // "a" before the bracket.
  for (std::wstring_view name : {std::wstring_view(L"rgba"), std::wstring_view(L"rgb")}) {
    if (text.size() > name.size() && EqualsNoCase(text.substr(0, name.size()), name)) {
      return ParseFunctionColor(text.substr(name.size()), color);
    }
  }
  return false;
}

void Colorize(COLORREF &color, COLORREF ref) {
  // A zero reference means no tint.
  if (ref == 0) return;
  const Hsl tone = ToHsl(ref);
  // Lightness and alpha come from the original colour; a grey reference therefore removes its
  // saturation.
  color = FromHsl(Hsl{tone.h, tone.s, ToHsl(color).l}, GetAValue(color));
}

}  // namespace SOUI
