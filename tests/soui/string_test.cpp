/*
 * Exercises the wide and narrow string classes through formatting, searching, cutting, editing in
 * place and comparing. Each test builds its own strings, so none depends on another having run.
 * Within the editing test order matters: Trim, Replace, Remove, Insert and Delete change the
 * string they are called on, and later lines count positions in the result.
 */
#include <souistd.h>

#include <gtest/gtest.h>

namespace {

using SOUI::SStringA;
using SOUI::SStringW;

TEST(SStringTest, WideFormatGivesPercentSAndPercentCTheWindowsMeaning) {
  SStringW key;
  // Standard C reads %s and %c in a wide format as narrow text; here they must take wide
  // arguments.
  key.Format(L"%s,%c,%s,%s", L"SHFE", L'F', L"rb", L"2405");
  EXPECT_EQ(key, L"SHFE,F,rb,2405");
  int commodityType = 'F';
  key.Format(L"%s.%c.%s.%s.%d", L"上期所", commodityType, L"螺纹", L"2405", 5);
  EXPECT_EQ(key, L"上期所.F.螺纹.2405.5");

  SStringW s;
  s.Format(L"%hs|%S|%ls|%C", "narrow", "also", L"wide", 'x');
  EXPECT_EQ(s, L"narrow|also|wide|x");
  // %I64d is the Windows spelling for a 64-bit integer, and 1 << 40 would not fit in 32 bits.
  // %5.1f pads "3.1" with two spaces to five columns.
  s.Format(L"%g|%.10f|%02d|%I64d|%%|%5.1f", 0.2, 0.2, 7, static_cast<long long>(1) << 40, 3.14159);
  EXPECT_EQ(s, L"0.2|0.2000000000|07|1099511627776|%|  3.1");
  s.AppendFormat(L"+%s", L"尾");
  EXPECT_EQ(s.Right(2), L"+尾");
  // Longer than any first buffer.
  SStringW longText(L'长', 5000);
  s.Format(L"[%s]", longText.c_str());
  EXPECT_EQ(s.GetLength(), 5002);
}

TEST(SStringTest, NarrowFormatKeepsNarrowStrings) {
  SStringA a;
  // In a narrow format %S is the wide one. The number is 2^64 - 1, which a signed reading would
  // print as -1.
  a.Format("%s-pc-wp-%s %S %I64u", "9999", "7001", L"w", static_cast<unsigned long long>(18446744073709551615ULL));
  EXPECT_EQ(a, "9999-pc-wp-7001 w 18446744073709551615");
}

TEST(SStringTest, EditingOperations) {
  SStringW s(L"  rb2405 \t");
  EXPECT_EQ(s.Trim(), L"rb2405");
  EXPECT_EQ(SStringW(L"rb2405").MakeUpper(), L"RB2405");
  EXPECT_EQ(SStringW(L"RB中").MakeLower(), L"rb中");
  EXPECT_EQ(s.Find(L'2'), 2);
  EXPECT_EQ(s.Find(L"05"), 4);
  EXPECT_EQ(s.Find(L"x"), -1);
  // The search starts at index 2, past the only 'b' at index 1.
  EXPECT_EQ(s.Find(L'b', 2), -1);
  EXPECT_EQ(s.ReverseFind(L'0'), 4);
  EXPECT_EQ(s.Left(2), L"rb");
  EXPECT_EQ(s.Right(4), L"2405");
  // A count beyond the length gives the whole string, and a negative one gives an empty string.
  EXPECT_EQ(s.Right(40), L"rb2405");
  EXPECT_EQ(s.Left(-1), L"");
  EXPECT_EQ(s.Mid(2), L"2405");
  EXPECT_EQ(s.Mid(2, 2), L"24");
  EXPECT_EQ(s.Mid(10), L"");
  SStringW r(L"a,b,,c");
  EXPECT_EQ(r.Replace(L",", L";;"), 3);
  EXPECT_EQ(r, L"a;;b;;;;c");
  // Three commas became two semicolons each, hence six here and six dots to remove next.
  EXPECT_EQ(r.Replace(L';', L'.'), 6);
  EXPECT_EQ(r.Remove(L'.'), 6);
  EXPECT_EQ(r, L"abc");
  r.Insert(1, L"-");
  r.Delete(0);
  EXPECT_EQ(r, L"-bc");
  SStringW t(L"xxabcxx");
  EXPECT_EQ(t.Trim(L'x'), L"abc");
  EXPECT_TRUE(SStringW().IsEmpty());
  EXPECT_EQ(SStringW(nullptr).GetLength(), 0);
  SStringW buffer;
  wcscpy(buffer.GetBuffer(10), L"xyz");
  // Writing through the raw buffer leaves the length to be settled here, from the terminator after
  // "xyz".
  buffer.ReleaseBuffer();
  EXPECT_EQ(buffer.GetLength(), 3);
}

TEST(SStringTest, ComparisonsAreOrdinalOrIgnoreCase) {
  struct Case {
    const wchar_t *a;
    const wchar_t *b;
    int compare;
    int compareNoCase;
  };
  const Case cases[] = {
      {L"abc", L"abc", 0, 0}, {L"abc", L"ABC", 1, 0}, {L"ABC", L"abd", -1, -1},
      {L"ab", L"abc", -1, -1}, {L"", L"", 0, 0},     {L"中", L"A", 1, 1},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(SStringW(c.a).Compare(c.b), c.compare) << c.a << " " << c.b;
    EXPECT_EQ(SStringW(c.a).CompareNoCase(c.b), c.compareNoCase) << c.a << " " << c.b;
  }
  EXPECT_TRUE(SStringW(L"B") < SStringW(L"a"));  // code-unit order, as map keys
}

}  // namespace
