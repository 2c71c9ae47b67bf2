// A caller that knows the three clients only from their published operation
// lists. It does not include the library's headers: the classes below are
// declared here the way an outside program would write them, the operations
// in their published order and nothing else virtual. The library reaches
// every operation through its slot in the virtual table, so a layout that
// differs from the published one shows here as callbacks that never come,
// come to the wrong operation, or crash.
#include <gtest/gtest.h>

#include "peers/FramePeer.h"
#include "client_support.h"

namespace QX {

class CQXTradeSpi {
 public:
  virtual void OnFrontConnected() = 0;
  virtual void OnFrontDisconnected() = 0;
  virtual int OnRecv(int type, int code, const char *data, int len, int requestId) = 0;
  virtual void OnPing(int ms) = 0;
};

class CQXTradeApi {
 public:
  static CQXTradeApi *CreateTradeApi();
  virtual const char *GetServerAddress() = 0;
  virtual void RegisterFront(const char *address) = 0;
  virtual void Release() = 0;
  virtual int Init() = 0;
  virtual void RegisterSpi(CQXTradeSpi *spi) = 0;
  virtual int SendRequest(int type, const char *data, int len, int requestId) = 0;
};

class CQXMonitorSpi {
 public:
  virtual void OnFrontConnected() = 0;
  virtual void OnFrontDisconnected() = 0;
  virtual int OnRecv(int type, int code, const char *data, int len, int requestId) = 0;
  virtual void OnPing(int ms) = 0;
};

class CQXMonitorApi {
 public:
  static CQXMonitorApi *CreateMonitorApi();
  virtual const char *GetServerAddress() = 0;
  virtual void RegisterFront(const char *address) = 0;
  virtual void Release() = 0;
  virtual int Init() = 0;
  virtual void RegisterSpi(CQXMonitorSpi *spi) = 0;
  virtual int SendRequest(int type, const char *data, int len, int requestId) = 0;
};

class CQXQuoteSpi {
 public:
  virtual void OnFrontConnected() = 0;
  virtual void OnFrontDisconnected() = 0;
  virtual int OnRecv(int type, int code, const char *data, int len, int requestId) = 0;
  virtual void OnPing(int ms) = 0;
};

class CQXQuoteApi {
 public:
  static CQXQuoteApi *CreateQuoteApi();
  virtual const char *GetServerAddress() = 0;
  virtual void RegisterFront(const char *address) = 0;
  virtual void Release() = 0;
  virtual int Init() = 0;
  virtual void RegisterSpi(CQXQuoteSpi *spi) = 0;
  virtual int SendRequest(int type, const char *data, int len, int requestId) = 0;
};

}  // namespace QX

namespace {

using peers::FramePeer;
using peers::Protocol;

struct TradeClient {
  using Api = QX::CQXTradeApi;
  using Spi = QX::CQXTradeSpi;
  static Api *Create() { return Api::CreateTradeApi(); }
  static constexpr Protocol kProtocol = Protocol::kTrade;
  static constexpr bool kFrameCarriesCode = true;
};

struct MonitorClient {
  using Api = QX::CQXMonitorApi;
  using Spi = QX::CQXMonitorSpi;
  static Api *Create() { return Api::CreateMonitorApi(); }
  static constexpr Protocol kProtocol = Protocol::kMonitor;
  static constexpr bool kFrameCarriesCode = true;
};

struct QuoteClient {
  using Api = QX::CQXQuoteApi;
  using Spi = QX::CQXQuoteSpi;
  static Api *Create() { return Api::CreateQuoteApi(); }
  static constexpr Protocol kProtocol = Protocol::kQuote;
  static constexpr bool kFrameCarriesCode = false;  // OnRecv's code is always 0
};

template <typename Client>
class CallerDeclarationTest : public ::testing::Test {
 protected:
  void TearDown() override { api->Release(); }

  FramePeer peer{Client::kProtocol};
  typename Client::Api *api = Client::Create();
  qxtest::RecordingSpi<typename Client::Spi> spi;
};

using Clients = ::testing::Types<TradeClient, MonitorClient, QuoteClient>;
TYPED_TEST_SUITE(CallerDeclarationTest, Clients);

TYPED_TEST(CallerDeclarationTest, EveryOperationMeetsItsPublishedSlot) {
  auto &spi = this->spi;
  auto &peer = this->peer;
  auto *api = this->api;
  EXPECT_STREQ(api->GetServerAddress(), "");
  api->RegisterSpi(&spi);
  api->RegisterFront(peer.Address().c_str());
  ASSERT_NE(api->Init(), 0);
  ASSERT_TRUE(spi.Wait([&] { return spi.connected == 1; }) && peer.WaitConnections(1));
  EXPECT_STREQ(api->GetServerAddress(), "127.0.0.1");

  ASSERT_TRUE(peer.SendFrame(103, -7, "fund", 11));
  qxtest::Received fund{};
  ASSERT_TRUE(spi.Wait([&] {  // copies under the Spi's lock
    for (const qxtest::Received &r : spi.received) {
      if (r.type == 103) fund = r;
    }
    return fund.type == 103;
  }));
  EXPECT_EQ(fund.code, TypeParam::kFrameCarriesCode ? -7 : 0);
  EXPECT_EQ(fund.requestId, 11);
  EXPECT_EQ(fund.body, "fund");

  ASSERT_EQ(api->SendRequest(55, "echo", 4, 9), 0);
  ASSERT_TRUE(peer.WaitFrames([](const std::vector<peers::RecordedFrame> &frames) {
    for (const auto &f : frames) {
      if (f.type == 55 && f.requestId == 9 && f.body == "echo") return true;
    }
    return false;
  }));

  // A round trip is reported once a pong has come back.
  int ms = -1;
  ASSERT_TRUE(spi.Wait([&] {
    if (!spi.pings.empty()) ms = spi.pings.front();
    return ms >= 0;
  }));

  peer.CloseClient();
  ASSERT_TRUE(spi.Wait([&] { return spi.disconnected >= 1; }));
  EXPECT_STREQ(api->GetServerAddress(), "127.0.0.1");
}

}  // namespace
