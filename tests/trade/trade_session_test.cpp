// The trade session against the trade push server peer: authentication on
// every connection, the replies to authentication and logout, the account
// pushes and their events, disconnection, round-trip reports and the client
// replacement.
#include <glog/logging.h>
#include <gtest/gtest.h>
#include <soui/SMessageLoop.h>
#include <soui/SNotifyCenter.h>
#include <win32/debug_output.h>

#include <array>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "Common/TradeTCPApi.h"
#include "Common/proto.pb.h"
#include "peers/FramePeer.h"
#include "Utils/Encoding.h"
#include "Utils/UserInfo.h"
#include "qxtradeapi/client_support.h"
#include "support/private_runtime_folder.h"

namespace {

// The notify centre's window opens this process's session socket.
PrivateRuntimeFolder g_runtimeFolder;

// The limit for one PumpUntil call in the fixture, not a pause. A condition that comes true
// earlier ends the wait, so the value matters mainly when a test is about to fail.
constexpr DWORD kWaitMs = 10000;

// The thirteen fund figures as CUserInfo holds them.
using FundFigures = std::array<double, 13>;

// The order of the figures is part of the contract: the fund test compares this array position by
// position with its own expected array, from available first to term initial last. Reordering a
// getter here means reordering that array too.
FundFigures ReadFund() {
  CUserInfo *u = CUserInfo::GetInstance();
  return {u->GetAvailable(),    u->GetEquity(),         u->GetCloseProfit(),    u->GetFee(),
          u->GetFloatProfit(),  u->GetOccupyDeposit(),  u->GetFrozenDeposit(),  u->GetRisk(),
          u->GetCashInValue(),  u->GetCashOutValue(),   u->GetMarkCloseProfit(), u->GetMarkFloatProfit(),
          u->GetTermInitial()};
}

// One event as its handler saw it on the UI thread.
struct Delivered {
  // Stays 0 in the default entry that Recorder::Last returns when it finds nothing.
  int id = 0;
  bool loggedIn = false;  // the session's flag when the handler ran
  bool success = false;
  int logoutType = 0;
  bool failed = false;
  // Shared by three kinds of event: the login message, the logout message and the round-trip text
  // of EventDelay. Other kinds leave it empty.
  std::wstring text;
  FundFigures fund{};
  // The order, position, floating and fund members are filled only for their own event. For other
  // kinds they keep their defaults, so check the id or the count before reading them.
  OrderPush order;
  PositionPush position;
  PositionFloat floating;
};

// Plays the main window: receives every trade-session event.
class Recorder {
 public:
  // Copies what a test needs while the handler runs, because the event object and the global user
  // data may change afterwards. Kinds with no branch below, such as connection, disconnection and
  // fill events, are still recorded, with their id and the login flag alone.
  bool OnEvent(SOUI::EventArgs *e) {
    Delivered d;
    d.id = e->GetID();
    // The pointer is tested before the session is used, so an event handled while no session
    // exists is recorded as not logged in.
    d.loggedIn = CTradeTCPApi::getSingletonPtr() != nullptr && CTradeTCPApi::getSingleton().IsLoggedIn();
    if (auto *login = SOUI::sobj_cast<EventLogin>(e)) {
      d.success = login->m_success;
      d.text = login->m_message.str();
    } else if (auto *logout = SOUI::sobj_cast<EventLogout>(e)) {
      d.logoutType = logout->m_logoutType;
      d.failed = logout->m_failed;
      d.text = logout->m_message.str();
    } else if (SOUI::sobj_cast<EventFundUpdate>(e) != nullptr) {
      // The fund event is recorded through CUserInfo rather than from its own fields. Reading it
      // here, and not later in the test, is what proves that the figures were written before the
      // event arrived.
      d.fund = ReadFund();
    } else if (auto *order = SOUI::sobj_cast<EventOrderUpdate>(e)) {
      d.order = order->m_order;
    } else if (auto *position = SOUI::sobj_cast<EventPositionUpdate>(e)) {
      d.position = position->m_position;
    } else if (auto *floating = SOUI::sobj_cast<EventPositionFloat>(e)) {
      d.floating = floating->m_positionFloat;
    } else if (auto *delay = SOUI::sobj_cast<EventDelay>(e)) {
      d.text = delay->m_text.str();
    }
    events.push_back(d);
    return true;
  }
  int Count(int id) const {
    int n = 0;
    for (const Delivered &d : events) n += d.id == id;
    return n;
  }
  // Searches from the back, so the newest event of that id wins. The reference points into the
  // events vector and may dangle once another event is recorded: finish with it, or copy it,
  // before pumping again.
  const Delivered &Last(int id) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
      if (it->id == id) return *it;
    }
    // A static default entry gives a valid reference when no such event came, so a failed
    // expectation is reported instead of reading past the vector.
    static const Delivered none;
    return none;
  }
  std::vector<Delivered> events;
};

// Keeps the log lines written while a test runs.
class LogLines : public google::LogSink {
 public:
  LogLines() { google::AddLogSink(this); }
  ~LogLines() override { google::RemoveLogSink(this); }
  using google::LogSink::send;
  // glog calls this on whichever thread writes the line, so the list is locked here and in both
  // counting methods. The text is taken by its given length.
  void send(google::LogSeverity severity, const char *, const char *, int, const google::LogMessageTime &,
            const char *message, size_t length) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.push_back({severity, std::string(message, length)});
  }
  // Compares the whole line and the severity, not a part of the text. A line with anything added
  // before or after the expected words is not counted.
  int Count(google::LogSeverity severity, const std::string &text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    for (const auto &[s, line] : m_lines) n += s == severity && line == text;
    return n;
  }
  // Tests take this count before and after a step and compare the two, so lines logged earlier in
  // the test do not disturb the result.
  int CountSeverity(google::LogSeverity severity) {
    std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    for (const auto &line : m_lines) n += line.first == severity;
    return n;
  }

 private:
  std::mutex m_mutex;
  std::vector<std::pair<google::LogSeverity, std::string>> m_lines;
};

