#include "Utils/StoredCipherText.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "Utils/Encoding.h"
#include "Utils/StoredDataKey.h"

namespace {

// The AES key: the first 16 bytes of the key setting, taken as UTF-8.
std::string CipherKey() { return AnsiToUtf8(StoredDataKey()); }

size_t CountHexDigits(const std::string &text, size_t from) {
  size_t end = from;
  while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end]))) ++end;
  return end - from;
}

}  // namespace

bool DecipherStoredHex(const std::string &hexText, std::string &plain, size_t missingZeroBytes) {
  // HexToBytes reads the digits as a number and so drops leading zero bytes;
  // with an even digit count every pair is a byte from the start, so the
  // leading "00" pairs are kept as zero bytes and the rest is read as usual.
  size_t start = !hexText.empty() && hexText[0] == '-' ? 1 : 0;
  size_t digits = CountHexDigits(hexText, start);
  if (digits > kStoredHexDigitsMax || missingZeroBytes >= kStoredCipherBytes) return false;
  size_t zeroPairs = 0;
  if (digits % 2 == 0) {
    while (2 * zeroPairs < digits && hexText.compare(start + 2 * zeroPairs, 2, "00") == 0) ++zeroPairs;
  }
  const size_t zeroBytes = std::min(missingZeroBytes + zeroPairs, kStoredCipherBytes);
  std::vector<unsigned char> buffer(kStoredCipherBytes, 0);
  HexToBytes(hexText.substr(start + 2 * zeroPairs), buffer.data() + zeroBytes, buffer.size() - zeroBytes);

  std::string key = CipherKey();
  if (!AesCbcDecrypt(buffer.data(), reinterpret_cast<const unsigned char *>(key.data()), buffer.data(), buffer.size())) {
    return false;
  }
  const char *text = reinterpret_cast<const char *>(buffer.data());
  plain.assign(text, strnlen(text, buffer.size()));
  return true;
}

bool EncipherStoredBuffer(const std::string &plain, size_t coveredBytes, std::string &hexText) {
  if (plain.size() >= kStoredCipherBytes || coveredBytes > kStoredCipherBytes) return false;
  std::vector<unsigned char> buffer(kStoredCipherBytes, 0);
  std::memcpy(buffer.data(), plain.data(), plain.size());
  std::vector<unsigned char> cipher(kStoredCipherBytes, 0);
  std::string key = CipherKey();
  if (!AesCbcEncrypt(buffer.data(), reinterpret_cast<const unsigned char *>(key.data()), cipher.data(), cipher.size())) {
    return false;
  }
  static const char kDigits[] = "0123456789ABCDEF";
  hexText.clear();
  hexText.reserve(2 * coveredBytes);
  for (size_t i = 0; i < coveredBytes; ++i) {
    hexText += kDigits[cipher[i] >> 4];
    hexText += kDigits[cipher[i] & 0x0F];
  }
  return true;
}

bool ReadStoredCipherText(const std::string &hexText, std::string &bytes) {
  std::string base64;
  if (!DecipherStoredHex(hexText, base64)) return false;
  bytes = Base64Decode(base64);
  return true;
}

bool WriteStoredCipherText(const std::string &bytes, std::string &hexText) {
  std::string base64 = Base64Encode(bytes);
  // The reader deciphers what the digits cover; the rest of the buffer comes
  // back as rubbish, so the covered part must reach the terminating zero.
  size_t covered = base64.size() < kStoredCipherBytes / 2 ? kStoredCipherBytes / 2 : kStoredCipherBytes;
  return EncipherStoredBuffer(base64, covered, hexText);
}
