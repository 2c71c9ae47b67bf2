/*
 * Checks the conversion between byte strings in a given code page and wide strings, through the
 * Windows-style counted calls and through the whole-string helpers. Decode and Encode wrap the
 * counted calls in the usual pair of steps, one to measure and one to fill. The system code page
 * behind CP_ACP is shared state: the tests expect 936, and the one that changes it sets it back.
 */
#include <win32/codepage_string.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The first call, without a buffer, gives the length and the second fills it. The byte count is
// passed explicitly, so no terminator is counted. A length of 0, from empty input or a failure,
// gives an empty string.
std::wstring Decode(UINT cp, const std::string &bytes) {
  int n = MultiByteToWideChar(cp, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring out(n, L'\0');
  if (n > 0) MultiByteToWideChar(cp, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
  return out;
}

// usedDefault has to stay null for CP_UTF8, where asking for it makes the call fail.
std::string Encode(UINT cp, const std::wstring &wide, BOOL *usedDefault = nullptr) {
  int n = WideCharToMultiByte(cp, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, usedDefault);
  std::string out(n, '\0');
  if (n > 0) WideCharToMultiByte(cp, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, usedDefault);
  return out;
}

TEST(CodePageTest, ChineseRoundTripsThroughSystemCodePageAndUtf8) {
  const std::wstring zh = L"中文";
  EXPECT_EQ(Encode(CP_ACP, zh), "\xD6\xD0\xCE\xC4");  // GBK
  EXPECT_EQ(Encode(CP_UTF8, zh), "\xE4\xB8\xAD\xE6\x96\x87");
  EXPECT_EQ(Decode(CP_ACP, "\xD6\xD0\xCE\xC4"), zh);
  EXPECT_EQ(Decode(CP_THREAD_ACP, "\xD6\xD0\xCE\xC4"), zh);
  EXPECT_EQ(Decode(CP_UTF8, "\xE4\xB8\xAD\xE6\x96\x87"), zh);
}

TEST(CodePageTest, MinusOneLengthCountsTheTerminator) {
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, nullptr, 0), 4);
  wchar_t buf[8] = {};
  // With -1 the text ends at its first zero: "abc" and the terminator make 4, and "def" is not
  // read.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc\0def", -1, buf, 8), 4);
  EXPECT_STREQ(buf, L"abc");
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"ab", -1, nullptr, 0, nullptr, nullptr), 3);
}

TEST(CodePageTest, UnmappableCharactersBecomeTheDefaultCharacter) {
  BOOL used = FALSE;
  EXPECT_EQ(Encode(CP_ACP, L"a\x20AC\x0E01z", &used), "a\x80?z");  // euro is 0x80 in CP936; Thai is not there
  EXPECT_TRUE(used);
  char buf[8] = {};
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"x\x0E01", 2, buf, 8, "#", nullptr), 2);
  EXPECT_STREQ(buf, "x#");
}

TEST(CodePageTest, InvalidInputIsReplacedOrRefused) {
  // The literal is split because b is a hex digit and would otherwise become part of the \xFF
  // escape.
  EXPECT_EQ(Decode(CP_UTF8, "a\xFF" "b"), L"a\xFFFD" L"b");
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "a\xFF", 2, nullptr, 0), 0);
  // 0xD6 needs a second byte to form a character.
  EXPECT_EQ(Decode(CP_ACP, "\xD6"), L"\xFFFD");  // a lead byte cut at the end
}

TEST(CodePageTest, BadArgumentsFail) {
  wchar_t wbuf[2];
  char buf[2];
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, nullptr, 3, wbuf, 2), 0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 0, wbuf, 2), 0);
  // Three characters do not fit into two places; the result is 0, not the part that fits.
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", 3, wbuf, 2), 0);  // too small
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"abc", 3, buf, 2, nullptr, nullptr), 0);
  BOOL used;
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"a", 1, buf, 2, nullptr, &used), 0);  // as on Windows
  EXPECT_EQ(MultiByteToWideChar(12345678, 0, "a", 1, wbuf, 2), 0);  // unknown code page
}

// The string helpers give what the counted calls give, over the whole input.
TEST(CodePageTest, StringHelpersConvertTheWholeText) {
  struct Case {
    UINT codePage;
    std::string narrow;
    std::wstring wide;
  };
  const Case cases[] = {
      {CP_ACP, "\xD6\xD0\xCE\xC4", L"中文"},
      {CP_UTF8, "\xE4\xB8\xAD\xE6\x96\x87", L"中文"},
      {CP_UTF8, std::string("a\0b", 3), std::wstring(L"a\0b", 3)},  // zeros are text too
      {CP_UTF8, "\x01 ~\x7F", L"\x01 ~\x7F"},  // the ends of ASCII
      {936, "", L""},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(MultiByteToWide(c.codePage, c.narrow), c.wide) << c.codePage;
    EXPECT_EQ(WideToMultiByte(c.codePage, c.wide), c.narrow) << c.codePage;
  }
  EXPECT_EQ(MultiByteToWide(CP_UTF8, "a\xFF" "b"), L"a\xFFFD" L"b");
  EXPECT_EQ(MultiByteToWide(CP_UTF8, "\x80" "a"), L"\xFFFD" L"a");  // just past ASCII
  EXPECT_EQ(WideToMultiByte(CP_ACP, L"a\x0E01"), "a?");
  // A surrogate without its partner is no character, so it is written as U+FFFD, which is EF BF BD
  // in UTF-8.
  EXPECT_EQ(WideToMultiByte(CP_UTF8, std::wstring(1, static_cast<wchar_t>(0xD800))), "\xEF\xBF\xBD");
  EXPECT_EQ(MultiByteToWide(12345678, "a"), L"");  // unknown code page
  EXPECT_EQ(WideToMultiByte(12345678, L"a"), "");
}

TEST(CodePageTest, SystemCodePageIsASetting) {
  EXPECT_EQ(GetACP(), 936u);
  SetSystemCodePage(CP_UTF8);
  EXPECT_EQ(Encode(CP_ACP, L"中"), "\xE4\xB8\xAD");
  // Without this, the tests that expect GBK from CP_ACP would fail when run after this one.
  SetSystemCodePage(936);
  EXPECT_EQ(Encode(CP_ACP, L"中"), "\xD6\xD0");
}

}  // namespace
