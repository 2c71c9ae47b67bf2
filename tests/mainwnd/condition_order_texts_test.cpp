// The conditional orders without a window: the query reply read into rows
// (64-bit ids, elements that do not read whole skipped, unreadable times
// last), the confirmation's markup and the rounding of typed prices.
#include "Window/ConditionEditors.h"
#include "Window/OrderConfirmation.h"
#include "Window/TradeListRows.h"

#include "mainwnd/condition_orders_json.h"
#include "support/reply_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nlohmann::json;

std::wstring W(const SOUI::SStringW &text) { return text.c_str(); }

// Reduces the rows to their order numbers, in sequence, so one comparison checks both which
// elements survived the read and how they were sorted.
std::vector<std::wstring> Numbers(const std::vector<CConditionOrderRow> &rows) {
  std::vector<std::wstring> numbers;
  for (const CConditionOrderRow &row : rows) numbers.push_back(row.ConditionOrderNo.c_str());
  return numbers;
}

TEST(ConditionOrderRowsTest, EveryFieldIsReadAndIdsOutgrow32Bits) {
  // 2^32 + 5 is 4294967301. An id squeezed through 32 bits would come back as 5 and fail the
  // comparison below.
  const int64_t id = (int64_t{1} << 32) + 5;
  json order = ConditionOrderJson(id, "TJ-1", 4, "2026-12-16 09:00:01.250");
  order["SubmitResultsMsg"] = "已报单";
  // Differs from the creation time passed above, so swapping the two fields in the reader shows
  // up.
  order["UpdateAt"] = "2026-12-16 09:30:00.000";
  const std::vector<CConditionOrderRow> rows =
      ReadConditionOrderRows(ReplyDocument(json::parse(ConditionReply({order}))));
  // An assertion rather than an expectation, because rows[0] is bound right after it and must
  // exist.
  ASSERT_EQ(rows.size(), 1u);
  const CConditionOrderRow &row = rows[0];
  EXPECT_EQ(row.Id, id);
  EXPECT_EQ(W(row.ConditionOrderNo), L"TJ-1");
  EXPECT_EQ(W(row.ExchangeNo), L"SHFE");
  EXPECT_EQ(row.CommodityType, 'F');
  EXPECT_EQ(W(row.CommodityNo), L"rb");
  EXPECT_EQ(W(row.ContractNo), L"2410");
  EXPECT_EQ(W(row.ContractName), L"螺纹钢2410");
  EXPECT_EQ(W(row.ContractShortName), L"螺纹钢");
  EXPECT_EQ(row.PriceType, 1);
  EXPECT_EQ(row.ConditionType, 1);
  EXPECT_EQ(row.ConditionPrice, 3500.0);
  // Some codes are held as characters and others as plain numbers: '2' here is character code 50,
  // while TimeInForce is the number 1.
  EXPECT_EQ(row.OrderType, '2');
  EXPECT_EQ(row.TimeInForce, 1);
  EXPECT_EQ(row.OrderSide, 'B');
  EXPECT_EQ(row.PositionEffect, 'O');
  EXPECT_EQ(row.OrderPrice, 3512.0);
  EXPECT_EQ(row.OrderQty, 3);
  EXPECT_EQ(row.Status, 4);
  EXPECT_EQ(W(row.SubmitResultsMsg), L"已报单");
  EXPECT_EQ(W(row.CreateAt), L"2026-12-16 09:00:01.250");
  EXPECT_EQ(W(row.UpdateAt), L"2026-12-16 09:30:00.000");
}

TEST(ConditionOrderRowsTest, ElementsThatDoNotReadWholeAreSkippedAndUnreadableTimesGoLast) {
  // The three broken elements (a key gone, a text id, a null status) carry times from 09:00:03 to
  // 09:00:05, later than every good one. As rows run newest first, any that slipped through would
  // head the list.
  json missingKey = ConditionOrderJson(3, "no-price", 1, "2026-12-16 09:00:03.000");
  missingKey.erase("OrderPrice");
  json textId = ConditionOrderJson(4, "text-id", 1, "2026-12-16 09:00:04.000");
  textId["Id"] = "4";
  json nullStatus = ConditionOrderJson(5, "null-status", 1, "2026-12-16 09:00:05.000");
  nullStatus["Status"] = nullptr;
  // The input is deliberately out of order. "old" at 01.999 and "new" at 02.000 lie one
  // millisecond apart, and "no-time" is kept despite its unreadable time but sorts behind both.
  const json data = {ConditionOrderJson(1, "old", 2, "2026-12-16 09:00:01.999"),
                     ConditionOrderJson(2, "no-time", 1, "yesterday"),
                     missingKey,
                     textId,
                     nullStatus,
                     "not an object",
                     ConditionOrderJson(6, "new", 5, "2026-12-16 09:00:02.000")};
  EXPECT_EQ(Numbers(ReadConditionOrderRows(ReplyDocument(json::parse(ConditionReply(data))))),
            (std::vector<std::wstring>{L"new", L"old", L"no-time"}));
  // An empty list and a null "data" both give no rows.
  EXPECT_TRUE(ReadConditionOrderRows(ReplyDocument(json::parse(ConditionReply(json::array())))).empty());
  EXPECT_TRUE(ReadConditionOrderRows(ReplyDocument(json::parse(R"({"code":0,"data":null})"))).empty());
}

// A valid limit order to buy and open, used as the baseline: a test changes a copy of it.
ConditionOrderDraft Draft() {
  ConditionOrderDraft draft;
  draft.contractCode = L"rb2410";
  draft.contractName = L"螺纹钢2410";
  draft.orderType = '2';
  draft.timeInForce = 1;
  draft.orderPrice = 3512;
  draft.quantity = 3;
  draft.positionEffect = 'O';
  draft.side = 'B';
  draft.priceType = 1;
  draft.conditionType = 1;
  draft.conditionPrice = 3500;
  return draft;
}

