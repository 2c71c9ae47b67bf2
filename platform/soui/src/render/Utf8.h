// Wide text (UTF-32 wchar_t) to UTF-8 for Cairo and Pango.
#pragma once

#include <string>

namespace SOUI {

// Converts `len` characters of `text` (up to the terminating zero when len
// is negative). Characters that are not Unicode scalar values become U+FFFD.
std::string WideToUtf8(const wchar_t *text, int len = -1);

}  // namespace SOUI
