/*
 * Sends each request operation the library serves through a table of cases and compares what the
 * front receives with a protobuf message built beside the C structure. Each case ties an operation
 * to its command and to a structure name, and that name finds both the member layout and the
 * message type. Further tests cover zeroed structures, calls made without a link, private topic
 * subscriptions before and during a link, and several threads sending at once. Received packages
 * are matched to cases by position, so the order of sending matters.
 */
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/util/message_differencer.h>

#include <memory>
#include <thread>

#include "FieldLayout.h"
#include "ThostFtdcUserApiProto.pb.h"
#include "trader_fixture.h"
#include "wire_messages.h"

namespace {

using google::protobuf::Message;

// One request operation: its command, its structure and how to call it.
struct RequestCase {
  int32_t command;
  std::string_view structure;
  // A plain function pointer with an untyped field, so that operations taking different structures
  // fit in one table. The caller must pass a buffer laid out as the named structure.
  int (*call)(CThostFtdcTraderApi *api, void *field, int requestId);
};

// The lambda captures nothing, which lets it convert to the function pointer. Field is used twice:
// as the type of the cast and, turned into text, as the name that LayoutOf and NewMessage look up,
// so it must be spelled exactly like the structure.
#define ZEL_REQUEST(Command, Operation, Field)                                                      \
  RequestCase {                                                                                     \
    Command, #Field, [](CThostFtdcTraderApi *api, void *field, int id) {                            \
      return api->Operation(static_cast<Field *>(field), id);                                      \
    }                                                                                               \
  }

// The table is built once and returned by reference. Tests walk it once to send and again to
// check, so its order must stay the same between the two.
const std::vector<RequestCase> &Requests_() {
  static const std::vector<RequestCase> cases = {
      ZEL_REQUEST(kCtpReqAuthenticate, ReqAuthenticate, CThostFtdcReqAuthenticateField),
      ZEL_REQUEST(kCtpReqUserLogin, ReqUserLogin, CThostFtdcReqUserLoginField),
      ZEL_REQUEST(kCtpReqUserPasswordUpdate, ReqUserPasswordUpdate, CThostFtdcUserPasswordUpdateField),
      ZEL_REQUEST(kCtpReqOrderInsert, ReqOrderInsert, CThostFtdcInputOrderField),
      ZEL_REQUEST(kCtpReqOrderAction, ReqOrderAction, CThostFtdcInputOrderActionField),
      ZEL_REQUEST(kCtpReqQryOrder, ReqQryOrder, CThostFtdcQryOrderField),
      ZEL_REQUEST(kCtpReqQryTrade, ReqQryTrade, CThostFtdcQryTradeField),
      ZEL_REQUEST(kCtpReqQryInvestorPosition, ReqQryInvestorPosition, CThostFtdcQryInvestorPositionField),
      ZEL_REQUEST(kCtpReqQryInstrumentMarginRate, ReqQryInstrumentMarginRate, CThostFtdcQryInstrumentMarginRateField),
      ZEL_REQUEST(kCtpReqQryInstrumentCommissionRate, ReqQryInstrumentCommissionRate,
                  CThostFtdcQryInstrumentCommissionRateField),
      ZEL_REQUEST(kCtpReqQryExchange, ReqQryExchange, CThostFtdcQryExchangeField),
      ZEL_REQUEST(kCtpReqQryProduct, ReqQryProduct, CThostFtdcQryProductField),
      ZEL_REQUEST(kCtpReqQryInstrument, ReqQryInstrument, CThostFtdcQryInstrumentField),
      ZEL_REQUEST(kCtpReqQryDepthMarketData, ReqQryDepthMarketData, CThostFtdcQryDepthMarketDataField),
      ZEL_REQUEST(kCtpReqQryInvestorPositionDetail, ReqQryInvestorPositionDetail,
                  CThostFtdcQryInvestorPositionDetailField),
      ZEL_REQUEST(kCtpReqQryTradingAccount, ReqQryTradingAccount, CThostFtdcQryTradingAccountField),
  };
  return cases;
}