std::string Serialized(const google::protobuf::MessageLite &message) { return message.SerializeAsString(); }

// The log text of the system code page for a wide literal.
std::string Ansi(const wchar_t *text) { return WideToAnsi(text); }

class TradeSessionTest : public ::testing::Test {
 protected:
  // Order matters here. The events are registered and the recorder is attached before the session
  // gets its client, so nothing the client fires can go unrecorded, and the debug listener is set
  // early enough to catch what CreateApi writes.
  TradeSessionTest() {
    // Covers both ends of the id range, so it relies on the trade events having consecutive ids
    // with EventFrontConnected lowest and EventDelay highest. An event numbered outside that range
    // would not be registered.
    for (int id = EventFrontConnected::EventID; id <= EventDelay::EventID; ++id) center.addEvent(id, nullptr);
    center.RegisterEventMap(SOUI::MemberFunctionSlot<Recorder, SOUI::EventArgs>(&Recorder::OnEvent, &recorder));
    SetDebugOutputListener([this](const wchar_t *text) {
      std::lock_guard<std::mutex> lock(m_debugMutex);
      m_debugLines.push_back(text);
    });
    // CUserInfo is a singleton that outlives each test, and the first test changes the token, so
    // it is set afresh here. The last character is outside ASCII in order to exercise the
    // conversion to UTF-8.
    CUserInfo::GetInstance()->SetToken(L"token-甲");
    session.CreateApi();
  }
  // This body runs before the members are destroyed. The debug lines and their mutex are declared
  // after the session and so go before it; if the listener stayed set, a debug line written while
  // the session shuts down would lock a destroyed mutex.
  ~TradeSessionTest() override { SetDebugOutputListener({}); }

  bool PumpUntil(const std::function<bool()> &done) { return SOUI::SMessageLoop::PumpUntil(done, kWaitMs); }
  // Waits for at least `count` events, counted since the test began, so callers add to an earlier
  // count when they want a new one. An extra event does not fail the wait; tests that need an
  // exact number check Count afterwards.
  bool PumpUntilCount(int id, int count) { return PumpUntil([&] { return recorder.Count(id) >= count; }); }

  // Frames of `type` the peer has received.
  std::vector<peers::RecordedFrame> FramesOf(peers::FramePeer &server, int type) {
    // Returns copies of what has arrived up to now and does not wait. Call WaitType first when the
    // result is going to be indexed.
    std::vector<peers::RecordedFrame> of;
    for (auto &frame : server.Frames()) {
      if (frame.type == type) of.push_back(frame);
    }
    return of;
  }
  // `count` is the total since the peer started, not the number of new frames. After two
  // authentications, waiting for one more means passing 3.
  bool WaitType(peers::FramePeer &server, int type, int count) {
    return server.WaitFrames([&](const std::vector<peers::RecordedFrame> &frames) {
      int n = 0;
      for (const auto &frame : frames) n += frame.type == type;
      return n >= count;
    });
  }

  // Connects and completes a good authentication.
  void ConnectAndLogIn() {
    // Both baselines are taken before the step that raises them; read later, they could already
    // include the new frame or event and the wait would ask for one too many. A failed ASSERT only
    // leaves this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    const int auths = peer.CountType(QX_TRADE_SDK::REQ_OPT_AUTH);
    session.Connect(SOUI::SStringW(AnsiToWide(peer.Address())));
    ASSERT_TRUE(WaitType(peer, QX_TRADE_SDK::REQ_OPT_AUTH, auths + 1));
    const int logins = recorder.Count(EventLogin::EventID);
    QX_TRADE_SDK::CZELRspUserAuthField reply;
    reply.set_msg("ok");
    ASSERT_TRUE(peer.SendFrame(QX_TRADE_SDK::RSP_OPT_AUTH, 0, Serialized(reply), 0));
    ASSERT_TRUE(PumpUntilCount(EventLogin::EventID, logins + 1));
    ASSERT_TRUE(session.IsLoggedIn());
  }

  // Sends `frames`, then a fill push as a marker, and pumps until the
  // marker's event arrives: everything the frames fired has arrived by then.
  void SendThenMarker(const std::vector<std::tuple<int, int, std::string>> &frames) {
    // Relies on frames of one link being handled in order. The session must be logged in, since
    // pushes are dropped after a logout, and `frames` must not hold a fill push that succeeds: it
    // would fire the marker's event itself and end the wait early.
    const int markers = recorder.Count(EventTradeUpdate::EventID);
    for (const auto &[type, code, body] : frames) ASSERT_TRUE(peer.SendFrame(type, code, body, 0));
    ASSERT_TRUE(peer.SendFrame(QX_TRADE_SDK::ON_ACCOUNT_FILL_UPDATE, 0, "", 0));
    ASSERT_TRUE(PumpUntilCount(EventTradeUpdate::EventID, markers + 1));
  }

  int DebugLines(const std::wstring &text) {
    std::lock_guard<std::mutex> lock(m_debugMutex);
    int n = 0;
    for (const auto &line : m_debugLines) n += line == text;
    return n;
  }

