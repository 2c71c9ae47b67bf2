/*
 * Checks the conversions between code pages, hexadecimal text, Base64, percent-encoding and
 * AES-128-CBC, by fixed answers and by round trips. The expected ANSI bytes are GBK, so the tests
 * need a system code page that encodes Chinese that way. The hexadecimal and AES functions write
 * into the caller's buffer; their tests fill it beforehand with a known byte, which shows how far
 * a call wrote. The tests share only constants and two small byte builders, so they can run in any
 * order.
 */
#include "Utils/Encoding.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Taking int lets values above 0x7F be listed without a narrowing error where char is signed. Zero
// bytes are kept, since the string grows by character and not from a C string.
std::string Bytes(std::initializer_list<int> values) {
  std::string bytes;
  for (int v : values) bytes += static_cast<char>(v);
  return bytes;
}

// Turns each pair of digits into one byte and so keeps leading zero bytes, unlike the HexToBytes
// under test. A last digit without a partner is dropped: "abc" gives the single byte 0xAB.
std::vector<unsigned char> FromHexPairs(const char *hex) {
  std::vector<unsigned char> bytes;
  for (size_t i = 0; hex[i] != '\0' && hex[i + 1] != '\0'; i += 2) {
    char pair[3] = {hex[i], hex[i + 1], '\0'};
    bytes.push_back(static_cast<unsigned char>(std::strtoul(pair, nullptr, 16)));
  }
  return bytes;
}

// ---- code pages ----

TEST(CodePageConversionTest, RoundTripsAsciiAndChineseThroughEveryForm) {
  // ASCII takes one byte per character in both encodings, while a Chinese character takes two in
  // GBK and three in UTF-8; the mixed text changes width in the middle.
  const std::wstring wide[] = {L"Norvik 123", L"中文", L"ab中文cd"};
  for (const std::wstring &text : wide) {
    SCOPED_TRACE(WideToUtf8(text));
    EXPECT_EQ(AnsiToWide(WideToAnsi(text)), text);
    EXPECT_EQ(Utf8ToWide(WideToUtf8(text)), text);
    EXPECT_EQ(Utf8ToAnsi(WideToUtf8(text)), WideToAnsi(text));
    EXPECT_EQ(AnsiToUtf8(WideToAnsi(text)), WideToUtf8(text));
  }
  // Round trips alone would pass with two errors that cancel out, so the exact bytes are fixed
  // here for each direction.
  EXPECT_EQ(WideToAnsi(L"中文"), "\xD6\xD0\xCE\xC4");  // GBK
  EXPECT_EQ(WideToUtf8(L"中文"), "\xE4\xB8\xAD\xE6\x96\x87");
  EXPECT_EQ(AnsiToUtf8("\xD6\xD0\xCE\xC4"), "\xE4\xB8\xAD\xE6\x96\x87");
  EXPECT_EQ(Utf8ToAnsi("\xE4\xB8\xAD\xE6\x96\x87"), "\xD6\xD0\xCE\xC4");
}

TEST(CodePageConversionTest, EmptyInputGivesEmptyOutput) {
  EXPECT_EQ(WideToAnsi(L""), "");
  EXPECT_EQ(AnsiToWide(""), L"");
  EXPECT_EQ(WideToUtf8(L""), "");
  EXPECT_EQ(Utf8ToWide(""), L"");
  EXPECT_EQ(AnsiToUtf8(""), "");
  EXPECT_EQ(Utf8ToAnsi(""), "");
}

TEST(CodePageConversionTest, InputEndsAtItsFirstZeroCharacter) {
  // The explicit length puts the zero inside the string; a plain literal would already end there
  // and test nothing.
  EXPECT_EQ(Utf8ToWide(std::string("ab\0cd", 5)), L"ab");
  EXPECT_EQ(WideToUtf8(std::wstring(L"ab\0cd", 5)), "ab");
  EXPECT_EQ(AnsiToUtf8(std::string("\0ab", 3)), "");
}