// Fills every member with a distinct value: even texts over their whole
// width without a terminating zero, odd texts short and followed by bytes
// that must not travel. Returns the message the front must receive.
std::unique_ptr<Message> FillStructure(const StructInfo &s, char *bytes) {
  // Zeroing first gives the gaps between members a fixed content as well.
  std::memset(bytes, 0, s.size);
  auto expected = NewMessage(s.name);
  const auto *d = expected->GetDescriptor();
  const auto *refl = expected->GetReflection();
  for (size_t i = 0; i < s.members.size(); ++i) {
    const MemberInfo &m = s.members[i];
    char *at = bytes + m.offset;
    // The message field is found by the member's own name, so the layout and the protobuf
    // definition must agree on names.
    const auto *f = d->FindFieldByName(std::string(m.name));
    switch (m.kind) {
      case MemberKind::kText:
        if (i % 2 == 0) {
          // Member 2, for instance, becomes all 'C'. With no terminating zero, the sender has to
          // stop at the member's width, and the expected text is exactly m.size long.
          std::memset(at, 'A' + static_cast<char>(i % 26), m.size);
          refl->SetString(expected.get(), f, std::string(m.size, 'A' + static_cast<char>(i % 26)));
        } else {
          const std::string text = "v" + std::to_string(i % 10);
          std::memset(at, 'X', m.size);
          // Copies the terminating zero too: member 3 holds "v3", a zero and then 'X' up to its
          // end, and only "v3" is expected. The copy takes three bytes, so a text at an odd
          // position must be at least that wide.
          std::memcpy(at, text.c_str(), text.size() + 1);
          refl->SetString(expected.get(), f, text);
        }
        break;
      case MemberKind::kChar:
        *at = static_cast<char>('0' + i % 10);
        // A single character travels as its numeric code: member 7 holds '7' and the message
        // carries 55.
        refl->SetInt32(expected.get(), f, '0' + static_cast<int>(i % 10));
        break;
      case MemberKind::kInteger: {
        const int value = -1000 * static_cast<int>(i + 1);
        // Copied bytewise because the buffer is plain char storage; the value is negative, -1000
        // for member 0 and -5000 for member 4, so a lost sign would show.
        std::memcpy(at, &value, sizeof(value));
        refl->SetInt32(expected.get(), f, value);
        break;
      }
      case MemberKind::kFloating: {
        // Halves of this size are exact in a double, so the later comparison needs no tolerance.
        const double value = 1234.5 + static_cast<double>(i);
        std::memcpy(at, &value, sizeof(value));
        refl->SetDouble(expected.get(), f, value);
        break;
      }
    }
  }
  return expected;
}

TEST_F(TraderTest, EveryRequestSendsItsCommandTheCallersNumberAndTheCopiedStructure) {
  Connect();
  std::vector<std::unique_ptr<Message>> expected;
  int32_t requestId = -3;  // negative numbers travel unchanged too
  for (const RequestCase &c : Requests_()) {
    const StructInfo &s = LayoutOf(c.structure);
    std::vector<char> field(s.size);
    expected.push_back(FillStructure(s, field.data()));
    EXPECT_EQ(c.call(m_api, field.data(), requestId++), 0) << c.structure;
  }
  // Waiting for the full count first keeps the check by index from running on a partial list.
  ASSERT_TRUE(m_front.WaitFor([&] { return Requests().size() == Requests_().size(); }));

  const auto received = Requests();
  requestId = -3;
  for (size_t i = 0; i < received.size(); ++i) {
    const RequestCase &c = Requests_()[i];
    SCOPED_TRACE(std::string(c.structure));
    const auto &p = received[i];
    EXPECT_EQ(p.header.command, c.command);
    // The sixteen cases use the numbers -3 to 12, so zero is covered along with negative and
    // positive ones.
    EXPECT_EQ(p.header.requestId, requestId++);
    EXPECT_EQ(p.header.errorCode, 0);
    EXPECT_EQ(p.header.bodyLength, p.body.size());
    auto got = NewMessage(c.structure);
    ASSERT_TRUE(got->ParseFromString(p.body));
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*got, *expected[i]))
        << got->DebugString() << "\nexpected\n" << expected[i]->DebugString();
  }
}

