// One follower connection against the CTP-protocol test front: the sign-in
// chain and its failures, reconnection, unusable addresses, the query
// events, and the follow order, reverse and cancel on the wire.
#include <glog/logging.h>
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "Window/MAccounts/CtpAuthCode.h"
#include "Window/MAccounts/FollowerLog.h"
#include "maccounts/follow_fixture.h"

namespace {

using Received = FollowFront::Received;

// Fixture for one follower against one scripted front. The member order matters: record's
// initialiser calls front.Port(), so front must be built first, and because members are destroyed
// in reverse, nodify goes away while the front it talks to still exists.
class AccountNodifyTest : public FollowTest {
 protected:
  // The members are initialised before this body runs, so front can already be scripted here, and
  // every test starts with the scripted front before its first Connect.
  AccountNodifyTest() { Script(front); }

  // Signs account "A001" in on the front.
  void SignIn() { ASSERT_NO_FATAL_FAILURE(FollowTest::SignIn(nodify, front, record)); }

  // The orders the front received, in order.
  std::vector<echoStruct::CThostFtdcInputOrderField> Orders() const {
    std::vector<echoStruct::CThostFtdcInputOrderField> orders;
    // Each call decodes everything received up to that moment, so an index means the order of
    // arrival and an earlier result does not grow. Wait for the request or sync before calling.
    for (const Received &p : front.Requests(kCtpReqOrderInsert))
      orders.push_back(FollowFront::Body<echoStruct::CThostFtdcInputOrderField>(p));
    return orders;
  }

  // A pushed order of the account.
  static echoStruct::CThostFtdcOrderField Pushed(const std::string &orderRef, int status, int volume) {
    // The session id and the system id stay unset. Tests that need a push of another session, or
    // one known by its system id, must set that themselves.
    echoStruct::CThostFtdcOrderField order;
    order.set_orderref(orderRef);
    order.set_instrumentid("rb2305");
    order.set_orderstatus(status);
    order.set_volumetotaloriginal(volume);
    return order;
  }

  // Our warnings, apart from the library's own of each failed attempt.
  std::vector<std::wstring> NotSentWarnings() const {
    std::vector<std::wstring> ours;
    // Told apart by wording: the follower's refusals contain "未发送", and a new refusal text without
    // it would go unnoticed by the tests that compare this list.
    for (const std::wstring &w : log.Of(google::GLOG_WARNING))
      if (w.find(L"未发送") != std::wstring::npos) ours.push_back(w);
    return ours;
  }

  FollowFront front;
  CAccountRecord record = Account(7, L"A001", L"pass-A-word", front.Port());
  CAccountNodify nodify;
};

std::string Ansi(const std::wstring &text) { return WideToAnsi(text); }

// A record for SHFE rb2305. Side and effect come first here, while MakeFollowOrderRecord takes the
// side before the price and the effect last; all of them are ints, so a swapped pair would still
// compile.
CFollowOrderRecord Record(int side, int effect, int orderType, double price, int quantity) {
  return MakeFollowOrderRecord(L"SHFE", L"rb", L"2305", 'F', orderType, side, price, quantity, effect);
}

// An order answered to a follow cancel's query.
echoStruct::CThostFtdcOrderField Working(const std::string &sysId, double price, int status, const char *offset = "0") {
  // Direction '0' and volume 2 are fixed, so records meant to match use side 'B' and quantity 2.
  // Price, status, offset and system id are what the tests vary; offset "0" goes with effect 'O'
  // and "1" with 'C'.
  echoStruct::CThostFtdcOrderField order;
  order.set_instrumentid("rb2305");
  order.set_orderpricetype('2');
  order.set_direction('0');
  order.set_comboffsetflag(offset);
  order.set_volumetotaloriginal(2);
  order.set_limitprice(price);
  order.set_orderstatus(status);
  order.set_ordersysid(sysId);
  return order;
}

// Follows one sign-in from three sides: the requests on the wire and their contents, the state
// events the host gets, and the INFO lines.
TEST_F(AccountNodifyTest, SignInChainAuthenticatesLogsInAndLearnsTheInstruments) {
  // Before Connect there is no status text at all, so an empty status means that nothing has been
  // tried yet.
  EXPECT_TRUE(nodify.GetStatus().IsEmpty());
  EXPECT_FALSE(nodify.IsLoggedIn());
  ASSERT_NO_FATAL_FAILURE(SignIn());
  EXPECT_EQ(nodify.GetAccountId(), 7);

  // Authentication, login, subscription, then the queries of the login.
  std::vector<int> commands;
  for (const Received &p : front.AllRequests()) commands.push_back(p.header.command);
  // The instrument query appears twice because one is sent for each exchange, SHFE and DCE. The
  // exact list also fails on a repeated or additional request.
  EXPECT_EQ(commands, (std::vector<int>{kCtpReqAuthenticate, kCtpReqUserLogin, kCtpSubscribePrivateTopic,
                                        kCtpReqQryExchange, kCtpReqQryProduct, kCtpReqQryInstrument,
                                        kCtpReqQryInstrument}));
  // The requests of the sign-in all carry number 0; follow orders, reverses and cancels take
  // theirs from g_nFollowRequestId, so their answers can be told apart.
  for (const Received &p : front.AllRequests()) EXPECT_EQ(p.header.requestId, 0) << p.header.command;

  echoStruct::CThostFtdcReqAuthenticateField authenticate;
  authenticate.set_brokerid("888");
  authenticate.set_authcode(GetCtpAuthCode());
  // Comparing the text of the whole message also catches a field that is set but not expected,
  // which checks of single fields would miss.
  EXPECT_EQ(FollowFront::Body<echoStruct::CThostFtdcReqAuthenticateField>(front.Requests(kCtpReqAuthenticate)[0])
                .DebugString(),
            authenticate.DebugString());
  EXPECT_EQ(GetCtpAuthCode().size(), 16u);

  echoStruct::CThostFtdcReqUserLoginField login;  // these three and nothing else
  login.set_brokerid("888");
  login.set_userid(Ansi(L"A001"));
  login.set_password(Ansi(L"pass-A-word"));
  EXPECT_EQ(FollowFront::Body<echoStruct::CThostFtdcReqUserLoginField>(front.Requests(kCtpReqUserLogin)[0])
                .DebugString(),
            login.DebugString());

  const Received subscription = front.Requests(kCtpSubscribePrivateTopic)[0];
  EXPECT_EQ(subscription.header.bodyLength, 0);  // the package is its 32-byte header
  EXPECT_TRUE(front.Requests(kCtpReqQryExchange)[0].body.empty());
  EXPECT_TRUE(front.Requests(kCtpReqQryProduct)[0].body.empty());
  std::vector<std::string> exchanges;
  for (const Received &p : front.Requests(kCtpReqQryInstrument)) {
    auto query = FollowFront::Body<echoStruct::CThostFtdcQryInstrumentField>(p);
    exchanges.push_back(query.exchangeid());
    // With the one expected field cleared, the message serialises to zero bytes only if no other
    // field was present.
    query.clear_exchangeid();
    EXPECT_EQ(query.ByteSizeLong(), 0u);  // the exchange is all it carries
  }
  EXPECT_EQ(exchanges, (std::vector<std::string>{"SHFE", "DCE"}));

  // That the front has received the requests does not mean the host has been told, so pump until
  // the last state before comparing the whole list.
  ASSERT_TRUE(PumpUntilState(L"登陆成功"));
  EXPECT_EQ(host.States(), (std::vector<std::wstring>{L"连接服务器成功", L"认证成功", L"登陆成功"}));
  for (const auto &d : host.events) EXPECT_TRUE(d.onUiThread);
  EXPECT_EQ(nodify.GetStatus(), SOUI::SStringW(L"登陆成功"));
  EXPECT_TRUE(log.Wait(google::GLOG_INFO, L"A001:连接服务器成功"));
  EXPECT_TRUE(log.Wait(google::GLOG_INFO, L"A001:认证成功"));
  EXPECT_TRUE(log.Wait(google::GLOG_INFO, L"A001:登陆成功"));
  // The wait above shows that the line was written; this count shows that it was written once.
  EXPECT_EQ(log.Count(google::GLOG_INFO, L"A001:登陆成功"), 1);
}

// Each case refuses one step and checks that nothing after it goes out. The same refusal must show
// in four places: the state event, the status, the ERROR line and the follower log.
TEST_F(AccountNodifyTest, RefusedAuthenticationOrLoginStopsTheChainWithTheErrorText) {
  struct Case {
    const char *name;
    bool refuseAuthentication;
    std::string refusal;  // the front's text
    std::wstring state;
    std::wstring errorLine;
    int logins;
    std::vector<std::wstring> followerLines;
  };
  // Refusing the authentication leaves 0 logins, refusing the login leaves 1. In the last case a
  // line feed becomes the four characters \x0a and a backslash is doubled, so that text which held
  // a literal \x0a can still be told from an escaped line feed.
  const std::vector<Case> cases = {
      {"authentication", true, "认证码错误", L"认证失败", L"A001:认证失败[认证码错误]", 0,
       {L"A001 连接服务器成功", L"A001 认证失败:认证码错误"}},
      {"login", false, "密码错误", L"登陆失败", L"A001:登陆失败[密码错误]", 1,
       {L"A001 连接服务器成功", L"A001 认证成功", L"A001 登陆失败:密码错误"}},
      // The front's text is escaped: it cannot start a line of its own.
      {"forged lines", false, "密码错误\nE1218 伪造\\", L"登陆失败", L"A001:登陆失败[密码错误\\x0aE1218 伪造\\\\]", 1,
       {L"A001 连接服务器成功", L"A001 认证成功", L"A001 登陆失败:密码错误\\x0aE1218 伪造\\\\"}},
  };
  SteppingWallClock clock;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // A front of its own for each case keeps the request counts starting from zero; on a shared
    // one the login of the second case would still be counted in the third.
    FollowFront refusing;
    if (c.refuseAuthentication) refusing.RefuseAuthentication(63, c.refusal);
    else refusing.RefuseLogin(3, c.refusal);
    // The follower log goes on from case to case, so only the lines added after this copy are
    // compared.
    const CFollowerLog::Lines before = FollowerLog().GetLines();
    CAccountNodify refused;
    refused.Connect(Account(8, L"A001", L"pw", refusing.Port()));
    ASSERT_TRUE(PumpUntilState(c.state));
    EXPECT_TRUE(log.Wait(google::GLOG_ERROR, c.errorLine));
    EXPECT_FALSE(refused.IsLoggedIn());
    EXPECT_EQ(refused.GetStatus(), SOUI::SStringW(c.state.c_str()));
    EXPECT_EQ(refusing.Requests(kCtpReqUserLogin).size(), static_cast<size_t>(c.logins));
    // The exchange query is the first one after a login, so its absence shows that the chain went
    // no further.
    EXPECT_TRUE(refusing.Requests(kCtpReqQryExchange).empty());
    refused.Disconnect();
    // Compared after Disconnect, so the expected lists also say that disconnecting adds no line of
    // its own.
    EXPECT_EQ(FollowerLogTextsSince(before), c.followerLines);
  }
}

