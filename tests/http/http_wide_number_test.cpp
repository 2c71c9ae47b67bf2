/*
 * Checks how a number is read from the start of wide text: leading blanks are skipped, reading
 * stops at the first character that does not fit, and null or text without a number gives zero.
 */
#include "Utils/WideNumber.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(WideNumberTest, ReadsLeadingNumbersLikeTheCRuntime) {
  const struct {
    const wchar_t *text;
    int value;
  } ints[] = {
      {L"12", 12},   {L"  12abc", 12}, {L"-7", -7},       {L"+5", 5},      {L"abc", 0},
      {L"", 0},      {L" 3.5", 3},     {L"0x10", 0},      {L"\t\n9", 9},   {L"99999999999", INT_MAX},
      {nullptr, 0},  {L"-99999999999", INT_MIN},
  };
  // Integers beyond the range of int end at INT_MAX or INT_MIN.
  for (const auto &c : ints) EXPECT_EQ(WideToInt(c.text), c.value) << (c.text ? c.text : L"(null)");

  EXPECT_EQ(WideToDouble(L" 3.5x"), 3.5);
  EXPECT_EQ(WideToDouble(L"-0.25"), -0.25);
  EXPECT_EQ(WideToDouble(L"1e3"), 1000.0);
  EXPECT_EQ(WideToDouble(L"x1"), 0.0);
  EXPECT_EQ(WideToDouble(nullptr), 0.0);
}

}  // namespace