  // Declaration order is destruction order reversed: the session goes first, while the peer, the
  // log sink, the recorder and the notify centre are still there for whatever it does on its way
  // out.
  SOUI::SNotifyCenter center;
  Recorder recorder;
  LogLines log;
  peers::FramePeer peer{peers::Protocol::kTrade};
  CTradeTCPApi session;

 private:
  std::mutex m_debugMutex;
  std::vector<std::wstring> m_debugLines;
};

TEST_F(TradeSessionTest, EveryConnectionAuthenticatesWithTheTokenHeldAtThatMoment) {
  EXPECT_EQ(CTradeTCPApi::getSingletonPtr(), &session);
  EXPECT_FALSE(session.IsLoggedIn());
  ASSERT_NO_FATAL_FAILURE(ConnectAndLogIn());
  // No separate wait is needed: the connection event is queued ahead of the login event that
  // ConnectAndLogIn has already waited for.
  EXPECT_EQ(recorder.Count(EventFrontConnected::EventID), 1);
  EXPECT_EQ(log.Count(google::GLOG_INFO, Ansi(L"连接交易服务器成功")), 1);
  EXPECT_EQ(DebugLines(L"api version:1.2.6"), 1);

  std::vector<peers::RecordedFrame> auths = FramesOf(peer, QX_TRADE_SDK::REQ_OPT_AUTH);
  ASSERT_EQ(auths.size(), 1u);
  EXPECT_EQ(auths[0].requestId, 0);
  QX_TRADE_SDK::CZELReqUserAuthField sent;
  ASSERT_TRUE(sent.ParseFromString(auths[0].body));
  // Six ASCII bytes plus three for the last character make 9 bytes, the length that the logged
  // buffer shows in its second byte.
  EXPECT_EQ(sent.token(), "token-\xE7\x94\xB2");  // UTF-8 on the wire
  // Field 1 as length-delimited (10), then the token's length in bytes.
  EXPECT_EQ(log.Count(google::GLOG_INFO, "buff[0]=10,buff[1]=9"), 1);

  // The token changes while the link is down; the reconnection uses the new one.
  CUserInfo::GetInstance()->SetToken(L"token-second");
  // The link is closed only after the token has changed. The other way round, a quick reconnection
  // could still authenticate with the old token and the test would fail by chance.
  peer.CloseClient();
  ASSERT_TRUE(PumpUntilCount(EventFrontDisconnected::EventID, 1));
  EXPECT_FALSE(recorder.Last(EventFrontDisconnected::EventID).loggedIn);  // cleared before it was queued
  EXPECT_FALSE(session.IsLoggedIn());

  // Nobody calls Connect a second time; this request comes from the session's own reconnection.
  ASSERT_TRUE(WaitType(peer, QX_TRADE_SDK::REQ_OPT_AUTH, 2));
  auths = FramesOf(peer, QX_TRADE_SDK::REQ_OPT_AUTH);
  ASSERT_TRUE(sent.ParseFromString(auths[1].body));
  EXPECT_EQ(sent.token(), "token-second");
  ASSERT_TRUE(PumpUntilCount(EventFrontConnected::EventID, 2));
  EXPECT_EQ(log.Count(google::GLOG_INFO, Ansi(L"连接交易服务器成功")), 2);
  EXPECT_EQ(peer.Accepted(), 2u);
}

