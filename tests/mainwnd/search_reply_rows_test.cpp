// Reading the history and settlement replies and the server's watch list:
// for each reply kind a table of elements with keys present, missing, null
// and of another JSON type, plus the shapes of reply that give no rows.
#include "Window/FavouritesReply.h"
#include "Window/SearchReplyRows.h"
#include "support/reply_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Builds reply documents in memory, hands each to one reader through ReplyDocument and checks the
// rows that come back. Reply wraps a data value in the envelope with code 0, and the table of
// shapes built on it is shared by the cash flow, fill, close, hold and watch-list tests. The row
// readers answer those shapes with an empty vector, while ReadFavouriteEntries answers with no
// value, which keeps an unreadable list apart from an empty one. The fund statement follows
// another rule: an object without usable data still gives a row of zeros. The tests change no
// shared state, so their order does not matter.
json Reply(json data) { return {{"code", 0}, {"msg", ""}, {"data", std::move(data)}}; }

// The shapes every list reply turns into no rows.
const json kNoListReplies[] = {
    json::array(),                             // not an object
    json("text"),                              // not an object
    {{"code", 0}, {"msg", ""}},                // no "data"
    Reply(nullptr),                            // null "data"
    Reply({{"TermEnd", 1}}),                   // an object, not an array
    Reply("[]"),                               // a text
};

// One reply carries the same value under all ten keys, so each case tries one JSON type on every
// number. The text "99" is not parsed and true does not count as 1; both read as 0.
TEST(FundStatementReply, EachNumberIsReadWhenItIsANumberAndIsZeroOtherwise) {
  struct Case {
    const char *name;
    json value;
    double expected;
  };
  const Case cases[] = {
      {"number", 1234.5, 1234.5}, {"integer", 7, 7}, {"null", nullptr, 0}, {"text", "99", 0}, {"bool", true, 0},
  };
  // The keys match the names of the row's fields. A number added to the reader needs its key here
  // and its field in the list checked below.
  const char *keys[] = {"TermInitial",  "TermEnd",     "Equity",      "Available",   "OccupyDeposit",
                        "CashInValue", "CashOutValue", "CloseProfit", "FloatProfit", "Fee"};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    json data = json::object();
    for (const char *key : keys) data[key] = c.value;
    const auto row = ReadFundStatement(ReplyDocument(Reply(data)));
    ASSERT_TRUE(row.has_value());
    // A braced list in a range-for needs one element type, so Fee is cast to double like the rest.
    // 1234.5 and 7 are exact in binary and would survive a narrower type unchanged.
    for (double value : {row->TermInitial, row->TermEnd, row->Equity, row->Available, row->OccupyDeposit,
                         row->CashInValue, row->CashOutValue, row->CloseProfit, row->FloatProfit,
                         static_cast<double>(row->Fee)})
      EXPECT_DOUBLE_EQ(value, c.expected);
    // Emptiness follows the values read, not the keys present: with all ten keys set to null, text
    // or true the statement still counts as empty.
    EXPECT_EQ(IsEmptyFundStatement(*row), c.expected == 0);
    EXPECT_TRUE(row->Currency.IsEmpty());
    EXPECT_TRUE(row->CreateTime.IsEmpty());
  }
}

// Separates the two outcomes a caller can meet: a value holding zeros, and no value at all.
TEST(FundStatementReply, AMissingOrMistypedDataIsARowOfZerosAndANonObjectNoRow) {
  // All four are objects at the top level, and that alone earns a row. Their data is absent, null,
  // an array and an empty object in turn.
  for (const json &reply : {json{{"code", 0}}, Reply(nullptr), Reply(json::array({1})), Reply(json::object())}) {
    const auto row = ReadFundStatement(ReplyDocument(reply));
    ASSERT_TRUE(row.has_value()) << reply.dump();
    EXPECT_TRUE(IsEmptyFundStatement(*row));
  }
  // A top-level array or null gives no value, so it cannot be mistaken for a statement whose
  // numbers are all 0.
  EXPECT_FALSE(ReadFundStatement(ReplyDocument(json::array())).has_value());
  EXPECT_FALSE(ReadFundStatement(ReplyDocument(json(nullptr))).has_value());
  // One number that is not 0 makes the statement non-empty; so does the fee alone.
  EXPECT_FALSE(IsEmptyFundStatement(*ReadFundStatement(ReplyDocument(Reply({{"Fee", 0.01}})))));
  // A negative amount counts too, so the test for emptiness has to compare with 0 and not look for
  // something above it.
  EXPECT_FALSE(IsEmptyFundStatement(*ReadFundStatement(ReplyDocument(Reply({{"CashOutValue", -5}})))));
}

