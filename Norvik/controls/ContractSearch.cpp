/*
 * Normalises typed text for the commodity search; blanks alone give an empty string.
 */
#include "controls/ContractSearch.h"

#include <cwctype>

std::wstring ContractSearchText(const std::wstring &typed) {
  std::wstring text;
  for (wchar_t c : typed) text += static_cast<wchar_t>(std::towupper(c));
  const size_t first = text.find_first_not_of(L" \t\r\n");
  if (first == std::wstring::npos) return std::wstring();
  // For " cu " first is 1 and last 2, keeping two characters.
  return text.substr(first, text.find_last_not_of(L" \t\r\n") - first + 1);
}