// A drop by the front is repaired without another Connect: the follower reconnects and goes
// through authentication, login and queries anew.
TEST_F(AccountNodifyTest, LostLinkKeepsTheLoginAndEveryReconnectionSignsInAgain) {
  ASSERT_NO_FATAL_FAILURE(SignIn());
  // Closes the first accepted connection from the front's side; the front goes on listening, so
  // the next attempt can succeed.
  front.peer().CloseConnection(0);
  ASSERT_TRUE(PumpUntilState(L"连接服务器失败"));
  EXPECT_TRUE(nodify.IsLoggedIn());  // only Connect and Update clear it
  EXPECT_TRUE(log.Wait(google::GLOG_ERROR, L"A001:连接服务器失败[4097]"));

  // Each sign-in sends two instrument queries, one per exchange, so four of them mean that the
  // second chain has reached its end.
  ASSERT_TRUE(front.WaitRequests(kCtpReqQryInstrument, 4));
  // The count is 2 because the first login's state is still among the host's events; waiting for 1
  // would be satisfied at once.
  ASSERT_TRUE(PumpUntilState(L"登陆成功", 2));
  EXPECT_EQ(host.States(), (std::vector<std::wstring>{L"连接服务器成功", L"认证成功", L"登陆成功", L"连接服务器失败",
                                                      L"连接服务器成功", L"认证成功", L"登陆成功"}));
  EXPECT_EQ(front.Requests(kCtpReqAuthenticate).size(), 2u);
  EXPECT_EQ(front.peer().Accepted(), 2u);
}

// The front refuses before the first Connect, so the follower has never been logged in. Two
// reported failures show that it tries again by itself, and the same Connect then succeeds once
// the front listens.
TEST_F(AccountNodifyTest, RefusedConnectionsReportEachAttemptUntilTheFrontListens) {
  front.peer().Refuse();
  nodify.Connect(record);
  ASSERT_TRUE(PumpUntilState(L"连接服务器失败", 2));
  EXPECT_FALSE(nodify.IsLoggedIn());
  EXPECT_TRUE(log.Wait(google::GLOG_ERROR, L"A001:连接服务器失败[4097]", 2));
  front.peer().Listen();
  ASSERT_TRUE(PumpUntilState(L"登陆成功"));
  EXPECT_TRUE(nodify.IsLoggedIn());
}

// Neither address may ever reach the front. Failure states may repeat with each attempt, but the
// follower's own warning about the address comes once per Connect.
TEST_F(AccountNodifyTest, UnusableAddressesWarnOnceAndReportFailure) {
  struct Case {
    const char *name;
    std::wstring address;
    int failures;  // at least this many failure states
  };
  const std::vector<Case> cases = {
      {"host name: every attempt fails", L"localhost", 3},
      // 24 characters with the port: the library does not even try.
      {"too long", L"[::ffff:127.0.0.1]", 1},
  };
  // The address has 18 characters, and the colon with five digits makes 24. A four-digit port
  // would give 23 and the case would no longer test the length it is meant for.
  ASSERT_GE(front.Port(), 10000) << "the long address needs a five-digit port";
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // PumpUntilState counts among the events gathered so far, so failures left over from the
    // previous case would satisfy this one too early.
    host.events.clear();
    CAccountNodify unusable;
    unusable.Connect(Account(9, L"B002", L"pw", front.Port(), c.address));
    ASSERT_TRUE(PumpUntilState(L"连接服务器失败", c.failures));
    unusable.Disconnect();
    // One line of ours among the library's own warnings of each attempt.
    int ours = 0;
    // rfind with start 0 finds the prefix only at the very beginning of the line, and the
    // comparison adds 1 or 0. The prefix is the account's, which separates these warnings from the
    // library's.
    for (const std::wstring &w : log.Of(google::GLOG_WARNING)) ours += w.rfind(L"B002:", 0) == 0;
    EXPECT_EQ(ours, 1);
    log.Clear();
  }
  EXPECT_EQ(front.peer().Accepted(), 0u);
}