// Protobuf writes nothing for these members at their default values, so a zeroed structure becomes
// a package with a header and no body.
TEST_F(TraderTest, EmptyStructuresSendEmptyBodies) {
  Connect();
  for (const RequestCase &c : Requests_()) {
    std::vector<char> field(LayoutOf(c.structure).size, '\0');
    EXPECT_EQ(c.call(m_api, field.data(), 1), 0);
  }
  ASSERT_TRUE(m_front.WaitFor([&] { return Requests().size() == Requests_().size(); }));
  for (const auto &p : Requests()) EXPECT_EQ(p.header.bodyLength, 0u) << p.header.command;
}

TEST_F(TraderTest, RequestsWithoutConnectionSendNothingAndAuthenticationStillSucceeds) {
  auto callAll = [&] {
    for (const RequestCase &c : Requests_()) {
      std::vector<char> field(LayoutOf(c.structure).size, '\0');
      // Authentication reports success without a link, while the other requests report -1.
      EXPECT_EQ(c.call(m_api, field.data(), 5), c.command == kCtpReqAuthenticate ? 0 : -1) << c.structure;
    }
  };
  // Before RegisterFront.
  m_api = CThostFtdcTraderApi::CreateFtdcTraderApi("");
  m_api->RegisterSpi(&m_spi);
  m_api->Init();
  callAll();
  // While no front listens.
  m_front.Refuse();
  std::string address = m_front.Address();
  m_api->RegisterFront(address.data());
  ASSERT_TRUE(m_spi.WaitForCount("OnFrontDisconnected", 1));
  callAll();
  // Once it listens, only what is asked afterwards arrives.
  m_front.Listen();
  ASSERT_TRUE(m_spi.WaitForCount("OnFrontConnected", 1));
  CThostFtdcQryExchangeField query{};
  ASSERT_EQ(m_api->ReqQryExchange(&query, 9), 0);
  ASSERT_TRUE(m_front.WaitFor([&] { return !Requests().empty(); }));
  Settle();
  // Exactly one package shows that the 32 earlier calls were dropped and not queued for the
  // connection.
  ASSERT_EQ(Requests().size(), 1u);
  EXPECT_EQ(Requests()[0].header.requestId, 9);
}

TEST_F(TraderTest, PrivateTopicSubscriptionIsOneEmptyPackageWhateverTheResumeType) {
  Connect();
  // The resume type is not carried in the package, so the three calls look alike at the front.
  for (THOST_TE_RESUME_TYPE type : {THOST_TERT_RESTART, THOST_TERT_RESUME, THOST_TERT_QUICK})
    m_api->SubscribePrivateTopic(type);
  ASSERT_TRUE(m_front.WaitFor([&] { return Requests().size() == 3; }));
  for (const auto &p : Requests()) {
    EXPECT_EQ(p.header.command, kCtpSubscribePrivateTopic);
    EXPECT_EQ(p.header.requestId, 0);
    EXPECT_EQ(p.header.bodyLength, 0u);
    EXPECT_TRUE(p.body.empty());
  }
}

