#pragma once

#include <cstddef>
#include <string>

// Text conversions of the answers the front sends in UTF-8, over the
// platform layer's code-page conversions.
namespace zel {

// The UTF-8 text in the system code page, converted through wide text; an
// empty text when the input is empty or either step yields no characters.
std::string Utf8ToAnsi(const std::string &utf8);

// Like Utf8ToAnsi, but at most maxBytes bytes long: a text that does not fit
// is cut after its last whole character that does, so no double-byte
// character is split.
std::string Utf8ToAnsiCut(const std::string &utf8, size_t maxBytes);

// Stores text zero-terminated in a member of `width` bytes, cut to width - 1
// bytes when longer; the rest of the member is left as it was.
void StoreText(char *member, size_t width, const char *text, size_t length);

}  // namespace zel