// The type of an element decides whether it becomes a row; what it holds only decides the row's
// fields.
TEST(CashFlowReply, TakesTheObjectsOfParamsInOrder) {
  const json params = json::array({
      {{"CashInValue", 100.5}, {"CashOutValue", 0}, {"Currency", "CNY"}, {"CreateTime", "2026-12-01 10:00:00"}},
      7,
      "skip",
      {{"CashInValue", "x"}, {"CashOutValue", 20}, {"Currency", nullptr}},
      nullptr,
      json::object(),
  });
  // This list sits one level deeper than the others, under "Params" inside data. Of its six
  // elements, numbers 0, 3 and 5 are objects and become rows 0, 1 and 2; the number, the text and
  // the null leave no gap.
  const std::vector<CFundRow> rows = ReadCashFlowRows(ReplyDocument(Reply({{"Params", params}})));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_DOUBLE_EQ(rows[0].CashInValue, 100.5);
  EXPECT_EQ(rows[0].Currency.str(), L"CNY");
  EXPECT_EQ(rows[0].CreateTime.str(), L"2026-12-01 10:00:00");
  // A mistyped number costs only its own field: "x" reads as 0 while the 20 beside it is kept.
  EXPECT_DOUBLE_EQ(rows[1].CashInValue, 0);
  EXPECT_DOUBLE_EQ(rows[1].CashOutValue, 20);
  EXPECT_TRUE(rows[1].Currency.IsEmpty());
  // The empty object is kept as a row of zeros, not skipped like the null before it.
  EXPECT_TRUE(IsEmptyFundStatement(rows[2]));
  // The other numbers of a cash row stay 0 even when the element carries them.
  EXPECT_DOUBLE_EQ(ReadCashFlowRows(ReplyDocument(Reply({{"Params", {{{"Equity", 5}}}}})))[0].Equity, 0);

  // The shared shapes include the text "[]", which must not be parsed into an array.
  for (const json &reply : kNoListReplies) EXPECT_TRUE(ReadCashFlowRows(ReplyDocument(reply)).empty()) << reply.dump();
  // The braces decide the JSON type: {{key, value}} becomes an object, while the extra pair in the
  // check above makes an array holding one object.
  EXPECT_TRUE(
      ReadCashFlowRows(ReplyDocument(Reply({{"Params", {{"CashInValue", 1}}}}))).empty());  // Params is an object
  EXPECT_TRUE(ReadCashFlowRows(ReplyDocument(Reply(json::object()))).empty());              // no Params
}

// A complete element with all eleven keys well typed, so a test can spoil one key and blame the
// result on it. A char is stored as its integer code, 'S' as 83, which is why a text such as "B"
// counts as the wrong type for MatchSide.
json Fill(const char *time, const char *matchNo) {
  return {{"MatchTime", time},     {"ContractNo", "2501"},  {"CommodityNo", "cu"},        {"MatchSide", 'S'},
          {"PositionEffect", 'C'}, {"MatchPrice", 71230.5}, {"MatchQty", 3},             {"ContractName", "沪铜2501"},
          {"MatchNo", matchNo},    {"OrderId", "O-1"},      {"FeeValue", 12.25}};
}

// The fills go in as M1, M3, M2 with a stray 5 between them. Simply reversing the array would give
// M2, M3, M1, so only sorting by time passes.
TEST(HistoryFillsReply, ReadsEveryKeyAndShowsTheNewestFirst) {
  const std::vector<TimedRow<CDealsRow>> rows = ReadHistoryFillRows(ReplyDocument(Reply(json::array(
      {Fill("2026-12-01 9:00:00", "M1"), Fill("2026-12-03 9:00:00", "M3"), 5, Fill("2026-12-02 14:30:00", "M2")}))));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].row.MatchNo.str(), L"M3");
  EXPECT_EQ(rows[1].row.MatchNo.str(), L"M2");
  EXPECT_EQ(rows[2].row.MatchNo.str(), L"M1");
  // The sort key travels with the row and comes from the fill's own MatchTime. The hour has one
  // digit here, as in the replies.
  EXPECT_EQ(rows[0].time, OrderTimeKey(L"2026-12-03 9:00:00"));
  const CDealsRow &row = rows[0].row;
  EXPECT_EQ(row.MatchTime.str(), L"2026-12-03 9:00:00");
  // The commodity comes first and the number is appended: "cu" and "2501" give "cu2501".
  EXPECT_EQ(row.Contract.str(), L"cu2501");
  EXPECT_EQ(row.MatchSide, 'S');
  EXPECT_EQ(row.PositionEffect, 'C');
  EXPECT_DOUBLE_EQ(row.MatchPrice, 71230.5);
  EXPECT_EQ(row.MatchQty, 3);
  EXPECT_EQ(row.ContractName.str(), L"沪铜2501");
  EXPECT_EQ(row.OrderId.str(), L"O-1");
  EXPECT_FLOAT_EQ(row.FeeValue, 12.25f);
}

