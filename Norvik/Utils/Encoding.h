// Text conversions between the program's three text forms and the small
// codecs its stored files are built from.
//
// Text forms: wide UI text (std::wstring), narrow text in the system code page
// (std::string, GBK by default, see SetSystemCodePage of the win32 layer) and
// UTF-8 (std::string). Every function here is stateless and may be called from
// any thread.
#pragma once

#include <cstddef>
#include <string>

// Code-page conversions. Each reads its input up to the first zero character
// (anything after an embedded zero is lost) and returns a new string; empty
// input and failed conversions give an empty string. Characters the target
// code page cannot show become the code page's replacement character.
std::string WideToAnsi(const std::wstring &wide);
std::wstring AnsiToWide(const std::string &ansi);
std::string WideToUtf8(const std::wstring &wide);
std::wstring Utf8ToWide(const std::string &utf8);
std::wstring Utf8ToWide(const char *utf8);        // zero-terminated
std::string AnsiToUtf8(const std::string &ansi);  // through wide text
std::string Utf8ToAnsi(const std::string &utf8);  // through wide text

// Reads the hexadecimal digits at the start of `hex` (either case; a leading
// "-" is ignored; reading stops at the first non-hex character) as one
// big-endian number and writes its shortest byte string to `out`. Writes
// nothing when there are no digits, the number is 0, or the byte string would
// not fit in `outSize` bytes. The byte count is not reported: callers pass a
// zero-filled buffer and read what they expect from it.
void HexToBytes(const std::string &hex, unsigned char *out, size_t outSize);

// Takes `length` bytes as one big-endian number and writes its upper-case hex
// text (two digits per byte, leading zero bytes omitted, "0" when all bytes
// are zero) into `out`, strncpy-style: at most `length` characters, a shorter
// text followed by zeros up to `length`, a longer one cut to `length` without
// a terminator. `out` must hold `length` bytes; callers pass a zero-filled
// buffer of `length` + 1 to get a terminated text.
void BytesToHex(const unsigned char *bytes, int length, char *out);

// AES-128 in CBC mode with a zero initialisation vector and no padding, over
// `length` bytes (a multiple of 16) from `in` into `out`; `in` and `out` may
// be the same buffer. `key` points at the 16 key bytes. Return false, leaving
// `out` untouched, when a pointer is null or `length` is not a multiple of 16;
// false also when the cipher library fails.
bool AesCbcEncrypt(const unsigned char *in, const unsigned char *key, unsigned char *out, size_t length);
bool AesCbcDecrypt(const unsigned char *in, const unsigned char *key, unsigned char *out, size_t length);

// Base64 with the standard alphabet and "=" padding, no line breaks.
std::string Base64Encode(const std::string &bytes);

// Decodes Base64 leniently: characters outside the alphabet (line breaks,
// blanks) are skipped, missing padding is accepted, and decoding stops at the
// first "=" met where a Base64 character is expected. A final group of two or
// three characters gives one or two bytes; a single trailing one gives none.
std::string Base64Decode(const std::string &text);

// Percent-encodes for a query value: ASCII letters and digits stay, a space
// becomes "+", every other byte becomes "%" and two upper-case hex digits.
std::string UrlEncode(const std::string &bytes);
