// The trading back-end behind the request envelope: captcha, login of the
// test accounts, orders matched against the simulated price (limit and
// market, with partial fills), cancel, today's orders, cancellable orders,
// fills, positions and funds.
//
// Requests arrive on the server's thread; the book is guarded by one mutex
// so that the other servers may read it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "History.h"
#include "Market.h"
#include "SimClock.h"
#include "Triggers.h"
#include "WatchList.h"
#include "peers/http/HttpPeer.h"

namespace simbroker {

struct TestAccount {
  std::string account;
  std::string password;
};

// The accounts anyone may log in with; printed at start.
extern const std::vector<TestAccount> kTestAccounts;
// How long an issued captcha id may be used for a login.
inline constexpr std::chrono::minutes kCaptchaLifetime{5};

// Order states in the replies and pushes: character codes, as the order
// lists show them.
enum OrderState {
  kQueued = '1',         // accepted, nothing filled yet
  kPartFilled = '2',
  kFilled = '3',
  kPartCancelled = '4',  // cancelled after a part was filled
  kCancelled = '5',
};

// What changed in an account, for the trade push server. Rows are the query
// replies' rows: an order, a fill, a position (quantity 0 once it is closed),
// the funds, and a position again for its floating profit.
enum class Change { kOrder, kFill, kPosition, kFunds, kFloat };
using ChangeListener = std::function<void(const std::string &account, Change change, const nlohmann::json &row)>;

// A logged-in account as the push server names it.
struct AccountInfo {
  std::string account;
  int64_t id = 0;
  std::string nick;
};

class TradingBackEnd {
 public:
  using SteadyClock = std::function<std::chrono::steady_clock::time_point()>;
  // `captchaClock` tells the captchas' age (tests move it by hand).
  TradingBackEnd(const Market &market, const SimClock &clock,
                 SteadyClock captchaClock = &std::chrono::steady_clock::now);
  // Installs the paths on `server`; the back-end must outlive it.
  void Serve(peers::HttpPeer &server);

  // Listeners are called with the back-end's lock held, on the thread that
  // made the change: they must not call back into the back-end. AddListener
  // returns the number RemoveListener takes; once that returns, the
  // listener is not called again.
  int AddListener(ChangeListener listener);
  void RemoveListener(int id);
  // The account of a login's token; false for an unknown token.
  bool Authenticate(const std::string &token, AccountInfo *info);
  // The quote server has pushed the prices of the second `quoted`: from now
  // on positions, funds and margins are valued at them, the last prices a
  // trader has seen. Matches the resting orders up to now, then reports
  // every position's floating profit (its row's "UpdateTime" is `quoted`)
  // and every account's funds that hold one.
  void Tick(time_t quoted);
  time_t Now() const { return m_clock.Now(); }
  // Reports the account's funds and each of its positions as they stand.
  void Report(const std::string &account);
  // A new captcha id, good for one login for kCaptchaLifetime. Ids gone
  // past it are dropped.
  std::string IssueCaptcha();
  // The fills of the account from day `from` to day `to` (both included):
  // the generated history's, then those of the days the broker has run.
  nlohmann::json FillHistory(const std::string &account, time_t from, time_t to);
  // The code the picture of a live captcha id shows; empty for an id never
  // issued, used or expired. What a person reads off the picture, for the
  // tests that play one.
  std::string CaptchaCode(const std::string &id);

  // The CTP front's entry points: the same checks and replies as the REST
  // paths (`body` as the "/v1/order/new" and "/v1/order/cancel" bodies).
  bool CheckPassword(const std::string &account, const std::string &password);
  peers::PeerReply PlaceOrder(const std::string &account, const nlohmann::json &body);
  peers::PeerReply CancelOrder(const std::string &account, const nlohmann::json &body);
  // A password change as "/v1/user/pass/update" makes it, the new password
  // confirmed.
  peers::PeerReply UpdatePassword(const std::string &account, const std::string &old, const std::string &fresh);
  // The account's rows of today as the query paths give them: orders
  // (kOrder), fills (kFill) or positions (kPosition: one per opening fill
  // held) as an array; the funds (kFunds) as one object.
  nlohmann::json Rows(const std::string &account, Change kind);
  // The account's positions one per contract and side, each at its average
  // opening price, as the CTP position query answers them.
  nlohmann::json PositionTotals(const std::string &account);
  // The opening fills of the account's positions, each with the lots of it
  // still held as "MatchQty" (closes take the oldest lots first) and the
  // price it is valued at as "CalculatePrice"; fills closed in full are
  // left out.
  nlohmann::json HeldFills(const std::string &account);