// Every field is checked in every case, so a bad key must empty its own field and leave its
// neighbours as Fill set them.
TEST(HistoryFillsReply, AMissingNullOrMistypedKeyLeavesItsFieldEmpty) {
  struct Case {
    const char *key;
    json value;  // null json with erase: the key is removed
    bool erase;
  };
  // MatchQty is listed twice. 1e12 is a valid JSON number but lies beyond 32 bits, and it has to
  // read as 0 rather than as a truncated quantity.
  const Case cases[] = {
      {"ContractNo", nullptr, true},  {"CommodityNo", nullptr, true}, {"MatchSide", "B", false},
      {"MatchQty", nullptr, false},   {"MatchPrice", "1.5", false},   {"FeeValue", true, false},
      {"ContractName", 5, false},     {"MatchNo", nullptr, true},     {"MatchQty", 1e12, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.key) + (c.erase ? " missing" : " " + c.value.dump()));
    json fill = Fill("2026-12-01 9:00:00", "M1");
    // Removing a key and setting it to null are different cases, and for the two halves of
    // Contract they give different results.
    if (c.erase)
      fill.erase(c.key);
    else
      fill[c.key] = c.value;
    const std::vector<TimedRow<CDealsRow>> rows = ReadHistoryFillRows(ReplyDocument(Reply(json::array({fill}))));
    ASSERT_EQ(rows.size(), 1u);
    const CDealsRow &row = rows[0].row;
    const std::string key = c.key;
    // Contract needs both of its keys. With either one missing the whole text is empty, never half
    // a code such as "cu" or "2501".
    EXPECT_EQ(row.Contract.IsEmpty(), key == "ContractNo" || key == "CommodityNo");
    EXPECT_EQ(row.MatchSide, key == "MatchSide" ? 0 : 'S');
    EXPECT_EQ(row.MatchQty, key == "MatchQty" ? 0 : 3);
    EXPECT_DOUBLE_EQ(row.MatchPrice, key == "MatchPrice" ? 0 : 71230.5);
    EXPECT_FLOAT_EQ(row.FeeValue, key == "FeeValue" ? 0 : 12.25f);
    EXPECT_EQ(row.ContractName.IsEmpty(), key == "ContractName");
    EXPECT_EQ(row.MatchNo.IsEmpty(), key == "MatchNo");
  }
  // Both keys present, the commodity null: the null reads as empty text.
  json fill = Fill("2026-12-01 9:00:00", "M1");
  // Unlike the erased key in the table, a null commodity still counts as present, so joining ""
  // and "2501" leaves "2501".
  fill["CommodityNo"] = nullptr;
  EXPECT_EQ(ReadHistoryFillRows(ReplyDocument(Reply(json::array({fill}))))[0].row.Contract.str(), L"2501");
  for (const json &reply : kNoListReplies)
    EXPECT_TRUE(ReadHistoryFillRows(ReplyDocument(reply)).empty()) << reply.dump();
}

