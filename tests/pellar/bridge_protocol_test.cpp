// The bridge protocol in one process: a recording window plays the caller,
// another the bridge window (pellar/bridge_windows.h).
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "BridgeProtocol.h"
#include "pellar/bridge_windows.h"
#include "Window/MAccounts/AccountNodifyManager.h"
#include "Window/MAccounts/FollowOrderRecord.h"
#include "support/private_runtime_folder.h"

namespace {

// Drives a CBridgeProtocol through window messages within the test process. Commands enter as
// WM_COPYDATA through the bridge window's handler; what the protocol queues for that window waits
// until Drain dispatches it, and the handler then notes it in posted, records and followingAt. A
// test therefore checks the answer of a send first and its effects after draining. Broadcasts, and
// commands with a forged sender, are handed to the protocol directly.
PrivateRuntimeFolder g_runtimeFolder;

// The null window takes messages for every window of this thread. The loop ends only on an empty
// queue, so messages posted by a handler during the drain are dispatched too.
void Drain() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// Everything but quantity and side is fixed, so a test can use the quantity as a serial number to
// tell records apart.
CFollowOrderRecord Record(int quantity, int side = 'B') {
  return MakeFollowOrderRecord(L"SHFE", L"rb", L"2501", 'F', '2', side, 3500.5, quantity, 'O');
}

class BridgeProtocolTest : public ::testing::Test {
 protected:
  // The follow switch outlives the fixture, and a test may end with it on; each test has to start
  // with it off.
  BridgeProtocolTest() { AccountNodifySetFollow(false); }

  LRESULT Send(BridgeCommand code, const void *data, DWORD size, ULONG_PTR dwData = 0) {
    return m_bridge.Send(code, data, size, dwData);
  }
  // The size is separate from the record so that a test can claim a wrong length; the buffer
  // behind it has one spare byte for a claim of one too many.
  LRESULT SendRecord(BridgeCommand code, const CFollowOrderRecord &record, DWORD size = kFollowOrderRecordSize) {
    return m_bridge.SendRecord(code, record, size);
  }

  // The order of these members matters: m_bridge is built from the caller's handle, and the
  // references below it bind to m_bridge.
  TestCaller m_caller;
  TestBridge m_bridge{m_caller.window.Handle()};
  CBridgeProtocol &m_protocol = m_bridge.protocol;
  std::vector<UINT> &m_posted = m_bridge.posted;
  std::vector<CFollowOrderRecord> &m_records = m_bridge.records;
};

TEST_F(BridgeProtocolTest, HelloNamesTheBridgeWindowWhileTheCallerLives) {
  m_protocol.SendHello();
  ASSERT_EQ(m_caller.received.size(), 1u);
  EXPECT_EQ(m_caller.received[0].code, 1u);
  // The greeting carries the bridge's window handle in dwData itself, which is why it needs no
  // payload.
  EXPECT_EQ(m_caller.received[0].dwData, reinterpret_cast<ULONG_PTR>(m_bridge.window.Handle()));
  EXPECT_EQ(m_caller.received[0].cbData, 0u);
  EXPECT_FALSE(m_caller.received[0].hasData);

  m_caller.window.Destroy();
  // The protocol still holds the old handle, but a greeting to a destroyed window must come to
  // nothing: the count stays at 1.
  m_protocol.SendHello();
  EXPECT_EQ(m_caller.received.size(), 1u);
}

TEST_F(BridgeProtocolTest, FollowCommandsArePostedCopiedAndInOrder) {
  EXPECT_EQ(SendRecord(BridgeCommand::FollowOrder, Record(1)), 0);
  EXPECT_EQ(SendRecord(BridgeCommand::FollowOrder, Record(2)), 0);
  EXPECT_EQ(SendRecord(BridgeCommand::FollowReverse, Record(3, 'S')), 0);
  EXPECT_EQ(SendRecord(BridgeCommand::FollowCancel, Record(4)), 0);
  EXPECT_TRUE(m_posted.empty()) << "the follow work runs after the caller's send has returned";

  Drain();
  EXPECT_EQ(m_posted, (std::vector<UINT>{UM_FOLLOW_ORDER, UM_FOLLOW_ORDER, UM_FOLLOW_REVERSE, UM_FOLLOW_CANCEL}));
  ASSERT_EQ(m_records.size(), 4u);
  // SendRecord encodes into a local buffer that is gone before Drain runs, so intact fields here
  // show that the protocol kept its own copy. Quantities 1 to 4 in sequence show the order.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(m_records[i].quantity, i + 1);
    EXPECT_STREQ(m_records[i].contract, "2501");
    EXPECT_EQ(m_records[i].price, 3500.5);
  }
  EXPECT_EQ(m_records[2].side, 'S');
}

