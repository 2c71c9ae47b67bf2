// Reading today's fills and orders replies into rows: newest first, the
// contract column, an empty or missing "data", and elements that do not
// read whole (skipped with one warning line per reply).
#include "Window/TradeListRows.h"

#include "http/LogCapture.h"
#include "support/reply_document.h"

#include <glog/logging.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nlohmann::json;

// nlohmann::json stores a char as an integer, so MatchSide goes into the document as 66 and not as
// the text "B". Time and match number are the parameters because the tests tell rows apart by
// them; the other fields stay fixed.
json Fill(const char *time, const char *matchNo) {
  return {{"MatchTime", time},     {"ContractNo", "2501"}, {"CommodityNo", "cu"},  {"MatchSide", 'B'},
          {"PositionEffect", 'O'}, {"MatchPrice", 71230.5}, {"MatchQty", 3},        {"ContractName", "沪铜2501"},
          {"MatchNo", matchNo},    {"OrderId", "O-1"},      {"FeeValue", 12.25}};
}

// OrderQty 5 and MatchQty 2 differ on purpose of the checks below: a reader that swapped the two
// fields would not pass them. The character fields become integers here too.
json Order(const char *time, const char *orderId) {
  return {{"OrderId", orderId},
          {"ExchangeNo", "SHFE"},
          {"CommodityType", 'F'},
          {"CommodityNo", "cu"},
          {"ContractNo", "2501"},
          {"ContractName", "沪铜2501"},
          {"OrderType", '2'},
          {"TimeInForce", '0'},
          {"ExpireTime", ""},
          {"OrderSide", 'S'},
          {"PositionEffect", 'C'},
          {"OrderPrice", 71000.0},
          {"StopPrice", 0},
          {"OrderQty", 5},
          {"MatchQty", 2},
          {"OrderState", '5'},
          {"ErrorCode", 0},
          {"OrderOpType", '1'},
          {"ErrorText", "部分成交"},
          {"CreateTime", time},
          {"TradeCurrency", "CNY"},
          {"CommodityTickSize", 10.0}};
}

// Taking any json lets one helper build the odd replies as well: nullptr gives a null "data" and a
// string literal gives a text one.
json Reply(json data) { return {{"code", 0}, {"msg", ""}, {"data", std::move(data)}}; }

// Keeps the order of the rows, so a single vector comparison checks both which fills were kept and
// how they were sorted.
std::vector<std::wstring> MatchNos(const std::vector<TimedRow<CDealsRow>> &rows) {
  std::vector<std::wstring> ids;
  for (const TimedRow<CDealsRow> &timed : rows) ids.push_back(timed.row.MatchNo.str());
  return ids;
}

// Orders come back as plain rows, without the time that TimedRow carries beside each fill.
std::vector<std::wstring> OrderIds(const std::vector<COrderRow> &rows) {
  std::vector<std::wstring> ids;
  for (const COrderRow &row : rows) ids.push_back(row.OrderId.str());
  return ids;
}

TEST(TradeListRowsTest, FillsSentOldestFirstComeNewestFirstWithTheirFields) {
  // The hours have no leading zero, so the times cannot be sorted as text: "10:00:00" sorts below
  // "9:00:01", and a descending text sort would give M2, M1, M3.
  const auto rows = ReadFillRows(ReplyDocument(Reply(json::array(
      {Fill("2026-12-16 9:00:01", "M1"), Fill("2026-12-16 9:30:00", "M2"), Fill("2026-12-16 10:00:00", "M3")}))));
  EXPECT_EQ(MatchNos(rows), (std::vector<std::wstring>{L"M3", L"M2", L"M1"}));
  const CDealsRow &row = rows.at(0).row;
  // Each fill row carries its sort key along; it must equal the key computed directly from the
  // text that was sent.
  EXPECT_EQ(rows.at(0).time, OrderTimeKey(L"2026-12-16 10:00:00"));
  // The contract column is joined from two fields of the element, CommodityNo "cu" followed by
  // ContractNo "2501".
  EXPECT_EQ(row.Contract.str(), L"cu2501");
  EXPECT_EQ(row.ContractName.str(), L"沪铜2501");
  EXPECT_EQ(row.MatchSide, 'B');
  EXPECT_EQ(row.PositionEffect, 'O');
  EXPECT_EQ(row.MatchPrice, 71230.5);
  EXPECT_EQ(row.MatchQty, 3);
  EXPECT_EQ(row.OrderId.str(), L"O-1");
  EXPECT_FLOAT_EQ(row.FeeValue, 12.25f);
}