// Rows keep the order of the array here; there is no sorting by time as there is for fills.
TEST(CloseDetailReply, ReadsEveryKeyInArrayOrderAndDefaultsTheRest) {
  const json full = {{"ExchangeNo", "SHFE"},          {"CommodityType", 'F'},   {"CommodityNo", "cu"},
                     {"ContractNo", "2501"},          {"ContractName", "沪铜"}, {"PositionAvgPrice", 71000.5},
                     {"ClosePrice", 71100},           {"CloseQty", 2},          {"CloseSide", 'S'},
                     {"TradeCurrency", "CNY"},        {"CloseProfit", 500.25},  {"PositionEffect", 'C'},
                     {"CloseMatchTime", "2026-12-01 10:00:00"}, {"CreateTime", "2026-12-01 10:00:01"},
                     {"OperationText", "平仓"}};
  json mistyped = full;
  // Swaps every type: texts become the number 1 and numbers the text "1". The char fields are
  // numbers in JSON, so they turn into texts as well.
  for (auto &[key, value] : mistyped.items()) value = value.is_string() ? json(1) : json("1");
  // Four elements give three rows: the text "x" is dropped, while the mistyped and the empty
  // object stay as rows 1 and 2.
  const std::vector<CCloseDetailRow> rows =
      ReadCloseDetailRows(ReplyDocument(Reply(json::array({full, "x", mistyped, json::object()}))));
  ASSERT_EQ(rows.size(), 3u);
  const CCloseDetailRow &row = rows[0];
  EXPECT_EQ(row.ExchangeNo.str(), L"SHFE");
  EXPECT_EQ(row.CommodityType, 'F');
  EXPECT_EQ(row.CommodityNo.str(), L"cu");
  EXPECT_EQ(row.ContractNo.str(), L"2501");
  EXPECT_EQ(row.ContractName.str(), L"沪铜");
  EXPECT_DOUBLE_EQ(row.PositionAvgPrice, 71000.5);
  EXPECT_DOUBLE_EQ(row.ClosePrice, 71100);
  EXPECT_DOUBLE_EQ(row.CloseQty, 2);
  EXPECT_EQ(row.CloseSide, 'S');
  EXPECT_EQ(row.TradeCurrency.str(), L"CNY");
  EXPECT_DOUBLE_EQ(row.CloseProfit, 500.25);
  EXPECT_EQ(row.PositionEffect, 'C');
  EXPECT_EQ(row.CloseMatchTime.str(), L"2026-12-01 10:00:00");
  EXPECT_EQ(row.CreateTime.str(), L"2026-12-01 10:00:01");
  EXPECT_EQ(row.OperationText.str(), L"平仓");
  // A wrong type and a missing key must end in the same defaults, so both rows go through the same
  // checks.
  for (const CCloseDetailRow &empty : {rows[1], rows[2]}) {
    EXPECT_TRUE(empty.ExchangeNo.IsEmpty());
    EXPECT_EQ(empty.CommodityType, 0);
    EXPECT_DOUBLE_EQ(empty.ClosePrice, 0);
    EXPECT_DOUBLE_EQ(empty.CloseQty, 0);
    EXPECT_TRUE(empty.OperationText.IsEmpty());
  }
  for (const json &reply : kNoListReplies)
    EXPECT_TRUE(ReadCloseDetailRows(ReplyDocument(reply)).empty()) << reply.dump();
}

// Follows the close detail test, but spoils the second element with nulls instead of swapped
// types.
TEST(HoldDetailReply, ReadsEveryKeyInArrayOrderAndDefaultsTheRest) {
  const json full = {{"PositionNo", "P1"},      {"ExchangeNo", "SHFE"},  {"CommodityType", 'F'},
                     {"CommodityNo", "cu"},     {"ContractNo", "2501"},  {"ContractName", "沪铜"},
                     {"PositionPrice", 71000},  {"PositionQty", 3},      {"MatchSide", 'B'},
                     {"PositionEffect", 'O'},   {"TradeCurrency", "CNY"}, {"MarginValue", 7000.5},
                     {"ContractSize", 5},       {"ContractCode", "cu2501"}, {"CommodityTickSize", 10},
                     {"TradeTime", "2026-12-01 9:00:00"}, {"CreateTime", "2026-12-01 9:00:01"},
                     {"PositionProfit", -150.5}};
  json nulls = full;
  // The keys stay and only their values become null, so the element is still an object and still
  // yields a row.
  for (auto &[key, value] : nulls.items()) value = nullptr;
  const std::vector<CHoldDetailRow> rows = ReadHoldDetailRows(ReplyDocument(Reply(json::array({full, nulls, 3}))));
  ASSERT_EQ(rows.size(), 2u);
  const CHoldDetailRow &row = rows[0];
  EXPECT_EQ(row.PositionNo.str(), L"P1");
  EXPECT_EQ(row.ExchangeNo.str(), L"SHFE");
  EXPECT_EQ(row.CommodityType, 'F');
  EXPECT_EQ(row.ContractNo.str(), L"2501");
  EXPECT_DOUBLE_EQ(row.PositionPrice, 71000);
  EXPECT_DOUBLE_EQ(row.PositionQty, 3);
  EXPECT_EQ(row.MatchSide, 'B');
  EXPECT_EQ(row.PositionEffect, 'O');
  EXPECT_DOUBLE_EQ(row.MarginValue, 7000.5);
  EXPECT_DOUBLE_EQ(row.ContractSize, 5);
  EXPECT_EQ(row.ContractCode.str(), L"cu2501");
  EXPECT_DOUBLE_EQ(row.CommodityTickSize, 10);
  EXPECT_EQ(row.TradeTime.str(), L"2026-12-01 9:00:00");
  EXPECT_EQ(row.CreateTime.str(), L"2026-12-01 9:00:01");
  EXPECT_DOUBLE_EQ(row.PositionProfit, -150.5);
  // Samples one text, one character and one number of the row read from nulls.
  EXPECT_TRUE(rows[1].PositionNo.IsEmpty());
  EXPECT_EQ(rows[1].MatchSide, 0);
  EXPECT_DOUBLE_EQ(rows[1].PositionQty, 0);
  for (const json &reply : kNoListReplies)
    EXPECT_TRUE(ReadHoldDetailRows(ReplyDocument(reply)).empty()) << reply.dump();
}

