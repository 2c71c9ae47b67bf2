// The start-up screen's reading of its replies: the shared envelope, the
// key-to-column mapping of the code tables, unreadable replies, and the
// choice of a quote server.
#include "Window/LoginDlgReplies.h"

#include "support/reply_document.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Each row gives a body and the kind and message it must read as. An envelope counts as readable
// only if it is a JSON object with an integer "code" and a "msg" that is text or absent; anything
// else, an empty or null body included, reads as kTimeOut. Code 0 is then kAccepted, and another
// code such as 5 or -1 is kRefused.
TEST(LoginReplyTest, ReadsTheEnvelopeOfEveryReply) {
  struct Case {
    const char *body;
    LoginReplyKind kind;
    std::wstring message;
  };
  // The message is filled only for a refusal: the accepted row carries "ok" and still expects an
  // empty one. The row with code 1 and msg 7 shows that a mistyped "msg" outweighs the code,
  // giving kTimeOut instead of kRefused.
  const Case cases[] = {
      {"", LoginReplyKind::kTimeOut, L""},
      {nullptr, LoginReplyKind::kTimeOut, L""},
      {"<html>502</html>", LoginReplyKind::kTimeOut, L""},
      {"[0]", LoginReplyKind::kTimeOut, L""},
      {R"({"msg":"ok","data":[]})", LoginReplyKind::kTimeOut, L""},  // no "code"
      {R"({"code":"0","msg":"ok"})", LoginReplyKind::kTimeOut, L""},
      {R"({"code":1,"msg":7})", LoginReplyKind::kTimeOut, L""},
      {R"({"code":5,"msg":"交易所维护中"})", LoginReplyKind::kRefused, L"交易所维护中"},
      {R"({"code":-1})", LoginReplyKind::kRefused, L""},
      {R"({"code":0,"msg":"ok"})", LoginReplyKind::kAccepted, L""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.body != nullptr ? c.body : "(null)");
    LoginReply reply = ReadLoginReply(c.body);
    EXPECT_EQ(reply.kind, c.kind);
    EXPECT_EQ(reply.message, c.message);
  }
  // An accepted reply may lack "data"; it then reads as null, a value the list readers take as an
  // empty list.
  EXPECT_TRUE(ReadLoginReply(R"({"code":0})").data.IsNull());
  const LoginReply dated = ReadLoginReply(R"({"code":0,"data":"2024-01-01"})");
  // Stops the test here if the data is not text, since GetString may be called only on a string
  // value.
  ASSERT_TRUE(dated.data.IsString());
  EXPECT_STREQ(dated.data.GetString(), "2024-01-01");
}

// Text is copied to the output and null data succeeds with an empty time, while a number is
// refused even when its digits look like a date.
TEST(LoginReplyTest, UpdateTimeIsTheDataText) {
  // Starts non-empty so that a reader leaving its output untouched would be noticed.
  std::wstring time = L"old";
  ASSERT_TRUE(ReadUpdateTime(ReplyDocument(json("2024-01-01 08:00:00")), &time));
  EXPECT_EQ(time, L"2024-01-01 08:00:00");
  ASSERT_TRUE(ReadUpdateTime(ReplyDocument(json()), &time));
  EXPECT_EQ(time, L"");
  EXPECT_FALSE(ReadUpdateTime(ReplyDocument(json(20240101)), &time));
}

// Records keep the order of the reply. The status key is spelled "UpdataStatus" in the data, so
// the reader has to look it up in exactly that spelling.
TEST(LoginReplyTest, MapsExchangesByTheirKeys) {
  std::vector<CExchangeRecord> exchanges;
  ASSERT_TRUE(ReadExchanges(ReplyDocument(R"([
      {"Id":3,"ExchangeNo":"SHFE","ExchangeName":"上海期货交易所","UpdateTime":"2024-01-01","UpdataStatus":1,"OrderNum":2},
      {"Id":4,"ExchangeNo":"DCE"}])"),
                            &exchanges));
  ASSERT_EQ(exchanges.size(), 2u);
  EXPECT_EQ(exchanges[0].m_id, 3);
  EXPECT_EQ(exchanges[0].m_exchangeNo, L"SHFE");
  EXPECT_EQ(exchanges[0].m_exchangeName, L"上海期货交易所");
  EXPECT_EQ(exchanges[0].m_updateTime, L"2024-01-01");
  EXPECT_EQ(exchanges[0].m_updateStatus, 1);
  EXPECT_EQ(exchanges[0].m_orderNum, 2);
  // Absent keys read as 0 and empty.
  EXPECT_EQ(exchanges[1].m_exchangeName, L"");
  EXPECT_EQ(exchanges[1].m_orderNum, 0);
}

