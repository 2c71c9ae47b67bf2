// The process-wide position list: reading the positions reply, refusing a
// reply it cannot read whole, and the copies FindPositions hands out.
#include "Window/Adapter/PositionList.h"
#include "http/LogCapture.h"
#include "position_replies.h"
#include "support/reply_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using nlohmann::json;

namespace {

// PositionList outlives a single test, so it is emptied on both sides of each one. Records left by
// an earlier test cannot enter the expectations here, and none are handed on.
class PositionListTest : public ::testing::Test {
 protected:
  void SetUp() override { PositionList.clear(); }
  void TearDown() override { PositionList.clear(); }
};

// Reduces records to their numbers in list order, so one comparison checks count, order and
// identity together, for the list itself and for the copies FindPositions returns.
std::vector<std::wstring> Numbers(const std::vector<CPositionRecord> &positions) {
  std::vector<std::wstring> numbers;
  for (const CPositionRecord &p : positions) numbers.push_back(p.PositionNo.c_str());
  return numbers;
}

TEST_F(PositionListTest, AReplyReplacesTheListFieldByField) {
  // Without a record already present, a load that appended would pass as well as one that
  // replaces.
  PositionList.push_back(CPositionRecord());  // an earlier reply's
  json first = PositionElement("P1", 'B', 2, 3500.0);
  first["ContractName"] = "沪铜2101";
  first["CommodityTickSize"] = 0.5;
  first["ContractSize"] = 5;
  // Figures that could be mistaken for each other are given different values: 1 available against
  // a quantity of 2, and below a CreateTime one second after TradeTime. A field read from the
  // wrong key then fails.
  first["AvailableQty"] = 1;
  first["PositionEffect"] = 'O';
  first["TradeCurrency"] = "CNY";
  first["MarginValue"] = 1250.5;
  first["FeeValue"] = 3.2;
  first["PositionProfit"] = -40.5;
  first["PreClose"] = 3490.0;
  first["MarkFloat"] = 12.25;
  first["CalculatePrice"] = 3480.0;
  first["TradeTime"] = "2026-12-16 09:30:05";
  first["CreateTime"] = "2026-12-16 09:30:06";
  LoadPositionsJson(ReplyDocument(Reply({first, PositionElement("P2", 'S', 1, 3510.0)})));

  // Stops the test when the list is wrong, because the next line takes its first element.
  ASSERT_EQ(Numbers(PositionList), (std::vector<std::wstring>{L"P1", L"P2"}));
  // A reference into the list, valid only until the next load; the checks on it end before the
  // list is emptied below.
  const CPositionRecord &p = PositionList[0];
  EXPECT_EQ(p.Key.ExchangeNo, L"SHFE");
  EXPECT_EQ(p.Key.CommodityType, 'F');
  EXPECT_EQ(p.Key.CommodityNo, L"cu");
  EXPECT_EQ(p.Key.ContractNo, L"2101");
  EXPECT_EQ(p.Key.MatchSide, 'B');
  EXPECT_EQ(p.Key.CommodityTickSize, 0.5);
  EXPECT_EQ(p.Key.ContractSize, 5);
  EXPECT_EQ(p.Key.ContractName, L"沪铜2101");  // UTF-8 in, the same wide text out
  EXPECT_EQ(p.Key.ContractCode, L"cu2101");
  EXPECT_EQ(p.PositionPrice, 3500.0);
  EXPECT_EQ(p.PositionQty, 2);
  EXPECT_EQ(p.AvailableQty, 1);
  EXPECT_EQ(p.PositionEffect, 'O');
  EXPECT_EQ(p.TradeCurrency, L"CNY");
  EXPECT_EQ(p.MarginValue, 1250.5);
  // The comparison is exact, without tolerance, so the figure has to arrive unrounded.
  EXPECT_EQ(p.FeeValue, 3.2);
  EXPECT_EQ(p.PositionProfit, -40.5);
  EXPECT_EQ(p.PreClose, 3490.0);
  EXPECT_EQ(p.MarkFloat, 12.25);
  EXPECT_EQ(p.CalculatePrice, 3480.0);
  EXPECT_EQ(p.TradeTime, L"2026-12-16 09:30:05");
  EXPECT_EQ(p.CreateTime, L"2026-12-16 09:30:06");

  // An empty "data", or null, empties the list.
  LoadPositionsJson(ReplyDocument(json{{"code", 0}, {"data", json::array()}}));
  EXPECT_TRUE(PositionList.empty());
  // The list is empty at this point, so a record is put back to give the null case something to
  // remove.
  PositionList.push_back(CPositionRecord());
  LoadPositionsJson(ReplyDocument(json{{"code", 0}, {"data", nullptr}}));
  EXPECT_TRUE(PositionList.empty());
}

TEST_F(PositionListTest, AbsentOrNullOptionalFiguresReadZero) {
  // Three keys, each once absent and once null, make six replies. Nothing is cleared between them,
  // as every load replaces the list.
  for (const char *key : {"AvailableQty", "MarkFloat", "CalculatePrice"}) {
    for (bool null : {false, true}) {
      json element = PositionElement("P1", 'B', 2, 3500.0);
      // Non-zero values in all three, so that a zero can come only from the key under test, and
      // the other two show that they were still read.
      element["AvailableQty"] = 2;
      element["MarkFloat"] = 7.5;
      element["CalculatePrice"] = 3501.0;
      if (null) {
        element[key] = nullptr;
      } else {
        element.erase(key);
      }
      LoadPositionsJson(ReplyDocument(Reply({element})));
      ASSERT_EQ(PositionList.size(), 1u) << key;
      const CPositionRecord &p = PositionList[0];
      // Wrapping the key in std::string compares the text; two plain character pointers would be
      // compared by address.
      EXPECT_EQ(p.AvailableQty, std::string(key) == "AvailableQty" ? 0 : 2) << key << null;
      EXPECT_EQ(p.MarkFloat, std::string(key) == "MarkFloat" ? 0 : 7.5) << key << null;
      EXPECT_EQ(p.CalculatePrice, std::string(key) == "CalculatePrice" ? 0 : 3501.0) << key << null;
    }
  }
}

TEST_F(PositionListTest, AReplyItCannotReadWholeLeavesTheListAndLogsOnce) {
  // P1 is loaded once and has to survive every case below, since it is not loaded again between
  // them.
  LoadPositionsJson(ReplyDocument(Reply({PositionElement("P1", 'B', 2, 3500.0)})));
  ASSERT_EQ(PositionList.size(), 1u);

  // Starts from a complete element and takes away one key, so a refusal can be put down to that
  // key alone.
  auto without = [](const char *key) {
    json e = PositionElement("P9", 'B', 1, 1.0);
    e.erase(key);
    return e;
  };
  // Same idea with the key kept and its value replaced by one of the wrong kind or size.
  auto with = [](const char *key, json value) {
    json e = PositionElement("P9", 'B', 1, 1.0);
    e[key] = std::move(value);
    return e;
  };
  // The first case puts a good P8 before the faulty element, so a load that stored elements as it
  // went would show P8. The quantity 5000000000 is above 4294967295, the largest 32-bit value even
  // without a sign. Optional figures may be absent or null, but a text in their place still
  // refuses the whole reply.
  const struct {
    const char *what;
    json reply;
  } cases[] = {
      {"no PositionNo", Reply({PositionElement("P8", 'S', 1, 1.0), without("PositionNo")})},
      {"no FeeValue", Reply({without("FeeValue")})},
      {"no TradeTime", Reply({without("TradeTime")})},
      {"a text for a number", Reply({with("PositionPrice", "3500")})},
      {"a number for a text", Reply({with("ContractNo", 2101)})},
      {"null where a text belongs", Reply({with("ContractName", nullptr)})},
      {"a quantity beyond 32 bits", Reply({with("PositionQty", 5000000000LL)})},
      {"a text for an optional number", Reply({with("MarkFloat", "1.5")})},
      {"an element that is no object", Reply({json::array({1, 2})})},
      {"\"data\" an object", json{{"code", 0}, {"data", PositionElement("P9", 'B', 1, 1.0)}}},
      {"no \"data\"", json{{"code", 0}}},
      {"no object at all", json::array()},
  };
  for (const auto &c : cases) {
    LogCapture log;
    LoadPositionsJson(ReplyDocument(c.reply));
    EXPECT_EQ(Numbers(PositionList), std::vector<std::wstring>{L"P1"}) << c.what;
    // Exactly one error per reply: neither silence nor a line for each element.
    EXPECT_EQ(log.CountErrors("positions reply not taken"), 1) << c.what;
  }
}

TEST_F(PositionListTest, FindPositionsCopiesBothSidesOfOneContractUngrouped) {
  // Differs from P1 in the exchange alone, as P5 below does in the contract number, so each proves
  // that its own field takes part in the match.
  json otherExchange = PositionElement("P4", 'B', 1, 3500.0);
  otherExchange["ExchangeNo"] = "INE";
  json otherContract = PositionElement("P5", 'B', 1, 3500.0);
  otherContract["ContractNo"] = "2102";
  // The strangers stand between the matches: P1, P4, P2, P5, P3. The result has to skip them and
  // keep the list's order.
  LoadPositionsJson(
      ReplyDocument(Reply({PositionElement("P1", 'B', 2, 3500.0), otherExchange, PositionElement("P2", 'S', 1, 3510.0),
                           otherContract, PositionElement("P3", 'B', 3, 3510.0)})));
  // No side is passed, so the bought P1 and P3 and the sold P2 all belong to the result.
  std::vector<CPositionRecord> found = FindPositions(L"SHFE", 'F', L"cu", L"2101");
  EXPECT_EQ(Numbers(found), (std::vector<std::wstring>{L"P1", L"P2", L"P3"}));
  // P1 and P3 share contract and side and differ in price; merged, they would give 2 + 3 = 5.
  EXPECT_EQ(found[2].PositionQty, 3);  // not merged with P1
  found[0].PositionQty = 99;           // a copy
  EXPECT_EQ(PositionList[0].PositionQty, 2);
  // Only the commodity type differs from the search above, and a search without a match returns an
  // empty vector.
  EXPECT_TRUE(FindPositions(L"SHFE", 'O', L"cu", L"2101").empty());
}

}  // namespace