// Rows are gathered answer by answer and handed over in a single event when the last one comes, in
// the order they were received.
TEST_F(AccountNodifyTest, PositionQueryFiresOneEventWithEveryRowAtTheLastAnswer) {
  ASSERT_NO_FATAL_FAILURE(SignIn());
  EXPECT_EQ(nodify.QueryPositions(), 0);
  ASSERT_TRUE(front.WaitRequests(kCtpReqQryInvestorPosition, 1));
  const Received query = front.Requests(kCtpReqQryInvestorPosition)[0];
  EXPECT_EQ(query.header.requestId, 0);
  EXPECT_TRUE(query.body.empty());

  struct Case {
    const char *instrument;
    int position;
    double cost;
    double openAverage;
    double priceTick;
  };
  // The average open price is cost / (position x multiplier), the multiplier and tick coming from
  // the instruments learnt at sign-in. An unknown instrument has neither, so both values are 0
  // although the row itself is still delivered.
  const std::vector<Case> cases = {
      {"rb2305", 2, 70000, 3500, 1},  // 70000 / (2 x 10)
      {"cu2306", 2, 70000, 0, 0},     // not among the answered instruments
      {"rb2305", 0, 500, 0, 1},       // no divisor: 0, never infinity or NaN
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    echoStruct::CThostFtdcInvestorPositionField p;
    p.set_investorid(Ansi(L"A001"));
    p.set_instrumentid(cases[i].instrument);
    p.set_posidirection('2');
    p.set_position(cases[i].position);
    p.set_positioncost(cases[i].cost);
    p.set_positionprofit(-12.5);
    p.set_usemargin(7000);
    // Only the final row goes out under the Last command. Sent for an earlier row it would fire
    // the event with too few rows.
    front.Send(i + 1 == cases.size() ? kCtpRspQryInvestorPositionLast : kCtpRspQryInvestorPosition, 0, p);
  }
  ASSERT_TRUE(PumpUntilCount(EventPosition::EventID, 1));
  // The pump returns at the first event; syncing afterwards gives a surplus second one time to
  // arrive before the count is checked.
  ASSERT_NO_FATAL_FAILURE(Sync(nodify, front));
  ASSERT_EQ(host.Count(EventPosition::EventID), 1);
  const auto &rows = host.Last(EventPosition::EventID).positions;
  ASSERT_EQ(rows.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].account, SOUI::SStringW(L"A001"));
    EXPECT_EQ(rows[i].contract, SOUI::SStringW(AnsiToWide(cases[i].instrument).c_str()));
    EXPECT_EQ(rows[i].direction, '2');
    EXPECT_EQ(rows[i].quantity, cases[i].position);
    // Exact comparison works for these doubles: 70000 / 20 is exactly 3500, and the other values
    // are exactly representable too.
    EXPECT_EQ(rows[i].openAverage, cases[i].openAverage);
    EXPECT_EQ(rows[i].priceTick, cases[i].priceTick);
    EXPECT_EQ(rows[i].profit, -12.5);
    EXPECT_EQ(rows[i].margin, 7000);
  }
  EXPECT_TRUE(host.Last(EventPosition::EventID).onUiThread);
}

// An error in the last answer still ends the query. The order row that came before it is
// delivered, and the position query, whose only answer is the error, gives an empty event, so a
// listener never waits in vain.
TEST_F(AccountNodifyTest, FailedQueriesFireAtTheLastAnswerWithTheRowsGathered) {
  ASSERT_NO_FATAL_FAILURE(SignIn());
  echoStruct::CThostFtdcOrderField order;
  order.set_instrumentid("rb2305");
  front.Send(kCtpRspQryOrder, 0, order);
  front.SendError(kCtpRspQryOrderLast, 0, 90, "查询太频繁");
  front.SendError(kCtpRspQryInvestorPositionLast, 0, 91, "查询太频繁");
  // The position error was sent last, so once its event is here the order event must have come
  // already and can be asserted without a wait of its own.
  ASSERT_TRUE(PumpUntilCount(EventPosition::EventID, 1));
  ASSERT_EQ(host.Count(EventOrder::EventID), 1);
  EXPECT_EQ(host.Last(EventOrder::EventID).orders.size(), 1u);
  EXPECT_TRUE(host.Last(EventPosition::EventID).positions.empty());
  EXPECT_EQ(log.Count(google::GLOG_ERROR, L"查询委托失败 errorid:90 error:查询太频繁"), 1);
  EXPECT_EQ(log.Count(google::GLOG_ERROR, L"查询持仓失败 errorid:91 error:查询太频繁"), 1);
}

// A query that found nothing is answered with "没有记录" (1005): an empty
// answer, which the follower orders window asks for every second, and no
// ERROR line.
TEST_F(AccountNodifyTest, AQueryThatFoundNothingIsAnEmptyAnswerAndNoError) {
  ASSERT_NO_FATAL_FAILURE(SignIn());
  front.SendError(kCtpRspQryInvestorPositionLast, 0, 1005, "没有记录");
  front.SendError(kCtpRspQryOrderLast, 0, 1005, "没有记录");
  front.SendError(kCtpRspQryTradeLast, 0, 1005, "没有记录");
  // The trade answer was sent last, so its event shows that the two before it have been handled as
  // well.
  ASSERT_TRUE(PumpUntilCount(EventTrade::EventID, 1));
  ASSERT_EQ(host.Count(EventPosition::EventID), 1);
  ASSERT_EQ(host.Count(EventOrder::EventID), 1);
  EXPECT_TRUE(host.Last(EventPosition::EventID).positions.empty());
  EXPECT_TRUE(host.Last(EventOrder::EventID).orders.empty());
  // This looks at the whole log of the test, the sign-in included, so an ERROR from anywhere fails
  // it.
  EXPECT_TRUE(log.Of(google::GLOG_ERROR).empty());
}

// Of several followers refusing, the log says which refused what.
TEST_F(AccountNodifyTest, RefusedOrdersAndCancelsNameTheirAccount) {
  ASSERT_NO_FATAL_FAILURE(SignIn());
  // The numbers 0 and 7 belong to no request of this test: the lines must name the account and the
  // number even if nothing is waiting for the answer.
  front.SendError(kCtpRspOrderInsert, 0, 5, "资金不足");
  front.SendError(kCtpRspOrderAction, 7, 6, "已成交");
  ASSERT_NO_FATAL_FAILURE(Sync(nodify, front));
  EXPECT_EQ(log.Of(google::GLOG_ERROR),
            (std::vector<std::wstring>{L"报单录入失败[nRequestID:0] 账号:A001 errorid:5 error:资金不足",
                                       L"报单操作失败 nRequestID[7] 账号:A001 errorid:6 error:已成交"}));
}

