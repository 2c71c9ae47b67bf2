/*
 * Decodes UTF-8 one character at a time; the wide conversion advances by the length each decode
 * returns, which is at least 1, so malformed input cannot stall it.
 */
#include "utf8_text.h"

namespace wke {

size_t NextCharacter(std::string_view text, size_t at, char32_t *character) {
  const auto lead = static_cast<unsigned char>(text[at]);
  size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  if (length == 0 || at + length > text.size()) {
    *character = 0xFFFD;
    return 1;
  }
  // Keeps the lead byte's payload bits: for length 3 the mask is 0x0F, so 0xE4 gives 4.
  char32_t value = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) {
      *character = 0xFFFD;
      // The offending byte is not consumed, so E4 41 gives U+FFFD, then "A".
      return i;
    }
    value = (value << 6) | (next & 0x3F);
  }
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool valid = value >= kSmallest[length] && value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF);
  *character = valid ? value : 0xFFFD;
  return length;
}

std::wstring Utf8ToWide(std::string_view text) {
  std::wstring wide;
  wide.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    char32_t character;
    at += NextCharacter(text, at, &character);
    wide.push_back(static_cast<wchar_t>(character));
  }
  return wide;
}

}  // namespace wke
