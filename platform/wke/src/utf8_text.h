// UTF-8, as the page and litehtml hold text, to the kit's wide text
// (UTF-32 wchar_t). Bytes that do not form a character become U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace wke {

std::wstring Utf8ToWide(std::string_view text);

// The length in bytes of the UTF-8 sequence its lead byte announces (1 for a
// byte that cannot lead one), and the character it forms (U+FFFD when
// malformed or cut short).
size_t NextCharacter(std::string_view text, size_t at, char32_t *character);

}  // namespace wke
