/*
 * Plays the front's side of the protocol and checks which callbacks the trader API makes for each
 * package, and with what contents. A test connects through the fixture, sends encoded packages
 * over link 0, waits on the recording callback object and then inspects a copy of its calls.
 * Packages on one link are expected to be handled in the order sent, so several tests end with a
 * known package and treat its callback as proof that the earlier ones are done. The answer table
 * drives both the good and the error case for each answer command.
 */
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <win32/codepage_string.h>

#include <memory>

#include "FieldLayout.h"
#include "ThostFtdcUserApiProto.pb.h"
#include "trader_fixture.h"
#include "wire_messages.h"

namespace {

using google::protobuf::Message;

// "成功" in code page 936.
const std::string kSuccess = "\xB3\xC9\xB9\xA6";

// One answer command: the structure it carries, the callback it reaches and
// the last flag of a good answer.
struct AnswerCase {
  // The good-answer and error tests both send this command; the structure name matters only to the
  // good one, since an error answer carries text instead.
  int32_t command;
  std::string_view structure;
  std::string callback;
  bool last;
};

// Both table-driven tests send the cases in this order and match recorded call i with case i, so a
// new row needs no other change. Queries with two commands have a plain row with last false and a
// "Last" row with last true; depth market data has a single command, which is already the last.
const std::vector<AnswerCase> &Answers_() {
  static const std::vector<AnswerCase> cases = {
      {kCtpRspAuthenticate, "CThostFtdcRspAuthenticateField", "OnRspAuthenticate", true},
      {kCtpRspUserLogin, "CThostFtdcRspUserLoginField", "OnRspUserLogin", true},
      {kCtpRspUserPasswordUpdate, "CThostFtdcUserPasswordUpdateField", "OnRspUserPasswordUpdate", true},
      {kCtpRspOrderInsert, "CThostFtdcInputOrderField", "OnRspOrderInsert", true},
      {kCtpRspOrderAction, "CThostFtdcInputOrderActionField", "OnRspOrderAction", true},
      {kCtpRspQryOrder, "CThostFtdcOrderField", "OnRspQryOrder", false},
      {kCtpRspQryOrderLast, "CThostFtdcOrderField", "OnRspQryOrder", true},
      {kCtpRspQryTrade, "CThostFtdcTradeField", "OnRspQryTrade", false},
      {kCtpRspQryTradeLast, "CThostFtdcTradeField", "OnRspQryTrade", true},
      {kCtpRspQryInvestorPosition, "CThostFtdcInvestorPositionField", "OnRspQryInvestorPosition", false},
      {kCtpRspQryInvestorPositionLast, "CThostFtdcInvestorPositionField", "OnRspQryInvestorPosition", true},
      {kCtpRspQryInstrumentMarginRate, "CThostFtdcInstrumentMarginRateField", "OnRspQryInstrumentMarginRate", false},
      {kCtpRspQryInstrumentMarginRateLast, "CThostFtdcInstrumentMarginRateField", "OnRspQryInstrumentMarginRate",
       true},
      {kCtpRspQryInstrumentCommissionRate, "CThostFtdcInstrumentCommissionRateField",
       "OnRspQryInstrumentCommissionRate", false},
      {kCtpRspQryInstrumentCommissionRateLast, "CThostFtdcInstrumentCommissionRateField",
       "OnRspQryInstrumentCommissionRate", true},
      {kCtpRspQryExchange, "CThostFtdcExchangeField", "OnRspQryExchange", false},
      {kCtpRspQryExchangeLast, "CThostFtdcExchangeField", "OnRspQryExchange", true},
      {kCtpRspQryProduct, "CThostFtdcProductField", "OnRspQryProduct", false},
      {kCtpRspQryProductLast, "CThostFtdcProductField", "OnRspQryProduct", true},
      {kCtpRspQryInstrument, "CThostFtdcInstrumentField", "OnRspQryInstrument", false},
      {kCtpRspQryInstrumentLast, "CThostFtdcInstrumentField", "OnRspQryInstrument", true},
      {kCtpRspQryDepthMarketData, "CThostFtdcDepthMarketDataField", "OnRspQryDepthMarketData", true},
      {kCtpRspQryInvestorPositionDetail, "CThostFtdcInvestorPositionDetailField", "OnRspQryInvestorPositionDetail",
       false},
      {kCtpRspQryInvestorPositionDetailLast, "CThostFtdcInvestorPositionDetailField",
       "OnRspQryInvestorPositionDetail", true},
      {kCtpRspQryTradingAccount, "CThostFtdcTradingAccountField", "OnRspQryTradingAccount", false},
      {kCtpRspQryTradingAccountLast, "CThostFtdcTradingAccountField", "OnRspQryTradingAccount", true},
  };
  return cases;
}

// A message with every field set to a distinct value that fits its member,
// and the structure the callback must then receive.
std::unique_ptr<Message> FillMessage(const StructInfo &s, std::string *structure) {
  auto message = NewMessage(s.name);
  // Starting from zeros gives the expected bytes for terminating zeros and for padding between
  // members. The later comparison covers the whole structure, so the library's structure must have
  // zeros there too.
  structure->assign(s.size, '\0');
  const auto *d = message->GetDescriptor();
  const auto *refl = message->GetReflection();
  for (size_t i = 0; i < s.members.size(); ++i) {
    const MemberInfo &m = s.members[i];
    char *at = structure->data() + m.offset;
    // Looked up by name, so the pairing does not depend on the field order in the schema.
    const auto *f = d->FindFieldByName(std::string(m.name));
    switch (m.kind) {
      case MemberKind::kText: {
        // As long as the member holds with its terminating zero.
        const std::string text(m.size - 1, 'a' + static_cast<char>(i % 26));
        // An 11-byte member gets ten letters; its last byte keeps the zero from the assign above.
        refl->SetString(message.get(), f, text);
        std::memcpy(at, text.data(), text.size());
        break;
      }
      case MemberKind::kChar:
        // The message carries a character as an int32, while the structure holds it in one byte.
        // The values stay within 'A' to 'Z', so narrowing loses nothing.
        refl->SetInt32(message.get(), f, 'A' + static_cast<int>(i % 26));
        *at = static_cast<char>('A' + i % 26);
        break;
      case MemberKind::kInteger: {
        // Index 0 gives -100, index 14 gives -2 and index 15 gives 5, so both signs can occur.
        // Zero cannot, as 100 is not a multiple of 7, and a member left unset would therefore
        // show.
        const int value = 7 * static_cast<int>(i) - 100;
        refl->SetInt32(message.get(), f, value);
        std::memcpy(at, &value, sizeof(value));
        break;
      }
      case MemberKind::kFloating: {
        // Multiples of 0.25 this small are exact in binary, for example 1.75 at index 3, so
        // comparing bytes is the same as comparing values.
        const double value = 0.25 * static_cast<double>(i) + 1.0;
        refl->SetDouble(message.get(), f, value);
        std::memcpy(at, &value, sizeof(value));
        break;
      }
    }
  }
  return message;
}

std::string Gbk(const std::wstring &wide) { return WideToMultiByte(936, wide); }

TEST_F(TraderTest, EveryAnswerReachesItsCallbackWithItsStructureAndLastFlag) {
  Connect();
  std::vector<std::string> expected;
  int32_t requestId = 100;
  for (const AnswerCase &c : Answers_()) {
    // The slot is added before the call so that FillMessage can write into it. The pointer from
    // back() is used only during that call, because the next emplace_back may move the strings.
    expected.emplace_back();
    auto message = FillMessage(LayoutOf(c.structure), &expected.back());
    // Request IDs run 100, 101, 102 and so on, which lets the checks tie answer i to 100 + i and
    // detect a lost or reordered package.
    m_front.Send(0, c.command, requestId++, *message);
  }
  ASSERT_TRUE(m_spi.WaitFor([&] { return m_spi.Answers().size() == Answers_().size(); }));
  const auto answers = m_spi.Answers();
  for (size_t i = 0; i < answers.size(); ++i) {
    const AnswerCase &c = Answers_()[i];
    SCOPED_TRACE(c.command);
    EXPECT_EQ(answers[i].name, c.callback);
    EXPECT_EQ(answers[i].last, c.last);
    EXPECT_EQ(answers[i].requestId, static_cast<int>(100 + i));
    ASSERT_TRUE(answers[i].hasInfo);
    EXPECT_EQ(answers[i].info.ErrorID, 0);
    EXPECT_EQ(std::string(answers[i].info.ErrorMsg), kSuccess);
    ASSERT_TRUE(answers[i].hasField);
    // Compares the complete structure, padding included, so a value written at a wrong offset or
    // past its member's end fails even if its text reads correctly.
    EXPECT_EQ(answers[i].field, expected[i]);
  }
  EXPECT_EQ(m_spi.Count("OnFrontDisconnected"), 0u);
}

TEST_F(TraderTest, ErrorAnswersCarryNoStructureAndTheConvertedText) {
  Connect();
  // 200 bytes of UTF-8: 66 three-byte characters and two letters.
  std::string utf8;
  for (int i = 0; i < 66; ++i) utf8 += "\xE9\x94\x99";  // 错
  utf8 += "ab";
  ASSERT_EQ(utf8.size(), 200u);
  std::string expectedText;  // cut after the last whole character within 80 bytes
  // Each of these characters takes two bytes in code page 936, so 40 of them fill exactly 80 bytes
  // and leave the last of ErrorMsg's 81 bytes for the terminating zero. The uncut text would need
  // 66 * 2 + 2 = 134 bytes.
  for (int i = 0; i < 40; ++i) expectedText += Gbk(L"错");

  int32_t errorCode = 1000;
  for (const AnswerCase &c : Answers_()) {
    // The request ID is the negated error code, -1000 for the first case, so the checks also show
    // that a negative ID keeps its sign and is not mixed up with the code.
    m_front.Send(0, c.command, -errorCode, utf8, errorCode);
    ++errorCode;
  }
  ASSERT_TRUE(m_spi.WaitFor([&] { return m_spi.Answers().size() == Answers_().size(); }));
  const auto answers = m_spi.Answers();
  for (size_t i = 0; i < answers.size(); ++i) {
    SCOPED_TRACE(Answers_()[i].command);
    EXPECT_EQ(answers[i].name, Answers_()[i].callback);
    EXPECT_FALSE(answers[i].hasField);
    EXPECT_TRUE(answers[i].last);  // also for the first command of a pair
    EXPECT_EQ(answers[i].info.ErrorID, static_cast<int>(1000 + i));
    EXPECT_EQ(answers[i].requestId, -static_cast<int>(1000 + i));
    const char *msg = answers[i].info.ErrorMsg;
    // The terminator must be found inside the array before msg is turned into a string; otherwise
    // that conversion would read past the member.
    ASSERT_NE(std::memchr(msg, '\0', sizeof(answers[i].info.ErrorMsg)), nullptr);
    EXPECT_EQ(std::string(msg), expectedText);
  }
}

TEST_F(TraderTest, ShortErrorTextArrivesWhole) {
  Connect();
  // Twelve bytes of UTF-8 for four characters become eight in code page 936, well below the limit,
  // so nothing may be cut.
  m_front.Send(0, kCtpRspUserLogin, 3, "\xE5\xAF\x86\xE7\xA0\x81\xE9\x94\x99\xE8\xAF\xAF", 12);  // 密码错误
  ASSERT_TRUE(m_spi.WaitForCount("OnRspUserLogin", 1));
  const auto answer = m_spi.Answers().at(0);
  EXPECT_EQ(answer.info.ErrorID, 12);
  EXPECT_EQ(std::string(answer.info.ErrorMsg), Gbk(L"密码错误"));
}

TEST_F(TraderTest, NamesArriveInTheSystemCodePageAndOtherTextsAsSent) {
  Connect();
  echoStruct::CThostFtdcExchangeField exchange;
  exchange.set_exchangeid("SHFE");
  exchange.set_exchangename("上海期货交易所");
  echoStruct::CThostFtdcProductField product;
  product.set_productname("螺纹钢");
  echoStruct::CThostFtdcInstrumentField instrument;
  instrument.set_instrumentname("螺纹钢2410");
  echoStruct::CThostFtdcOrderField order;
  order.set_statusmsg("全部成交");
  m_front.Send(0, kCtpRspQryExchangeLast, 1, exchange);
  m_front.Send(0, kCtpRspQryProductLast, 2, product);
  m_front.Send(0, kCtpRspQryInstrumentLast, 3, instrument);
  m_front.Send(0, kCtpRtnOrder, 0, order);
  // The order push counts as an answer here, because Answers() leaves out only the two connection
  // events.
  ASSERT_TRUE(m_spi.WaitFor([&] { return m_spi.Answers().size() == 4; }));
  const auto answers = m_spi.Answers();
  // Copies the recorded bytes into a real structure so that members can be read by name. The size
  // comes from the target, so the call must have recorded the same structure type.
  auto as = [](const SpiCall &call, auto *field) {
    std::memcpy(field, call.field.data(), sizeof(*field));
    return field;
  };
  CThostFtdcExchangeField e;
  EXPECT_EQ(std::string(as(answers[0], &e)->ExchangeName), Gbk(L"上海期货交易所"));
  // Reads the structure that the as() call in the previous check filled, so these two lines cannot
  // be swapped.
  EXPECT_STREQ(e.ExchangeID, "SHFE");
  EXPECT_EQ(std::string(answers[0].info.ErrorMsg), kSuccess);
  CThostFtdcProductField p;
  EXPECT_EQ(std::string(as(answers[1], &p)->ProductName), Gbk(L"螺纹钢"));
  CThostFtdcInstrumentField n;
  EXPECT_EQ(std::string(as(answers[2], &n)->InstrumentName), Gbk(L"螺纹钢2410"));
  CThostFtdcOrderField o;
  // Still the UTF-8 bytes that were sent: the status message of an order is not converted, unlike
  // the three names above.
  EXPECT_EQ(std::string(as(answers[3], &o)->StatusMsg), "全部成交");
}

TEST_F(TraderTest, MultiPackageAnswerKeepsGoingPastARecordThatDoesNotParse) {
  Connect();
  echoStruct::CThostFtdcOrderField good;
  good.set_instrumentid("rb2410");
  echoStruct::CThostFtdcOrderField bad;
  bad.set_instrumentid(std::string("\xFF\xFE", 2));  // not UTF-8
  m_front.Send(0, kCtpRspQryOrder, 4, good);
  m_front.Send(0, kCtpRspQryOrder, 4, bad.SerializePartialAsString());
  m_front.Send(0, kCtpRspQryOrderLast, 4, good);
  m_front.Send(0, kCtpRtnTrade, 0, std::string("\x0A\x02\xFF\xFE", 4));  // a push that does not parse either
  m_front.Send(0, kCtpRtnOrder, 0, good);
  // This push is sent last, so once it arrives both malformed packages have been dealt with and
  // their traces can be counted.
  ASSERT_TRUE(m_spi.WaitForCount("OnRtnOrder", 1));
  const auto answers = m_spi.Answers();
  // Five packages give three calls: the malformed record and the malformed trade are dropped
  // without a callback, and neither ends the sequence or the link.
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].name, "OnRspQryOrder");
  EXPECT_FALSE(answers[0].last);
  EXPECT_EQ(answers[1].name, "OnRspQryOrder");
  EXPECT_TRUE(answers[1].last);
  EXPECT_EQ(answers[2].name, "OnRtnOrder");
  EXPECT_EQ(m_traces.Count(L"解析数据错误"), 2u);
}