TEST(LoginReplyTest, MapsCommoditiesAndContractsByTheirKeys) {
  // The reply nests contracts inside their commodity. "TradeTime" is itself JSON held in a string:
  // the backslashes are JSON escapes, gone once the text is parsed.
  const json data = json::parse(R"([
    {"ID":11,"CommodityId":110,"ExchangeNo":"SHFE","CommodityType":70,"CommodityNo":"cu","ShortName":"沪铜",
     "CommodityEngName":"Copper","TradeCurrency":"CNY","ContractSize":5,"OpenCloseMode":1,"StrikePriceTimes":1.5,
     "CommodityTickSize":10,"TradeTime":"[{\"Start\":\"09:00\",\"End\":\"10:15\"}]","MfContract":21,
     "UpdateTime":"2024-01-02","UpdataStatus":1,"OrderNum":3,
     "Contracts":[
       {"Id":21,"Commodity":11,"ContractCode":"cu2401ABCDEFGHIJ","ContractExpDate":"2024-01-15",
        "ContractName":"铜2401","ShortName":"沪铜01","ContractNo":"2401","ContractType":1,
        "FirstNoticeDate":"2024-01-10","LastTradeDate":"2024-01-15","PreClose":68250.9,"TrCount":4,
        "UpdataStatus":2,"UpdateTime":"2024-01-03"},
       {"Id":22,"Commodity":11,"ContractCode":"cu2402","ContractName":"铜2402","ShortName":""}]},
    {"ID":12,"CommodityNo":"al"}])");
  std::vector<CCommodityReply> commodities;
  ASSERT_TRUE(ReadCommodities(ReplyDocument(data), &commodities));
  ASSERT_EQ(commodities.size(), 2u);

  const CCategoryRecord &cu = commodities[0].commodity;
  EXPECT_EQ(cu.m_id, 11);  // "ID" in upper case
  EXPECT_EQ(cu.m_commodityId, 110);
  EXPECT_EQ(cu.m_exchangeNo, L"SHFE");
  // The number 70 is taken as a character code, which is 'F' in ASCII.
  EXPECT_EQ(cu.m_commodityType, 'F');
  EXPECT_EQ(cu.m_commodityNo, L"cu");
  // The commodity's name comes from "ShortName".
  EXPECT_EQ(cu.m_commodityName, L"沪铜");
  EXPECT_EQ(cu.m_commodityEngName, L"Copper");
  EXPECT_EQ(cu.m_tradeCurrency, L"CNY");
  EXPECT_EQ(cu.m_contractSize, 5);
  EXPECT_EQ(cu.m_openCloseMode, 1);
  EXPECT_EQ(cu.m_strikePriceTimes, 1.5);
  EXPECT_EQ(cu.m_tickSize, 10);
  // The trading hours stay as text; the reader does not take the inner JSON apart.
  EXPECT_EQ(cu.m_tradeTime, L"[{\"Start\":\"09:00\",\"End\":\"10:15\"}]");
  EXPECT_EQ(cu.m_mainContractId, 21);
  EXPECT_EQ(cu.m_updateTime, L"2024-01-02");
  EXPECT_EQ(cu.m_updateStatus, 1);
  EXPECT_EQ(cu.m_orderNum, 3);

  ASSERT_EQ(commodities[0].contracts.size(), 2u);
  const CContractRecord &first = commodities[0].contracts[0];
  EXPECT_EQ(first.m_id, 21);
  // Refers to the commodity's "ID", 11, not to its "CommodityId", 110.
  EXPECT_EQ(first.m_commodity, 11);
  EXPECT_EQ(first.m_contractCode, L"cu2401ABCDEFGHIJ");  // 16 characters, kept whole
  EXPECT_EQ(first.m_expiryDate, L"2024-01-15");
  EXPECT_EQ(first.m_contractName, L"沪铜01");  // a non-empty "ShortName" wins
  EXPECT_EQ(first.m_contractNo, L"2401");
  EXPECT_EQ(first.m_contractType, 1);
  EXPECT_EQ(first.m_firstNoticeDate, L"2024-01-10");
  EXPECT_EQ(first.m_lastTradeDate, L"2024-01-15");
  // The fraction is cut off, not rounded: 68250.9 gives 68250, where rounding would give 68251.
  EXPECT_EQ(first.m_preClose, 68250);  // read as an integer
  EXPECT_EQ(first.m_trCount, 4);
  EXPECT_EQ(first.m_updateStatus, 2);
  EXPECT_EQ(first.m_updateTime, L"2024-01-03");
  EXPECT_EQ(commodities[0].contracts[1].m_contractName, L"铜2402");  // an empty one does not

  EXPECT_EQ(commodities[1].commodity.m_id, 12);
  EXPECT_TRUE(commodities[1].contracts.empty());  // no "Contracts"
}

TEST(LoginReplyTest, AbsentDataIsAnEmptyList) {
  std::vector<CExchangeRecord> exchanges;
  std::vector<CCommodityReply> commodities;
  std::vector<CQuoteServerRecord> servers;
  EXPECT_TRUE(ReadExchanges(ReplyDocument(json()), &exchanges));
  EXPECT_TRUE(ReadCommodities(ReplyDocument(json()), &commodities));
  EXPECT_TRUE(ReadQuoteServers(ReplyDocument(json()), &servers));
  EXPECT_TRUE(exchanges.empty() && commodities.empty() && servers.empty());
}

