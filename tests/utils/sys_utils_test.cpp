/*
 * Checks how numbers are formatted, read from typed text and rounded to ticks, how a host name is
 * looked up, and how text files are read and written. Most number tests are tables run through one
 * loop, with rows picked at the edges of a range or of floating-point precision. The look-up name
 * is state that outlives a test, so its fixture puts it back, while each file test gets its own
 * scratch folder. The file helpers convert to and from the system code page, expected to be GBK;
 * the fixture therefore writes and reads raw bytes itself.
 */
#include "Utils/SysUtils.h"
#include "Utils/TypedNumber.h"

#include "Utils/Encoding.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// ---- number formatting ----

TEST(DecimalPlacesTest, CountsTheSignificantDecimals) {
  // Ten decimals are still counted, but 1e-12 lies below what is looked at and counts as none. The
  // values above 2^31, such as 2.5e9 + 0.5, must keep their fraction and not pass through a 32-bit
  // integer.
  const std::pair<double, int> cases[] = {
      {0.5, 1},  {0.25, 2},  {1, 0},      {0.0001, 4}, {100.0, 0},        {0.2, 1},       {0.05, 2},
      {-0.5, 1}, {0.0, 0},   {3.14159, 5}, {1e-10, 10}, {1e-12, 0},        {12345.678, 3}, {5e9, 0},
      {1e300, 0}, {2.5e9 + 0.5, 1},
  };
  for (const auto &[value, places] : cases) {
    EXPECT_EQ(DecimalPlaces(value), places) << value;
  }
}

// The result is a printf format, and only decimals up to the last one that is not zero count:
// "1.500" gives one, "1.0" none. An empty text and a bare trailing point also give whole numbers.
TEST(PriceFormatTest, FromTextCountsDecimalsWithoutTrailingZeros) {
  const std::pair<const wchar_t *, const wchar_t *> cases[] = {
      {L"12", L"%.0f"},   {L"1.500", L"%.1f"}, {L"1.0", L"%.0f"},     {L"0.05", L"%.2f"},
      {L"", L"%.0f"},     {L"3.", L"%.0f"},    {L"0.0001", L"%.4f"},  {L"1.2345678901", L"%.10f"},
  };
  for (const auto &[text, format] : cases) {
    EXPECT_EQ(PriceFormatFromText(text), format) << WideToUtf8(text);
  }
}

TEST(PriceFormatTest, FromTickUsesTheTickDecimals) {
  const std::pair<double, const wchar_t *> cases[] = {
      {0.2, L"%.1f"}, {0.05, L"%.2f"}, {1, L"%.0f"}, {0.0001, L"%.4f"}, {5, L"%.0f"}, {0.5, L"%.1f"},
  };
  for (const auto &[tick, format] : cases) {
    EXPECT_EQ(PriceFormatFromTick(tick), format) << tick;
  }
}

// An order's price keeps the tick's decimals; without a known tick it is
// printed as it is, never as a whole number.
TEST(PriceFormatTest, AnOrderPriceOfNoKnownTickIsPrintedAsItIs) {
  EXPECT_EQ(OrderPriceFormat(0.2), L"%.1f");
  EXPECT_EQ(OrderPriceFormat(1), L"%.0f");
  // 0.1 + 0.2 is stored as 0.30000000000000004 and must still print as 0.3, while 123456789.125
  // needs all twelve digits, more than the six that a plain %g prints.
  const std::pair<double, const wchar_t *> cases[] = {
      {3700.5, L"3700.5"}, {3701, L"3701"}, {1.08415, L"1.08415"}, {0.1 + 0.2, L"0.3"}, {-12.25, L"-12.25"},
      {123456789.125, L"123456789.125"},
  };
  // Zero and negative ticks both stand for an unknown one.
  for (const double tick : {0.0, -1.0}) {
    for (const auto &[price, text] : cases) {
      wchar_t printed[64];
      std::swprintf(printed, 64, OrderPriceFormat(tick).c_str(), price);
      EXPECT_EQ(std::wstring(printed), text) << price;
    }
  }
}