TEST(CodePageConversionTest, UnmappableCharactersBecomeTheReplacementCharacter) {
  // U+0E01 (Thai) has no GBK form.
  EXPECT_EQ(WideToAnsi(L"a\u0E01b"), "a?b");
}

// ---- hexadecimal text ----

TEST(HexTest, BytesToHexDropsLeadingZeroBytesAndUsesUpperCase) {
  struct Case {
    std::vector<unsigned char> bytes;
    const char *hex;
  } cases[] = {
      {{0x00, 0x00, 0x12, 0xAB}, "12AB"},
      {{0x00, 0x00, 0x00, 0x00}, "0"},
      {{0x01, 0x02}, "0102"},
      {{0x0A, 0xBC, 0xDE, 0xF0}, "0ABCDEF0"},
  };
  for (const Case &c : cases) {
    // Leading zero bytes make `length` larger than the text, so nothing is cut.
    std::vector<unsigned char> input(2 * c.bytes.size(), 0);
    // For {0x01, 0x02} the input is four zero bytes and then these two, so the length is 6. The
    // text "0102" takes four characters, two zeros follow, and out[6] keeps its 'X'.
    input.insert(input.end(), c.bytes.begin(), c.bytes.end());
    std::vector<char> out(input.size() + 1, 'X');
    BytesToHex(input.data(), static_cast<int>(input.size()), out.data());
    SCOPED_TRACE(c.hex);
    // Whole zero bytes are dropped, not single digits: 0x01 0x02 stays "0102" with its leading 0,
    // and input of nothing but zeros still gives one "0".
    EXPECT_STREQ(out.data(), c.hex);
    // strncpy-style: the rest of the `length` characters are zeros.
    for (size_t i = std::strlen(c.hex); i < input.size(); ++i) EXPECT_EQ(out[i], '\0') << i;
    EXPECT_EQ(out[input.size()], 'X');  // the byte past `length` is not touched
  }
}

TEST(HexTest, BytesToHexCutsTheTextAtLengthCharacters) {
  const unsigned char bytes[] = {0x12, 0x34, 0x56, 0x78};
  char out[6];
  std::memset(out, 'X', sizeof(out));
  // The length counts input bytes and output characters alike. Four bytes make the eight digits
  // "12345678", of which only four are written, so a caller who wants them all must pad the input
  // with leading zeros.
  BytesToHex(bytes, 4, out);
  EXPECT_EQ(std::string(out, 6), "1234XX");  // only the first four digits, no terminator
}

// The digits form a number aligned at its low end, so an odd count is filled up on the left: "abc"
// becomes 0x0A 0xBC. Reading stops at the first character that is no digit, which makes "0x12ab" a
// zero, and a zero writes nothing.
TEST(HexTest, HexToBytesReadsTheLeadingDigitsAsOneNumber) {
  struct Case {
    const char *hex;
    std::string bytes;  // the written prefix of a zero-filled 4-byte buffer
  } cases[] = {
      {"012ab", Bytes({0x12, 0xAB})},
      {"12AB", Bytes({0x12, 0xAB})},
      {"12aB", Bytes({0x12, 0xAB})},
      {"abc", Bytes({0x0A, 0xBC})},
      {"12ab zz 34", Bytes({0x12, 0xAB})},
      {"12abg34", Bytes({0x12, 0xAB})},
      {"-12ab", Bytes({0x12, 0xAB})},
      {"0x12ab", ""},
      {"0000", ""},
      {"", ""},
      {"xyz", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.hex);
    unsigned char out[4] = {};
    HexToBytes(c.hex, out, sizeof(out));
    // The expected text is filled up to all four bytes, so the test also proves that the result
    // starts at out[0] and that the rest stays zero.
    std::string expected = c.bytes + std::string(4 - c.bytes.size(), '\0');
    EXPECT_EQ(std::string(reinterpret_cast<char *>(out), 4), expected);
  }
}