TEST_F(TradeSessionTest, AuthenticationRepliesGiveOneLoginEventAndSubscribeOnlyWhenAccepted) {
  session.Connect(SOUI::SStringW(AnsiToWide(peer.Address())));
  ASSERT_TRUE(WaitType(peer, QX_TRADE_SDK::REQ_OPT_AUTH, 1));
  const int errorsBefore = log.CountSeverity(google::GLOG_ERROR);

  QX_TRADE_SDK::CZELRspUserAuthField accepted;
  // This message must not reach the window: the accepted row below expects an empty text, while
  // refusals pass the server's words on.
  accepted.set_msg("欢迎");
  struct Case {
    const char *name;
    int code;
    // Plain text for a refusal, a serialized message for code 0. The body that does not parse
    // announces five bytes for field 1 and holds two. Its literal is split because a and b are hex
    // digits and would otherwise be read as part of the \x05 escape.
    std::string body;
    bool success;
    std::wstring text;
    // The flag after the reply, which is not the same as `success`: in the last row the reply is
    // refused, yet the earlier login stands, so the flag stays true.
    bool loggedIn;
  };
  // Refusals first: the flag stays as it was, and no subscription goes out.
  const std::vector<Case> cases = {
      {"refused with the server's text", 7, "令牌无效", false, L"令牌无效", false},
      {"accepted body that does not parse", 0, std::string("\x0a\x05" "ab", 4), false, L"", false},
      {"accepted", 0, Serialized(accepted), true, L"", true},
      {"refused after a good login", 9, "again", false, L"again", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const int logins = recorder.Count(EventLogin::EventID);
    ASSERT_TRUE(peer.SendFrame(QX_TRADE_SDK::RSP_OPT_AUTH, c.code, c.body, 0));
    ASSERT_TRUE(PumpUntilCount(EventLogin::EventID, logins + 1));
    const Delivered &login = recorder.Last(EventLogin::EventID);
    EXPECT_EQ(login.success, c.success);
    EXPECT_EQ(login.text, c.text);
    EXPECT_EQ(session.IsLoggedIn(), c.loggedIn);
  }
  EXPECT_EQ(recorder.Count(EventLogin::EventID), static_cast<int>(cases.size()));
  EXPECT_EQ(log.CountSeverity(google::GLOG_ERROR), errorsBefore);  // refusals are not logged

  // A logout request after everything marks the end of what was sent.
  EXPECT_EQ(session.Logout(), 0);
  ASSERT_TRUE(WaitType(peer, QX_TRADE_SDK::REQ_OPT_LOGOUT, 1));
  std::vector<peers::RecordedFrame> subscriptions = FramesOf(peer, QX_TRADE_SDK::REQ_SUBSCRIBE_SUB_ALL_PRIVATE);
  // Four replies but one subscription, the one that follows the accepted row. Frames from the
  // client arrive in order, so a subscription sent for another row would be here by the time the
  // logout request is.
  ASSERT_EQ(subscriptions.size(), 1u);
  EXPECT_TRUE(subscriptions[0].body.empty());
  EXPECT_TRUE(FramesOf(peer, QX_TRADE_SDK::REQ_OPT_LOGOUT)[0].body.empty());
}

// A confirmed logout ends the link until the next Connect.
TEST_F(TradeSessionTest, AConfirmedLogoutReleasesTheClientUntilTheNextConnect) {
  QX_TRADE_SDK::CZELRspUserLogOutField passive;
  passive.set_ltype(QX_TRADE_SDK::CZELRspUserLogOutField::PASSIVE);
  passive.set_message("账号在别处登录");
  passive.set_time("09:30:00");
  ASSERT_NO_FATAL_FAILURE(ConnectAndLogIn());
  ASSERT_TRUE(peer.WaitConnections(1));
  EXPECT_EQ(session.Logout(), 0);
  ASSERT_TRUE(WaitType(peer, QX_TRADE_SDK::REQ_OPT_LOGOUT, 1));
  ASSERT_TRUE(peer.SendFrame(QX_TRADE_SDK::RSP_OPT_LOGOUT, 0, Serialized(passive), 0));
  ASSERT_TRUE(PumpUntilCount(EventLogout::EventID, 1));
  const Delivered &logout = recorder.Last(EventLogout::EventID);
  // PASSIVE from the wire reaches the window as type 2, with the server's message unchanged.
  EXPECT_EQ(logout.logoutType, 2);
  EXPECT_FALSE(logout.failed);
  EXPECT_EQ(logout.text, L"账号在别处登录");
  EXPECT_FALSE(logout.loggedIn);

  // Released: the link ends and is not made again by itself, well past
  // several reconnection pauses.
  EXPECT_FALSE(peer.WaitConnections(2, 8 * qxtest::kPause));
  // Logout returns 0 when the request could be sent and -1 when there is no link. It is polled
  // because the release need not be complete at any fixed moment.
  EXPECT_TRUE(qxtest::Eventually([&] { return session.Logout() == -1; }));  // nothing to send on
}

// The logout is the trader leaving the account: from it on the session is
// not logged in, passes no push on and authenticates no more, and its reply
// ends the link whatever it says. A refused or unreadable reply is reported
// and logged; a link that drops before the reply is not made again. Nothing
// stays logged in under a window that shows the account closed, and no
// reconnection offers the emptied token.
TEST_F(TradeSessionTest, ALogoutEndsTheLinkWhateverItsReplySays) {
  QX_TRADE_SDK::CZELRspUserLogOutField unknownKind;
  // A value outside the enum. The message still parses, and the session has to reject it by its
  // value, as the 9 in the expected log line shows.
  unknownKind.set_ltype(static_cast<QX_TRADE_SDK::CZELRspUserLogOutField::LogoutType>(9));
  QX_TRADE_SDK::CZELRspOrderDetail order;
  // The id is needed to make the check count: an order push without one is ignored even when
  // logged in, so its absence would prove nothing here.
  order.set_orderid("O-1");
  order.set_orderqty(1);
  struct Case {
    const char *name;
    bool replied;  // false: the link drops before the reply
    int code;
    std::string body;
    std::wstring text;
    // The expected line holds the reply's code after the dash, so code 500 gives 5-500 and an
    // unreadable reply with code 0 gives 5-0. Each row has its own text, which lets the loop
    // expect exactly one match per row.
    std::string errorLine;
  };
  const std::vector<Case> cases = {
      {"error reply", true, 500, "服务器忙", L"服务器忙", Ansi(L"退出失败[") + "5-500]:" + Ansi(L"服务器忙")},
      {"body that does not parse", true, 0, std::string("\x12\x09" "x", 3), L"",
       Ansi(L"退出失败[") + "5-0]:" + Ansi(L"回复无法读取(3字节)")},
      {"a kind that does not exist", true, 0, Serialized(unknownKind), L"",
       Ansi(L"退出失败[") + "5-0]:" + Ansi(L"未知的退出类型9")},
      {"link dropped", false, 0, "", L"", ""},
  };
  // Connections made so far. The first round raises it to 1 and uses index 0 for IsOpen; after
  // four rounds it is 4, so a fifth connection would be one the session made by itself.
  size_t links = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(ConnectAndLogIn());
    ASSERT_TRUE(peer.WaitConnections(++links));
    const size_t link = links - 1;
    const size_t eventsBefore = recorder.events.size();
    const int logoutsSent = peer.CountType(QX_TRADE_SDK::REQ_OPT_LOGOUT);
    EXPECT_EQ(session.Logout(), 0);
    // The flag falls as soon as Logout is called, before the server has answered.
    EXPECT_FALSE(session.IsLoggedIn());
    ASSERT_TRUE(WaitType(peer, QX_TRADE_SDK::REQ_OPT_LOGOUT, logoutsSent + 1));
    // Pushes still on their way belong to the account left.
    ASSERT_TRUE(peer.SendFrame(QX_TRADE_SDK::ON_ACCOUNT_ORDER_UPDATE, 0, Serialized(order), 0));
    ASSERT_TRUE(peer.SendFrame(QX_TRADE_SDK::ON_ACCOUNT_FILL_UPDATE, 0, "", 0));
    if (c.replied) {
      ASSERT_TRUE(peer.SendFrame(QX_TRADE_SDK::RSP_OPT_LOGOUT, c.code, c.body, 0));
      // Waits for any new event rather than for the logout, so that a push wrongly passed on is
      // noticed too.
      ASSERT_TRUE(PumpUntil([&] { return recorder.events.size() > eventsBefore; }));
      // The two pushes went out before the reply on the same link, so an event from either would
      // be queued ahead of the logout's. One new event, checked below to be the logout, means both
      // were dropped.
      ASSERT_EQ(recorder.events.size(), eventsBefore + 1);
      const Delivered &logout = recorder.events.back();
      EXPECT_EQ(logout.id, EventLogout::EventID);
      EXPECT_TRUE(logout.failed);
      EXPECT_EQ(logout.text, c.text);
      EXPECT_FALSE(logout.loggedIn);
      EXPECT_EQ(log.Count(google::GLOG_ERROR, c.errorLine), 1);
    } else {
      peer.CloseClient();
    }
    EXPECT_TRUE(qxtest::Eventually([&] { return !peer.IsOpen(link); })) << "the link stayed up";
  }
  // Well past several reconnection pauses: no link came back, nothing
  // authenticated again, and only the logout replies reached the window.
  EXPECT_FALSE(peer.WaitConnections(links + 1, 8 * qxtest::kPause));
  EXPECT_EQ(peer.CountType(QX_TRADE_SDK::REQ_OPT_AUTH), static_cast<int>(links));
  // Drains what is still queued. Without it, the zero counts below could pass simply because an
  // event had not been handled yet.
  SOUI::SMessageLoop::PumpMessages();
  EXPECT_EQ(recorder.Count(EventOrderUpdate::EventID), 0);
  EXPECT_EQ(recorder.Count(EventTradeUpdate::EventID), 0);
  EXPECT_EQ(recorder.Count(EventFrontDisconnected::EventID), 0);
  // One for each of the three rows with a reply. The dropped link gives neither a logout event nor
  // a disconnection event.
  EXPECT_EQ(recorder.Count(EventLogout::EventID), 3);
}

