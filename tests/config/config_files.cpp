/*
 * Builds the sealed configuration texts the tests feed to the loader and moves raw bytes to and
 * from disk. CipherOf takes the bytes through Base64, zero padding and AES-CBC, and SealLayers
 * spells its result as hex digits.
 */
#include "config/config_files.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "Utils/Encoding.h"
#include "Utils/StoredDataKey.h"

std::string CipherOf(const std::string &bytes, size_t cipherBytes) {
  std::string base64 = Base64Encode(bytes);
  // Without a given size, a Base64 text of 32 characters gets 48 bytes, so at least one zero byte
  // follows the text.
  size_t size = cipherBytes != 0 ? cipherBytes : (base64.size() / 16 + 1) * 16;
  std::vector<unsigned char> plain(size, 0);
  std::copy(base64.begin(), base64.end(), plain.begin());
  std::vector<unsigned char> cipher(size, 0);
  std::string key = AnsiToUtf8(StoredDataKey());
  EXPECT_TRUE(AesCbcEncrypt(plain.data(), reinterpret_cast<const unsigned char *>(key.data()), cipher.data(), size));
  return std::string(cipher.begin(), cipher.end());
}

std::string SealLayers(const std::string &bytes, bool lowerCase, size_t cipherBytes) {
  std::string cipher = CipherOf(bytes, cipherBytes);
  std::string hex;
  char digits[3];
  // As a signed char, 0xE4 would widen to a negative int and print as ffffffe4.
  for (unsigned char byte : cipher) {
    std::snprintf(digits, sizeof(digits), lowerCase ? "%02x" : "%02X", byte);
    hex += digits;
  }
  return hex;
}

void WriteBytes(const std::string &path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // A failed assertion leaves only this helper; the calling test goes on.
  ASSERT_TRUE(out.good()) << path;
}

std::string ReadBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string &path) { return std::filesystem::exists(path); }
