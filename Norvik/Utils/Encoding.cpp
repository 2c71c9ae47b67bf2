/*
 * Converts text between wide, code-page and UTF-8 forms, and codes bytes as hex, AES-128-CBC,
 * Base64 and percent escapes. Conversions between the two narrow forms go through wide text, so
 * they take on the limits of both steps. The hex pair works through OpenSSL big numbers, which is
 * why leading zero bytes disappear in either direction. Both cipher directions share one helper
 * and differ by a flag, while Base64 and percent encoding are plain byte loops that need no
 * library.
 */
#include "Utils/Encoding.h"

#include <win32/codepage_string.h>

#include <openssl/bn.h>
#include <openssl/evp.h>

#include <climits>
#include <cstring>
#include <memory>

namespace {

// Lets a unique_ptr own a BIGNUM, so the early returns in HexToBytes and BytesToHex free it too.
struct BignumFree {
  void operator()(BIGNUM *bn) const { BN_free(bn); }
};
using Bignum = std::unique_ptr<BIGNUM, BignumFree>;

// Frees the cipher context on each return path of AesCbc, including the failures halfway through.
struct CipherCtxFree {
  void operator()(EVP_CIPHER_CTX *ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

constexpr size_t kAesBlock = 16;

bool AesCbc(const unsigned char *in, const unsigned char *key, unsigned char *out, size_t length, bool encrypt) {
  if (in == nullptr || key == nullptr || out == nullptr) return false;
  // EVP_CipherUpdate takes its length as an int, so anything above INT_MAX is refused here before
  // the cast below could change it.
  if (length % kAesBlock != 0 || length > static_cast<size_t>(INT_MAX)) return false;
  std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return false;
  // A fresh all-zero IV for every call: each stored ciphertext is enciphered
  // on its own, starting from the same chaining state.
  const unsigned char iv[kAesBlock] = {};
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key, iv, encrypt ? 1 : 0) != 1) return false;
  // Callers hand whole blocks and keep their own zero bytes; no padding.
  if (EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) return false;
  int written = 0;
  if (EVP_CipherUpdate(ctx.get(), out, &written, in, static_cast<int>(length)) != 1) return false;
  // With padding off and whole blocks given, the final step has no bytes left to write; the sum is
  // still compared with length so that a short result counts as failure.
  int tail = 0;
  if (EVP_CipherFinal_ex(ctx.get(), out + written, &tail) != 1) return false;
  return static_cast<size_t>(written + tail) == length;
}

// The position of a character is its 6-bit value, so this order and the ranges in Base64Value must
// change together.
constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The 6-bit value of a Base64 character, or -1 outside the alphabet.
int Base64Value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Written as explicit ASCII ranges because isalnum depends on the locale; bytes of 0x80 and above
// never pass, so UrlEncode escapes each byte of a multi-byte character.
bool IsAsciiAlnum(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

// Through c_str(): the program's conversions end at the first zero.
std::string WideToAnsi(const std::wstring &wide) { return WideToMultiByte(CP_ACP, wide.c_str()); }

std::wstring AnsiToWide(const std::string &ansi) { return MultiByteToWide(CP_ACP, ansi.c_str()); }

std::string WideToUtf8(const std::wstring &wide) { return WideToMultiByte(CP_UTF8, wide.c_str()); }

std::wstring Utf8ToWide(const std::string &utf8) { return MultiByteToWide(CP_UTF8, utf8.c_str()); }

std::wstring Utf8ToWide(const char *utf8) { return MultiByteToWide(CP_UTF8, utf8); }

std::string AnsiToUtf8(const std::string &ansi) { return WideToUtf8(AnsiToWide(ansi)); }

std::string Utf8ToAnsi(const std::string &utf8) { return WideToAnsi(Utf8ToWide(utf8)); }

void HexToBytes(const std::string &hex, unsigned char *out, size_t outSize) {
  if (out == nullptr) return;
  BIGNUM *raw = nullptr;
  // BN_hex2bn reads the leading hex digits (after an optional "-") and
  // returns how many characters it used; 0 means there were no digits.
  if (BN_hex2bn(&raw, hex.c_str()) == 0) return;
  Bignum number(raw);
  // Counts bytes without leading zeros, and the result starts at out[0]: "00FF" gives size 1 and
  // writes FF to the first byte, not the second. The number 0 has size 0 and leaves the buffer as
  // it was.
  int size = BN_num_bytes(number.get());
  if (size <= 0 || static_cast<size_t>(size) > outSize) return;
  BN_bn2bin(number.get(), out);
}

void BytesToHex(const unsigned char *bytes, int length, char *out) {
  if (bytes == nullptr || out == nullptr || length <= 0) return;
  Bignum number(BN_bin2bn(bytes, length, nullptr));
  if (!number) return;
  char *text = BN_bn2hex(number.get());
  if (text == nullptr) return;
  std::strncpy(out, text, static_cast<size_t>(length));
  // BN_bn2hex allocates the text with OpenSSL's allocator, so it has to go back through
  // OPENSSL_free.
  OPENSSL_free(text);
}

bool AesCbcEncrypt(const unsigned char *in, const unsigned char *key, unsigned char *out, size_t length) {
  return AesCbc(in, key, out, length, true);
}

bool AesCbcDecrypt(const unsigned char *in, const unsigned char *key, unsigned char *out, size_t length) {
  return AesCbc(in, key, out, length, false);
}

std::string Base64Encode(const std::string &bytes) {
  std::string text;
  // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
  text.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // The casts to unsigned char matter where char is signed: a byte such as 0xFF would otherwise
    // widen to a negative number and overwrite the bits of its neighbours.
    uint32_t group = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                     static_cast<unsigned char>(bytes[i + 2]);
    text += kBase64Alphabet[(group >> 18) & 0x3F];
    text += kBase64Alphabet[(group >> 12) & 0x3F];
    text += kBase64Alphabet[(group >> 6) & 0x3F];
    text += kBase64Alphabet[group & 0x3F];
  }
  size_t rest = bytes.size() - i;
  if (rest > 0) {
    // Leftover bytes sit at the top of the 24-bit group, so the same shifts apply. For "A" (0x41)
    // the group is 0x410000, its first two values are both 16, and the text is "QQ==".
    uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (rest == 2) group |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    text += kBase64Alphabet[(group >> 18) & 0x3F];
    text += kBase64Alphabet[(group >> 12) & 0x3F];
    text += rest == 2 ? kBase64Alphabet[(group >> 6) & 0x3F] : '=';
    text += '=';
  }
  return text;
}

std::string Base64Decode(const std::string &text) {
  std::string bytes;
  uint32_t group = 0;
  int count = 0;
  size_t pos = 0;
  for (;;) {
    // The next 6-bit value: "=" where a value is expected ends the text;
    // anything else outside the alphabet is skipped.
    if (pos < text.size() && text[pos] == '=') break;
    int value = -1;
    while (pos < text.size() && (value = Base64Value(static_cast<unsigned char>(text[pos]))) < 0) ++pos;
    if (pos >= text.size()) break;
    ++pos;
    group = (group << 6) | static_cast<uint32_t>(value);
    if (++count == 4) {
      bytes += static_cast<char>((group >> 16) & 0xFF);
      bytes += static_cast<char>((group >> 8) & 0xFF);
      bytes += static_cast<char>(group & 0xFF);
      group = 0;
      count = 0;
    }
  }
  // Two leftover values hold 12 bits, of which the low 4 are filler: "QQ" gives 0x410, and
  // shifting by 4 restores 0x41. Three values hold 18 bits, so two bytes come out and the low 2
  // bits are dropped.
  if (count == 2) {
    bytes += static_cast<char>((group >> 4) & 0xFF);
  } else if (count == 3) {
    bytes += static_cast<char>((group >> 10) & 0xFF);
    bytes += static_cast<char>((group >> 2) & 0xFF);
  }
  return bytes;
}

std::string UrlEncode(const std::string &bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size() * 3);
  for (char ch : bytes) {
    auto c = static_cast<unsigned char>(ch);
    if (IsAsciiAlnum(c)) {
      text += ch;
    } else if (c == ' ') {
      text += '+';
    } else {
      // The unsigned byte keeps both table indexes within 0 to 15: 0xE4 splits into 14 and 4 and
      // becomes "%E4".
      text += '%';
      text += kHex[c >> 4];
      text += kHex[c & 0x0F];
    }
  }
  return text;
}