TEST_F(TraderTest, PushesReachTheirCallbacksWhateverTheErrorCode) {
  Connect();
  echoStruct::CThostFtdcOrderField order;
  order.set_orderref("17");
  order.set_orderstatus('0');
  order.set_volumetotaloriginal(3);
  echoStruct::CThostFtdcTradeField trade;
  trade.set_tradeid("T1");
  trade.set_price(3561.0);
  // Both pushes leave in one write, so the receiver has to split them by package. Their error
  // codes, 5 and 6, are non-zero, which for an answer would mean no structure.
  m_front.SendRaw(0, CtpFrontPeer::Encode(kCtpRtnOrder, 9, order.SerializeAsString(), 5) +
                         CtpFrontPeer::Encode(kCtpRtnTrade, 9, trade.SerializeAsString(), 6));
  ASSERT_TRUE(m_spi.WaitForCount("OnRtnTrade", 1));
  const auto answers = m_spi.Answers();
  ASSERT_EQ(answers.size(), 2u);
  CThostFtdcOrderField o;
  std::memcpy(&o, answers[0].field.data(), sizeof(o));
  EXPECT_STREQ(o.OrderRef, "17");
  EXPECT_EQ(o.OrderStatus, '0');
  EXPECT_EQ(o.VolumeTotalOriginal, 3);
  EXPECT_FALSE(answers[0].hasInfo);
  CThostFtdcTradeField t;
  std::memcpy(&t, answers[1].field.data(), sizeof(t));
  EXPECT_STREQ(t.TradeID, "T1");
  EXPECT_EQ(t.Price, 3561.0);
}