// The published interface has its callers subscribe before Init: such a
// subscription opens every connection, ahead of what the callback sends.
// One made on a link goes out on that link only.
TEST_F(TraderTest, APrivateTopicSubscribedBeforeTheLinkOpensEveryConnection) {
  auto commands = [&](size_t connection) {
    std::vector<int32_t> out;
    for (const auto &p : Requests())
      if (p.connection == connection) out.push_back(p.header.command);
    return out;
  };
  // Authenticating from the connect callback is the earliest a caller can send on a link, which
  // makes it the right rival for the order check below.
  m_spi.SetHook([this](const SpiCall &call) {
    if (call.name != "OnFrontConnected") return;
    CThostFtdcReqAuthenticateField request{};
    m_api->ReqAuthenticate(&request, 1);
  });
  m_api = CThostFtdcTraderApi::CreateFtdcTraderApi("");
  m_api->RegisterSpi(&m_spi);
  // Must come before RegisterFront, since a subscription made once the link is up belongs to that
  // link alone.
  m_api->SubscribePrivateTopic(THOST_TERT_RESTART);
  m_api->Init();
  std::string address = m_front.Address();
  m_api->RegisterFront(address.data());
  ASSERT_TRUE(m_front.WaitFor([&] { return commands(0).size() == 2; }));
  EXPECT_EQ(commands(0), (std::vector<int32_t>{kCtpSubscribePrivateTopic, kCtpReqAuthenticate}));
  EXPECT_EQ(Requests()[0].header.bodyLength, 0u);

  m_front.CloseConnection(0);
  ASSERT_TRUE(m_front.WaitFor([&] { return commands(1).size() == 2; }));
  EXPECT_EQ(commands(1), (std::vector<int32_t>{kCtpSubscribePrivateTopic, kCtpReqAuthenticate}));
  // The wait above ends as soon as two packages are there; a repeated subscription would only show
  // after this pause.
  Settle();
  EXPECT_EQ(commands(1).size(), 2u) << "sent once per connection";
}

TEST_F(TraderTest, APrivateTopicSubscribedOnALinkIsNotSentOnTheNext) {
  Connect();
  m_api->SubscribePrivateTopic(THOST_TERT_RESUME);
  ASSERT_TRUE(m_front.WaitFor([&] { return Requests().size() == 1; }));
  m_front.CloseConnection(0);
  ASSERT_TRUE(m_spi.WaitForCount("OnFrontConnected", 2));
  CThostFtdcQryExchangeField query{};
  // The query serves as a marker: a subscription repeated on the new link would have arrived as
  // well and raised the count above two.
  ASSERT_EQ(m_api->ReqQryExchange(&query, 9), 0);
  ASSERT_TRUE(m_front.WaitFor([&] { return Requests().size() == 2; }));
  Settle();
  ASSERT_EQ(Requests().size(), 2u);
  EXPECT_EQ(Requests()[1].connection, 1u);
  EXPECT_EQ(Requests()[1].header.command, kCtpReqQryExchange);
}

TEST_F(TraderTest, ConcurrentRequestsArriveAsWholePackages) {
  Connect();
  constexpr int kThreads = 4;
  constexpr int kPerThread = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, t] {
      for (int i = 0; i < kPerThread; ++i) {
        CThostFtdcInputOrderField order{};
        std::snprintf(order.InstrumentID, sizeof(order.InstrumentID), "thread%d", t);
        std::snprintf(order.OrderRef, sizeof(order.OrderRef), "%d", i);
        std::memset(order.MacAddress, 'M', sizeof(order.MacAddress));  // a longer body
        // The same number goes into the body and the header. Thread 2 at step 5 sends 405, and 405
        // / 200 gives thread 2 back, so a header paired with another request's body would be
        // noticed.
        order.VolumeTotalOriginal = t * kPerThread + i;
        EXPECT_EQ(m_api->ReqOrderInsert(&order, t * kPerThread + i), 0);
      }
    });
  }
  for (auto &thread : threads) thread.join();
  ASSERT_TRUE(m_front.WaitFor([&] { return Requests().size() == kThreads * kPerThread; }));
  EXPECT_EQ(m_front.FramingErrors(), 0u);
  // Holds the next expected reference for each thread. The threads may interleave freely, but
  // within one thread the references must count up from 0 without a gap.
  std::vector<int> nextOf(kThreads, 0);
  for (const auto &p : Requests()) {
    echoStruct::CThostFtdcInputOrderField order;
    ASSERT_TRUE(order.ParseFromString(p.body));
    EXPECT_EQ(order.volumetotaloriginal(), p.header.requestId);
    const int t = p.header.requestId / kPerThread;
    ASSERT_LT(t, kThreads);
    EXPECT_EQ(order.instrumentid(), "thread" + std::to_string(t));
    // Each thread's requests keep their order.
    EXPECT_EQ(order.orderref(), std::to_string(nextOf[t]++));
  }
}

}  // namespace
