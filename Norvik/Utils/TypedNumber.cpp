/*
 * Turns the text of a number field into a value, and takes it only when the whole trimmed text has
 * the form of a number. Both readers check the characters themselves before they call the C
 * runtime's conversion, and write the output only on success. A separate check tells whether a
 * price lies on the grid of its tick.
 */
#include "Utils/TypedNumber.h"

#include <cmath>
#include <cwchar>
#include <string>

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

// The text without the blanks around it; empty for null.
std::wstring Trimmed(const wchar_t *text) {
  if (text == nullptr) return {};
  std::wstring s = text;
  size_t first = 0;
  while (first < s.size() && IsBlank(s[first])) ++first;
  size_t last = s.size();
  while (last > first && IsBlank(s[last - 1])) --last;
  return s.substr(first, last - first);
}

// The length of the sign at the text's start (0 or 1).
size_t SignLength(const std::wstring &s) { return !s.empty() && (s[0] == L'-' || s[0] == L'+') ? 1 : 0; }

}  // namespace

TypedInt ReadTypedInt(const wchar_t *text, int min, int max, int *value) {
  const std::wstring s = Trimmed(text);
  const size_t sign = SignLength(s);
  // Catches an empty field and a lone sign together: for "-" both sides are 1.
  if (s.size() == sign) return TypedInt::kNotANumber;
  for (size_t i = sign; i < s.size(); ++i)
    if (!IsDigit(s[i])) return TypedInt::kNotANumber;
  // Digits beyond a long long's are far outside every range asked for.
  const bool negative = sign == 1 && s[0] == L'-';
  const size_t firstSignificant = s.find_first_not_of(L'0', sign);
  const size_t significant = firstSignificant == std::wstring::npos ? 0 : s.size() - firstSignificant;
  // Any 18 digits fit a long long. Leading zeros are not counted, so 42 behind twenty zeros still
  // reads as 42.
  if (significant > 18) return negative ? TypedInt::kBelow : TypedInt::kAbove;
  const long long number = std::wcstoll(s.c_str(), nullptr, 10);
  if (number < min) return TypedInt::kBelow;
  if (number > max) return TypedInt::kAbove;
  *value = static_cast<int>(number);
  return TypedInt::kInside;
}

bool ReadTypedNumber(const wchar_t *text, double *value) {
  const std::wstring s = Trimmed(text);
  size_t digits = 0;
  size_t points = 0;
  for (size_t i = SignLength(s); i < s.size(); ++i) {
    if (IsDigit(s[i])) {
      ++digits;
    } else if (s[i] == L'.') {
      ++points;
    } else {
      return false;
    }
  }
  if (digits == 0 || points > 1) return false;
  const double number = std::wcstod(s.c_str(), nullptr);
  // A long run of digits, such as 1 with 400 zeros, overflows to infinity.
  if (!std::isfinite(number)) return false;
  *value = number;
  return true;
}

bool IsWholeTicks(double price, double tick) {
  if (!(tick > 0)) return true;
  const double ticks = price / tick;
  return std::fabs(ticks - std::round(ticks)) < 1e-6;
}
