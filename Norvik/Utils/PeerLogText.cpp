/*
 * Escapes byte by byte before converting; the bytes of multi-byte UTF-8 characters are all 0x80 or
 * above and pass unchanged.
 */
#include "Utils/PeerLogText.h"

#include "Utils/Encoding.h"

std::string PeerLogText(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string escaped;
  escaped.reserve(utf8.size());
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) {
      escaped += "\\x";
      // High digit first: a line feed, 0x0a, gives "\x0a".
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 0xf];
    } else if (c == '\\') {
      escaped += "\\\\";
    } else {
      escaped += c;
    }
  }
  return Utf8ToAnsi(escaped);
}