TEST_F(BridgeProtocolTest, MalformedCommandsAreIgnored) {
  struct Case {
    const char *name;
    std::function<LRESULT()> send;
    LRESULT answer;
  };
  // The null lParam bypasses Send, which always passes a structure, and is the one case answered
  // with 1. The last two cases carry 1, the value that turns the switch on, so mistaking them for
  // SetFollow would show.
  const std::vector<Case> cases = {
      {"null lParam",
       [&] {
         return SendMessageW(m_bridge.window.Handle(), WM_COPYDATA, static_cast<WPARAM>(BridgeCommand::FollowOrder), 0);
       },
       1},
      {"order of 58 bytes", [&] { return SendRecord(BridgeCommand::FollowOrder, Record(1), 58); }, 0},
      {"order of 60 bytes", [&] { return SendRecord(BridgeCommand::FollowOrder, Record(1), 60); }, 0},
      {"reverse of 58 bytes", [&] { return SendRecord(BridgeCommand::FollowReverse, Record(1), 58); }, 0},
      {"cancel of 60 bytes", [&] { return SendRecord(BridgeCommand::FollowCancel, Record(1), 60); }, 0},
      {"order without data", [&] { return Send(BridgeCommand::FollowOrder, nullptr, kFollowOrderRecordSize); }, 0},
      {"unknown code", [&] { return Send(static_cast<BridgeCommand>(9), nullptr, 0, 1); }, 0},
      {"hand-over code", [&] { return Send(BridgeCommand::HandOver, nullptr, 0, 1); }, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.send(), c.answer);
    // Draining within the loop makes a wrongly accepted command fail under its own case name and
    // not under the next one.
    Drain();
    EXPECT_TRUE(m_posted.empty());
    EXPECT_FALSE(AccountNodifyGetFollow());
    EXPECT_TRUE(IsWindow(m_bridge.window.Handle()));
  }
}

TEST_F(BridgeProtocolTest, SwitchShowAndExitCommands) {
  Send(BridgeCommand::SetFollow, nullptr, 0, 1);
  EXPECT_FALSE(AccountNodifyGetFollow()) << "the switch takes its turn after the commands before it";
  Drain();
  EXPECT_TRUE(AccountNodifyGetFollow());
  // Only 1 turns the switch on: a 2 sent while it is on turns it off.
  Send(BridgeCommand::SetFollow, nullptr, 0, 2);
  Drain();
  EXPECT_FALSE(AccountNodifyGetFollow());
  // Both switches are queued before one drain; they run in turn and the last one, 0, decides.
  Send(BridgeCommand::SetFollow, nullptr, 0, 1);
  Send(BridgeCommand::SetFollow, nullptr, 0, 0);
  Drain();
  EXPECT_FALSE(AccountNodifyGetFollow());
  // Drops the four UM_SET_FOLLOW entries noted so far, so that the next comparison sees the show
  // requests alone.
  m_posted.clear();

  Send(BridgeCommand::ShowAccounts, nullptr, 0);
  Send(BridgeCommand::ShowOrders, nullptr, 0);
  Drain();
  EXPECT_EQ(m_posted, (std::vector<UINT>{UM_SHOW_ACCOUNTS, UM_SHOW_ORDERS}));

  m_caller.window.Destroy();  // Exit does not depend on the caller
  // Exit is carried out inside the send: the window is already gone when the answer arrives,
  // without a drain.
  EXPECT_EQ(Send(BridgeCommand::Exit, nullptr, 0), 0);
  EXPECT_FALSE(IsWindow(m_bridge.window.Handle()));
}

