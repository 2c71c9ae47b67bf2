// The peers' JSON texts read with RapidJSON as nlohmann json read them
// before: which texts are JSON at all, numbers to the last bit, the last of
// a repeated key, integers by range, and nesting deeper than any stack.
#include "Utils/JsonDocument.h"
#include "Utils/JsonNumber.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace {

// The reference reader. With exceptions off, a refused text comes back as a discarded value, so
// refusal can be compared as a plain bool.
bool NlohmannAccepts(const std::string &text) {
  return !nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false).is_discarded();
}

TEST(JsonDocumentTest, TakesTheTextsNlohmannTook) {
  const std::string texts[] = {
      R"({"code":0})",
      "[1,2]",
      "\"x\"",
      "7",
      "null",
      " {} ",
      "-0",
      "1E2",
      "1e-400",
      // no JSON to either
      "",
      "{",
      "{\"a\":1,}",
      "[1] 2",
      "{'a':1}",
      "// c\n{}",
      "NaN",
      "01",
      "1.",
      ".5",
      "\"\\x\"",
      "1e400",
      "\"\xff\"",
      "\"\xc3\x28\"",
      "\"\xed\xa0\x80\"",
      "\"\\ud800\"",
      "\"\\ud800\\u0041\"",
      "[\"a\"\t]",
      "\"a\tb\"",
  };
  // The check asks only that both readers agree; a text's place in the list sets no expected
  // answer.
  for (const std::string &text : texts) {
    SCOPED_TRACE(text);
    rapidjson::Document document;
    EXPECT_EQ(ParseJson(text.c_str(), document), NlohmannAccepts(text));
  }
}

// Each text sits at the very end of its own allocation, so that a read past
// its terminator is a heap overflow under AddressSanitizer; the parse over a
// zero-terminated stream read up to two bytes beyond.
TEST(JsonDocumentTest, ATextEndingInACutOffSequenceIsRefusedWithoutReadingPastIt) {
  // Each text breaks off inside a UTF-8 sequence: 0xF1 announces four bytes, but only 0xB6 follows
  // before the terminator. A reader that trusts the announced length would step over the end.
  const std::string texts[] = {"\"\xf1\xb6", "{\"a\": 0, \"S\xf1\xb6", "\"\xf0", "[\"\xe4\xb8", "\"\xc3"};
  for (const std::string &text : texts) {
    SCOPED_TRACE(testing::PrintToString(text));
    // The extra byte is for the terminator, which becomes the last byte of the allocation.
    const auto buffer = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(buffer.get(), text.c_str(), text.size() + 1);
    rapidjson::Document document;
    EXPECT_FALSE(ParseJson(buffer.get(), document));
    // A refused text must leave a null document, not the part read so far.
    EXPECT_TRUE(document.IsNull());
  }
}

TEST(JsonDocumentTest, NumbersReadToTheLastBit) {
  // Among them are the largest double, the smallest one above zero, 2^53 + 1, which lies halfway
  // between two doubles, and whole numbers just outside the 64-bit ranges, which must go on as
  // doubles.
  const char *numbers[] = {"71230.5",
                           "0.1",
                           "3506.0000000000005",
                           "1.7976931348623157e308",
                           "4.9e-324",
                           "2.2250738585072011e-308",
                           "9007199254740993",
                           "18446744073709551616",
                           "-9223372036854775809",
                           "0.30000000000000004441",
                           "123456789012345678901234567890e-20",
                           "-0.0",
                           // long runs of digits, which RapidJSON's own full-precision reading faulted on
                           "99999000004199031.973777777777777555555555555455555555",
                           "3.3323333333333777777777777777777777777777777777777777777",
                           "0.000000000000000000000000000000000000000000000000000000000000000000000000000001",
                           "262222222222222222222222222222222.26222222266666666666666"};
  for (const char *text : numbers) {
    SCOPED_TRACE(text);
    rapidjson::Document document;
    ASSERT_TRUE(ParseJson(text, document));
    const double expected = nlohmann::json::parse(text).get<double>();
    const double read = document.GetDouble();
    // The bytes are compared because == takes -0.0 and 0.0 as equal and would miss a lost sign.
    EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << read << " " << expected;
  }
}