TEST(HexTest, HexToBytesWritesNothingWhenTheNumberDoesNotFit) {
  unsigned char out[3] = {};
  // Four significant bytes do not fit in three, and no part of them may be written. The second
  // text has as many digits, but its leading zero byte does not count, so it fits exactly.
  HexToBytes("01020304", out, sizeof(out));
  EXPECT_EQ(std::string(reinterpret_cast<char *>(out), 3), std::string(3, '\0'));
  HexToBytes("00020304", out, sizeof(out));
  EXPECT_EQ(std::string(reinterpret_cast<char *>(out), 3), Bytes({0x02, 0x03, 0x04}));
}

// ---- Base64 ----

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
  // Lengths from zero to six cover each remainder of a division by three: one byte left over gives
  // two '=' signs, two give one, none gives no padding.
  const std::pair<const char *, const char *> vectors[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto &[plain, encoded] : vectors) {
    SCOPED_TRACE(plain);
    EXPECT_EQ(Base64Encode(plain), encoded);
    EXPECT_EQ(Base64Decode(encoded), plain);
  }
}

TEST(Base64Test, RoundTripsEveryByteValueWithTheFullAlphabet) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  std::string encoded = Base64Encode(all);
  EXPECT_NE(encoded.find('+'), std::string::npos);
  EXPECT_NE(encoded.find('/'), std::string::npos);
  // The 256 bytes encode to 344 characters, longer than the lines some encoders break their output
  // into; none may be broken here.
  EXPECT_EQ(encoded.find('\n'), std::string::npos);
  EXPECT_EQ(Base64Decode(encoded), all);
  // The 16 bits split into 111110, 111111 and 1111 filled up with two zero bits: values 62, 63 and
  // 60, which are '+', '/' and '8'.
  EXPECT_EQ(Base64Encode(Bytes({0xFB, 0xFF})), "+/8=");
}

// Characters outside the alphabet are passed over, '!' as well as blanks. The two characters left
// over in "Zm9vYg" carry 12 bits, enough for one byte, while the single one in "Zm9vY" has only
// six. An '=' ends the text even when more follows.
TEST(Base64Test, DecoderSkipsBlanksAcceptsMissingPaddingAndStopsAtEquals) {
  const std::pair<const char *, const char *> cases[] = {
      {"Zm9v\nYmFy", "foobar"},
      {"Zm9v YmFy", "foobar"},
      {" Zm 9v\r\nYm Fy ", "foobar"},
      {"Zm9vYg", "foob"},
      {"Zm9vYmE", "fooba"},
      {"Zm9vY", "foo"},  // a single trailing character gives nothing
      {"Zm8=Zm9v", "fo"},
      {"=Zm9v", ""},
      {"Zm9v=", "foo"},
      {"Zm9v!YmFy", "foobar"},
  };
  for (const auto &[text, plain] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Base64Decode(text), plain);
  }
}

// ---- percent-encoding ----

