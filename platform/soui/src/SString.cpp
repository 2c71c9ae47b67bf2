/*
 * Formats printf-style text written in the Windows conventions through the C library. Both FormatV
 * overloads first pass the format through Translate, then print into a buffer of sufficient size.
 * A null format or a failed conversion gives an empty string.
 */
#include "soui/SString.h"

#include <cstdio>
#include <vector>

namespace SOUI::detail {
namespace {

// Counted in characters. The wide buffer starts at 256 and grows fourfold, so it reaches exactly
// this size after eight steps and gets one last try there.
constexpr size_t kMaxFormatted = 1 << 24;

bool IsFlagOrWidth(wchar_t c) {
  return c == L'-' || c == L'+' || c == L' ' || c == L'#' || c == L'.' || c == L'*' || (c >= L'0' && c <= L'9');
}

// Rewrites a format text in the Windows conventions into the C library's.
// `wide` tells which printf family it is for: there an unadorned %s/%c means
// the wide kind, in the narrow family the narrow kind.
template <class T>
std::basic_string<T> Translate(const T *format, bool wide) {
  std::basic_string<T> out;
  const T *p = format;
  while (*p) {
    if (*p != T('%')) {
      out += *p++;
      continue;
    }
    out += *p++;
    if (*p == T('%')) {
      out += *p++;
      continue;
    }
    while (*p && IsFlagOrWidth(static_cast<wchar_t>(*p))) out += *p++;
    // The size prefix is held back because text conversions choose their own: in the wide family
    // %s becomes %ls, while %S and %hs become %s. For numbers it is written out again, so %I64d
    // becomes %lld.
    std::basic_string<T> size;
    if (p[0] == T('I') && p[1] == T('6') && p[2] == T('4')) {
      size = {T('l'), T('l')};
      p += 3;
    } else {
      while (*p == T('h') || *p == T('l') || *p == T('L') || *p == T('z') || *p == T('j') || *p == T('t')) size += *p++;
    }
    T conversion = *p;
    // The text ended inside a conversion; stepping on would move past its terminator.
    if (conversion == 0) break;
    ++p;
    bool text = conversion == T('s') || conversion == T('c');
    bool otherText = conversion == T('S') || conversion == T('C');
    if (text || otherText) {
      bool wantWide = size == std::basic_string<T>(1, T('l')) ||
                      (size.empty() && (text ? wide : !wide));
      if (size == std::basic_string<T>(1, T('h'))) wantWide = false;
      T lower = (conversion == T('s') || conversion == T('S')) ? T('s') : T('c');
      if (wantWide) out += T('l');
      out += lower;
    } else {
      out += size;
      out += conversion;
    }
  }
  return out;
}

}  // namespace

std::wstring FormatV(const wchar_t *format, va_list args) {
  if (format == nullptr) return std::wstring();
  std::wstring translated = Translate(format, true);
  std::vector<wchar_t> buffer(256);
  for (;;) {
    // Each attempt consumes its argument list, so every round prints from a fresh copy. A failing
    // vswprintf does not tell the size it needs, hence the growing buffer.
    va_list copy;
    va_copy(copy, args);
    int n = std::vswprintf(buffer.data(), buffer.size(), translated.c_str(), copy);
    va_end(copy);
    if (n >= 0) return std::wstring(buffer.data(), static_cast<size_t>(n));
    // Too small, or a narrow argument the C locale cannot widen.
    if (buffer.size() >= kMaxFormatted) return std::wstring();
    buffer.resize(buffer.size() * 4);
  }
}

std::string FormatV(const char *format, va_list args) {
  if (format == nullptr) return std::string();
  std::string translated = Translate(format, false);
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, translated.c_str(), copy);
  va_end(copy);
  if (n < 0) return std::string();
  // The first pass only measured. For 5 characters n is 5, the buffer holds 6 with the terminator,
  // and the resize below drops it again.
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), translated.c_str(), args);
  out.resize(static_cast<size_t>(n));
  return out;
}

}  // namespace SOUI::detail