 private:
  struct Order {
    bool Live() const { return state == kQueued || state == kPartFilled; }
    std::string id;
    std::string account;
    const Contract *contract;
    int side;    // 'B' or 'S'
    int type;    // '1' market, '2' limit
    int effect;  // 'O' open, 'C' close
    double price;
    int qty;
    int matched = 0;
    int state = kQueued;
    // "OrderOpType": '0' normal, '2' reverse, '3' lock, '5' placed by a
    // conditional order, '8' by a stop-profit/stop-loss rule
    int source = '0';
    time_t created;
    time_t lastMatch;  // the book is matched against it up to this second
    time_t nextLots;   // the first second it may take more lots
    // It has stood below the book at a second it could have filled: the
    // book that comes to it later fills it at its limit.
    bool resting = false;
  };
  struct Fill {
    std::string no;
    std::string orderId;
    std::string account;
    const Contract *contract;
    int side;
    int effect;
    double price;
    int qty;
    double fee;
    time_t time;
  };
  struct Position {
    const Contract *contract;
    int side;
    int qty = 0;
    double price = 0;  // average opening price
    time_t opened = 0;
  };
  struct Account {
    std::string password;
    // The equity the account began with: where its history's last
    // settlement left it.
    double initial = 0;
    double closeProfit = 0;
    double fee = 0;
    std::vector<Position> positions;
    // The opening fills of the positions, each with the lots of it still
    // held (closes take the oldest lots first), oldest first.
    std::vector<Fill> held;
  };

  peers::PeerReply Login(const nlohmann::json &body);
  peers::PeerReply NewOrder(const std::string &account, const nlohmann::json &body, int source = '0');
  peers::PeerReply Cancel(const std::string &account, const nlohmann::json &body);
  peers::PeerReply UpdatePrice(const std::string &account, const nlohmann::json &body);
  peers::PeerReply ReverseOrLock(const std::string &account, const nlohmann::json &body, bool reverse);
  peers::PeerReply ChangePassword(const std::string &account, const nlohmann::json &body);
  peers::PeerReply ContractMargin(const nlohmann::json &body) const;
  // The account's position in the contract on `side`, or null.
  const Position *PositionOf(const std::string &account, const Contract *contract, int side) const;
  // Lots of the position not yet promised to resting close orders.
  int Closable(const std::string &account, const Position &position) const;
  nlohmann::json OrderRow(const Order &order) const;
  nlohmann::json OrderRows(const std::string &account, bool liveOnly) const;
  nlohmann::json FillRows(const std::string &account) const;
  nlohmann::json PastFills(const std::string &account, time_t from, time_t to) const;
  // The positions as the trader's lists show them: each opening fill still
  // held is a position of its own, numbered as the fill, oldest first; the
  // lots resting closes hold are not available, the oldest first, as the
  // closes will take them.
  nlohmann::json PositionRows(const std::string &account, time_t now) const;
  // Reports the positions of `changed` held fills as they stand now (0 lots:
  // closed).
  void NotifyPositions(const std::string &account, const std::vector<Fill> &changed, time_t now);
  nlohmann::json FillRow(const Fill &fill) const;
  nlohmann::json PositionRow(const std::string &no, const Position &position, int available, time_t now) const;
  nlohmann::json Funds(const std::string &account, time_t now) const;
  void Notify(const std::string &account, Change change, const nlohmann::json &row);
  // The order's row and the account's funds.
  void NotifyOrder(const Order &order, time_t now);
  // Matches the resting orders against the price path up to `now`, after
  // ending the trading day when `now` is past it.
  void Advance(time_t now);
  void EndTradingDay(time_t now);
  // The book from the first second the order has not been matched at (or
  // may take lots at) up to `now`: at the first second of its sessions
  // that the book reaches it, fills up to kLotsPerMinute of it, stamped
  // that second, and reports the order, the fill, the position and the
  // funds. False when nothing filled (and nothing was reported).
  bool Match(Order &order, time_t now);
  double Margin(const Contract &c, double price, int qty) const;
  // Keeps the account's held opening fills with a new fill; returns the
  // held fills it changed, with the lots they hold now (0: closed).
  static std::vector<Fill> Hold(Account &account, const Fill &fill);
  // What a position in the contract is valued at: the price last quoted
  // (the clock's second at `now` before the quote server's first push).
  double MarkPrice(const Contract &c, time_t now) const;
  // 1, 2, ... in the accounts' order: the login's "Id".
  int64_t AccountId(const std::string &account) const;
  // The account of the request's "Authorization" token; empty when none.
  std::string AccountOf(const peers::RecordedRequest &request) const;

  const Market &m_market;
  const SimClock &m_clock;
  const SteadyClock m_captchaClock;

  std::mutex m_mutex;  // guards everything below
  std::map<std::string, Account> m_accounts;
  std::map<std::string, std::string> m_tokens;  // token -> account
  struct Captcha {
    std::string code;
    std::chrono::steady_clock::time_point issued;
  };
  // Issued ids not yet used; each login takes its own, and ids older than
  // kCaptchaLifetime are dropped whenever a new one is issued.
  std::map<std::string, Captcha> m_captchas;
  std::vector<Order> m_orders;
  // The orders that may still fill, by their place in m_orders, oldest
  // first: what matching, the funds and the closable lots look at. An order
  // that is done leaves it at the next Advance.
  std::vector<size_t> m_live;
  std::vector<Fill> m_fills;
  // The fills of the days before today the broker has run, for the fill
  // history; those older than its days (kHistoryDays) are dropped.
  std::vector<Fill> m_pastFills;
  int m_serial = 0;
  std::map<int, ChangeListener> m_listeners;
  int m_nextListener = 0;
  WatchList m_watchList;
  Triggers m_triggers;
  const History m_history;
  time_t m_dayEnd;  // the end of today's trading day
  time_t m_quoted = 0;  // the second the quote server pushed last; 0 before its first
};

}  // namespace simbroker
