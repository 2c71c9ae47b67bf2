#include "controls/OpenableQuantity.h"

#include <climits>
#include <cmath>
#include <cwchar>

std::optional<std::wstring> OpenableQuantityText(float available, float rate, float bail, const std::wstring &shown) {
  if (!(bail > 0)) return std::wstring(L"--");
  const float funds = rate > 0 ? available / rate : 0.0f;
  const double lots = static_cast<double>(funds) / bail;
  // Funds beyond what a 32-bit count holds (or not a number) would make the
  // conversion undefined; they show as the nearest count.
  long long n = 0;
  if (lots >= INT_MAX) n = INT_MAX;
  else if (lots <= INT_MIN) n = INT_MIN;
  else if (!std::isnan(lots)) n = static_cast<int>(lots);
  if (n == std::wcstoll(shown.c_str(), nullptr, 10)) return std::nullopt;
  return std::to_wstring(n);
}

bool ParseOpenableFactor(const wchar_t *text, float *value) {
  return text != nullptr && std::swscanf(text, L"%f", value) == 1;
}