TEST_F(TraderTest, EmptyGoodAnswerGivesAZeroStructure) {
  Connect();
  m_front.Send(0, kCtpRspQryTradingAccountLast, 6, std::string());
  ASSERT_TRUE(m_spi.WaitForCount("OnRspQryTradingAccount", 1));
  const auto answer = m_spi.Answers().at(0);
  // An empty body parses as a message with all defaults, so the callback gets a full-size
  // structure of zeros rather than a null pointer.
  EXPECT_EQ(answer.field, std::string(sizeof(CThostFtdcTradingAccountField), '\0'));
  EXPECT_EQ(std::string(answer.info.ErrorMsg), kSuccess);
}

TEST_F(TraderTest, OtherCommandsAreTracedAndTheLinkStays) {
  m_front.AnswerHeartbeats(false);  // its answers would be traced too
  Connect();
  const int32_t unknown[] = {0, 2, 4, 5, 7, 9, 11, 13, 15, 18, 21, 24, 27, 30, 33, 36, 39, 41, 44, -1, 49, 1000};
  std::string bytes;
  for (int32_t command : unknown) bytes += CtpFrontPeer::Encode(command, 1, "x", 3);
  bytes += CtpFrontPeer::Encode(kCtpHeartbeatAnswer, 1, "pong");
  bytes += CtpFrontPeer::Encode(kCtpIgnoredNotice, 1, "whatever", 9);
  // A known answer closes the batch; its callback shows that the packages before it were read and
  // the link survived them.
  bytes += CtpFrontPeer::Encode(kCtpRspQryExchangeLast, 2, std::string());
  m_front.SendRaw(0, bytes);
  ASSERT_TRUE(m_spi.WaitForCount("OnRspQryExchange", 1));
  EXPECT_EQ(m_traces.Count(L"未知命令\n"), std::size(unknown));
  EXPECT_EQ(m_traces.Count(L"心跳\n"), 1u);
  // The total is 22 unknown commands plus one heartbeat line. Any trace for the ignored notice or
  // the closing answer would raise it.
  EXPECT_EQ(m_traces.traces().size(), std::size(unknown) + 1);
  EXPECT_EQ(m_spi.Answers().size(), 1u);
  EXPECT_EQ(m_spi.Count("OnFrontDisconnected"), 0u);
  EXPECT_TRUE(m_front.IsOpen(0));
  EXPECT_EQ(m_front.Accepted(), 1u);
}