// A typed field holds a number only when its whole text is one.
TEST(TypedNumberTest, AnIntegerIsReadWholeAgainstItsRange) {
  struct Case {
    const wchar_t *text;
    TypedInt read;
    int value;
  };
  // Size is judged by value and not by length: 2147483648 must be above the range and not wrap to
  // a negative int, twenty nines must not overflow a wider type either, and a long run of leading
  // zeros still reads as 10.
  const Case cases[] = {
      {L"5", TypedInt::kInside, 5},          {L" -10 ", TypedInt::kInside, -10},
      {L"+10", TypedInt::kInside, 10},       {L"007", TypedInt::kInside, 7},
      {L"", TypedInt::kNotANumber, 0},       {L"-", TypedInt::kNotANumber, 0},
      {L"7x", TypedInt::kNotANumber, 0},     {L"2.5", TypedInt::kNotANumber, 0},
      {L"1 0", TypedInt::kNotANumber, 0},    {L"-11", TypedInt::kBelow, 0},
      {L"11", TypedInt::kAbove, 0},          {L"2147483648", TypedInt::kAbove, 0},
      {L"-99999999999999999999", TypedInt::kBelow, 0},
      {L"000000000000000000000000010", TypedInt::kInside, 10},
  };
  for (const Case &c : cases) {
    // Starting from 0, which is also the value listed for each refused text, shows that a refusal
    // writes no out-of-range number such as 11.
    int value = 0;
    EXPECT_EQ(ReadTypedInt(c.text, -10, 10, &value), c.read) << WideToAnsi(c.text);
    EXPECT_EQ(value, c.value) << WideToAnsi(c.text);
  }
  int untouched = 3;
  EXPECT_EQ(ReadTypedInt(nullptr, 0, 1, &untouched), TypedInt::kNotANumber);
  EXPECT_EQ(untouched, 3);
}

TEST(TypedNumberTest, ANumberIsDigitsWithAtMostOnePoint) {
  for (const wchar_t *text : {L"3500.5", L" -1.25 ", L"+7", L".5", L"5.", L"0"}) {
    double value = -1;
    EXPECT_TRUE(ReadTypedNumber(text, &value)) << WideToAnsi(text);
  }
  // One variable serves the whole loop of refused texts, so the check after it proves that none of
  // them wrote to it.
  double value = 42;
  // The C library's own conversion takes nan, inf, 1e3 and 0x10 as numbers, so a reader built on
  // it has to refuse them separately.
  for (const wchar_t *text : {L"", L"abc", L"nan", L"inf", L"-inf", L"1e3", L"0x10", L"3500.5.1", L"3500,5", L".", L"-"}) {
    EXPECT_FALSE(ReadTypedNumber(text, &value)) << WideToAnsi(text);
  }
  EXPECT_EQ(value, 42);
  ASSERT_TRUE(ReadTypedNumber(L"3500.5", &value));
  EXPECT_DOUBLE_EQ(value, 3500.5);
}

// The quotient of price and tick is rarely whole in binary, so a small distance from a whole
// number must pass. A real miss is far larger: 1.08412 / 0.00005 is about 21682.4.
TEST(TypedNumberTest, WholeTicksAllowForTheDecimalTextsError) {
  EXPECT_TRUE(IsWholeTicks(3701, 1));
  EXPECT_FALSE(IsWholeTicks(3700.5, 1));
  EXPECT_TRUE(IsWholeTicks(6702, 2));
  EXPECT_FALSE(IsWholeTicks(6701, 2));
  EXPECT_TRUE(IsWholeTicks(3500.4, 0.2));  // 17502.000000000004 ticks
  EXPECT_FALSE(IsWholeTicks(3500.3, 0.2));
  EXPECT_TRUE(IsWholeTicks(-1.01, 0.01));
  EXPECT_TRUE(IsWholeTicks(3700.5, 0.5));
  EXPECT_FALSE(IsWholeTicks(3700.3, 0.5));
  EXPECT_TRUE(IsWholeTicks(1.08415, 0.00005));  // 21682.999999999996 ticks
  EXPECT_FALSE(IsWholeTicks(1.08412, 0.00005));
  EXPECT_TRUE(IsWholeTicks(1.23457, 0.00001));  // 123456.99999999999
  EXPECT_TRUE(IsWholeTicks(99999.8, 0.2));
  EXPECT_TRUE(IsWholeTicks(0.3, 0));  // no tick known: every price
}

TEST(RoundHalfUpTest, RoundsHalfAwayFromZero) {
  // Halves go away from zero on both sides, so -2.5 gives -3. The decimal text can mislead: 2.675
  // * 100 comes out as 267.5 and rounds up, but 1.005 * 100 as 100.49999999999999 and rounds down.
  // With -1 decimals 5 gives 0, not 10.
  struct Case {
    double value;
    int decimals;
    double rounded;
  } cases[] = {
      {2.5, 0, 3},         {-2.5, 0, -3},      {2.4, 0, 2},          {-2.4, 0, -2},      {2.675, 2, 2.68},
      {1.005, 2, 1.0},     {1.25, 1, 1.3},     {-1.25, 1, -1.3},     {3856.2, 1, 3856.2}, {0.0, 2, 0.0},
      {12.3456, 0, 12},    {99.995, 2, 100.0}, {5.0, -1, 0},         {-5.0, -1, 0},
      // Scaled beyond 32 bits: order prices of large contracts.
      {300000.12346, 4, 300000.1235}, {-300000.12346, 4, -300000.1235}, {300000.5, 0, 300001},
      {2147483647.5, 0, 2147483648.0}, {123456789.125, 3, 123456789.125},
  };
  for (const Case &c : cases) {
    EXPECT_DOUBLE_EQ(RoundHalfUp(c.value, c.decimals), c.rounded) << c.value << " at " << c.decimals;
  }
}

