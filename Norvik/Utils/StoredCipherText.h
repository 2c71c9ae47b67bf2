// The enciphered text form of the program's stored secrets: the start-up
// configuration "Config.json", the password of a saved login and (cipher
// layer only) the passwords of the account table.
//
// Layers, from the outside in:
//
//   hex text    upper- or lower-case digits, two per byte, of the ciphertext
//               from its first byte; reading stops at the first non-hex
//               character (a trailing line break is ignored)
//   ciphertext  AES-128-CBC, zero IV, no padding scheme, under the first 16
//               bytes of StoredDataKey, over a zero-filled 2048-byte buffer
//   plaintext   Base64 text, then zero bytes to the end of the buffer
//   bytes       what the Base64 text decodes to
//
//   offset  size           content
//   0       len(Base64)    Base64 text of the stored bytes
//   len     2048 - len     zero bytes (at least one)
//
// Older writers dropped the digits of leading zero bytes of the ciphertext,
// which made such a text unreadable. The writer here keeps them ("00" per
// byte), and the reader places digits from the first byte on, so texts of
// both writers read back whenever their ciphertext starts with a non-zero
// byte, and every text of this writer reads back.
//
// Stateless; safe from any thread.
#pragma once

#include <string>

// Size of the cipher buffer and the longest hex text accepted (two digits per
// buffer byte).
inline constexpr size_t kStoredCipherBytes = 2048;
inline constexpr size_t kStoredHexDigitsMax = 2 * kStoredCipherBytes;

// The cipher layer alone, shared with the account table's passwords (which
// store their text without the Base64 layer).
//
// Enciphers `plain` (at most kStoredCipherBytes - 1 bytes, then zeros to the
// end of the buffer) and writes the hex digits of the first `coveredBytes`
// cipher bytes, two upper-case digits per byte, leading zero bytes included.
// False when `plain` does not fit, `coveredBytes` exceeds the buffer, or
// enciphering fails.
bool EncipherStoredBuffer(const std::string &plain, size_t coveredBytes, std::string &hexText);

// Reads a hex text into the zero-filled buffer (leading "00" pairs kept in
// place) after `missingZeroBytes` zero bytes that an earlier writer left out,
// deciphers it and returns the bytes up to the first zero (all of the buffer
// when it holds none). False when the text holds more than
// kStoredHexDigitsMax digits or deciphering fails.
bool DecipherStoredHex(const std::string &hexText, std::string &plain, size_t missingZeroBytes = 0);

// Recovers the stored bytes from a hex text. False when the text holds more
// than kStoredHexDigitsMax digits or deciphering fails; a text that deciphers
// to rubbish gives whatever its Base64 layer decodes to (callers check).
bool ReadStoredCipherText(const std::string &hexText, std::string &bytes);

// Enciphers `bytes` into its hex text. The text covers the first half of the
// ciphertext (2048 upper-case digits) whenever that half holds the whole
// Base64 text and its terminating zero, and the whole ciphertext (4096
// digits) otherwise. False when the Base64 text does not fit the buffer with
// its terminating zero (over 1535 bytes) or enciphering fails.
bool WriteStoredCipherText(const std::string &bytes, std::string &hexText);