// The switch and the follow commands take effect in the order they came,
// also when the window goes with them still queued: the switch sent after
// an order does not overtake it, and a show request goes with the window.
TEST_F(BridgeProtocolTest, TheSwitchKeepsItsPlaceAmongTheFollowCommands) {
  Send(BridgeCommand::SetFollow, nullptr, 0, 1);
  SendRecord(BridgeCommand::FollowOrder, Record(1));
  Send(BridgeCommand::ShowOrders, nullptr, 0);
  SendRecord(BridgeCommand::FollowCancel, Record(2));
  Send(BridgeCommand::SetFollow, nullptr, 0, 0);
  Drain();
  EXPECT_EQ(m_posted, (std::vector<UINT>{UM_SET_FOLLOW, UM_FOLLOW_ORDER, UM_SHOW_ORDERS, UM_FOLLOW_CANCEL,
                                         UM_SET_FOLLOW}));
  // One entry for each follow record, not for each message: the order and the cancel both ran with
  // the switch on, because the 0 was queued behind them.
  EXPECT_EQ(m_bridge.followingAt, (std::vector<bool>{true, true}));
  EXPECT_FALSE(AccountNodifyGetFollow());

  // Exit behind them: the window runs the switch as it goes, and drops the
  // show request.
  m_posted.clear();
  Send(BridgeCommand::SetFollow, nullptr, 0, 1);
  SendRecord(BridgeCommand::FollowOrder, Record(3));
  Send(BridgeCommand::ShowAccounts, nullptr, 0);
  Send(BridgeCommand::Exit, nullptr, 0);
  EXPECT_FALSE(IsWindow(m_bridge.window.Handle()));
  // The switch was off before this round, so it can be on now only if the queued 1 was applied
  // during the window's destruction.
  EXPECT_TRUE(AccountNodifyGetFollow());
  Drain();
  // The handler notes what is dispatched to it, so an empty list shows that the queued work did
  // not pass through it and that nothing remains to arrive late.
  EXPECT_TRUE(m_posted.empty());
}

// Another process of the same user reaches the window but is not obeyed.
TEST_F(BridgeProtocolTest, CommandsFromAnotherProcessAreIgnored) {
  // Any id but our own will do. OnCopyData is called directly because a message sent from here
  // would report this process as its sender.
  const DWORD stranger = static_cast<DWORD>(getpid()) + 1;
  unsigned char bytes[kFollowOrderRecordSize];
  EncodeFollowOrderRecord(Record(1), bytes);
  // Both structures are well formed, so the sender's id is the only ground for refusing them.
  COPYDATASTRUCT order{0, kFollowOrderRecordSize, bytes};
  COPYDATASTRUCT on{1, 0, nullptr};
  for (BridgeCommand code : {BridgeCommand::SetFollow, BridgeCommand::FollowOrder, BridgeCommand::ShowAccounts,
                             BridgeCommand::Exit}) {
    const COPYDATASTRUCT &data = code == BridgeCommand::FollowOrder ? order : on;
    EXPECT_EQ(m_protocol.OnCopyData(stranger, static_cast<WPARAM>(code), &data), 0);
  }
  Drain();
  EXPECT_TRUE(m_posted.empty());
  EXPECT_FALSE(AccountNodifyGetFollow());
  EXPECT_TRUE(IsWindow(m_bridge.window.Handle()));
}

TEST_F(BridgeProtocolTest, HandOverOnlyOnceTheCallerIsGone) {
  TestCaller next;
  const LPARAM nextHandle = reinterpret_cast<LPARAM>(next.window.Handle());
  // While the caller lives, neither broadcast has an effect. This differs from an Exit sent to the
  // window as WM_COPYDATA, which is obeyed at once.
  m_protocol.OnBroadcast(static_cast<WPARAM>(BridgeCommand::HandOver), nextHandle);
  m_protocol.OnBroadcast(static_cast<WPARAM>(BridgeCommand::Exit), 0);
  EXPECT_EQ(m_protocol.Caller(), m_caller.window.Handle());
  EXPECT_TRUE(next.received.empty());
  EXPECT_TRUE(IsWindow(m_bridge.window.Handle()));

  m_caller.window.Destroy();
  // With the old caller gone, the window named in lParam becomes the caller and is greeted as the
  // first one was.
  m_protocol.OnBroadcast(static_cast<WPARAM>(BridgeCommand::HandOver), nextHandle);
  EXPECT_EQ(m_protocol.Caller(), next.window.Handle());
  ASSERT_EQ(next.received.size(), 1u);
  EXPECT_EQ(next.received[0].code, 1u);
  EXPECT_EQ(next.received[0].dwData, reinterpret_cast<ULONG_PTR>(m_bridge.window.Handle()));

  // The new caller is served.
  Send(BridgeCommand::ShowOrders, nullptr, 0);
  Drain();
  EXPECT_EQ(m_posted, std::vector<UINT>{UM_SHOW_ORDERS});

  // The guard follows the current caller: the first is gone, but next still lives, so Exit is
  // refused until next is destroyed too.
  m_protocol.OnBroadcast(static_cast<WPARAM>(BridgeCommand::Exit), 0);
  EXPECT_TRUE(IsWindow(m_bridge.window.Handle()));
  next.window.Destroy();
  m_protocol.OnBroadcast(static_cast<WPARAM>(BridgeCommand::Exit), 0);
  EXPECT_FALSE(IsWindow(m_bridge.window.Handle()));
}

}  // namespace