TEST(UrlEncodeTest, KeepsLettersAndDigitsAndEncodesEverythingElse) {
  // A space becomes '+', as in form data, and the marks . - _ ~ are encoded too, though many
  // encoders leave them bare. The work is done byte by byte, so one Chinese character gives three
  // groups, and a byte below 0x10 keeps its leading zero.
  const std::pair<std::string, const char *> cases[] = {
      {"", ""},
      {"AZaz09", "AZaz09"},
      {"a b", "a+b"},
      {"1.5", "1%2E5"},
      {"-_~", "%2D%5F%7E"},
      {"a=b&c", "a%3Db%26c"},
      {"\xE4\xB8\xAD", "%E4%B8%AD"},
      {std::string("\0\x0F", 2), "%00%0F"},
  };
  for (const auto &[bytes, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(UrlEncode(bytes), text);
  }
}

// ---- AES-128-CBC ----

// CBC-AES128 with the usual test key and plaintext and an all-zero IV; the
// ciphertext was computed independently with `openssl enc -aes-128-cbc -nopad
// -K 2b7e151628aed2a6abf7158809cf4f3c -iv 00000000000000000000000000000000`.
// Its first block is the ECB answer of the same key and block.
constexpr char kAesKey[] = "2b3f4c92420bce57e3989dce43c2c7c5";
// Four blocks of 16 bytes. From the second block on, the answer depends on the ciphertext before
// it, so these blocks test the chaining and not just the cipher.
constexpr char kAesPlain[] =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
constexpr char kAesCipher[] =
    "3ad77bb40d7a3660a89ecaf32466ef97b148c17f309ee692287ae57cf12add49"
    "c93d11bfaf08c5dc4d90b37b4dee002ba7356e1207bb406639e5e5ceb9a9ed93";

TEST(AesCbcTest, MatchesTheKnownAnswerInBothDirections) {
  auto key = FromHexPairs(kAesKey);
  auto plain = FromHexPairs(kAesPlain);
  auto cipher = FromHexPairs(kAesCipher);
  std::vector<unsigned char> out(plain.size());
  ASSERT_TRUE(AesCbcEncrypt(plain.data(), key.data(), out.data(), out.size()));
  EXPECT_EQ(out, cipher);
  ASSERT_TRUE(AesCbcDecrypt(cipher.data(), key.data(), out.data(), out.size()));
  EXPECT_EQ(out, plain);
}

TEST(AesCbcTest, SingleBlockEqualsTheBlockCipher) {
  // One block under a zero IV is the bare AES-128 block: FIPS-197 C.1.
  auto key = FromHexPairs("000102030405060708090a0b0c0d0e0f");
  auto plain = FromHexPairs("00112233445566778899aabbccddeeff");
  std::vector<unsigned char> out(16);
  ASSERT_TRUE(AesCbcEncrypt(plain.data(), key.data(), out.data(), out.size()));
  EXPECT_EQ(out, FromHexPairs("69c4e0d86a7b0430d8cdb78070b4c55a"));
}

TEST(AesCbcTest, WorksInPlaceWithAFreshIvEachCall) {
  auto key = FromHexPairs(kAesKey);
  auto buffer = FromHexPairs(kAesPlain);
  ASSERT_TRUE(AesCbcEncrypt(buffer.data(), key.data(), buffer.data(), buffer.size()));
  EXPECT_EQ(buffer, FromHexPairs(kAesCipher));
  // Decrypting a block needs the ciphertext of the one before, which an in-place call has already
  // overwritten; this fails unless that block is kept aside.
  ASSERT_TRUE(AesCbcDecrypt(buffer.data(), key.data(), buffer.data(), buffer.size()));
  EXPECT_EQ(buffer, FromHexPairs(kAesPlain));
  // The same input again gives the same output: no chaining state survives.
  ASSERT_TRUE(AesCbcEncrypt(buffer.data(), key.data(), buffer.data(), buffer.size()));
  EXPECT_EQ(buffer, FromHexPairs(kAesCipher));
}

TEST(AesCbcTest, RefusesNullPointersAndPartialBlocksWithoutTouchingTheOutput) {
  auto key = FromHexPairs(kAesKey);
  auto plain = FromHexPairs(kAesPlain);
  const std::vector<unsigned char> untouched(plain.size(), 0x5A);
  std::vector<unsigned char> out = untouched;
  for (bool encrypt : {true, false}) {
    // Both functions have the same signature, input, key, output and length, so one pointer can
    // run the same refusals in both directions.
    auto run = encrypt ? AesCbcEncrypt : AesCbcDecrypt;
    EXPECT_FALSE(run(nullptr, key.data(), out.data(), out.size()));
    EXPECT_FALSE(run(plain.data(), nullptr, out.data(), out.size()));
    EXPECT_FALSE(run(plain.data(), key.data(), nullptr, out.size()));
    // One whole block and one byte more: the call must refuse it before it writes the first block,
    // or the comparison below fails.
    EXPECT_FALSE(run(plain.data(), key.data(), out.data(), 17));
    EXPECT_EQ(out, untouched);
  }
}

}  // namespace