TEST(TradeListRowsTest, OrdersSentOldestFirstComeNewestFirstWithTheirFields) {
  // Order A has the later clock time but the earlier date, so the date has to count before the
  // hour for B to come first.
  const auto rows = ReadOrderRows(
      ReplyDocument(Reply(json::array({Order("2026-12-15 21:00:00", "A"), Order("2026-12-16 9:00:00", "B")}))));
  EXPECT_EQ(OrderIds(rows), (std::vector<std::wstring>{L"B", L"A"}));
  const COrderRow &row = rows.at(0);
  EXPECT_EQ(row.ExchangeNo.str(), L"SHFE");
  EXPECT_EQ(row.CommodityType, 'F');
  EXPECT_EQ(row.OrderSide, 'S');
  EXPECT_EQ(row.OrderState, '5');
  EXPECT_EQ(row.OrderOpType, '1');
  EXPECT_EQ(row.OrderQty, 5);
  EXPECT_EQ(row.MatchQty, 2);
  EXPECT_EQ(row.ErrorText.str(), L"部分成交");
  EXPECT_EQ(row.TradeCurrency.str(), L"CNY");
  EXPECT_EQ(row.CommodityTickSize, 10.0);
}

TEST(TradeListRowsTest, AnEmptyNullOrMissingDataGivesNoRows) {
  // Four shapes of "data" without rows: an empty array, null, no key at all, and a text where an
  // array is expected.
  const json replies[] = {Reply(json::array()), Reply(nullptr), json{{"code", 0}, {"msg", ""}}, Reply("text")};
  for (const json &reply : replies) {
    EXPECT_TRUE(ReadFillRows(ReplyDocument(reply)).empty()) << reply.dump();
    EXPECT_TRUE(ReadOrderRows(ReplyDocument(reply)).empty()) << reply.dump();
  }
}

// Each case spoils one element of three; the other two are listed, and the
// reply writes one warning line.
struct SpoiledCase {
  const char *what;
  // A plain function pointer, so the lambdas below cannot capture; the key is passed in because
  // fills are spoiled at MatchQty and orders at OrderQty.
  void (*spoil)(json &element, const char *intKey);
};

// The text "3" counts as spoiled although it looks like a number: the reader does not convert it.
// The last case replaces the whole element and so has no use for the key.
const SpoiledCase kSpoiled[] = {
    {"missing key", [](json &e, const char *intKey) { e.erase(intKey); }},
    {"text for an integer", [](json &e, const char *intKey) { e[intKey] = "3"; }},
    {"null for an integer", [](json &e, const char *intKey) { e[intKey] = nullptr; }},
    {"null element", [](json &e, const char *) { e = nullptr; }},
};

TEST(TradeListRowsTest, ASpoiledElementIsSkippedWithOneWarning) {
  for (const SpoiledCase &c : kSpoiled) {
    SCOPED_TRACE(c.what);
    json fills = json::array({Fill("2026-12-16 9:00:00", "M1"), Fill("2026-12-16 9:01:00", "M2"),
                              Fill("2026-12-16 9:02:00", "M3")});
    json orders = json::array({Order("2026-12-16 9:00:00", "A"), Order("2026-12-16 9:01:00", "B"),
                               Order("2026-12-16 9:02:00", "C")});
    // The middle element is the spoiled one, so the reader has to carry on past it to reach the
    // third.
    c.spoil(fills[1], "MatchQty");
    c.spoil(orders[1], "OrderQty");
    // Created anew for each case and before the reads, so the count below covers the two replies
    // of this case alone.
    LogCapture log;
    EXPECT_EQ(MatchNos(ReadFillRows(ReplyDocument(Reply(fills)))), (std::vector<std::wstring>{L"M3", L"M1"}));
    EXPECT_EQ(OrderIds(ReadOrderRows(ReplyDocument(Reply(orders)))), (std::vector<std::wstring>{L"C", L"A"}));
    int warnings = 0;
    for (const LogCapture::Line &line : log.Lines()) warnings += line.severity == google::GLOG_WARNING;
    // One warning for the fills reply and one for the orders reply.
    EXPECT_EQ(warnings, 2);
  }
}

TEST(TradeListRowsTest, ARowWhoseTimeDoesNotReadComesAfterTheReadableOnes) {
  // Month 13 and day 45 make no date, but MatchTime is still a text, so the element reads whole:
  // the row is kept and sorted last instead of being skipped.
  const auto fills = ReadFillRows(ReplyDocument(Reply(
      json::array({Fill("2024-13-45 x", "bad"), Fill("2026-12-16 9:00:00", "M1"), Fill("2026-12-16 9:05:00", "M2")}))));
  EXPECT_EQ(MatchNos(fills), (std::vector<std::wstring>{L"M2", L"M1", L"bad"}));
  const auto orders = ReadOrderRows(
      ReplyDocument(Reply(json::array({Order("2024-13-45 x", "bad"), Order("2026-12-16 9:00:00", "A")}))));
  EXPECT_EQ(OrderIds(orders), (std::vector<std::wstring>{L"A", L"bad"}));
}

}  // namespace