// Orders and fills are sent alternately, so the two kinds of row must be gathered apart from each
// other, each under its own Last answer.
TEST_F(AccountNodifyTest, OrderAndFillRowsCarryLocalTimesAndTheProductTick) {
  ASSERT_NO_FATAL_FAILURE(SignIn());
  struct Case {
    const char *date;
    const char *time;
    int64_t expected;  // Asia/Shanghai
  };
  // Times are read as Shanghai time, eight hours ahead of UTC: 09:30:15 on 4 May 2023 is 01:30:15
  // UTC, 1683163815. Single digits as in "21:5:0" are accepted and 29 February counts in a leap
  // year. What cannot be read gives 0, and 24:00:00 does not roll over to the next day.
  const std::vector<Case> cases = {
      {"20230504", "09:30:15", 1683163815},
      {"20230504", "21:5:0", 1683205500},
      {"20240229", "23:59:59", 1709222399},
      {"20230230", "09:30:15", 0},  // no 30 February
      {"20230504", "24:00:00", 0},
      {"2023x504", "09:30:15", 0},
      {"20230504", "", 0},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    echoStruct::CThostFtdcOrderField order;
    order.set_investorid("A1");
    order.set_instrumentid("m2309");
    order.set_direction('1');
    order.set_comboffsetflag("1");
    order.set_volumetotaloriginal(4);
    order.set_limitprice(3012.5);
    order.set_orderstatus('3');
    order.set_ordersysid("SYS-" + std::to_string(i));
    order.set_insertdate(cases[i].date);
    order.set_inserttime(cases[i].time);
    // The last order goes out before the last trade, which is why waiting for the trade event
    // below covers both.
    front.Send(i + 1 == cases.size() ? kCtpRspQryOrderLast : kCtpRspQryOrder, 0, order);
    echoStruct::CThostFtdcTradeField trade;
    trade.set_investorid("A1");
    trade.set_instrumentid("m2309");
    trade.set_tradeid("T-" + std::to_string(i));
    trade.set_ordersysid("SYS-" + std::to_string(i));
    trade.set_direction('1');
    trade.set_offsetflag('3');
    trade.set_volume(2);
    trade.set_price(3011);
    trade.set_tradedate(cases[i].date);
    trade.set_tradetime(cases[i].time);
    front.Send(i + 1 == cases.size() ? kCtpRspQryTradeLast : kCtpRspQryTrade, 0, trade);
  }
  ASSERT_TRUE(PumpUntilCount(EventTrade::EventID, 1));
  const auto orders = host.Last(EventOrder::EventID).orders;
  const auto trades = host.Last(EventTrade::EventID).trades;
  ASSERT_EQ(orders.size(), cases.size());
  ASSERT_EQ(trades.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(std::string(cases[i].date) + " " + cases[i].time);
    EXPECT_EQ(orders[i].insertTime, cases[i].expected);
    EXPECT_EQ(trades[i].tradeTime, cases[i].expected);
  }
  const CMOrderRow &o = orders[0];
  EXPECT_EQ(o.account, SOUI::SStringW(L"A1"));
  EXPECT_EQ(o.contract, SOUI::SStringW(L"m2309"));
  EXPECT_EQ(o.direction, '1');
  EXPECT_EQ(o.offsetFlags, SOUI::SStringW(L"1"));
  EXPECT_EQ(o.quantity, 4);
  EXPECT_EQ(o.price, 3012.5);
  // The tick is not in the order message; it is looked up by instrument, here for m2309, while the
  // price of 3012.5 is passed on unrounded.
  EXPECT_EQ(o.priceTick, 1.0);
  EXPECT_EQ(o.status, '3');
  EXPECT_EQ(o.orderSysId, SOUI::SStringW(L"SYS-0"));
  const CMTradeRow &t = trades[0];
  EXPECT_EQ(t.tradeId, SOUI::SStringW(L"T-0"));
  EXPECT_EQ(t.orderSysId, SOUI::SStringW(L"SYS-0"));
  EXPECT_EQ(t.direction, '1');
  EXPECT_EQ(t.offsetFlag, SOUI::SStringW(L"3"));
  EXPECT_EQ(t.quantity, 2);
  EXPECT_EQ(t.price, 3011);
  EXPECT_EQ(t.priceTick, 1.0);
}

// Covers both sides, both effects and both order types. Side 'B' becomes '0' and 'S' becomes '1';
// effect 'O' becomes "0" and 'C' becomes "1"; the order type goes out as it is.
TEST_F(AccountNodifyTest, FollowOrderSendsTheMappedOrderAndItsInfoLine) {
  ASSERT_NO_FATAL_FAILURE(SignIn());
  struct Case {
    int side, effect, orderType;
    char direction;
    const char *offset;
    double price;
  };
  const std::vector<Case> cases = {
      {'B', 'O', '2', '0', "0", 3500.2},
      {'S', 'C', '1', '1', "1", 0},
      {'S', 'O', '2', '1', "0", 3499},
      {'B', 'C', '1', '0', "1", 0},
  };
  // FollowOrder returns no number, so the tests read the counter beforehand. If it stands at n,
  // the four orders take n to n + 3.
  const int first = g_nFollowRequestId;
  for (const Case &c : cases) nodify.FollowOrder(Record(c.side, c.effect, c.orderType, c.price, 3));
  ASSERT_TRUE(front.WaitRequests(kCtpReqOrderInsert, cases.size()));
  const auto orders = Orders();
  const auto received = front.Requests(kCtpReqOrderInsert);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    // Each takes the next request number, its OrderRef too; every other
    // field empty.
    const int n = first + static_cast<int>(i);
    echoStruct::CThostFtdcInputOrderField expected;
    expected.set_instrumentid("rb2305");
    expected.set_orderref(std::to_string(n));
    expected.set_orderpricetype(cases[i].orderType);
    expected.set_direction(cases[i].direction);
    expected.set_comboffsetflag(cases[i].offset);
    expected.set_limitprice(cases[i].price);
    expected.set_volumetotaloriginal(3);
    expected.set_timecondition('3');
    expected.set_exchangeid("SHFE");
    // The text of the whole message is compared, so a field the follower starts to fill in fails
    // here until it is added to the expected order.
    EXPECT_EQ(orders[i].DebugString(), expected.DebugString());
    EXPECT_EQ(received[i].header.requestId, n);
  }
  // The line prints the record's characters as their codes: '2' is 50, 'B' is 66 and 'O' is 79.
  // Only the first case has these values, hence the count of 1.
  EXPECT_EQ(log.Count(google::GLOG_INFO,
                      L"跟单下单日志 账号:A001 交易所:SHFE 合约:rb2305 订单类型:50 方向:66 开平:79 价格:3500.2 数量:3"),
            1);
}

