#include "Utils/StoredDataKey.h"

#include "Utils/Encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kStoredBuffer = 2048;

// The text at the start of a deciphered buffer, up to its first zero byte.
std::string TextOf(const std::vector<unsigned char> &buffer) {
  const char *start = reinterpret_cast<const char *>(buffer.data());
  return std::string(start, strnlen(start, buffer.size()));
}

const unsigned char *KeyBytes() { return reinterpret_cast<const unsigned char *>(StoredDataKey().data()); }

// The stored-ciphertext form the start-up configuration and the saved login
// use: text -> Base64 -> AES-128-CBC over a zero-filled 2048-byte buffer ->
// the first 2048 hex digits.
std::string StoreText(const std::string &text) {
  std::string encoded = Base64Encode(text);
  std::vector<unsigned char> plain(kStoredBuffer, 0);
  std::copy(encoded.begin(), encoded.end(), plain.begin());
  std::vector<unsigned char> cipher(kStoredBuffer, 0);
  if (!AesCbcEncrypt(plain.data(), KeyBytes(), cipher.data(), kStoredBuffer)) return {};
  std::vector<char> hex(kStoredBuffer + 1, '\0');
  BytesToHex(cipher.data(), static_cast<int>(kStoredBuffer), hex.data());
  return hex.data();
}

std::string ReadStoredText(const std::string &hex) {
  std::vector<unsigned char> buffer(kStoredBuffer, 0);
  HexToBytes(hex, buffer.data(), buffer.size());
  if (!AesCbcDecrypt(buffer.data(), KeyBytes(), buffer.data(), kStoredBuffer)) return {};
  return Base64Decode(TextOf(buffer));
}

TEST(StoredDataKeyTest, IsTenLowerCaseLettersAndEightDigits) {
  const std::string &key = StoredDataKey();
  ASSERT_EQ(key.size(), 18u);
  EXPECT_TRUE(std::all_of(key.begin(), key.begin() + 10, [](char c) { return std::islower(static_cast<unsigned char>(c)); }));
  EXPECT_TRUE(std::all_of(key.begin() + 10, key.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }));
  // Converting it from the system code page to UTF-8, as some callers do,
  // changes nothing.
  EXPECT_EQ(AnsiToUtf8(key), key);
}

TEST(StoredDataKeyTest, OnlyTheFirstSixteenBytesKeyTheCipher) {
  std::vector<unsigned char> plain(32, 'p');
  std::string other = StoredDataKey().substr(0, 16) + "!!";
  std::vector<unsigned char> a(32), b(32);
  ASSERT_TRUE(AesCbcEncrypt(plain.data(), KeyBytes(), a.data(), a.size()));
  ASSERT_TRUE(AesCbcEncrypt(plain.data(), reinterpret_cast<const unsigned char *>(other.data()), b.data(), b.size()));
  EXPECT_EQ(a, b);
}

TEST(StoredCiphertextTest, TextRoundTripsThroughBase64AesAndHex) {
  const std::string texts[] = {"p", "secret-Passw0rd", "\xE4\xB8\xAD\xE6\x96\x87", std::string(600, 'x')};
  for (const std::string &text : texts) {
    SCOPED_TRACE(text.substr(0, 20));
    std::string hex = StoreText(text);
    // Two upper-case digits per byte, cut at 2048 digits.
    EXPECT_EQ(hex.size(), kStoredBuffer);
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(ReadStoredText(hex), text);
  }
}

TEST(StoredCiphertextTest, ADifferentKeyDoesNotReadTheText) {
  std::string hex = StoreText("secret");
  std::vector<unsigned char> buffer(kStoredBuffer, 0);
  HexToBytes(hex, buffer.data(), buffer.size());
  const unsigned char wrongKey[16] = {};
  ASSERT_TRUE(AesCbcDecrypt(buffer.data(), wrongKey, buffer.data(), kStoredBuffer));
  EXPECT_NE(Base64Decode(TextOf(buffer)), "secret");
}

}  // namespace