TEST(JsonDocumentTest, IntegersKeepTheirRangesAndCutFractions) {
  struct Case {
    const char *text;
    int64_t low, high;
  };
  constexpr int64_t kMin32 = std::numeric_limits<int32_t>::min(), kMax32 = std::numeric_limits<int32_t>::max();
  constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min(), kMax64 = std::numeric_limits<int64_t>::max();
  // The cases sit on and just past each limit. 2147483647.5 is above the 32-bit maximum as a
  // double but equals it once the fraction is cut, so it shows which step comes first. Texts,
  // booleans and null are there because a peer may send them where a number belongs.
  const Case cases[] = {
      {"2147483647", kMin32, kMax32},
      {"2147483648", kMin32, kMax32},
      {"-2147483648", kMin32, kMax32},
      {"-2147483649", kMin32, kMax32},
      {"2.9", kMin32, kMax32},
      {"-2.9", kMin32, kMax32},
      {"2147483647.5", kMin32, kMax32},
      {"3e10", kMin32, kMax32},
      {"9223372036854775807", kMin64, kMax64},
      {"9223372036854775808", kMin64, kMax64},
      {"-9223372036854775808", kMin64, kMax64},
      {"18446744073709551615", kMin64, kMax64},
      {"1e19", kMin64, kMax64},
      {"\"5\"", kMin64, kMax64},
      {"true", kMin64, kMax64},
      {"null", kMin64, kMax64},
      {"5", 0, 65535},
      {"-1", 0, 65535},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    rapidjson::Document document;
    ASSERT_TRUE(ParseJson(c.text, document));
    // The expected value is whatever the nlohmann overload gives for the same text and range, so a
    // change made to both overloads alike goes unnoticed here.
    EXPECT_EQ(JsonInteger(document, c.low, c.high), JsonInteger(nlohmann::json::parse(c.text), c.low, c.high));
  }
  rapidjson::Document document;
  ASSERT_TRUE(ParseJson("[1, -1, 1.0, 18446744073709551615, 1e2]", document));
  // The written form decides: 1.0 and 1e2 are whole in value but are no integers, while
  // 18446744073709551615, the largest unsigned 64-bit number, is one.
  const bool integers[] = {true, true, false, true, false};
  for (rapidjson::SizeType i = 0; i < document.Size(); ++i) EXPECT_EQ(IsJsonInteger(document[i]), integers[i]) << i;
  EXPECT_EQ(JsonNumberAs<long long>(document[1]), -1);
  // Conversion does not need an integer form: the 1.0 refused by IsJsonInteger above still
  // converts to 1.
  EXPECT_EQ(JsonNumberAs<int>(document[2]), 1);
}

TEST(JsonDocumentTest, ARepeatedKeyReadsItsLastValue) {
  rapidjson::Document document;
  ASSERT_TRUE(ParseJson(R"({"code":1,"msg":"a","code":0,"c":2})", document));
  // This one asserts, because the next line dereferences the pointer.
  ASSERT_NE(JsonMember(document, "code"), nullptr);
  EXPECT_EQ(JsonMember(document, "code")->GetInt(), 0);
  EXPECT_EQ(JsonMember(document, "c")->GetInt(), 2);
  // The whole key must match; the beginning of "code" is not enough.
  EXPECT_EQ(JsonMember(document, "co"), nullptr);
  EXPECT_EQ(JsonMember(document["code"], "code"), nullptr);  // not an object
  ASSERT_TRUE(ParseJson("{\"a\\u0000b\":1,\"a\":2}", document));
  EXPECT_EQ(JsonMember(document, "a")->GetInt(), 2);  // a key holding a zero is another key
  ASSERT_TRUE(ParseJson("\"a\\u0000b\"", document));
  // The length must come from the document, since a view built from a C string would end after the
  // "a".
  EXPECT_EQ(JsonText(document), std::string_view("a\0b", 3));
}

// A parser that calls itself for each bracket would use one stack frame per level and overflow at
// this depth.
TEST(JsonDocumentTest, NestingDeeperThanTheStackParsesWithoutRecursion) {
  const size_t depth = 200000;
  const std::string nested = std::string(depth, '[') + std::string(depth, ']');
  rapidjson::Document document;
  EXPECT_TRUE(ParseJson(nested.c_str(), document));
  // All the opening brackets and a single closing one: 199,999 arrays are still open when the text
  // ends, so it is refused at great depth too.
  EXPECT_FALSE(ParseJson(nested.substr(0, depth + 1).c_str(), document));
  EXPECT_TRUE(document.IsNull());
}

}  // namespace