// A record a follower cannot place is refused before anything goes out or a
// request number is taken, with a WARNING naming the field at fault.
TEST_F(AccountNodifyTest, RecordsAFollowerCannotPlaceAreRefusedNamingTheField) {
  ASSERT_NO_FATAL_FAILURE(SignIn());
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // The values index kActions below, so both must stay in the same order.
  enum Action { kOrder, kReverse, kCancel };
  struct Case {
    Action action;
    CFollowOrderRecord record;
    std::wstring warning;  // after "<action>未发送 账号:A001 "
  };
  // A warning shows the code of the bad character: 'X' is 88, 'Z' is 90, '3' is 51 and 'Q' is 81.
  // A reverse takes effect 0 without complaint, since it sets the offsets itself, while orders and
  // cancels need 'O' or 'C'. A price that is not finite is refused even for type '1'.
  const std::vector<Case> cases = {
      {kOrder, Record(0, 'O', '2', 3500, 1), L"无效的方向:0"},
      {kOrder, Record('X', 'O', '2', 3500, 1), L"无效的方向:88"},
      {kOrder, Record('B', 0, '2', 3500, 1), L"无效的开平:0"},
      {kOrder, Record('B', 'Z', '2', 3500, 1), L"无效的开平:90"},
      {kOrder, Record('B', 'O', '3', 3500, 1), L"无效的订单类型:51"},
      {kOrder, Record('B', 'O', 0, 3500, 1), L"无效的订单类型:0"},
      {kOrder, Record('B', 'O', '2', kNaN, 1), L"无效的价格:nan"},
      {kOrder, Record('S', 'C', '2', kInf, 1), L"无效的价格:inf"},
      {kOrder, Record('B', 'O', '1', -kInf, 1), L"无效的价格:-inf"},
      {kOrder, Record('B', 'O', '2', 3500, 0), L"无效的数量:0"},
      {kOrder, Record('B', 'O', '2', 3500, -2), L"无效的数量:-2"},
      {kReverse, Record('X', 0, '1', 0, 2), L"无效的方向:88"},
      {kReverse, Record('B', 0, 0, 0, 2), L"无效的订单类型:0"},
      {kReverse, Record('B', 0, '1', 0, 0), L"无效的数量:0"},
      {kReverse, Record('S', 0, '1', kNaN, 2), L"无效的价格:nan"},
      {kCancel, Record('B', 'O', '2', kNaN, 1), L"无效的价格:nan"},
      {kCancel, Record('B', 'O', '2', 3500, 0), L"无效的数量:0"},
      {kCancel, Record('B', 'Q', '2', 3500, 1), L"无效的开平:81"},
  };
  const wchar_t *const kActions[] = {L"跟单下单未发送 账号:A001 ", L"跟单反手未发送 账号:A001 ",
                                     L"跟单撤单未发送 账号:A001 "};
  // Taken before the loop: a refused record must not use up a number, as orders and their
  // references are numbered from this counter.
  const int next = g_nFollowRequestId;
  for (const Case &c : cases) {
    switch (c.action) {
      case kOrder: nodify.FollowOrder(c.record); break;
      case kReverse: nodify.FollowReverse(c.record); break;
      case kCancel: nodify.FollowCancel(c.record); break;
    }
  }
  EXPECT_EQ(g_nFollowRequestId, next);  // no number taken

  // A good order behind them is the only request that arrives.
  nodify.FollowOrder(Record('B', 'O', '2', 3500, 9));
  // Requests reach the front in order, so once the good order has arrived nothing sent before it
  // can still be on its way. Its quantity 9 occurs in none of the refused records.
  ASSERT_NO_FATAL_FAILURE(Sync(nodify, front));
  const auto sent = Orders();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].volumetotaloriginal(), 9);
  EXPECT_TRUE(front.Requests(kCtpReqQryOrder).empty());
  std::vector<std::wstring> expected;
  for (const Case &c : cases) expected.push_back(kActions[c.action] + c.warning);
  // One warning per case, in the order of the cases: only the first fault found is reported and no
  // refusal is silent.
  EXPECT_EQ(NotSentWarnings(), expected);
}

// A reverse takes two orders. The close goes out at once, and the opening order is held back until
// pushes report the close filled, so that the account never holds both sides.
TEST_F(AccountNodifyTest, ReverseClosesThenOpensTheOtherSideOnceTheCloseIsFilled) {
  ASSERT_NO_FATAL_FAILURE(SignIn());
  const int n = g_nFollowRequestId;
  nodify.FollowReverse(MakeFollowReverseRecord(L"SHFE", L"rb", L"2305", 'F', 'B', 3));
  // The call takes one number, for the close. The opening order takes the next one only when it is
  // sent, here n + 1.
  EXPECT_EQ(g_nFollowRequestId, n + 1);
  ASSERT_TRUE(front.WaitRequests(kCtpReqOrderInsert, 1));
  const Received closing = front.Requests(kCtpReqOrderInsert)[0];
  EXPECT_EQ(closing.header.requestId, n);
  // Closing a long of 3 is a sell, direction '1', with offset "1". The order that opens later is a
  // sell as well and differs only in its offset "0" and its reference.
  echoStruct::CThostFtdcInputOrderField close;
  close.set_instrumentid("rb2305");
  close.set_orderref(std::to_string(n));
  close.set_orderpricetype('1');
  close.set_direction('1');  // the other side of a long
  close.set_comboffsetflag("1");
  close.set_volumetotaloriginal(3);
  close.set_timecondition('3');
  close.set_exchangeid("SHFE");
  EXPECT_EQ(FollowFront::Body<echoStruct::CThostFtdcInputOrderField>(closing).DebugString(), close.DebugString());
  EXPECT_EQ(log.Count(google::GLOG_INFO, L"跟单反手日志 账号:A001 交易所:SHFE 合约:rb2305 订单类型:49 方向:66 价格:0 "
                                         L"数量:3 nRequestID:" + std::to_wstring(n)),
            1);

  // Queued: nothing opens.
  front.Send(kCtpRtnOrder, 0, Pushed(std::to_string(n), '3', 3));
  // To show that nothing was sent, the push must first have been handled; without the sync this
  // check could pass simply by being early.
  ASSERT_NO_FATAL_FAILURE(Sync(nodify, front));
  EXPECT_EQ(Orders().size(), 1u);
  EXPECT_EQ(log.Count(google::GLOG_INFO, L"报单状态:3"), 1);

  // Filled in full: one opening order of the other side at market.
  front.Send(kCtpRtnOrder, 0, Pushed(std::to_string(n), '0', 3));
  ASSERT_NO_FATAL_FAILURE(Sync(nodify, front));
  auto orders = Orders();
  ASSERT_EQ(orders.size(), 2u);
  echoStruct::CThostFtdcInputOrderField open;
  open.set_instrumentid("rb2305");
  open.set_orderref(std::to_string(n + 1));
  open.set_orderpricetype('1');
  open.set_direction('1');  // 'B' turned over
  open.set_comboffsetflag("0");
  open.set_volumetotaloriginal(3);
  open.set_timecondition('3');
  open.set_exchangeid("SHFE");
  EXPECT_EQ(orders[1].DebugString(), open.DebugString());
  EXPECT_EQ(front.Requests(kCtpReqOrderInsert)[1].header.requestId, n + 1);

  // Both entries are gone: the same fill again opens nothing.
  front.Send(kCtpRtnOrder, 0, Pushed(std::to_string(n), '0', 3));
  ASSERT_NO_FATAL_FAILURE(Sync(nodify, front));
  EXPECT_EQ(Orders().size(), 2u);
  // Three pushes were sent and each is logged, also the repeated fill that no longer starts
  // anything.
  EXPECT_EQ(log.Count(google::GLOG_INFO, L"报单通知*********************************"), 3);
  EXPECT_EQ(log.Count(google::GLOG_INFO, L"报单引用:" + std::to_wstring(n)), 3);
}