TEST(RoundHalfUpTest, ValuesWithoutFractionAtThatScaleComeBackUnchanged) {
  EXPECT_DOUBLE_EQ(RoundHalfUp(1e300, 2), 1e300);
  EXPECT_DOUBLE_EQ(RoundHalfUp(-1e18, 4), -1e18);
  // Ten to the power of 400 is infinite as a double, so scaling by it and back would lose the
  // value.
  EXPECT_DOUBLE_EQ(RoundHalfUp(1.5, 400), 1.5);
  // NaN is unequal even to itself, so it needs its own check.
  EXPECT_TRUE(std::isnan(RoundHalfUp(std::nan(""), 2)));
}

// A line placed with the mouse lands between ticks; the order it arms must
// sit on one, or the back end refuses it.
TEST(RoundToTickTest, GivesTheNearestWholeTickInTheTicksDecimals) {
  // 3503 on a tick of 2 is 1751.5 ticks, which rounds to 1752 and so to 3504; -3503 goes to -3504,
  // away from zero. A price close to zero may become 0, and a tick of zero or less returns the
  // price unchanged.
  struct Case {
    double price;
    double tick;
    double rounded;
  } cases[] = {
      {3503, 2, 3504},          {3502.9, 2, 3502},      {3500.37, 0.2, 3500.4}, {3500.29, 0.2, 3500.2},
      {612.24, 0.5, 612},       {612.25, 0.5, 612.5},   {70123.4, 10, 70120},   {70125, 10, 70130},
      {4012.4, 5, 4010},        {4012.5, 5, 4015},      {0.04, 0.2, 0},         {-3503, 2, -3504},
      {6.123456, 0.0005, 6.1235}, {3500.37, 0, 3500.37}, {3500.5, -1, 3500.5},
  };
  for (const Case &c : cases) {
    EXPECT_DOUBLE_EQ(RoundToTick(c.price, c.tick), c.rounded) << c.price << " on a tick of " << c.tick;
    // Ties the two functions together: a rounded price must pass the check for whole ticks. Rows
    // without a real tick are left out.
    if (c.tick > 0) EXPECT_TRUE(IsWholeTicks(RoundToTick(c.price, c.tick), c.tick)) << c.price;
  }
}

// ---- address look-up ----

class LookupHostTest : public ::testing::Test {
 protected:
  void TearDown() override { SetLookupHost(m_saved); }
  // Read while the fixture is built, before a test body can change the name.
  std::string m_saved = GetLookupHost();
};

TEST_F(LookupHostTest, HostsFileNameGivesItsFirstIpv4Address) {
  SetLookupHost("localhost");
  std::string address;
  ::testing::internal::CaptureStdout();
  EXPECT_TRUE(ResolveLookupHost(address));
  std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(address, "127.0.0.1");
  EXPECT_EQ(printed, "addr:127.0.0.1\n");
}

TEST_F(LookupHostTest, UnresolvableNameFailsWithTheErrorLineAndKeepsTheText) {
  // The top-level domain .invalid is reserved and never registered, so the look-up fails with or
  // without a network.
  SetLookupHost("no-such-host.invalid");
  std::string address = "kept";
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(ResolveLookupHost(address));
  std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(address, "kept");
  // rfind with position 0 tests whether the text starts so; the rest of the line may differ
  // between systems.
  EXPECT_EQ(printed.rfind("gethostbyname error", 0), 0u) << printed;
}

// ---- file helpers ----

class FileHelperTest : public ::testing::Test {
 protected:

  std::wstring Path(const std::string &name) const { return Utf8ToWide((m_dir / name).string()); }

  void WriteBytes(const std::string &name, const std::string &bytes) const {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the helper under test opens it. Binary mode keeps them unchanged.
    std::ofstream(m_dir / name, std::ios::binary) << bytes;
  }