// With no link to send it on, the logout ends the session at once: the
// reconnection under way is not made once the server takes links again.
TEST_F(TradeSessionTest, ALogoutWithoutALinkStopsTheReconnection) {
  ASSERT_NO_FATAL_FAILURE(ConnectAndLogIn());
  ASSERT_TRUE(peer.WaitConnections(1));
  // The peer stops taking connections before it drops the link, so the reconnection cannot succeed
  // before Logout is called.
  peer.Refuse();
  peer.CloseClient();
  ASSERT_TRUE(PumpUntilCount(EventFrontDisconnected::EventID, 1));
  // The -1 says that no request was sent, yet the call still ends the session. Listening again
  // afterwards gives a surviving reconnection every chance to show itself.
  EXPECT_EQ(session.Logout(), -1);
  peer.Listen();
  EXPECT_FALSE(peer.WaitConnections(2, 8 * qxtest::kPause));
  EXPECT_EQ(peer.CountType(QX_TRADE_SDK::REQ_OPT_AUTH), 1);
}

TEST_F(TradeSessionTest, FundPushesWriteTheFiguresBeforeTheirEventArrives) {
  ASSERT_NO_FATAL_FAILURE(ConnectAndLogIn());
  QX_TRADE_SDK::CZELRspOnAccountFund push;
  push.set_accountid(5);
  QX_TRADE_SDK::CZELRspAccountFund *fund = push.mutable_fund();
  fund->set_currency("CNY");
  // The account id, currency and this figure have no place among the thirteen that CUserInfo is
  // read for. The thirteen themselves all differ, so two swapped fields would show.
  fund->set_preequity(1);
  fund->set_available(11.5);
  fund->set_equity(12.25);
  fund->set_closeprofit(-13.125);
  fund->set_fee(12.5);
  fund->set_floatprofit(15.5);
  fund->set_occupydeposit(16.5);
  fund->set_frozendeposit(17.5);
  // 0.18 has no exact binary form, so a detour through float anywhere on the way would fail the
  // exact comparison.
  fund->set_risk(0.18);
  fund->set_cashinvalue(19.5);
  fund->set_cashoutvalue(20.5);
  fund->set_markcloseprofit(21.5);
  fund->set_markfloatprofit(-22.5);
  fund->set_terminitial(100000);
  const FundFigures expected = {11.5, 12.25, -13.125, 12.5, 15.5, 16.5, 17.5, 0.18, 19.5, 20.5, 21.5, -22.5, 100000};

  ASSERT_TRUE(peer.SendFrame(QX_TRADE_SDK::ON_ACCOUNT_FUND_UPDATE, 0, Serialized(push), 0));
  ASSERT_TRUE(PumpUntilCount(EventFundUpdate::EventID, 1));
  // Compares the copy taken inside the handler, not the present state of CUserInfo.
  EXPECT_EQ(recorder.Last(EventFundUpdate::EventID).fund, expected);

  // Without its figures the push zeroes all thirteen.
  push.clear_fund();
  ASSERT_TRUE(peer.SendFrame(QX_TRADE_SDK::ON_ACCOUNT_FUND_UPDATE, 0, Serialized(push), 0));
  ASSERT_TRUE(PumpUntilCount(EventFundUpdate::EventID, 2));
  EXPECT_EQ(recorder.Last(EventFundUpdate::EventID).fund, FundFigures{});
  EXPECT_EQ(ReadFund(), FundFigures{});
}