// What the front sends is logged escaped, in the order push's lines and in
// the answers' error texts: no log line holds a line break of the front's.
TEST_F(AccountNodifyTest, TheFrontsTextsAreLoggedEscaped) {
  ASSERT_NO_FATAL_FAILURE(SignIn());
  // Line breaks are put into the texts and also into the single-character fields, status and
  // direction, since those are printed as characters as well.
  echoStruct::CThostFtdcOrderField order = Pushed("7\nI1 forged", '\n', 1);
  order.set_ordersysid("S1\r\nI1218 forged");
  order.set_direction('\r');
  order.set_comboffsetflag("0\n1");
  front.Send(kCtpRtnOrder, 0, order);
  nodify.FollowOrder(Record('B', 'O', '2', 3500, 1));
  ASSERT_TRUE(front.WaitRequests(kCtpReqOrderInsert, 1));
  front.SendError(kCtpRspOrderInsert, 0, 5, "资金不足\nE1218 forged");
  ASSERT_NO_FATAL_FAILURE(Sync(nodify, front));
  ASSERT_TRUE(log.Wait(google::GLOG_ERROR, L"报单录入失败[nRequestID:0] 账号:A001 errorid:5 error:资金不足\\x0aE1218 forged"));
  for (const wchar_t *line : {L"报单编号:S1\\x0d\\x0aI1218 forged", L"买卖方向:\\x0d", L"组合开平标志:0\\x0a1",
                              L"报单状态:\\x0a", L"报单引用:7\\x0aI1 forged"}) {
    // The forged text stays within the line of its own field: \r is shown as \x0d and \n as \x0a,
    // and each line occurs exactly once.
    EXPECT_EQ(log.Count(google::GLOG_INFO, line), 1) << WideToAnsi(line);
  }
  // Goes over every line of every severity, so a field printed unescaped is found even if it is
  // not in the list above.
  for (const auto &[severity, line] : log.Lines()) {
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
  }
}

// Fills are added up: after 2 of 3 nothing opens, and the 1 that follows completes the close. The
// opening order is then for the whole 3, not for the last part.
TEST_F(AccountNodifyTest, ReverseFilledInPartsOpensAfterTheLastPart) {
  ASSERT_NO_FATAL_FAILURE(SignIn());
  const int n = g_nFollowRequestId;
  nodify.FollowReverse(MakeFollowReverseRecord(L"SHFE", L"rb", L"2305", 'F', 'S', 3));
  ASSERT_TRUE(front.WaitRequests(kCtpReqOrderInsert, 1));
  EXPECT_EQ(Orders()[0].direction(), '0');  // closing a short buys

  front.Send(kCtpRtnOrder, 0, Pushed(std::to_string(n), '0', 2));
  ASSERT_NO_FATAL_FAILURE(Sync(nodify, front));
  EXPECT_EQ(Orders().size(), 1u);
  front.Send(kCtpRtnOrder, 0, Pushed(std::to_string(n), '0', 1));
  ASSERT_NO_FATAL_FAILURE(Sync(nodify, front));
  const auto orders = Orders();
  ASSERT_EQ(orders.size(), 2u);
  EXPECT_EQ(orders[1].direction(), '0');  // 'S' turned over
  EXPECT_EQ(orders[1].comboffsetflag(), "0");
  EXPECT_EQ(orders[1].volumetotaloriginal(), 3);
}

// A cancel has two steps: an order query under number n, then, from its answers, the cancel of one
// order under the same number. The match is made on this side, because the query carries no
// filter.
TEST_F(AccountNodifyTest, CancelQueriesAndCancelsTheFirstMatchingWorkingOrderOnly) {
  ASSERT_NO_FATAL_FAILURE(SignIn());
  const int n = g_nFollowRequestId;
  nodify.FollowCancel(Record('B', 'O', '2', 3500.0, 2));
  ASSERT_TRUE(front.WaitRequests(kCtpReqQryOrder, 1));
  const Received query = front.Requests(kCtpReqQryOrder)[0];
  EXPECT_EQ(query.header.requestId, n);
  EXPECT_TRUE(query.body.empty());
  EXPECT_EQ(log.Count(google::GLOG_INFO, L"跟单撤单查询日志 RequestID[" + std::to_wstring(n) +
                                             L"] 账号:A001 交易所:SHFE 合约:rb2305 订单类型:50 方向:66 开平:79 "
                                             L"价格:3500 数量:2"),
            1);

  const std::vector<echoStruct::CThostFtdcOrderField> answer = {
      Working("FAR", 3500.2, '3'),   // not the exact price
      Working("DONE", 3500.0, '0'),  // all traded: cannot be cancelled
      Working("GONE", 3500.0, '5'),  // cancelled already
      Working("FIRST", 3500.0, '3'),
      Working("SECOND", 3500.0, '3'),
  };
  for (size_t i = 0; i < answer.size(); ++i)
    front.Send(i + 1 == answer.size() ? kCtpRspQryOrderLast : kCtpRspQryOrder, n, answer[i]);
  // The answers to a cancel's query also feed the ordinary order event, with all five rows and not
  // just the one chosen.
  ASSERT_TRUE(PumpUntilCount(EventOrder::EventID, 1));
  ASSERT_NO_FATAL_FAILURE(Sync(nodify, front));
  EXPECT_EQ(host.Last(EventOrder::EventID).orders.size(), answer.size());

  const auto actions = front.Requests(kCtpReqOrderAction);
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0].header.requestId, n);
  // The system id and the action flag are all that goes out; the order is identified by nothing
  // else.
  echoStruct::CThostFtdcInputOrderActionField action;
  action.set_ordersysid("FIRST");
  action.set_actionflag('0');
  EXPECT_EQ(FollowFront::Body<echoStruct::CThostFtdcInputOrderActionField>(actions[0]).DebugString(),
            action.DebugString());
  // This line prints the found order's own wire characters, so direction and offset are both 48,
  // the code of '0', where the query's line above shows the record's 66 and 79.
  EXPECT_EQ(log.Count(google::GLOG_INFO, L"跟单撤单日志 RequestID[" + std::to_wstring(n) +
                                             L"] 账号:A001 订单编号:FIRST 合约:rb2305 订单类型:50 方向:48 开平:48 "
                                             L"价格:3500 数量:2"),
            1);

  // The entry is gone: the same answer again cancels nothing.
  for (size_t i = 0; i < answer.size(); ++i)
    front.Send(i + 1 == answer.size() ? kCtpRspQryOrderLast : kCtpRspQryOrder, n, answer[i]);
  // The second event shows that the repeated answer was handled as a plain order list, so the
  // missing second cancel is not just late.
  ASSERT_TRUE(PumpUntilCount(EventOrder::EventID, 2));
  ASSERT_NO_FATAL_FAILURE(Sync(nodify, front));
  EXPECT_EQ(front.Requests(kCtpReqOrderAction).size(), 1u);
}

// Neither answer will do: "OPENING" works but has the wrong offset for effect 'C', and "FILLED"
// has the right offset but is all traded. The cancel warns at the last answer and still remains
// waiting under its number.
TEST_F(AccountNodifyTest, CancelWithoutAWorkingMatchKeepsWaiting) {
  ASSERT_NO_FATAL_FAILURE(SignIn());
  const int n = g_nFollowRequestId;
  nodify.FollowCancel(Record('B', 'C', '2', 3500.0, 2));
  ASSERT_TRUE(front.WaitRequests(kCtpReqQryOrder, 1));

  // Nothing that matches and still works: the entry stays.
  front.Send(kCtpRspQryOrder, n, Working("OPENING", 3500.0, '3', "0"));
  front.Send(kCtpRspQryOrderLast, n, Working("FILLED", 3500.0, '0', "1"));
  ASSERT_TRUE(PumpUntilCount(EventOrder::EventID, 1));
  ASSERT_NO_FATAL_FAILURE(Sync(nodify, front));
  EXPECT_TRUE(front.Requests(kCtpReqOrderAction).empty());

  // Comparing the whole list shows that the warning comes once, at the last answer, and not for
  // each order passed over.
  EXPECT_EQ(log.Of(google::GLOG_WARNING),
            (std::vector<std::wstring>{L"跟单撤单未找到可撤委托 账号:A001 RequestID[" + std::to_wstring(n) +
                                       L"] 交易所:SHFE 合约:rb2305 订单类型:50 方向:66 开平:67 价格:3500 数量:2"}));

  // A later answer to the same number still finds it; effect 'C' matches "1".
  front.Send(kCtpRspQryOrderLast, n, Working("CLOSING", 3500.0, '1', "1"));
  ASSERT_TRUE(PumpUntilCount(EventOrder::EventID, 2));
  ASSERT_NO_FATAL_FAILURE(Sync(nodify, front));
  const auto actions = front.Requests(kCtpReqOrderAction);
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(FollowFront::Body<echoStruct::CThostFtdcInputOrderActionField>(actions[0]).ordersysid(), "CLOSING");
}

