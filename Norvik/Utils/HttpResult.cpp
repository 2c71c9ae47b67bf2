/*
 * Gives a reply its own zero-terminated copies of the body and of the short texts beside it.
 */
#include "Utils/HttpResult.h"

#include <cstring>
#include <cwchar>

HttpResult::HttpResult(const char *text) {
  if (text == nullptr) return;
  const size_t length = std::strlen(text);
  // The trailing () zeroes the array, which supplies the terminator that memcpy leaves out.
  Body = new char[length == 0 ? 2 : length + 1]();
  std::memcpy(Body, text, length);
}

HttpResult::~HttpResult() { delete[] Body; }

void HttpResult::SetText(int slot, const wchar_t *text) {
  if (slot < 0 || slot >= kTextSlots) return;
  const size_t length = text != nullptr ? wcsnlen(text, kTextCapacity - 1) : 0;
  if (length > 0) std::wmemcpy(Text[slot], text, length);
  Text[slot][length] = L'\0';
}
