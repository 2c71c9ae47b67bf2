// The trade login reply read without a window: what each reply kind gives.
#include "Window/ContOperate/TransLoginReply.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The fields that stay valid, without Id and without braces. A case puts its own Id before them
// and may add Rates after them, so only the value under test can spoil the reply.
const std::string kData = R"("Account":"ACC","Nick":"昵称","Remark":"","Token":"t")";

TEST(TradeLoginReplyTest, EachBodyReadsAsItsKind) {
  struct Case {
    std::string body;
    TradeLoginReplyKind kind;
  };
  // A code of 1.5 becomes 1, which is not zero and so a refusal. With code 0 the data decides: an
  // Id of 1.5 is not whole, and 18446744073709551615 is 2^64 - 1, beyond a signed 64-bit id. Rates
  // may be missing or null, but not an object or a list of plain numbers. An account holding a
  // control character or naming the parent folder is unusable too.
  const Case cases[] = {
      {"", TradeLoginReplyKind::kNoReply},
      {"null", TradeLoginReplyKind::kUnusable},
      {"[1]", TradeLoginReplyKind::kUnusable},
      {R"({"code":1.5})", TradeLoginReplyKind::kRefused},  // cut toward zero, as every reply's code
      {R"({"code":0})", TradeLoginReplyKind::kUnusable},
      {R"({"code":0,"data":{"Id":1.5,)" + kData + "}}", TradeLoginReplyKind::kUnusable},
      {R"({"code":0,"data":{"Id":18446744073709551615,)" + kData + "}}", TradeLoginReplyKind::kUnusable},
      {R"({"code":0,"data":{"Id":1,)" + kData + R"(,"Rates":{}}})", TradeLoginReplyKind::kUnusable},
      {R"({"code":0,"data":{"Id":1,)" + kData + R"(,"Rates":[5]}})", TradeLoginReplyKind::kUnusable},
      {R"({"code":0,"data":{"Id":1,"Account":"a\u0001","Nick":"","Remark":"","Token":""}})",
       TradeLoginReplyKind::kUnusable},
      {R"({"code":0,"data":{"Id":1,"Account":"..","Nick":"","Remark":"","Token":""}})",
       TradeLoginReplyKind::kUnusable},
      {R"({"code":0,"data":{"Id":1,)" + kData + "}}", TradeLoginReplyKind::kAccepted},
      {R"({"code":0,"data":{"Id":1,)" + kData + R"(,"Rates":null}})", TradeLoginReplyKind::kAccepted},
  };
  for (const Case &c : cases) EXPECT_EQ(ReadTradeLoginReply(c.body).kind, c.kind) << c.body;
}

TEST(TradeLoginReplyTest, AnAcceptedReplyGivesEveryFieldWhole) {
  // The Id is the lowest signed 64-bit value, the far end of the accepted range. The first rate is
  // a whole number, which must still read as 7.0.
  const TradeLoginReply reply = ReadTradeLoginReply(
      R"({"code":0,"msg":"","data":{"Id":-9223372036854775808,)" + kData +
      R"(,"Rates":[{"Currency":"USD","Rate":7},{"Currency":"美元","Rate":0.5}]}})");
  ASSERT_EQ(reply.kind, TradeLoginReplyKind::kAccepted);
  EXPECT_EQ(reply.userId, INT64_MIN);
  EXPECT_EQ(reply.account, L"ACC");
  EXPECT_EQ(reply.nick, L"昵称");
  EXPECT_EQ(reply.token, L"t");
  // Asserted before the rates are indexed; they keep the reply's order.
  ASSERT_EQ(reply.rates.size(), 2u);
  EXPECT_EQ(reply.rates[1].first, L"美元");
  EXPECT_DOUBLE_EQ(reply.rates[0].second, 7.0);
}

TEST(TradeLoginReplyTest, ARefusalKeepsItsText) {
  EXPECT_EQ(ReadTradeLoginReply(R"({"code":3,"msg":"密码错误"})").message, L"密码错误");
}

}  // namespace