// Cancels of one record sent back to back are all answered before the first
// takes effect, each answer still listing every order working: each cancel
// takes an order no earlier cancel took, unless that one's cancel was
// refused; one that finds none says so.
TEST_F(AccountNodifyTest, CancelsOfOneRecordEachChooseAnOrderOfTheirOwn) {
  ASSERT_NO_FATAL_FAILURE(SignIn());
  const CFollowOrderRecord record = Record('B', 'O', '2', 3500.0, 2);
  const std::vector<echoStruct::CThostFtdcOrderField> answer = {
      Working("DONE", 3500.0, '0'),
      Working("FIRST", 3500.0, '3'),
      Working("SECOND", 3500.0, '1'),
  };
  // Reads the number before the call takes it, and the count of queries so that it waits for this
  // call's own query. EXPECT is used because the ASSERT macros cannot return from a function that
  // has a result.
  auto cancel = [&] {
    const int n = g_nFollowRequestId;
    const size_t queries = front.Requests(kCtpReqQryOrder).size();
    nodify.FollowCancel(record);
    EXPECT_TRUE(front.WaitRequests(kCtpReqQryOrder, queries + 1));
    return n;
  };
  auto answerQuery = [&](int n) {
    for (size_t i = 0; i < answer.size(); ++i)
      front.Send(i + 1 == answer.size() ? kCtpRspQryOrderLast : kCtpRspQryOrder, n, answer[i]);
  };
  // Pairs each cancel's request number with its order, so a test sees which cancel took which
  // order and not just that both were taken.
  auto actions = [&] {
    std::vector<std::pair<int, std::string>> sent;
    for (const Received &p : front.Requests(kCtpReqOrderAction))
      sent.emplace_back(p.header.requestId,
                        FollowFront::Body<echoStruct::CThostFtdcInputOrderActionField>(p).ordersysid());
    return sent;
  };

  // The three initialisers run from left to right, so the numbers rise in this order. All three
  // queries are out before the first is answered.
  const int first = cancel(), second = cancel(), third = cancel();
  for (int n : {first, second, third}) answerQuery(n);
  ASSERT_NO_FATAL_FAILURE(Sync(nodify, front));
  // "DONE" is passed over. The first cancel takes FIRST, the second finds it taken and takes
  // SECOND, and the third has nothing left.
  EXPECT_EQ(actions(), (std::vector<std::pair<int, std::string>>{{first, "FIRST"}, {second, "SECOND"}}));
  EXPECT_EQ(log.Of(google::GLOG_WARNING),
            (std::vector<std::wstring>{L"跟单撤单未找到可撤委托 账号:A001 RequestID[" + std::to_wstring(third) +
                                       L"] 交易所:SHFE 合约:rb2305 订单类型:50 方向:66 开平:79 价格:3500 数量:2"}));

  // The first cancel is refused: its order may be chosen again; the
  // second's, not refused, stays taken.
  front.SendError(kCtpRspOrderAction, first, 1202, "委托不存在或不可撤");
  const int fourth = cancel();
  answerQuery(fourth);
  ASSERT_NO_FATAL_FAILURE(Sync(nodify, front));
  // The answer is the same as before, yet now FIRST is free and SECOND still taken, so the fourth
  // cancel must choose FIRST; without the release it would find nothing.
  EXPECT_EQ(actions(), (std::vector<std::pair<int, std::string>>{
                           {first, "FIRST"}, {second, "SECOND"}, {fourth, "FIRST"}}));
}

// Some fronts answer an accepted order or cancel only with its order push,
// and only a refusal with an answer: either counts as the answer, once.
TEST_F(AccountNodifyTest, FollowWorkAnsweredByItsPushAloneIsSettled) {
  ASSERT_NO_FATAL_FAILURE(SignIn());
  // The deadline is the present moment, so this asks how things stand now and does not wait for
  // them to change.
  auto settled = [&] { return nodify.WaitFollowWorkSettled(std::chrono::steady_clock::now()); };
  auto push = [&](const echoStruct::CThostFtdcOrderField &order) {
    front.Send(kCtpRtnOrder, 0, order);
    // The sync makes sure that the push has been handled, so that settled() afterwards speaks of
    // the state after it.
    EXPECT_NO_FATAL_FAILURE(Sync(nodify, front));
  };
  EXPECT_TRUE(settled());

  // An order is known in its pushes by its reference and the session that
  // placed it; the request number is its reference.
  const int order = g_nFollowRequestId;
  nodify.FollowOrder(Record('B', 'O', '2', 3500, 1));
  ASSERT_TRUE(front.WaitRequests(kCtpReqOrderInsert, 1));
  EXPECT_EQ(front.Requests(kCtpReqOrderInsert)[0].header.requestId, order);
  EXPECT_EQ(Orders()[0].orderref(), std::to_string(order));
  EXPECT_FALSE(settled());
  echoStruct::CThostFtdcOrderField otherSession = Pushed(std::to_string(order), '3', 1);
  // Pushes made by Pushed carry no session id and count as ours in this test; 9 makes this one
  // foreign although its reference is the same.
  otherSession.set_sessionid(9);
  push(otherSession);
  EXPECT_FALSE(settled()) << "another session's order of the same reference answered ours";
  push(Pushed(std::to_string(order), '3', 1));
  EXPECT_TRUE(settled());

  // A cancel: the push of its order cancelled.
  const int cancel = g_nFollowRequestId;
  nodify.FollowCancel(Record('B', 'O', '2', 3500.0, 2));
  ASSERT_TRUE(front.WaitRequests(kCtpReqQryOrder, 1));
  // The query's answer does not settle the cancel: it only leads to the action, which is then open
  // until its own answer or push.
  front.Send(kCtpRspQryOrderLast, cancel, Working("W1", 3500.0, '3'));
  ASSERT_TRUE(front.WaitRequests(kCtpReqOrderAction, 1));
  ASSERT_NO_FATAL_FAILURE(Sync(nodify, front));
  EXPECT_FALSE(settled());
  // The order has no reference set, so it is recognised by its system id. Status '5' is what tells
  // that the cancel took effect.
  push(Working("W1", 3500.0, '5'));
  EXPECT_TRUE(settled());

  // A refusal without the order in it still answers its request.
  const int refused = g_nFollowRequestId;
  nodify.FollowOrder(Record('S', 'O', '2', 3500, 1));
  ASSERT_TRUE(front.WaitRequests(kCtpReqOrderInsert, 2));
  front.SendError(kCtpRspOrderInsert, refused, 5, "资金不足");
  ASSERT_NO_FATAL_FAILURE(Sync(nodify, front));
  EXPECT_TRUE(settled());

  // Answered, then pushed: the push answers no other order.
  const int answered = g_nFollowRequestId;
  nodify.FollowOrder(Record('B', 'O', '2', 3501, 1));
  const int pending = g_nFollowRequestId;
  nodify.FollowOrder(Record('B', 'O', '2', 3502, 1));
  ASSERT_TRUE(front.WaitRequests(kCtpReqOrderInsert, 4));
  // Index 2 is this order: the first order and the refused one came before it, and the pending one
  // is the fourth.
  front.Send(kCtpRspOrderInsert, answered, Orders()[2]);
  push(Pushed(std::to_string(answered), '3', 1));
  EXPECT_FALSE(settled());
  push(Pushed(std::to_string(pending), '3', 1));
  EXPECT_TRUE(settled());
}

