// The shipped library as a caller meets it: only the exported interface, the
// product's waits.
#include <gtest/gtest.h>

#include "peers/FramePeer.h"
#include "ZELMonitorAPI.h"
#include "zeltradepush/push_support.h"

namespace {

using pushtest::Kind;
using pushtest::RecordingSpi;

// The Spi and the peer are declared before the client is created, so both are still alive when
// Release runs at the end.
TEST(PushLibraryTest, ConnectsSendsReceivesAndReleases) {
  EXPECT_STREQ(CZELMonitorAPI::GetApiVersion(), "1.2.6");
  peers::FramePeer peer(peers::Protocol::kTrade);
  RecordingSpi spi;
  CZELMonitorAPI *api = CZELMonitorAPI::CreateCZELMonitorAPI(nullptr);
  api->Init();
  api->RegisterSpi(&spi);
  api->RegisterFront(peer.Address().c_str());
  ASSERT_TRUE(spi.WaitCount(Kind::kConnected, 1));
  ASSERT_TRUE(peer.WaitConnections(1));
  EXPECT_EQ(api->SendRequest(3, "hello", 5, 7), 0);
  // The predicate searches the whole list for the request, so other frames around it do not
  // matter.
  ASSERT_TRUE(peer.WaitFrames([](auto &f) {
    for (const auto &x : f) {
      if (x.type == 3 && x.body == "hello" && x.requestId == 7) return true;
    }
    return false;
  }));
  peer.SendFrame(4, 0, "world", 8);
  // For kRecv the value is the command, so this waits for command 4 alone.
  ASSERT_TRUE(spi.WaitCount(Kind::kRecv, 1, 4));
  api->Release();
  // Counted without a command filter, so an extra delivery of any command recorded by now fails
  // the test.
  EXPECT_EQ(spi.Count(Kind::kRecv), 1);
}

}  // namespace