// The expected markup is compared as a whole string, so these tags must match the confirmation's
// character for character, positions included.
constexpr wchar_t kLabel[] = L"<text pos=\"0,[0,@80,@25\">";
constexpr wchar_t kValue[] = L"<text pos=\"[20,{0\" height=\"25\">";

std::wstring Row(const wchar_t *label, const std::wstring &value) {
  return std::wstring(kLabel) + label + L"</text>" + kValue + value + L"</text>";
}

// The trigger's condition, and below it the order it sends.
std::wstring TriggerRow(const std::wstring &condition, const wchar_t *effect, const wchar_t *side,
                        const wchar_t *quantity) {
  // Only the condition has a label. Effect, side and quantity follow as separate text elements,
  // the effect with a position of its own and the other two with the value tag.
  return std::wstring(kLabel) + L"触发价格:</text>" + kValue + condition + L"</text>" +
         L"<text pos=\"100,[0\" height=\"25\">" + effect + L"</text>" + kValue + side + L"</text>" + kValue +
         quantity + L"</text>";
}

TEST(ConditionOrderConfirmationTest, TheMarkupListsTheOrderRowByRow) {
  const std::wstring head = Row(L"合约代码:", L"rb2410") + Row(L"合约名称:", L"螺纹钢2410");
  // The comparison sign is expected as an entity, since the content is itself markup and a bare <
  // or > could be taken for part of a tag.
  EXPECT_EQ(ConditionOrderConfirmationContent(Draft(), L"%.0f"),
            head + Row(L"下单价格:", L"限价") + Row(L"委托价格:", L"3512") + Row(L"有效日期:", L"当日有效") +
                TriggerRow(L"当最新价&gt;=3500", L"开仓", L"买入", L" 3手"));

  // With order type '1' the price row reads 市价, so 3512.26 must not appear anywhere. The negative
  // trigger price keeps its sign.
  ConditionOrderDraft other = Draft();
  other.orderType = '1';
  other.timeInForce = 2;
  other.orderPrice = 3512.26;
  other.quantity = 12;
  other.positionEffect = 'C';
  other.side = 'S';
  other.priceType = 3;
  other.conditionType = 2;
  other.conditionPrice = -0.4;
  EXPECT_EQ(ConditionOrderConfirmationContent(other, L"%.1f"),
            head + Row(L"下单价格:", L"市价") + Row(L"委托价格:", L"市价") + Row(L"有效日期:", L"永久有效") +
                TriggerRow(L"当卖价&lt;=-0.4", L"平仓", L"卖出", L" 12手"));

  other.priceType = 2;
  EXPECT_NE(ConditionOrderConfirmationContent(other, L"%.1f").find(L"当买价&lt;=-0.4"), std::wstring::npos);
  // Codes outside the board's choices add nothing.
  other.priceType = 9;
  // The search text starts at the opening tag and ends at the closing one, which proves that
  // nothing stands between 当 and the price.
  other.conditionType = 0;
  EXPECT_NE(ConditionOrderConfirmationContent(other, L"%.1f").find(std::wstring(kValue) + L"当-0.4</text>"),
            std::wstring::npos);
}

// A typed price is a whole number of ticks or refused; a number is kept in
// the decimals of the format (a market order sends it unused).
TEST(ConditionPriceTest, TypedPricesAreWholeTicksInTheDecimalsOfTheFormat) {
  struct Case {
    const wchar_t *text;
    double tick;
    const wchar_t *format;
    TypedPrice read;
    double price;  // when written
  };
  // 3512.2 is 17561 ticks of 0.2, though neither number is exact in binary. 6701 is 3350.5 ticks
  // of 2, so it is refused, yet the price is still written. 3512.26 is also off tick and comes
  // back rounded to one decimal, 3512.3. Leading digits do not rescue " 12abc", and "inf" and
  // "nan" are refused although the C library parses them as numbers.
  const Case cases[] = {
      {L"3512.2", 0.2, L"%.1f", TypedPrice::kPrice, 3512.2},  {L"6702", 2, L"%.0f", TypedPrice::kPrice, 6702},
      {L"0", 0.5, L"%.1f", TypedPrice::kPrice, 0},            {L"-3.5", 0.5, L"%.1f", TypedPrice::kPrice, -3.5},
      {L"6701", 2, L"%.0f", TypedPrice::kOffTick, 6701},      {L"3512.26", 0.2, L"%.1f", TypedPrice::kOffTick, 3512.3},
      {L"512.6", 0, L"%.15g", TypedPrice::kPrice, 512.6},  // no tick known: as typed
      {L" 12abc", 1, L"%.0f", TypedPrice::kNotANumber, 0},   {L"", 1, L"%.0f", TypedPrice::kNotANumber, 0},
      {L"abc", 1, L"%.0f", TypedPrice::kNotANumber, 0},       {L"inf", 1, L"%.0f", TypedPrice::kNotANumber, 0},
      {L"nan", 1, L"%.0f", TypedPrice::kNotANumber, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    // No case expects 7, so finding it afterwards shows that text which is not a number left the
    // output untouched.
    double price = 7;
    EXPECT_EQ(ReadEditorPrice(c.text, c.tick, c.format, &price), c.read);
    EXPECT_DOUBLE_EQ(price, c.read == TypedPrice::kNotANumber ? 7 : c.price);
  }
}

}  // namespace