// Follow actions on the UI thread while the library thread answers them:
// the maps and the status are shared by both (a run under ThreadSanitizer
// checks that every touch is guarded).
TEST_F(AccountNodifyTest, FollowActionsMeetTheirAnswersWhileCallbacksRun) {
  ASSERT_NO_FATAL_FAILURE(SignIn());
  constexpr int kRounds = 40;
  for (int i = 0; i < kRounds; ++i) {
    const int reverse = g_nFollowRequestId;
    nodify.FollowReverse(MakeFollowReverseRecord(L"SHFE", L"rb", L"2305", 'F', 'B', 1));
    // Sent without waiting for the close to arrive, so the library thread may handle the fill
    // right after the call. The reverse must therefore be recorded by the time FollowReverse
    // returns.
    front.Send(kCtpRtnOrder, 0, Pushed(std::to_string(reverse), '0', 1));
    // The opening order takes its number on the library thread: the cancel's
    // number is known once that order is out.
    ASSERT_TRUE(front.WaitRequests(kCtpReqOrderInsert, 2 * (i + 1)));
    const int cancel = g_nFollowRequestId;
    nodify.FollowCancel(Record('B', 'O', '2', 3500.0, 2));
    // Each round needs a system id of its own, because an order that an earlier cancel took is not
    // chosen again.
    front.Send(kCtpRspQryOrderLast, cancel, Working("W" + std::to_string(i), 3500.0, '3'));
    // Read on this thread while callbacks may be changing the state, which is the sharing the test
    // is there to exercise.
    EXPECT_FALSE(nodify.GetStatus().IsEmpty());
    EXPECT_TRUE(nodify.IsLoggedIn());
  }
  ASSERT_NO_FATAL_FAILURE(Sync(nodify, front));
  ASSERT_TRUE(front.WaitRequests(kCtpReqOrderInsert, 2 * kRounds));
  ASSERT_TRUE(front.WaitRequests(kCtpReqOrderAction, kRounds));
  // Every close was followed by its open, every cancel found its order.
  size_t opens = 0;
  // Adds 1 for every order with offset "0". Of the 80 orders, 40 must be opens; a total of 80
  // alone would not show that each close had its own.
  for (const auto &order : Orders()) opens += order.comboffsetflag() == "0";
  EXPECT_EQ(opens, static_cast<size_t>(kRounds));
  EXPECT_EQ(front.Requests(kCtpReqOrderAction).size(), static_cast<size_t>(kRounds));
}

TEST_F(AccountNodifyTest, RequestsRefusedWhileTheLinkIsDownAreWarnedAbout) {
  ASSERT_NO_FATAL_FAILURE(SignIn());
  // Refusing comes before the close. The other way round the follower could reconnect in between
  // and the requests below would be sent.
  front.peer().Refuse();
  front.peer().CloseConnection(0);
  ASSERT_TRUE(PumpUntilState(L"连接服务器失败"));
  // The login outlasts the lost link, so the requests are turned away because of the connection
  // and not for want of a login.
  ASSERT_TRUE(nodify.IsLoggedIn());

  nodify.FollowOrder(Record('B', 'O', '2', 3500, 1));
  nodify.FollowReverse(Record('B', 0, '1', 0, 1));
  nodify.FollowCancel(Record('B', 'O', '2', 3500, 1));
  // All three give the same reason and result. The cancel's text names the query, since that is
  // the step it fails at.
  const std::vector<std::wstring> expected = {L"跟单下单未发送 账号:A001 交易服务器未连接[-1]",
                                              L"跟单反手未发送 账号:A001 交易服务器未连接[-1]",
                                              L"跟单撤单查询未发送 账号:A001 交易服务器未连接[-1]"};
  EXPECT_EQ(NotSentWarnings(), expected);
  EXPECT_TRUE(nodify.IsLoggedIn());
  // Refused requests leave the status alone: it still tells of the lost link.
  EXPECT_EQ(nodify.GetStatus(), SOUI::SStringW(L"连接服务器失败"));
}

// Signs in with a known password and code, goes through every follow action and an error answer,
// then searches all three outputs: the log, the traces and standard error.
TEST_F(AccountNodifyTest, NeitherThePasswordNorTheAuthenticationCodeIsEverWritten) {
  const std::string code = "C0DE5EC7E7AB1234";
  SetCtpAuthCode(code);
  ::testing::internal::CaptureStderr();
  ASSERT_NO_FATAL_FAILURE(SignIn());
  nodify.FollowOrder(Record('B', 'O', '2', 3500, 1));
  nodify.FollowReverse(Record('S', 0, '1', 0, 1));
  nodify.FollowCancel(Record('B', 'O', '2', 3500, 1));
  front.SendError(kCtpRspOrderInsert, 0, 5, "资金不足");
  ASSERT_NO_FATAL_FAILURE(Sync(nodify, front));
  // Disconnect comes before the capture ends, so whatever it writes is searched as well.
  nodify.Disconnect();
  const std::string err = ::testing::internal::GetCapturedStderr();
  // The code is set outside the fixture and outlives it; left as it was, later tests would sign in
  // with this test's code.
  SetCtpAuthCode("7A3F9C21D84B6E05");

  // Shows that the code was really in use during this sign-in; otherwise finding no trace of it
  // would prove nothing.
  EXPECT_EQ(FollowFront::Body<echoStruct::CThostFtdcReqAuthenticateField>(front.Requests(kCtpReqAuthenticate)[0])
                .authcode(),
            code);
  const std::string password = Ansi(L"pass-A-word");
  EXPECT_EQ(log.Count(google::GLOG_ERROR, L"报单录入失败[nRequestID:0] 账号:A001 errorid:5 error:资金不足"), 1);
  // The searches below would pass on an empty log, so first make sure that there are lines to
  // search.
  EXPECT_GE(log.Lines().size(), 8u);  // the lines of the sign-in and of every action
  for (const auto &[severity, line] : log.Lines()) {
    EXPECT_EQ(line.find(password), std::string::npos) << line;
    EXPECT_EQ(line.find(code), std::string::npos) << line;
  }
  // Traces are wide strings, so the code is converted before the search; the log lines and
  // standard error are narrow.
  for (const std::wstring &trace : traces.Traces()) {
    EXPECT_EQ(trace.find(L"pass-A-word"), std::wstring::npos);
    EXPECT_EQ(trace.find(AnsiToWide(code)), std::wstring::npos);
  }
  EXPECT_EQ(err.find(password), std::string::npos);
  EXPECT_EQ(err.find(code), std::string::npos);
}

}  // namespace
