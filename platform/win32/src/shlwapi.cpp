/*
 * Reads a signed integer from the start of wide text, in decimal or, when the caller allows it, in
 * 0x-prefixed hexadecimal, and ignores whatever follows the digits.
 */
#include "win32/shlwapi.h"

#include <cwctype>

namespace {

int DigitValue(wchar_t c, unsigned base) {
  unsigned value;
  if (c >= L'0' && c <= L'9')
    value = static_cast<unsigned>(c - L'0');
  else if (c >= L'a' && c <= L'f')
    value = static_cast<unsigned>(c - L'a' + 10);
  else if (c >= L'A' && c <= L'F')
    value = static_cast<unsigned>(c - L'A' + 10);
  else
    return -1;
  return value < base ? static_cast<int>(value) : -1;
}

}  // namespace

BOOL StrToIntExW(LPCWSTR text, DWORD flags, int *result) {
  if (result != nullptr) *result = 0;
  if (text == nullptr || result == nullptr) return FALSE;
  const wchar_t *p = text;
  while (*p == L' ' || *p == L'\t' || *p == L'\r' || *p == L'\n') ++p;
  unsigned base = 10;
  bool negative = false;
  // A hex digit must follow the x, so "0x" alone is read as decimal 0, and since a sign rules out
  // the prefix, "-0x10" also gives 0.
  if ((flags & STIF_SUPPORT_HEX) && p[0] == L'0' && (p[1] == L'x' || p[1] == L'X') && DigitValue(p[2], 16) >= 0) {
    base = 16;
    p += 2;
  } else if (*p == L'-' || *p == L'+') {
    negative = *p == L'-';
    ++p;
  }
  // Unsigned, so that large input wraps modulo 2^32: "4294967295" yields -1 and still succeeds.
  uint32_t value = 0;
  int digits = 0;
  for (int d; (d = DigitValue(*p, base)) >= 0; ++p, ++digits) value = value * base + static_cast<uint32_t>(d);
  if (digits == 0) return FALSE;
  *result = static_cast<int>(negative ? 0u - value : value);
  return TRUE;
}
