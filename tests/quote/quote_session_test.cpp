// The quote session against the quote server peer: reference-counted
// subscriptions, the exact frames, re-subscription after authentication, and
// the pushes on their way to the views through a stand-in main window.
#include <gtest/gtest.h>
#include <soui/SMessageLoop.h>
#include <soui/SNotifyCenter.h>
#include <soui/STrace.h>
#include <stdlib.h>

#include <csignal>

#include <chrono>
#include <functional>
#include <regex>
#include <thread>
#include <string>
#include <utility>
#include <vector>

#include "Common/QuoteTCPApi.h"
#include "peers/FramePeer.h"
#include "Utils/Encoding.h"
#include "main_window_harness.h"
#include "quote_test_support.h"
#include "recording_view.h"
#include "support/private_runtime_folder.h"
#include "support/time_scale.h"

namespace {

// The client library reads its settings once, at its first client: scaled
// timing (reconnect 150 ms, heartbeat 250 ms), no public name servers.
const bool kSettingsSet = [] {
  // Runs while the namespace-scope constants are initialised, before main and so before a fixture
  // builds its session. The last argument of each setenv makes the value here win over one
  // inherited from the environment.
  SetQXTradeApiTimeScale();
  setenv("QXTRADEAPI_RESOLVERS", "", 1);
  setenv("QXTRADEAPI_QUOTE_TOKEN", "quote.session.test", 1);
  return true;
}();

// The notify centre's window opens this process's session socket.
PrivateRuntimeFolder g_runtimeFolder;

// A failure bound, not a pause: the waits below return as soon as their condition holds, so a
// generous value costs a passing run nothing.
constexpr DWORD kWaitMs = 10000;

// Polls a condition that another thread makes true (a log line), pumping the
// UI queue meanwhile; false when it does not hold within the bound.
bool Eventually(const std::function<bool()> &done) {
  // The steady clock keeps the bound right even when the wall clock is set during a run.
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  // The condition is read before the deadline, so one that already holds returns without pumping,
  // and one that comes true during the last sleep still counts.
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    SOUI::SMessageLoop::PumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

using Sent = std::pair<int, std::string>;  // type, body

// The types go in pairs, subscribe then withdraw: 23 and 25 for tick details, 27 and 29 for
// quotes, 31 and 33 for K-lines. A count of subscription frames therefore includes withdrawals.
bool IsSubscription(int type) { return type == 23 || type == 25 || type == 27 || type == 29 || type == 31 || type == 33; }

// The bodies are compared byte for byte, so the line breaks and the single spaces after the colons
// matter. Key "SHFE,F,cu,2101" with period 5 ends in "kline": 5, the number without quotes.
std::string KlineBody(const std::string &key, int period) {
  return "{\n\"Key\": \"" + key + "\",\n\"kline\": " + std::to_string(period) + "\n}";
}

// Holds a session, the peer it talks to and the window that receives its events. A test makes
// calls on the session or through views, waits for a later frame that proves the earlier ones have
// arrived, and then compares the complete list of frames.
class QuoteSessionTest : public ::testing::Test {
 protected:
  QuoteSessionTest() {
    AddQuoteSessionEvents(center);
    session.CreateApi();
    // The sink captures this fixture, so it must not stay installed longer than the fixture lives.
    // The mutex lets a line be traced on one thread while the test copies the list on another.
    m_previousSink = SOUI::SetTraceSink([this](const wchar_t *line) {
      std::lock_guard<std::mutex> lock(m_traceMutex);
      m_traces.emplace_back(line);
    });
  }
  ~QuoteSessionTest() override {
    // Goes first: the sink writes to m_traces and m_traceMutex, which are destroyed right after
    // this body.
    SOUI::SetTraceSink(m_previousSink);
    // The tree is global, so contracts left in it would be found by the next test. Clearing it
    // invalidates the pointers AddToTree returned; views held by a test or by a derived fixture
    // are already gone by then.
    MarketTree.clear();
  }

  void Connect() {
    std::string address = peer.Address();
    // Widens byte by byte, which is right only for ASCII text such as a numeric address and its
    // port.
    session.Connect(SOUI::SStringW(std::wstring(address.begin(), address.end())));
  }
  bool WaitConnected(int count = 1) {
    // The counter is never reset here, so a count of 2 means the second link of the test, not two
    // more links.
    return SOUI::SMessageLoop::PumpUntil([&] { return harness.connected >= count; }, kWaitMs);
  }
  // The subscription frames received on every connection so far.
  std::vector<Sent> Subscriptions() {
    std::vector<Sent> out;
    for (const peers::RecordedFrame &f : peer.Frames()) {
      if (IsSubscription(f.type)) out.emplace_back(f.type, f.body);
    }
    return out;
  }
  // The subscription frames received after the last authentication.
  std::vector<Sent> SubscriptionsSinceAuth() {
    std::vector<Sent> out;
    for (const peers::RecordedFrame &f : peer.Frames()) {
      // Each authentication request empties the list, so only the frames behind the last one
      // remain. Received types 10, 27, 29, 10, 27 give a single 27; without a type 10 the result
      // equals Subscriptions().
      if (f.type == 10) out.clear();
      if (IsSubscription(f.type)) out.emplace_back(f.type, f.body);
    }
    return out;
  }
  bool WaitSubscriptions(size_t count) {
    return peer.WaitFrames([count](const std::vector<peers::RecordedFrame> &frames) {
      size_t n = 0;
      for (const auto &f : frames) n += IsSubscription(f.type) ? 1 : 0;
      // At least, not exactly: frames from all links count, and more may follow. The tests find a
      // surplus frame by comparing the whole list after the wait.
      return n >= count;
    });
  }
  bool WaitAuthentications(int count) {
    return peer.WaitFrames([count](const std::vector<peers::RecordedFrame> &frames) {
      int n = 0;
      for (const auto &f : frames) n += f.type == 10 ? 1 : 0;
      return n >= count;
    });
  }
  // Looks once at the frames so far and does not block, for the loop that must keep subscribing
  // while it waits for a new link.
  bool PingSeenAfterAuth(int authentications) {
    int auths = 0;
    for (const peers::RecordedFrame &f : peer.Frames()) {
      auths += f.type == 10 ? 1 : 0;
      // The ping has to lie between this authentication and the next. With types 10, 12, 10
      // received, a call for 2 is false until another 12 arrives, so a ping of the old link cannot
      // pass for one of the new.
      if (auths == authentications && f.type == 12) return true;
    }
    return false;
  }
  // Waits until the link's first ping: the client pings only once it has
  // handled the accepted authentication, re-subscription included.
  bool WaitPingAfterAuth(int authentications) {
    return peer.WaitFrames([authentications](const std::vector<peers::RecordedFrame> &frames) {
      int auths = 0;
      for (const auto &f : frames) {
        auths += f.type == 10 ? 1 : 0;
        if (auths == authentications && f.type == 12) return true;
      }
      return false;
    });
  }
  std::vector<std::wstring> Traces() {
    std::lock_guard<std::mutex> lock(m_traceMutex);
    return m_traces;
  }

  // Members are destroyed in reverse order, so the peer and then the session go while the window
  // and the notify centre still exist. Keep this order when adding members.
  SOUI::SNotifyCenter center;
  MainWindowHarness harness;
  CQuoteTCPApi session;
  peers::FramePeer peer{peers::Protocol::kQuote};

  // The ids 1, 2 and 3 matter: re-subscription follows contract id order, and the expected lists
  // are written to match.
  CContractInfo cu2101 = ContractInfo(1, L"SHFE", 'F', L"cu", L"2101");
  CContractInfo cu2102 = ContractInfo(2, L"SHFE", 'F', L"cu", L"2102");
  CContractInfo m2105 = ContractInfo(3, L"DCE", 'F', L"m", L"2105");

 private:
  SOUI::TraceSink m_previousSink;
  std::mutex m_traceMutex;
  std::vector<std::wstring> m_traces;
};

// Links whose authentication the test answers itself (no re-subscription
// unless it says so), so that every subscription frame comes from the views.
class QuoteSubscriptionTest : public QuoteSessionTest {
 protected:
  void SetUp() override {
    // Set before Connect, because the authentication request can reach the peer as soon as the
    // link is up.
    peer.SetAuthReply("");
    Connect();
    // A fatal failure in SetUp makes googletest skip the test body, so the tests below can rely on
    // a live link.
    ASSERT_TRUE(WaitConnected());
  }
};

// The session counts the users of a contract: 0 to 1 sends type 27, 1 to 2 and 2 to 1 send
// nothing, and 1 to 0 sends type 29. Four view calls thus make two frames.
TEST_F(QuoteSubscriptionTest, TwoViewsOfOneContractMakeOneSubscription) {
  CContract *contract = AddToTree(cu2101);
  {
    RecordingView first, second;
    first.SetQuoteContract(contract);
    second.SetQuoteContract(contract);
    first.ClearQuoteContract();  // sends nothing
    second.ClearQuoteContract();
    ASSERT_TRUE(WaitSubscriptions(2));
  }
  EXPECT_EQ(Subscriptions(), (std::vector<Sent>{{27, "SHFE,F,cu,2101"}, {29, "SHFE,F,cu,2101"}}));
  std::vector<std::wstring> traces = Traces();
  EXPECT_NE(std::find(traces.begin(), traces.end(), L"api version:1.0.1"), traces.end());
  // The number at the end is the total after the change: 1 once the contract is added, 0 once it
  // is withdrawn.
  EXPECT_NE(std::find(traces.begin(), traces.end(), L"发送订阅信息:SHFE,F,cu,2101 总订阅个数:1"), traces.end());
  EXPECT_NE(std::find(traces.begin(), traces.end(), L"取消订阅信息:SHFE,F,cu,2101 总订阅个数:0"), traces.end());
}

TEST_F(QuoteSubscriptionTest, MovingAViewWithdrawsItsLastContractAndShowsTheNewSnapshotAtOnce) {
  CContract *a = AddToTree(cu2101);
  CContract *b = AddToTree(cu2102);
  // No view is registered yet, so this only leaves a snapshot on the contract for a later view to
  // be shown.
  b->NotifyQuote(Quote(5));
  {
    RecordingView mover, onB;
    onB.SetQuoteContract(b);
    mover.SetQuoteContract(a);
    mover.SetQuoteContract(b);
    ASSERT_FALSE(mover.quotes.empty());
    EXPECT_EQ(mover.quotes.back().last, 5);
    // The snapshot is passed both as the new and as the previous quote; a previous value of 0
    // would look like a price change to the view.
    EXPECT_EQ(mover.quotes.back().previous, 5);
    // onB subscribes 2102, mover subscribes 2101 and withdraws it when it moves. Joining 2102
    // sends nothing because onB already follows it, which leaves three frames.
    ASSERT_TRUE(WaitSubscriptions(3));
    EXPECT_EQ(Subscriptions(), (std::vector<Sent>{{27, "SHFE,F,cu,2102"}, {27, "SHFE,F,cu,2101"}, {29, "SHFE,F,cu,2101"}}));
    EXPECT_EQ(a->m_quoteObservers.size(), 0u);
    // Observers are kept in the order they registered, so onB comes before mover.
    EXPECT_EQ(b->m_quoteObservers, (std::vector<CQuoteNotify *>{&onB, &mover}));

    // Setting the current contract again only shows its snapshot once more.
    size_t shown = mover.quotes.size();
    mover.SetQuoteContract(b);
    // A null contract does not clear the registration. It counts as the current contract, so its
    // snapshot is shown again; together with the call above that makes two more entries.
    mover.SetQuoteContract(nullptr);
    EXPECT_EQ(mover.quotes.size(), shown + 2);
    EXPECT_EQ(mover.QuoteContract(), b);
  }
  // Both views leave 2102 at the end of the block, but only the second one brings the count to
  // zero, so there is one more frame and not two.
  ASSERT_TRUE(WaitSubscriptions(4));
  EXPECT_EQ(Subscriptions().back(), (Sent{29, "SHFE,F,cu,2102"}));
}

TEST_F(QuoteSubscriptionTest, AContractWithoutDataIsNotShownAgain) {
  CContract *a = AddToTree(cu2101);
  RecordingView view;
  view.SetQuoteContract(a);
  // NotifyQuote was never called on this contract, so there is no snapshot to repeat, unlike in
  // the test above.
  view.SetQuoteContract(a);
  EXPECT_EQ(view.quotes.size(), 1u);  // the registration's call only
}

// K-line subscriptions are counted by contract and period together. The two views on period 5
// share one subscription, while period 8 has its own and outlives them.
TEST_F(QuoteSubscriptionTest, KlinesOfTwoPeriodsAreTwoSubscriptions) {
  CContract *contract = AddToTree(cu2101);
  {
    RecordingView five, fiveToo, day;
    five.SetKlineContract(contract, 5);
    fiveToo.SetKlineContract(contract, 5);
    day.SetKlineContract(contract, 8);
    day.SetKlineContract(contract, 6);  // the current contract: the period is not changed
    five.ClearKlineContract();
    fiveToo.ClearKlineContract();
    // Period 5 is subscribed once and withdrawn after its second view leaves, and period 8 is
    // subscribed once. A frame for period 6 here would mean that the repeated call had changed the
    // period.
    ASSERT_TRUE(WaitSubscriptions(3));
    EXPECT_EQ(Subscriptions(), (std::vector<Sent>{{31, KlineBody("SHFE,F,cu,2101", 5)},
                                                  {31, KlineBody("SHFE,F,cu,2101", 8)},
                                                  {33, KlineBody("SHFE,F,cu,2101", 5)}}));
    // Clear, then follow another period.
    day.ClearKlineContract();
    // The clear above is needed: with the contract still set, this call would leave the period at
    // 8, as it did further up.
    day.SetKlineContract(contract, 6);
    ASSERT_TRUE(WaitSubscriptions(5));
    EXPECT_EQ(Subscriptions()[3], (Sent{33, KlineBody("SHFE,F,cu,2101", 8)}));
    EXPECT_EQ(Subscriptions()[4], (Sent{31, KlineBody("SHFE,F,cu,2101", 6)}));

    // The period still followed is the one brought back after a reconnect.
    peer.SetAuthReply("{\"Code\":0}");
    peer.CloseClient();
    ASSERT_TRUE(WaitAuthentications(2));
    ASSERT_TRUE(WaitPingAfterAuth(2));
    // Periods 5 and 8 were withdrawn on the first link, so they must not come back on the second.
    EXPECT_EQ(SubscriptionsSinceAuth(), (std::vector<Sent>{{31, KlineBody("SHFE,F,cu,2101", 6)}}));
  }
  std::vector<std::wstring> traces = Traces();
  EXPECT_NE(std::find(traces.begin(), traces.end(), L"发送K线订阅信息:SHFE,F,cu,2101 总订阅个数:1"), traces.end());
  // Period 5 was withdrawn while period 8 was still followed, which is why the total is 1 here and
  // not 0.
  EXPECT_NE(std::find(traces.begin(), traces.end(), L"取消K线订阅信息:SHFE,F,cu,2101 总订阅个数:1"), traces.end());
}

TEST_F(QuoteSubscriptionTest, DestroyingAViewClearsAllItsRegistrations) {
  CContract *a = AddToTree(cu2101);
  CContract *b = AddToTree(m2105);
  {
    RecordingView view;
    view.SetQuoteContract(a);
    view.SetKlineContract(a, 5);
    view.SetDetailContract(b);
    view.SetDetailContract(b);  // the current one: nothing
    ASSERT_TRUE(WaitSubscriptions(3));
  }
  // Three subscriptions plus the three withdrawals sent by the view's destructor, in the same
  // order: quote, K-line, detail. The contracts live in the tree and outlast the view, so their
  // observer lists can still be read.
  ASSERT_TRUE(WaitSubscriptions(6));
  EXPECT_EQ(Subscriptions(), (std::vector<Sent>{{27, "SHFE,F,cu,2101"},
                                                {31, KlineBody("SHFE,F,cu,2101", 5)},
                                                {23, "DCE,F,m,2105"},
                                                {29, "SHFE,F,cu,2101"},
                                                {33, KlineBody("SHFE,F,cu,2101", 5)},
                                                {25, "DCE,F,m,2105"}}));
  EXPECT_TRUE(a->m_quoteObservers.empty());
  // The period's entry stays in the map with an empty list; at() would throw if the entry itself
  // had been removed.
  EXPECT_TRUE(a->m_klineObservers.at(5).empty());
  EXPECT_TRUE(b->m_detailObservers.empty());
  std::vector<std::wstring> traces = Traces();
  EXPECT_NE(std::find(traces.begin(), traces.end(), L"发送订阅成交明细信息:DCE,F,m,2105 总订阅个数:1"), traces.end());
  EXPECT_NE(std::find(traces.begin(), traces.end(), L"取消订阅成交明细信息:DCE,F,m,2105 总订阅个数:0"), traces.end());
}

TEST_F(QuoteSubscriptionTest, UnsubscribingWhatIsNotSubscribedSendsNothing) {
  session.UnsubscribeQuote(cu2101);
  session.UnsubscribeKline(cu2101, 5);
  // Makes the contract known for K-lines, so that the next call gets past the contract and fails
  // to find only the period.
  session.SubscribeKline(cu2101, 5);
  session.UnsubscribeKline(cu2101, 6);  // the contract, not the period
  session.UnsubscribeDetail(cu2101);
  session.SubscribeQuote(cu2102);  // a marker after them
  // Frames of one link arrive in the order sent. Once the marker is there, a frame from one of the
  // earlier calls would already be in the list.
  ASSERT_TRUE(WaitSubscriptions(2));
  EXPECT_EQ(Subscriptions(), (std::vector<Sent>{{31, KlineBody("SHFE,F,cu,2101", 5)}, {27, "SHFE,F,cu,2102"}}));
}

TEST_F(QuoteSubscriptionTest, ContractTextsGoOutInTheSystemCodePageAndKlineKeysInUtf8) {
  CContractInfo copper = ContractInfo(7, L"SHFE", 'F', L"铜", L"2101");
  session.SubscribeQuote(copper);
  session.SubscribeKline(copper, 5);
  session.SubscribeDetail(copper);
  ASSERT_TRUE(WaitSubscriptions(3));
  // The same character is two bytes in the code page, CD AD, and three in UTF-8, E9 93 9C. Sending
  // one form in the place of the other would name a contract the server does not know.
  EXPECT_EQ(Subscriptions(), (std::vector<Sent>{{27, "SHFE,F,\xCD\xAD,2101"},
                                                {31, KlineBody("SHFE,F,\xE9\x93\x9C,2101", 5)},
                                                {23, "SHFE,F,\xCD\xAD,2101"}}));
}

// Quotes go out first, then K-lines, then details, whatever the order of the calls. The calls
// below run nearly backwards so that sending in call order would fail the test.
TEST_F(QuoteSessionTest, SubscriptionsMadeBeforeTheLinkGoOutAfterTheAcceptedAuthenticationInOrder) {
  // Map order is contract id order; K-line periods ascending.
  session.SubscribeDetail(cu2102);
  session.SubscribeKline(cu2102, 1);
  session.SubscribeKline(cu2101, 8);
  session.SubscribeKline(cu2101, 5);
  session.SubscribeQuote(cu2102);
  session.SubscribeQuote(cu2101);
  session.SubscribeQuote(cu2101);  // counted, not repeated
  session.SubscribeQuote(m2105);
  session.UnsubscribeQuote(m2105);  // left while the link was down: not brought back
  Connect();
  ASSERT_TRUE(WaitConnected());
  // The first ping follows the whole re-subscription, so the comparison also finds a frame too
  // many, such as a second one for 2101 or one for m2105.
  ASSERT_TRUE(WaitPingAfterAuth(1));
  EXPECT_EQ(Subscriptions(), (std::vector<Sent>{{27, "SHFE,F,cu,2101"},
                                                {27, "SHFE,F,cu,2102"},
                                                {31, KlineBody("SHFE,F,cu,2101", 5)},
                                                {31, KlineBody("SHFE,F,cu,2101", 8)},
                                                {31, KlineBody("SHFE,F,cu,2102", 1)},
                                                {23, "SHFE,F,cu,2102"}}));
  // Every frame of the session carries request id 0.
  for (const peers::RecordedFrame &f : peer.Frames()) EXPECT_EQ(f.requestId, 0);
}

TEST_F(QuoteSessionTest, OnlyAnAuthenticationReplyWithCodeZeroResubscribes) {
  LogCapture log;
  peer.SetAuthReply("");
  session.SubscribeQuote(cu2101);
  Connect();
  ASSERT_TRUE(WaitConnected());
  // The replies below are sent by hand, so the request must have arrived first; otherwise they
  // could come before the session has asked.
  ASSERT_TRUE(WaitAuthentications(1));

  // Each refused reply is followed by a marker whose log line shows that the
  // reply before it has been handled.
  const char *refused[] = {"{\"Code\":1}", "not json", "{\"code\":0}", "{\"Code\":\"0\"}", "{\"Code\":0.5}",
                           "[0]", "{\"Code\":null}", ""};
  int marker = 0;
  // Near misses matter most: 0.5 becomes 0 when cut to an integer, the text "0" and null become 0
  // in a loose conversion, and the lower-case key differs only in case. None of them may count as
  // code zero.
  for (const char *reply : refused) {
    SCOPED_TRACE(reply);
    ASSERT_TRUE(peer.SendFrame(11, 0, reply, 0));
    // The number makes each marker's log line unique, so the line of an earlier round cannot end
    // this round's wait.
    std::string text = "marker" + std::to_string(++marker);
    ASSERT_TRUE(peer.SendFrame(28, 0, text, 0));
    std::string line = WideToAnsi(L"行情订阅反馈:") + text;
    ASSERT_TRUE(Eventually([&] { return log.Has(google::GLOG_INFO, line); }));
  }
  // A direct subscription does not wait for the accepted reply. That the list holds nothing but
  // this frame proves that none of the refused replies brought 2101 back.
  session.SubscribeQuote(cu2102);  // goes out at once: the only frame so far
  ASSERT_TRUE(WaitSubscriptions(1));
  EXPECT_EQ(Subscriptions(), (std::vector<Sent>{{27, "SHFE,F,cu,2102"}}));

  ASSERT_TRUE(peer.SendFrame(11, 0, "{\"Code\":0,\"Msg\":\"ok\"}", 0));
  // The accepted reply sends all current subscriptions, including 2102, which already went out on
  // this link: one earlier frame plus two makes three.
  ASSERT_TRUE(WaitSubscriptions(3));
  EXPECT_EQ(Subscriptions(),
            (std::vector<Sent>{{27, "SHFE,F,cu,2102"}, {27, "SHFE,F,cu,2101"}, {27, "SHFE,F,cu,2102"}}));
}

TEST_F(QuoteSessionTest, ConnectAndDisconnectFireTheirEventsAndKeepTheSubscriptions) {
  session.SubscribeQuote(cu2101);
  Connect();
  ASSERT_TRUE(WaitConnected());
  ASSERT_TRUE(WaitPingAfterAuth(1));
  peer.CloseClient();
  ASSERT_TRUE(SOUI::SMessageLoop::PumpUntil([&] { return harness.disconnected >= 1; }, kWaitMs));
  ASSERT_TRUE(WaitConnected(2));
  ASSERT_TRUE(WaitPingAfterAuth(2));
  // Looks at the second link alone; the first link sent an identical frame, which would hide a
  // missing re-subscription.
  EXPECT_EQ(SubscriptionsSinceAuth(), (std::vector<Sent>{{27, "SHFE,F,cu,2101"}}));
  // A round trip is reported with the server's address.
  ASSERT_TRUE(SOUI::SMessageLoop::PumpUntil([&] { return !harness.delays.empty(); }, kWaitMs));
  // The time varies from run to run, so only its form is checked: digits followed by ms.
  EXPECT_TRUE(std::regex_match(harness.delays[0], std::wregex(L"127\\.0\\.0\\.1:PING [0-9]+ms"))) << harness.delays[0];
}

// ---- Pushes ----

quote::StkDataRq PushedQuote(double last) {
  quote::StkDataRq q;
  q.mutable_contract()->mutable_commodity()->set_exchangeno("SHFE");
  q.mutable_contract()->mutable_commodity()->set_commoditytype("F");
  q.mutable_contract()->mutable_commodity()->set_commodityno("cu");
  q.mutable_contract()->set_contractno1("2101");
  q.set_qlastprice(last);
  q.add_applebuy()->set_price(last - 10);
  q.add_applesell()->set_price(last + 10);
  return q;
}

class QuotePushTest : public QuoteSessionTest {
 protected:
  // The views register before the link exists, so their subscriptions go out with the accepted
  // authentication. Waiting for the ping ensures that the pushes of a test come after that
  // exchange.
  void SetUp() override {
    contract = AddToTree(cu2101);
    view.SetQuoteContract(contract);
    view.SetKlineContract(contract, 5);
    view.SetDetailContract(contract);
    Connect();
    ASSERT_TRUE(WaitConnected());
    ASSERT_TRUE(WaitPingAfterAuth(1));
  }
  // Runs before any destructor, so the view lets go of its contract while the session, the window
  // and the tree are all alive.
  void TearDown() override {
    view.ClearQuoteContract();
    view.ClearKlineContract();
    view.ClearDetailContract();
  }
  bool Push(int type, const std::string &body) { return peer.SendFrame(type, 0, body, 0); }

  CContract *contract = nullptr;
  RecordingView view;
};

TEST_F(QuotePushTest, QuotesReachTheViewsAndBadPushesAreDropped) {
  ASSERT_TRUE(Push(16, Gzip(PushedQuote(71230).SerializeAsString())));
  std::string good = Gzip(PushedQuote(71240).SerializeAsString());
  std::string corruptGzip = good;
  // Only one byte in the middle changes, so the frame around it stays well formed and the damage
  // shows only when the body is unpacked.
  corruptGzip[corruptGzip.size() / 2] ^= 0x5A;
  quote::StkDataRq big = PushedQuote(1);
  big.set_currencyno(std::string(2100, 'x'));  // decompresses beyond 2048 bytes
  ASSERT_TRUE(Push(16, corruptGzip));
  // The gzip layer is intact, so here it is the parsing that fails: a protobuf varint has at most
  // ten bytes, and these eleven all say that another one follows.
  ASSERT_TRUE(Push(16, Gzip("\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff")));  // no protobuf message
  ASSERT_TRUE(Push(16, Gzip(big.SerializeAsString())));
  // The eight bytes at the end of a gzip member hold its checksum and size, and three of them are
  // missing here.
  ASSERT_TRUE(Push(16, good.substr(0, good.size() - 3)));  // cut short
  ASSERT_TRUE(Push(13, "pong"));
  // A good push after the bad ones shows that they were dropped without closing the link or
  // blocking what follows.
  ASSERT_TRUE(Push(16, good));
  quote::StkDataRq unknown = PushedQuote(9);
  unknown.mutable_contract()->set_contractno1("2199");  // not in the tree: dropped by the window
  ASSERT_TRUE(Push(16, Gzip(unknown.SerializeAsString())));

  ASSERT_TRUE(SOUI::SMessageLoop::PumpUntil([&] { return harness.quotes >= 3; }, kWaitMs));
  // One more pass over the queue, so that a surplus event would be counted before the exact
  // comparison.
  SOUI::SMessageLoop::PumpMessages();
  EXPECT_EQ(harness.quotes, 3);  // the three good ones, nothing else
  // The window counts three quotes because it also receives the one for 2199, but it finds no
  // contract for that one, so the view gets only two pushes.
  ASSERT_EQ(view.quotes.size(), 3u);  // the registration's call, then two pushes
  EXPECT_EQ(view.quotes[1].last, 71230);
  EXPECT_EQ(view.quotes[1].previous, 0);
  EXPECT_EQ(view.quotes[2].last, 71240);
  // The previous value comes from the first good push, which proves that no dropped push had
  // replaced the contract's snapshot in between.
  EXPECT_EQ(view.quotes[2].previous, 71230);
  EXPECT_EQ(contract->m_snapshot.applesell(0).price(), 71250);
  EXPECT_EQ(contract->m_snapshot.contract().commodity().commoditytype(), "F");
}

TEST_F(QuotePushTest, KlinesReachTheirPeriodsViewsInTheBarOrderAndAreLogged) {
  LogCapture log;
  quote::StkKline k;
  k.set_key("SHFE,F,cu,2101");
  k.set_line(5);
  k.mutable_data()->set_open(10);
  k.mutable_data()->set_high(13);
  k.mutable_data()->set_low(9);
  k.mutable_data()->set_close(12);
  k.mutable_data()->set_volume(7);
  k.mutable_data()->set_amount(84);
  k.mutable_data()->set_uxtime(1609722000);
  ASSERT_TRUE(Push(17, Gzip(k.SerializeAsString())));
  quote::StkKline other = k;
  other.set_line(6);  // nobody follows period 6
  ASSERT_TRUE(Push(17, Gzip(other.SerializeAsString())));
  quote::StkKline big = k;
  big.set_key(std::string(600, 'k'));  // beyond 512 bytes
  ASSERT_TRUE(Push(17, Gzip(big.SerializeAsString())));
  ASSERT_TRUE(Push(17, Gzip(k.SerializeAsString())));

  // The bar is sent twice and the one for period 6 once, which makes three for the window. The
  // view follows period 5 and so gets two; the oversized one is dropped before the window.
  ASSERT_TRUE(SOUI::SMessageLoop::PumpUntil([&] { return harness.klines >= 3; }, kWaitMs));
  SOUI::SMessageLoop::PumpMessages();
  EXPECT_EQ(harness.klines, 3);
  ASSERT_EQ(view.klines.size(), 2u);
  const KlinePush &bar = view.klines[0];
  // The key "SHFE,F,cu,2101" is split at its commas into these four fields.
  EXPECT_EQ(bar.m_exchangeNo, L"SHFE");
  EXPECT_EQ(bar.m_commodityType, L"F");
  EXPECT_EQ(bar.m_commodityNo, L"cu");
  EXPECT_EQ(bar.m_contractNo, L"2101");
  EXPECT_EQ(bar.m_period, 5);
  // The four prices differ from one another, so two swapped fields would show.
  EXPECT_EQ((std::vector<double>{bar.m_open, bar.m_close, bar.m_high, bar.m_low}),
            (std::vector<double>{10, 12, 13, 9}));
  EXPECT_EQ(bar.m_volume, 7);
  EXPECT_EQ(bar.m_amount, 84);
  EXPECT_EQ(bar.m_time, 1609722000);
  std::string logged = WideToAnsi(L"k线推送:") + k.DebugString();
  // DebugString ends with a line break that the captured line lacks, and Has compares whole lines.
  logged.pop_back();  // the log line's own end
  EXPECT_TRUE(Eventually([&] { return log.Has(google::GLOG_INFO, logged); }));
}

TEST_F(QuotePushTest, TickDetailsReachTheDetailViews) {
  quote::QuoteFilledData fill;
  fill.set_exchangeno("SHFE");
  fill.set_commoditytype("F");
  fill.set_commodityno("cu");
  fill.set_contractno("2101");
  fill.set_lastprice(71235);
  fill.set_volume(3);
  fill.set_updatetime("2021-01-04 09:00:01");
  ASSERT_TRUE(Push(22, "not gzip at all"));
  ASSERT_TRUE(Push(22, Gzip(fill.SerializeAsString())));
  ASSERT_TRUE(SOUI::SMessageLoop::PumpUntil([&] { return harness.details >= 1; }, kWaitMs));
  SOUI::SMessageLoop::PumpMessages();
  // The body that is not gzip came first on the same link, so a count of 1 after the good push
  // means the first was dropped.
  EXPECT_EQ(harness.details, 1);
  ASSERT_EQ(view.details.size(), 1u);
  EXPECT_EQ(view.details[0].lastprice(), 71235);
  EXPECT_EQ(view.details[0].updatetime(), "2021-01-04 09:00:01");
}

// A server's line break or escape sequence must not start a log line of its
// own: control bytes and backslashes are escaped.
TEST_F(QuotePushTest, ServerTextsAreLoggedInTheSystemCodePageWithControlBytesEscaped) {
  LogCapture log;
  ASSERT_TRUE(Push(28, "订阅成功"));
  ASSERT_TRUE(Push(32, "k线订阅成功"));
  ASSERT_TRUE(Push(100, "服务器维护"));
  ASSERT_TRUE(Push(201, "无效合约"));
  // Each special byte takes its own way out: the line break becomes \x0a, escape \x1b, carriage
  // return \x0d and delete \x7f. The literal text \x0a gets a doubled backslash, so a reader of
  // the log can tell it from an escaped line break.
  ASSERT_TRUE(Push(201, "bad\nE1217 09:00:00.000000 1 forged.cc:1] \x1b[2J\\x0a\r\x7f"));
  struct Line {
    google::LogSeverity severity;
    std::string text;
  } expected[] = {
      {google::GLOG_INFO, WideToAnsi(L"行情订阅反馈:订阅成功")},
      {google::GLOG_INFO, WideToAnsi(L"k线订阅反馈:k线订阅成功")},
      {google::GLOG_ERROR, WideToAnsi(L"行情主动断开连接:服务器维护")},
      {google::GLOG_ERROR, WideToAnsi(L"行情错误推送:无效合约")},
      {google::GLOG_ERROR,
       WideToAnsi(L"行情错误推送:") + "bad\\x0aE1217 09:00:00.000000 1 forged.cc:1] \\x1b[2J\\\\x0a\\x0d\\x7f"},
  };
  for (const Line &line : expected) {
    EXPECT_TRUE(Eventually([&] { return log.Has(line.severity, line.text); })) << line.text;
  }
  // Even the type 100 notice, logged as the server closing the connection, leaves the link up;
  // only a real close fires the event.
  EXPECT_EQ(harness.disconnected, 0);  // notices close nothing
}

// UI-thread subscriptions against network-thread re-subscriptions: the
// thread sanitizer build checks that they share the maps safely and that no
// frame is sent while the subscription lock is held (the client's worker
// holds its connection's lock while it calls back into the session).
TEST_F(QuoteSessionTest, UiSubscriptionsAndNetworkResubscriptionsShareTheMaps) {
  std::vector<CContractInfo> contracts;
  for (int i = 0; i < 20; ++i) {
    std::wstring no = std::to_wstring(2101 + i);
    contracts.push_back(ContractInfo(100 + i, L"SHFE", 'F', L"cu", no.c_str()));
  }
  // The first contract stays subscribed throughout and is the one that must survive each
  // reconnect.
  session.SubscribeQuote(contracts[0]);
  session.SubscribeKline(contracts[0], 5);
  session.SubscribeDetail(contracts[0]);
  Connect();
  ASSERT_TRUE(WaitConnected());
  ASSERT_TRUE(WaitPingAfterAuth(1));
  // The round is the number of the authentication it waits for: the first link made number 1,
  // these rounds make 2 to 5, and the last close makes 6.
  for (int round = 2; round <= 5; ++round) {
    peer.CloseClient();
    int i = 0;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (!PingSeenAfterAuth(round)) {
      ASSERT_LT(std::chrono::steady_clock::now(), end);
      // The index runs from 1 to 19 and never reaches 0, so the first contract's counts are left
      // alone. The increment happens here, so both uses of i % 3 below see the same period.
      const CContractInfo &c = contracts[static_cast<size_t>(1 + i++ % 19)];
      session.SubscribeQuote(c);
      session.SubscribeKline(c, i % 3);
      session.SubscribeDetail(c);
      SOUI::SMessageLoop::PumpMessages();
      // Each pass withdraws all it subscribed, even if a re-subscription ran on the network thread
      // in between. An unbalanced call would leave a contract behind and show in the last
      // comparison.
      session.UnsubscribeDetail(c);
      session.UnsubscribeKline(c, i % 3);
      session.UnsubscribeQuote(c);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // a poll, not a wait for an event
    }
  }
  // Balanced: only the first contract is brought back after the next link.
  peer.CloseClient();
  ASSERT_TRUE(WaitAuthentications(6));
  ASSERT_TRUE(WaitPingAfterAuth(6));
  EXPECT_EQ(SubscriptionsSinceAuth(), (std::vector<Sent>{{27, "SHFE,F,cu,2101"},
                                                         {31, KlineBody("SHFE,F,cu,2101", 5)},
                                                         {23, "SHFE,F,cu,2101"}}));
}

}  // namespace