// Contracts is a single object despite its plural name. Its code is the commodity followed by the
// number, so "cu" and "2501" give "cu2501".
json Favourite(const char *commodity, const char *contractNo, bool isMain) {
  return {{"ExchangeNo", "SHFE"},
          {"CommodityType", 'F'},
          {"CommodityNo", commodity},
          {"IsMain", isMain},
          {"Contracts", {{"ContractNo", contractNo}, {"ContractCode", std::string(commodity) + contractNo}}}};
}

// An entry is taken whole or not at all: where the other lists default a bad field, a bad key here
// drops the element.
TEST(FavouritesReply, TakesWholeElementsAndSkipsEveryOtherOne) {
  struct Broken {
    const char *what;
    const char *key;
    json value;
  };
  // Each case replaces one key of an otherwise good element, so that key is the only ground for
  // dropping it. IsMain has to be a real bool; the number 1 is refused.
  const Broken broken[] = {
      {"exchange a number", "ExchangeNo", 1},     {"type a text", "CommodityType", "F"},
      {"type null", "CommodityType", nullptr},    {"commodity null", "CommodityNo", nullptr},
      {"is-main a number", "IsMain", 1},          {"contracts an array", "Contracts", json::array()},
      {"contracts a text", "Contracts", "2501"},  {"contract number missing", "Contracts", {{"ContractCode", "x"}}},
      {"contract code a number", "Contracts", {{"ContractNo", "2501"}, {"ContractCode", 2501}}},
  };
  // Thirteen elements are built in all: a good one, nine broken, one without IsMain, one text and
  // a last good one. Only the two good ones may come back.
  json data = json::array({Favourite("cu", "2501", false)});
  for (const Broken &b : broken) {
    // Uses a contract that neither good element has, so a broken one let through would show up in
    // the values as well as in the count.
    json element = Favourite("al", "2502", true);
    element[b.key] = b.value;
    data.push_back(element);
  }
  json missing = Favourite("al", "2502", true);
  missing.erase("IsMain");
  data.push_back(missing);
  data.push_back("not an object");
  // A good element at the end shows that reading goes on after the broken ones.
  data.push_back(Favourite("SR", "405", true));

  const auto entries = ReadFavouriteEntries(ReplyDocument(Reply(data)));
  ASSERT_TRUE(entries.has_value());
  ASSERT_EQ(entries->size(), 2u);
  const CFavouriteEntry &first = (*entries)[0];
  EXPECT_EQ(first.row.m_exchangeNo, L"SHFE");
  EXPECT_EQ(first.row.m_commodityNo, L"cu");
  EXPECT_EQ(first.row.m_commodityType, 'F');
  EXPECT_EQ(first.row.m_contractNo, L"cu2501");  // the table keeps the code
  EXPECT_EQ(first.row.m_isMain, 0);
  EXPECT_EQ(first.contractNo.str(), L"2501");    // the tree is searched by the number
  EXPECT_EQ((*entries)[1].row.m_contractNo, L"SR405");
  EXPECT_EQ((*entries)[1].row.m_isMain, 1);

  // An empty array is a valid, empty watch list and has a value; the shapes below it have none.
  EXPECT_TRUE(ReadFavouriteEntries(ReplyDocument(Reply(json::array())))->empty());
  for (const json &reply : kNoListReplies)
    EXPECT_FALSE(ReadFavouriteEntries(ReplyDocument(reply)).has_value()) << reply.dump();
}

}  // namespace