TEST_F(TradeSessionTest, OrderPositionAndFloatingProfitPushesCarryTheirFields) {
  ASSERT_NO_FATAL_FAILURE(ConnectAndLogIn());
  QX_TRADE_SDK::CZELRspOrderDetail order;
  order.set_accountid(1);
  order.set_orderid("O-1");
  order.set_exchangeno("SHFE");
  order.set_commoditytype('F');
  order.set_commodityno("cu");
  order.set_contractno("2101");
  // Chinese text goes in as UTF-8 and is expected back as wide text, which checks the conversion
  // along with the field.
  order.set_contractname("沪铜2101");
  order.set_ordertype('2');
  order.set_orderoptype(3);
  order.set_timeinforce(4);
  order.set_expiretime("2021-01-15");
  order.set_orderside('B');
  order.set_positioneffect('O');
  order.set_orderprice(51230.5);
  order.set_stopprice(51000);
  order.set_orderqty(7);
  order.set_matchqty(3);
  order.set_tradecurrency("CNY");
  order.set_orderstate('A');
  order.set_errorcode(-12);
  order.set_errortext("资金不足");
  order.set_createtime("09:01:02");
  order.set_orderlocalid("L-9");
  order.set_orderref("R-8");
  order.set_requestid(77);
  order.set_ordersource('5');
  order.set_contractsize(5);
  order.set_commodityticksize(10);
  order.set_updatetime("09:01:03");

  QX_TRADE_SDK::CZELRspPositionDetail position;
  position.set_positionno("P-1");
  position.set_exchangeno("DCE");
  position.set_commoditytype('F');
  position.set_commodityno("m");
  position.set_contractno("2105");
  position.set_contractname("豆粕2105");
  position.set_side('S');
  position.set_positionprice(3012.5);
  position.set_positionqty(4);
  position.set_availableqty(2);
  position.set_calculateprice(3020);
  position.set_positionfloat(-300);
  position.set_createtime("10:00:00");
  position.set_tradecurrency("CNY");
  position.set_contractsize(10);
  position.set_commodityticksize(1);
  position.set_deposit(2400.5);
  position.set_preclose(3001);
  position.set_markpositionfloat(-290);

  QX_TRADE_SDK::CZELRspOnAccountPositionFloat floating;
  // This is 2^32 + 1, so an id cut to 32 bits would arrive as 1.
  floating.set_accountid(4294967297);  // above 32 bits
  floating.set_accountno("A-1");
  floating.set_username("张三");
  floating.set_positionid("PI-1");
  floating.set_positionno("P-1");
  floating.set_calculateprice(3020);
  floating.set_positionprofit(-300.5);
  floating.set_updatetime("10:00:01");
  floating.set_preclose(3001);
  floating.set_markpositionfloat(-290.5);

  // One marker covers all three pushes, so the exact counts below need no waits of their own.
  ASSERT_NO_FATAL_FAILURE(SendThenMarker({{QX_TRADE_SDK::ON_ACCOUNT_ORDER_UPDATE, 0, Serialized(order)},
                  {QX_TRADE_SDK::ON_ACCOUNT_POSITION_UPDATE, 0, Serialized(position)},
                  {QX_TRADE_SDK::ON_ACCOUNT_POSITION_FLOAT, 0, Serialized(floating)}}));

  ASSERT_EQ(recorder.Count(EventOrderUpdate::EventID), 1);
  // The reference stays valid because nothing pumps, and so nothing is recorded, in the rest of
  // the test. The same holds for the two below.
  const OrderPush &o = recorder.Last(EventOrderUpdate::EventID).order;
  EXPECT_EQ(o.OrderId.str(), L"O-1");
  EXPECT_EQ(o.ExchangeNo.str(), L"SHFE");
  EXPECT_EQ(o.CommodityType, 'F');
  EXPECT_EQ(o.CommodityNo.str(), L"cu");
  EXPECT_EQ(o.ContractNo.str(), L"2101");
  EXPECT_EQ(o.ContractName.str(), L"沪铜2101");
  EXPECT_EQ(o.OrderType, '2');
  EXPECT_EQ(o.OrderOpType, 3);
  EXPECT_EQ(o.TimeInForce, 4);
  EXPECT_EQ(o.ExpireTime.str(), L"2021-01-15");
  EXPECT_EQ(o.OrderSide, 'B');
  EXPECT_EQ(o.PositionEffect, 'O');
  EXPECT_EQ(o.OrderPrice, 51230.5);
  EXPECT_EQ(o.StopPrice, 51000);
  EXPECT_EQ(o.OrderQty, 7);
  EXPECT_EQ(o.MatchQty, 3);
  EXPECT_EQ(o.TradeCurrency.str(), L"CNY");
  EXPECT_EQ(o.OrderState, 'A');
  EXPECT_EQ(o.ErrorCode, -12);
  EXPECT_EQ(o.ErrorText.str(), L"资金不足");
  EXPECT_EQ(o.CreateTime.str(), L"09:01:02");
  EXPECT_EQ(o.OrderLocalID.str(), L"L-9");
  EXPECT_EQ(o.OrderRef.str(), L"R-8");
  EXPECT_EQ(o.RequestID, 77);
  EXPECT_EQ(o.OrderSource, '5');
  EXPECT_EQ(o.ContractSize, 5);
  EXPECT_EQ(o.CommodityTickSize, 10);
  EXPECT_EQ(o.UpdateTime.str(), L"09:01:03");

  ASSERT_EQ(recorder.Count(EventPositionUpdate::EventID), 1);
  const PositionPush &p = recorder.Last(EventPositionUpdate::EventID).position;
  EXPECT_EQ(p.PositionNo.str(), L"P-1");
  EXPECT_EQ(p.ExchangeNo.str(), L"DCE");
  EXPECT_EQ(p.CommodityType, 'F');
  EXPECT_EQ(p.CommodityNo.str(), L"m");
  EXPECT_EQ(p.ContractNo.str(), L"2105");
  EXPECT_EQ(p.ContractName.str(), L"豆粕2105");
  EXPECT_EQ(p.Side, 'S');
  EXPECT_EQ(p.PositionPrice, 3012.5);
  EXPECT_EQ(p.PositionQty, 4);
  EXPECT_EQ(p.AvailableQty, 2);
  EXPECT_EQ(p.CalculatePrice, 3020);
  EXPECT_EQ(p.PositionFloat, -300);
  EXPECT_EQ(p.CreateTime.str(), L"10:00:00");
  EXPECT_EQ(p.TradeCurrency.str(), L"CNY");
  EXPECT_EQ(p.ContractSize, 10);
  EXPECT_EQ(p.CommodityTickSize, 1);
  EXPECT_EQ(p.Deposit, 2400.5);
  EXPECT_EQ(p.PreClose, 3001);
  EXPECT_EQ(p.MarkPositionFloat, -290);

  ASSERT_EQ(recorder.Count(EventPositionFloat::EventID), 1);
  const PositionFloat &f = recorder.Last(EventPositionFloat::EventID).floating;
  EXPECT_EQ(f.AccountId, 4294967297);  // all 64 bits kept
  EXPECT_EQ(f.AccountNo.str(), L"A-1");
  EXPECT_EQ(f.UserName.str(), L"张三");
  EXPECT_EQ(f.PositionId.str(), L"PI-1");
  EXPECT_EQ(f.PositionNo.str(), L"P-1");
  EXPECT_EQ(f.CalculatePrice, 3020);
  EXPECT_EQ(f.PositionProfit, -300.5);
  EXPECT_EQ(f.UpdateTime.str(), L"10:00:01");
  EXPECT_EQ(f.PreClose, 3001);
  EXPECT_EQ(f.MarkPositionFloat, -290.5);
}