TEST_F(TraderTest, WrongMagicDropsTheLinkAndANewOneServes) {
  Connect();
  std::string bad = CtpFrontPeer::Encode(kCtpRspQryExchangeLast, 1, std::string());
  // Only the first byte, part of the magic number, is changed; the rest of the package stays
  // valid, so nothing else can cause the drop.
  bad[0] = 0x06;
  // The good package travels ahead of the bad one in the same write and must still be delivered
  // before the link goes down.
  m_front.SendRaw(0, CtpFrontPeer::Encode(kCtpRspQryExchange, 1, std::string()) + bad);
  // Reconnecting takes about 30 ms at the fixture's time scale. Link 1 exists on the front only
  // after its second accept, hence the further wait before sending on it.
  ASSERT_TRUE(m_spi.WaitForCount("OnFrontConnected", 2));
  ASSERT_TRUE(m_front.WaitFor([&] { return m_front.Accepted() == 2; }));
  EXPECT_FALSE(m_front.IsOpen(0));
  m_front.Send(1, kCtpRspQryExchangeLast, 2, std::string());
  ASSERT_TRUE(m_spi.WaitForCount("OnRspQryExchange", 2));
  const auto calls = m_spi.calls();
  std::vector<std::string> names;
  for (const auto &c : calls) names.push_back(c.name);
  // The exact sequence shows that the bad package made no callback and that the disconnect was
  // reported once, between the two connections.
  EXPECT_EQ(names, (std::vector<std::string>{"OnFrontConnected", "OnRspQryExchange", "OnFrontDisconnected",
                                             "OnFrontConnected", "OnRspQryExchange"}));
  EXPECT_EQ(calls[4].requestId, 2);
}

}  // namespace