  std::string ReadBytes(const std::string &name) const {
    std::ifstream in(m_dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  ScratchFolder m_folder{"norvik-utils"};
  // Built from m_folder, so it must stay declared after it.
  std::filesystem::path m_dir{m_folder.Path()};
};

TEST_F(FileHelperTest, ReadGivesEmptyTextForAMissingFileOrNullPath) {
  EXPECT_EQ(ReadFileToWide(Path("missing.txt").c_str(), -1), L"");
  EXPECT_EQ(ReadFileToWide(nullptr, -1), L"");
}

TEST_F(FileHelperTest, ReadStopsAfterTheBlocksTheMaximumRoundsUpTo) {
  std::string content;
  // The letters repeat every 26 bytes, which does not divide 1024, so a block that is skipped or
  // read twice changes the text.
  for (int i = 0; i < 3000; ++i) content += static_cast<char>('a' + i % 26);
  WriteBytes("big.txt", content);
  // Reading goes in blocks of 1024 bytes and the maximum is rounded up to whole ones: 1025 gives
  // 2048, and 1 gives 1024. A maximum of 5000 ends with the file at 3000. Only -1 means no limit;
  // -2 reads nothing, like 0.
  const std::pair<int, size_t> cases[] = {{-1, 3000}, {1500, 2048}, {1024, 1024}, {1025, 2048}, {1, 1024},
                                          {0, 0},     {5000, 3000}, {-2, 0}};
  for (const auto &[maxBytes, length] : cases) {
    EXPECT_EQ(ReadFileToWide(Path("big.txt").c_str(), maxBytes), Utf8ToWide(content.substr(0, length))) << maxBytes;
  }
}

TEST_F(FileHelperTest, ReadTakesEachBlockUpToItsFirstZeroByte) {
  // The five bytes and 1019 x's fill the first block exactly. Its text ends at the zero, which
  // drops "cd" and all the x's, and "next" starts the second block.
  std::string content = std::string("ab\0cd", 5) + std::string(1019, 'x') + "next";
  WriteBytes("zeros.txt", content);
  EXPECT_EQ(ReadFileToWide(Path("zeros.txt").c_str(), -1), L"abnext");
}

TEST_F(FileHelperTest, ReadConvertsFromTheSystemCodePageKeepingSplitCharactersWhole) {
  // 1023 ASCII bytes put the GBK bytes of the first Chinese character across
  // the first block boundary.
  std::string content = std::string(1023, 'a') + "\xD6\xD0\xCE\xC4";
  WriteBytes("gbk.txt", content);
  // Converting each block by itself would split the pair D6 D0 into two broken halves, so the
  // bytes must be joined before the conversion.
  EXPECT_EQ(ReadFileToWide(Path("gbk.txt").c_str(), -1), std::wstring(1023, L'a') + L"中文");
  // Limited to one block, the cut character is still converted as far as read.
  std::wstring first = ReadFileToWide(Path("gbk.txt").c_str(), 1024);
  // Only the ASCII part is compared; what the lone first half of the character turns into is left
  // open.
  EXPECT_EQ(first.substr(0, 1023), std::wstring(1023, L'a'));
}

TEST_F(FileHelperTest, AppendAppendsAndDeleteFirstReplaces) {
  std::wstring path = Path("out.txt");
  EXPECT_TRUE(AppendTextToFile(path.c_str(), L"中文", false));  // created
  EXPECT_TRUE(AppendTextToFile(path.c_str(), L"abc", false));
  // The literal is split because a hexadecimal escape takes all the hex digits that follow:
  // "\xC4abc" would be read as one escape.
  EXPECT_EQ(ReadBytes("out.txt"), "\xD6\xD0\xCE\xC4" "abc");
  EXPECT_EQ(ReadFileToWide(path.c_str(), -1), L"中文abc");
  EXPECT_TRUE(AppendTextToFile(path.c_str(), L"new", true));
  EXPECT_EQ(ReadBytes("out.txt"), "new");
  // Appending an empty text succeeds and leaves the content as it was.
  EXPECT_TRUE(AppendTextToFile(path.c_str(), L"", false));
  EXPECT_EQ(ReadBytes("out.txt"), "new");
}

// Neither mode creates a missing folder, and a null path is refused like a file that cannot be
// opened.
TEST_F(FileHelperTest, AppendFailsWhenTheFileCannotBeOpened) {
  EXPECT_FALSE(AppendTextToFile(Path("no-such-dir/out.txt").c_str(), L"x", false));
  EXPECT_FALSE(AppendTextToFile(Path("no-such-dir/out.txt").c_str(), L"x", true));
  EXPECT_FALSE(AppendTextToFile(nullptr, L"x", false));
}

TEST(PlainFileNameTest, OnlyANameInsideTheFolderPasses) {
  struct Case {
    const wchar_t *name;
    bool plain;
  };
  // Both kinds of slash are refused, as are the two names that mean a folder, the empty name and
  // control characters, 0x7F included. Dots within a name, a leading dot and a trailing space do
  // not lead out of the folder and pass.
  const Case cases[] = {
      {L"8001", true},    {L"张三 ", true},   {L"a..b", true},   {L".hidden", true}, {L"", false},
      {L".", false},      {L"..", false},     {L"../x", false},  {L"a/b", false},    {L"a\\b", false},
      {L"a\tb", false},   {L"a\nb", false},   {L"a\x7F", false},
  };
  for (const Case &c : cases) EXPECT_EQ(IsPlainFileName(c.name), c.plain) << WideToUtf8(c.name);
}

}  // namespace