TEST_F(TradeSessionTest, ErrorPushesAreLoggedAndIgnoredTypesAndBrokenBodiesGiveNothing) {
  ASSERT_NO_FATAL_FAILURE(ConnectAndLogIn());
  // A known value to compare at the end. The frames include fund pushes that carry an error code
  // or an unreadable body, and neither may overwrite it.
  CUserInfo::GetInstance()->SetFee(3.5);
  const size_t eventsBefore = recorder.events.size();
  const int errorsBefore = log.CountSeverity(google::GLOG_ERROR);

  struct ErrorPush {
    int type;
    const wchar_t *prefix;
  };
  const std::vector<ErrorPush> errors = {
      {103, L"用户资金变化通知失败"}, {104, L"委托变化通知失败"}, {105, L"成交变化通知失败"},
      {106, L"持仓变化通知失败"},     {107, L"持仓浮盈通知失败"},
  };
  std::vector<std::tuple<int, int, std::string>> frames;
  for (const ErrorPush &e : errors) frames.emplace_back(e.type, 3, "风控拒绝");
  // A server's line break must not start a log line of its own.
  frames.emplace_back(104, 4, "x\nE0101 00:00:00.000000 1 forged.cc:1] \\");
  // Types the session does not handle, with and without a code.
  for (int type : {0, 1, 2, 4, 7, 9, 19, 101, 102, 108, 200, -5}) frames.emplace_back(type, 0, "\x0a\x01z");
  // An error code does not make an unhandled type worth logging; the error total at the end leaves
  // no room for this one.
  frames.emplace_back(108, 4, "rate failed");
  // Account pushes whose bodies do not parse.
  for (int type = 103; type <= 107; ++type) frames.emplace_back(type, 0, std::string("\x0a\x7f" "abc", 5));
  // Order pushes without an order: an empty body, and one without an order id.
  QX_TRADE_SDK::CZELRspOrderDetail withoutId;
  // With a quantity set, the body is not empty and parses, so only the missing order id can be the
  // reason for ignoring it.
  withoutId.set_orderqty(3);
  frames.emplace_back(104, 0, "");
  frames.emplace_back(104, 0, Serialized(withoutId));
  ASSERT_NO_FATAL_FAILURE(SendThenMarker(frames));

  // Only the marker arrived.
  ASSERT_EQ(recorder.events.size(), eventsBefore + 1);
  EXPECT_EQ(recorder.events.back().id, EventTradeUpdate::EventID);
  for (const ErrorPush &e : errors) {
    SCOPED_TRACE(e.type);
    EXPECT_EQ(log.Count(google::GLOG_ERROR,
                        Ansi(e.prefix) + "[" + std::to_string(e.type) + "-3]:" + Ansi(L"风控拒绝")),
              1);
  }
  // The line break is logged as the four characters \x0a and the backslash is doubled, so the
  // server's text stays on one line and a real backslash can be told from an escape.
  EXPECT_EQ(log.Count(google::GLOG_ERROR,
                      Ansi(L"委托变化通知失败") + "[104-4]:x\\x0aE0101 00:00:00.000000 1 forged.cc:1] \\\\"),
            1);
  // Five refused pushes and the one with the line break make 6. Unhandled types, unreadable bodies
  // and orders without an id add no error line.
  EXPECT_EQ(log.CountSeverity(google::GLOG_ERROR), errorsBefore + static_cast<int>(errors.size()) + 1);
  EXPECT_EQ(CUserInfo::GetInstance()->GetFee(), 3.5);  // a failed fund push changes nothing
  EXPECT_TRUE(session.IsLoggedIn());
}