// One bad value fails the whole list, so a caller has to check the result before using the
// records.
TEST(LoginReplyTest, AKeyOfAnotherTypeMakesTheReplyUnreadable) {
  // The last row's 4294967296 is 2^32: cut to 32 bits it would become 0 and pass for an ordinary
  // order number, so the range has to be checked before narrowing.
  const char *exchangeLists[] = {
      R"({"Id":1})",                    // data not an array
      R"([1])",                         // element not an object
      R"([{"Id":"1"}])",                // id as a text
      R"([{"Id":1,"ExchangeNo":5}])",   // text as a number
      R"([{"Id":1,"OrderNum":4294967296}])",  // outside the column's range
  };
  for (const char *text : exchangeLists) {
    SCOPED_TRACE(text);
    std::vector<CExchangeRecord> exchanges;
    EXPECT_FALSE(ReadExchanges(ReplyDocument(text), &exchanges));
  }
  // The faults sit at both levels: a mistyped key in a single nested contract is enough to refuse
  // the commodities around it.
  const char *commodityLists[] = {
      R"([{"ID":1,"Contracts":{}}])",
      R"([{"ID":1,"ContractSize":"5"}])",
      R"([{"ID":1,"Contracts":[{"Id":2,"PreClose":"3"}]}])",
      R"([{"ID":1,"Contracts":[{"Id":2,"ShortName":1}]}])",
  };
  for (const char *text : commodityLists) {
    SCOPED_TRACE(text);
    std::vector<CCommodityReply> commodities;
    EXPECT_FALSE(ReadCommodities(ReplyDocument(text), &commodities));
  }
  std::vector<CQuoteServerRecord> servers;
  // The port must arrive as a number, although the record then holds it as text.
  EXPECT_FALSE(ReadQuoteServers(ReplyDocument(R"([{"QuoteHost":"h","QuotePort":"9000"}])"), &servers));
  EXPECT_FALSE(ReadQuoteServers(ReplyDocument(R"([{"QuoteHost":1,"QuotePort":9000}])"), &servers));
}

// Every entry has its own host and port, so an address joined from two entries matches none of the
// expected ones. EXPECT_TRUE is used because the ASSERT macros cannot return from a function that
// yields a value.
std::vector<CQuoteServerRecord> ThreeServers() {
  std::vector<CQuoteServerRecord> servers;
  EXPECT_TRUE(ReadQuoteServers(ReplyDocument(R"([
      {"Id":1,"Name":"一","QuoteHost":"10.0.0.1","QuotePort":9001},
      {"Id":2,"Name":"二","QuoteHost":"10.0.0.2","QuotePort":9002},
      {"Id":3,"Name":"三","QuoteHost":"quote.example","QuotePort":9003}])"),
                               &servers));
  return servers;
}

TEST(QuoteAddressTest, ReadsEachServerAndJoinsHostAndPortOfOneEntry) {
  const std::vector<CQuoteServerRecord> servers = ThreeServers();
  ASSERT_EQ(servers.size(), 3u);
  EXPECT_EQ(servers[2].Id, 3);
  EXPECT_EQ(servers[2].Name, L"三");
  EXPECT_EQ(servers[2].port, L"9003");
  const std::wstring expected[] = {L"tcp://10.0.0.1:9001", L"tcp://10.0.0.2:9002", L"tcp://quote.example:9003"};
  for (size_t pick = 0; pick < 3; ++pick) {
    EXPECT_EQ(PickQuoteAddress(servers, [pick](size_t count) {
                EXPECT_EQ(count, 3u);
                return pick;
              }),
              expected[pick]);
  }
}

TEST(QuoteAddressTest, TheUniformChoiceTakesTheOnlyEntryAndReachesEveryEntry) {
  // An empty list gives an empty address, so there is no entry to draw from and no failure to
  // handle.
  EXPECT_EQ(PickQuoteAddress({}), L"");
  std::vector<CQuoteServerRecord> one = ThreeServers();
  one.resize(1);
  // Repeated because the choice is random: a draw that could reach past the single entry might
  // pass once by luck.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(PickQuoteAddress(one), L"tcp://10.0.0.1:9001");

  const std::vector<CQuoteServerRecord> servers = ThreeServers();
  const std::set<std::wstring> valid = {L"tcp://10.0.0.1:9001", L"tcp://10.0.0.2:9002", L"tcp://quote.example:9003"};
  std::set<std::wstring> seen;
  // Missing an entry in 300 fair draws has a chance of about 1e-52.
  for (int i = 0; i < 300; ++i) {
    const std::wstring address = PickQuoteAddress(servers);
    // Stops at the first address outside the list, so the final comparison can fail only because
    // some entry was never drawn.
    ASSERT_EQ(valid.count(address), 1u) << i;
    seen.insert(address);
  }
  EXPECT_EQ(seen, valid);
}

}  // namespace
