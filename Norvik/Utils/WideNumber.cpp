/*
 * Turns number texts into int or double, parsing integers as 64-bit first so that "3000000000"
 * clamps to INT_MAX.
 */
#include "Utils/WideNumber.h"

#include <climits>
#include <cwchar>

int WideToInt(const wchar_t *text) {
  if (text == nullptr) return 0;
  long long value = std::wcstoll(text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

double WideToDouble(const wchar_t *text) {
  if (text == nullptr) return 0;
  return std::wcstod(text, nullptr);
}