TEST_F(TradeSessionTest, RoundTripsAreReportedWithTheServerAddress) {
  // Before the first connection attempt the address part is empty.
  session.OnPing(37);
  // This report comes from the direct OnPing call, with no server involved. With no address yet,
  // the text begins with the colon.
  ASSERT_TRUE(PumpUntilCount(EventDelay::EventID, 1));
  EXPECT_EQ(recorder.Last(EventDelay::EventID).text, L":PING 37ms");

  // Set before connecting, so that the first round trip is already held back and the lower bound
  // of 40 at the end applies to it.
  peer.SetPongDelay(std::chrono::milliseconds(40));
  ASSERT_NO_FATAL_FAILURE(ConnectAndLogIn());
  ASSERT_TRUE(PumpUntilCount(EventDelay::EventID, 2));
  const std::wstring text = recorder.Last(EventDelay::EventID).text;
  const std::wstring lead = L"127.0.0.1:PING ";
  ASSERT_EQ(text.compare(0, lead.size(), lead), 0) << WideToUtf8(text);
  ASSERT_GT(text.size(), lead.size() + 2);
  EXPECT_EQ(text.substr(text.size() - 2), L"ms");
  const std::wstring digits = text.substr(lead.size(), text.size() - lead.size() - 2);
  EXPECT_EQ(digits.find_first_not_of(L"0123456789"), std::wstring::npos) << WideToUtf8(text);
  EXPECT_GE(std::stoi(digits), 40);
}

TEST_F(TradeSessionTest, ASecondCreateApiLeavesOnlyTheNewClientInUse) {
  // The first client is started, then replaced.
  session.Connect(SOUI::SStringW(AnsiToWide(peer.Address())));
  ASSERT_TRUE(WaitType(peer, QX_TRADE_SDK::REQ_OPT_AUTH, 1));
  // The first client's connection event is taken in before the client is replaced, so the final
  // count of 2 is one from each client.
  ASSERT_TRUE(PumpUntilCount(EventFrontConnected::EventID, 1));
  session.CreateApi();

  peers::FramePeer second(peers::Protocol::kTrade);
  session.Connect(SOUI::SStringW(AnsiToWide(second.Address())));
  ASSERT_TRUE(WaitType(second, QX_TRADE_SDK::REQ_OPT_AUTH, 1));
  // Left without a message, it serializes to an empty body; with code 0 that is still a good
  // login.
  QX_TRADE_SDK::CZELRspUserAuthField reply;
  ASSERT_TRUE(second.SendFrame(QX_TRADE_SDK::RSP_OPT_AUTH, 0, Serialized(reply), 0));
  ASSERT_TRUE(PumpUntilCount(EventLogin::EventID, 1));
  EXPECT_TRUE(session.IsLoggedIn());
  EXPECT_EQ(session.Logout(), 0);
  ASSERT_TRUE(WaitType(second, QX_TRADE_SDK::REQ_OPT_LOGOUT, 1));

  // The replaced client neither reconnects nor reports anything more.
  peer.CloseClient();
  // Closing the first peer's link would set off a reconnection if the replaced client were still
  // at work. The expected result is the timeout, so this line takes its full wait when the test
  // passes.
  EXPECT_FALSE(peer.WaitConnections(2, 8 * qxtest::kPause));
  EXPECT_EQ(FramesOf(peer, QX_TRADE_SDK::REQ_OPT_LOGOUT).size(), 0u);
  SOUI::SMessageLoop::PumpMessages();
  EXPECT_EQ(recorder.Count(EventFrontDisconnected::EventID), 0);
  EXPECT_EQ(recorder.Count(EventFrontConnected::EventID), 2);
}

TEST_F(TradeSessionTest, LogoutFromTheUiThreadWhileHeartbeatsRun) {
  ASSERT_NO_FATAL_FAILURE(ConnectAndLogIn());
  // 10000 is the frame type counted here as a heartbeat.
  const int pingsBefore = peer.CountType(10000);
  int sent = 0;
  // Keep sending until several heartbeats went out meanwhile.
  while (peer.CountType(10000) < pingsBefore + 3 && sent < 100000) {
    // The peer never answers, so the link stays up and each further call can still send its
    // request and return 0. The limit of 100000 rounds, at half a millisecond or more each, ends
    // the loop after 50 seconds at the earliest if no heartbeats come.
    EXPECT_EQ(session.Logout(), 0);
    ++sent;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  // Each call that was made must arrive as a frame of its own. The empty body and zero code
  // checked below show that requests sent between heartbeats arrive whole.
  ASSERT_TRUE(WaitType(peer, QX_TRADE_SDK::REQ_OPT_LOGOUT, sent));
  for (const auto &frame : FramesOf(peer, QX_TRADE_SDK::REQ_OPT_LOGOUT)) {
    EXPECT_TRUE(frame.body.empty());
    EXPECT_EQ(frame.code, 0);
  }
  EXPECT_FALSE(session.IsLoggedIn());  // the trader has left
}

}  // namespace
