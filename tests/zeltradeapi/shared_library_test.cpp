// The deliverable itself: a caller links libZELTradeApi.so, creates the API
// through the exported factory and talks to a front.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>

#include "ThostFtdcTraderApi.h"
#include "peers/TcpPeer.h"
#include "support/sigpipe_at_start.h"

namespace {

using peers::TcpPeer;

class ConnectedSpi : public CThostFtdcTraderSpi {
 public:
  void OnFrontConnected() override { m_connected = true; }
  std::atomic<bool> m_connected{false};
};

int32_t ReadI32(const std::string &bytes, size_t offset) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[offset + i]);
  return static_cast<int32_t>(v);
}

TEST(SharedLibraryTest, FactoryMakesAnApiThatSendsAnOrderToTheFront) {
  TcpPeer front;
  front.Listen();
  ConnectedSpi spi;
  CThostFtdcTraderApi *api = CThostFtdcTraderApi::CreateFtdcTraderApi("");
  ASSERT_NE(api, nullptr);
  api->RegisterSpi(&spi);
  api->Init();
  std::string address = front.Address();
  api->RegisterFront(address.data());
  ASSERT_TRUE(front.WaitFor([&] { return spi.m_connected.load(); }));

  CThostFtdcInputOrderField order{};
  std::strcpy(order.InstrumentID, "rb2410");
  EXPECT_EQ(api->ReqOrderInsert(&order, 42), 0);
  ASSERT_TRUE(front.WaitFor([&] { return front.BytesFrom(0).size() >= 32; }));
  const std::string bytes = front.BytesFrom(0);
  EXPECT_EQ(static_cast<uint32_t>(ReadI32(bytes, 0)), 0x20160905u);
  EXPECT_EQ(ReadI32(bytes, 8), 42);
  EXPECT_EQ(ReadI32(bytes, 16), 11);
  EXPECT_NE(bytes.find("rb2410"), std::string::npos);
  api->Release();
}

}  // namespace

// A write racing a front's close raises SIGPIPE on Linux; the library's load
// hook makes sure that cannot end a host that left the default in place.
TEST(LibraryLoadTest, ASocketWriteCannotKillTheHostWithSigpipe) {
  EXPECT_EQ(kSigpipeAtStart, SIG_IGN);
}
