/*
 * Simulates the broker's accounts: logins, orders, fills, positions and funds, served over REST
 * and through direct calls. Orders have no thread of their own: Advance matches the working ones
 * up to the simulated clock, and the calls that place, cancel or list run it first. One mutex
 * guards the state; the public entry points take it, and the private helpers expect it to be held.
 * Match is the one place where lots change hands. It updates an averaged position and a list of
 * the opening fills, which must agree, and then tells the listeners.
 */
#include "TradingBackEnd.h"

#include <algorithm>
#include <cmath>

#include <openssl/rand.h>

#include "AccountTerms.h"
#include "BrokerKeys.h"
#include "CaptchaPicture.h"
#include "Snapshot.h"
#include "Replies.h"

namespace simbroker {
namespace {

using nlohmann::json;
using peers::PeerReply;
using peers::RecordedRequest;

constexpr int kLotsPerMinute = 2;     // what the book fills of one order per simulated minute
// Limits how far back Match searches for a fill, so that a long jump of the clock costs at most
// 240 * 60 = 14400 seconds of looking per call.
constexpr int kMaxCatchUpMinutes = 240;
constexpr int kHistoryDays = 90;

constexpr int kCaptchaDigits = 4;

// A fresh code of random digits.
std::string CaptchaDigits() {
  unsigned char raw[kCaptchaDigits];
  RAND_bytes(raw, sizeof raw);
  std::string code;
  // The remainder turns a byte into a digit: 137 gives "7".
  for (unsigned char c : raw) code += static_cast<char>('0' + c % 10);
  return code;
}

std::string NickOf(int64_t id) { return "模拟账户" + std::to_string(id); }

}  // namespace

const std::vector<TestAccount> kTestAccounts = {{"sim001", "123456"}, {"sim002", "123456"}};

TradingBackEnd::TradingBackEnd(const Market &market, const SimClock &clock, SteadyClock captchaClock)
    : m_market(market),
      m_clock(clock),
      m_captchaClock(std::move(captchaClock)),
      m_watchList(market),
      m_triggers(market),
      m_history(market, clock.Now(), kHistoryDays),
      m_dayEnd(TradingDayEnd(clock.Now())) {
  // Two loops on purpose: an account's id is its place in the ordered map, so all names must be in
  // before AccountId is asked for the first one.
  for (const TestAccount &a : kTestAccounts) m_accounts[a.account].password = a.password;
  // The day starts with the equity that the generated history ends with, so history and today's
  // funds join up.
  for (auto &[name, account] : m_accounts) account.initial = m_history.EndEquity(AccountId(name));
}

void TradingBackEnd::Serve(peers::HttpPeer &server) {
  // Every path takes the envelope; all but the captcha and the login also
  // the token of a login.
  auto open = [this](auto handler) {
    // The body is opened and parsed before the mutex is taken; the handler runs under it. A
    // handler must therefore not call a method that locks m_mutex itself, as the mutex is not
    // recursive.
    return [this, handler](const RecordedRequest &request) {
      json body;
      PeerReply error;
      if (!RequestBody(request, true, &body, &error)) return error;
      std::lock_guard<std::mutex> lock(m_mutex);
      return handler(request, body);
    };
  };
  auto loggedIn = [this, open](auto handler) {
    return open([this, handler](const RecordedRequest &request, const json &body) {
      const std::string account = AccountOf(request);
      if (account.empty()) return JsonReply(kNotLoggedIn, "未登录或登录已失效");
      // Brings orders, fills and the trading day up to the clock, so that the handler decides on
      // current funds and positions.
      Advance(m_clock.Now());
      return handler(account, body);
    });
  };
  // Not wrapped in `open`, because IssueCaptcha takes the mutex itself and would deadlock under
  // it.
  server.Respond("/v1/verifycode/new", [this](const RecordedRequest &request) {
    json body;
    PeerReply error;
    if (!RequestBody(request, true, &body, &error)) return error;
    return Success(IssueCaptcha());
  });
  server.Respond("/v1/user/login",
                 open([this](const RecordedRequest &, const json &body) { return Login(body); }));
  server.Respond("/v1/order/new", loggedIn([this](const std::string &account, const json &body) {
                   return NewOrder(account, body);
                 }));
  server.Respond("/v1/order/cancel", loggedIn([this](const std::string &account, const json &body) {
                   return Cancel(account, body);
                 }));
  server.Respond("/v1/order/update", loggedIn([this](const std::string &account, const json &body) {
                   return UpdatePrice(account, body);
                 }));
  server.Respond("/v1/order/reverse", loggedIn([this](const std::string &account, const json &body) {
                   return ReverseOrLock(account, body, true);
                 }));
  server.Respond("/v1/order/lock", loggedIn([this](const std::string &account, const json &body) {
                   return ReverseOrLock(account, body, false);
                 }));
  server.Respond("/v1/user/pass/update", loggedIn([this](const std::string &account, const json &body) {
                   return ChangePassword(account, body);
                 }));
  server.Respond("/v1/user/contract/margin", loggedIn([this](const std::string &, const json &body) {
                   return ContractMargin(body);
                 }));
  // History and settlement: a range of days before today.
  auto history = [](auto rows) {
    // Wraps a row source that takes a range of days: both dates must parse, or the request is
    // refused before the source is asked.
    return [rows](const std::string &account, const json &body) {
      time_t from = 0, to = 0;
      if (!ParseDay(TextMember(body, "StartTime"), &from) || !ParseDay(TextMember(body, "EndTime"), &to)) {
        return JsonReply(kBadRequest, "查询日期错误");
      }
      return Success(rows(account, from, to));
    };
  };
  // Takes a member function of History, for lists that come from the generated history alone.
  // Fills go through PastFills instead, which adds those made in this run.
  auto generated = [this, history](json (History::*rows)(int64_t, time_t, time_t) const) {
    return history([this, rows](const std::string &account, time_t from, time_t to) {
      return (m_history.*rows)(AccountId(account), from, to);
    });
  };
  server.Respond("/v1/order/history/fill", loggedIn(history([this](const std::string &account, time_t from, time_t to) {
                   return PastFills(account, from, to);
                 })));
  server.Respond("/v1/order/history/close", loggedIn(generated(&History::Closes)));
  server.Respond("/v1/order/history/position", loggedIn(generated(&History::Positions)));
  server.Respond("/v1/fee/fund/statemen", loggedIn(generated(&History::Statement)));
  server.Respond("/v1/fee/cash/qry", loggedIn(generated(&History::Cash)));
  server.Respond("/v1/order/set/stopWinLoss", loggedIn([this](const std::string &account, const json &body) {
                   const Position *held =
                       PositionOf(account, m_market.Find(ContractKey(body)), IntMember(body, "MatchSide"));
                   // The stop is given the number of lots that can still be closed. An unknown
                   // contract or a side without a position gives 0.
                   return m_triggers.SetStop(account, body, held != nullptr ? Closable(account, *held) : 0,
                                             m_clock.Now());
                 }));
  server.Respond("/v1/order/mod/stopWinLoss", loggedIn([this](const std::string &account, const json &body) {
                   return m_triggers.ChangeStop(account, body, m_clock.Now());
                 }));
  server.Respond("/v1/order/modify/stopWinLoss", loggedIn([this](const std::string &account, const json &body) {
                   return m_triggers.EnableStop(account, body);
                 }));
  server.Respond("/v1/order/del/stopWinLoss", loggedIn([this](const std::string &account, const json &body) {
                   return m_triggers.DeleteStop(account, body);
                 }));
  server.Respond("/v1/order/query/stopWinLoss", loggedIn([this](const std::string &account, const json &body) {
                   return m_triggers.QueryStops(account, body);
                 }));
  server.Respond("/v1/order/condition/add", loggedIn([this](const std::string &account, const json &body) {
                   return m_triggers.AddCondition(account, body, m_clock.Now());
                 }));
  server.Respond("/v1/order/condition/update", loggedIn([this](const std::string &account, const json &body) {
                   return m_triggers.UpdateCondition(account, body, m_clock.Now());
                 }));
  server.Respond("/v1/order/condition/del", loggedIn([this](const std::string &account, const json &body) {
                   return m_triggers.DeleteCondition(account, body, m_clock.Now());
                 }));
  server.Respond("/v1/order/condition/qry", loggedIn([this](const std::string &account, const json &) {
                   return m_triggers.QueryConditions(account);
                 }));
  server.Respond("/v1/user/option/query", loggedIn([this](const std::string &account, const json &) {
                   return m_watchList.Query(account);
                 }));
  server.Respond("/v1/user/option/add", loggedIn([this](const std::string &account, const json &body) {
                   return m_watchList.Add(account, body);
                 }));
  server.Respond("/v1/user/option/del", loggedIn([this](const std::string &account, const json &body) {
                   return m_watchList.Delete(account, body);
                 }));
  server.Respond("/v1/order/today/order", loggedIn([this](const std::string &account, const json &) {
                   return Success(OrderRows(account, false));
                 }));
  // The cancellable orders are the live ones, hence the same rows with the live filter on.
  server.Respond("/v1/order/today/cancel", loggedIn([this](const std::string &account, const json &) {
                   return Success(OrderRows(account, true));
                 }));
  server.Respond("/v1/order/today/fill", loggedIn([this](const std::string &account, const json &) {
                   return Success(FillRows(account));
                 }));
  server.Respond("/v1/order/user/position", loggedIn([this](const std::string &account, const json &) {
                   return Success(PositionRows(account, m_clock.Now()));
                 }));
  server.Respond("/v1/fee/fund/query", loggedIn([this](const std::string &account, const json &) {
                   return Success(Funds(account, m_clock.Now()));
                 }));
  // The picture of any issued captcha, by GET without envelope.
  server.SetDefaultResponder([this](const RecordedRequest &request) {
    const std::string prefix = "/v1/verifycode/get/";
    // The path must be longer than the prefix and ".png" together, so the id has at least one
    // character: "/v1/verifycode/get/c7.png" gives "c7".
    if (request.method == "GET" && request.path.rfind(prefix, 0) == 0 && request.path.size() > prefix.size() + 4 &&
        request.path.compare(request.path.size() - 4, 4, ".png") == 0) {
      const std::string id = request.path.substr(prefix.size(), request.path.size() - prefix.size() - 4);
      // Takes the mutex itself, so it must not be held here. An unknown or expired id gives an
      // empty code and falls through to the 404 below.
      const std::string code = CaptchaCode(id);
      if (!code.empty()) {
        PeerReply picture;
        picture.body = CaptchaPng(code);
        return picture;
      }
    }
    PeerReply reply = JsonReply(kUnknownPath, "未知请求");
    reply.status = 404;
    return reply;
  });
}

PeerReply TradingBackEnd::Login(const json &body) {
  // The id is spent by any attempt, right or wrong, as a real back-end does.
  auto captcha = m_captchas.find(TextMember(body, "CaptchaId"));
  if (captcha == m_captchas.end()) return JsonReply(kWrongCaptcha, "验证码错误");
  // Copied, because the erase below destroys the entry while its code and time are still needed.
  const Captcha issued = captcha->second;
  m_captchas.erase(captcha);
  // Age is measured by m_captchaClock and not by the simulated clock, so a fast simulation does
  // not shorten a captcha's life.
  if (m_captchaClock() - issued.issued > kCaptchaLifetime ||
      TextMember(body, "Captcha") != issued.code) {
    return JsonReply(kWrongCaptcha, "验证码错误");
  }
  const std::string account = TextMember(body, "Account");
  auto it = m_accounts.find(account);
  if (it == m_accounts.end() || it->second.password != TextMember(body, "Password")) {
    return JsonReply(kWrongPassword, "账号或密码错误");
  }
  // Earlier tokens of the account stay valid, so several clients can be logged in to it at once.
  const std::string token = RandomHex(16);
  m_tokens[token] = account;
  const int64_t id = AccountId(account);
  return Success(json{{"Id", id},
                      {"Account", account},
                      {"Nick", NickOf(id)},
                      {"Remark", ""},
                      {"Token", token},
                      {"Rates", json::array({json{{"Currency", "CNY"}, {"Rate", 1.0}}})}});
}

// Checks an order, books it and tries to fill it at once. A refused order leaves no trace in the
// lists; an accepted one gets its id even if nothing has been filled yet. The caller holds the
// mutex and has run Advance.
PeerReply TradingBackEnd::NewOrder(const std::string &account, const json &body, int source) {
  const Contract *contract = m_market.Find(ContractKey(body));
  if (contract == nullptr || TextMember(body, "ContractNo") == "0000") return JsonReply(kUnknownContract, "合约不存在");
  Order order;
  order.account = account;
  order.contract = contract;
  order.source = source;
  order.side = IntMember(body, "OrderSide");
  order.type = IntMember(body, "OrderType");
  order.effect = IntMember(body, "PositionEffect");
  order.qty = IntMember(body, "OrderQty");
  const time_t now = m_clock.Now();
  // A market order is priced, for its margin and its row, at the side of
  // the book it takes.
  const Touch touch = TouchOf(m_market, *contract, now);
  // A buyer takes the ask and a seller the bid; a limit order keeps the price it was sent with.
  order.price = order.type == '1' ? (order.side == 'B' ? touch.ask : touch.bid) : NumberMember(body, "OrderPrice");
  const double tick = m_market.CommodityOf(*contract).tickSize;
  // The price must lie on the tick grid. The quotient is compared with a tolerance because ticks
  // such as 0.2 have no exact binary form: 10.4 / 0.2 is about 52 and passes, 10.5 / 0.2 is 52.5
  // and is refused.
  if ((order.side != 'B' && order.side != 'S') || (order.type != '1' && order.type != '2') ||
      (order.effect != 'O' && order.effect != 'C') || order.qty <= 0 || order.qty > 1000 || order.price <= 0 ||
      std::fabs(order.price / tick - std::round(order.price / tick)) > 1e-6) {
    return JsonReply(kBadOrder, "委托参数错误");
  }
  // "Available" already leaves out the margin frozen for other live opening orders. This order is
  // not in m_live yet, so its own margin is compared separately.
  if (order.effect == 'O' && Margin(*contract, order.price, order.qty) > Funds(account, now)["Available"].get<double>()) {
    return JsonReply(kInsufficientFunds, "可用资金不足");
  }
  if (order.effect == 'C') {
    // A close works against the opposite side: a buy closes a short position, a sell a long one.
    // Lots promised to other live closes do not count as closable.
    const Position *held = PositionOf(account, contract, order.side == 'B' ? 'S' : 'B');
    if (held == nullptr || Closable(account, *held) < order.qty) return JsonReply(kBadOrder, "可平仓位不足");
  }
  // Orders, fills and captchas draw on the same counter, so order numbers rise but may have gaps.
  order.id = "S" + std::to_string(++m_serial);
  order.created = order.nextLots = now;
  // Together with nextLots this makes Match begin its search at `now` itself.
  order.lastMatch = now - 1;
  m_orders.push_back(order);
  // m_live holds positions in m_orders, not pointers, so it stays right when m_orders grows.
  // Removing orders shifts them, and EndTradingDay has to rebuild the list.
  m_live.push_back(m_orders.size() - 1);
  // Match sends the order's row itself when it fills something; only an order that stays unfilled
  // is announced here.
  if (!Match(m_orders.back(), now)) NotifyOrder(m_orders.back(), now);
  return Success(json{{"OrderId", order.id}});
}

PeerReply TradingBackEnd::UpdatePrice(const std::string &account, const json &body) {
  const std::string id = TextMember(body, "OrderId");
  const double price = NumberMember(body, "NewPrice");
  for (size_t index : m_live) {
    Order &o = m_orders[index];
    // Finished orders can stay in m_live until the next Advance, so Live is tested here as well. A
    // market order has no limit to change.
    if (o.id != id || o.account != account || !o.Live() || o.type != '2') continue;
    const double tick = m_market.CommodityOf(*o.contract).tickSize;
    if (price <= 0 || std::fabs(price / tick - std::round(price / tick)) > 1e-6) {
      return JsonReply(kBadOrder, "委托价格错误");
    }
    const time_t now = m_clock.Now();
    // The new limit meets the book from now on.
    o.price = price;
    // The search starts again at this second, but nextLots is kept: a new price does not bring the
    // next lots sooner than a minute after the last ones.
    o.lastMatch = now - 1;
    // The order counts as newly arrived, so if it meets the book it gets the book's price: a buy
    // raised from 100 to 105 with the ask at 103 fills at 103, not at 105.
    o.resting = false;
    if (!Match(o, now)) NotifyOrder(o, now);
    return Success(json{{"OrderId", id}});
  }
  return JsonReply(kUnknownOrder, "委托不存在或不可改");
}

// Reverse: close the position on the other side and open as many lots on
// the order's side. Lock: open the order's side against the position held on
// the other side, which stays. Both are carried out at the market, as the
// followers' copies are: the price sent (the position's average, often off
// the tick grid) is only a reference.
PeerReply TradingBackEnd::ReverseOrLock(const std::string &account, const json &body, bool reverse) {
  const Contract *contract = m_market.Find(ContractKey(body));
  if (contract == nullptr || TextMember(body, "ContractNo") == "0000") return JsonReply(kUnknownContract, "合约不存在");
  const int side = IntMember(body, "OrderSide");
  // The side sent is that of the new order, so the position concerned is on the other one: a buy
  // reverses or locks a short position.
  const Position *held = PositionOf(account, contract, side == 'B' ? 'S' : 'B');
  if ((side != 'B' && side != 'S') || held == nullptr) return JsonReply(kBadOrder, "没有可反手或锁仓的持仓");
  json order = body;
  // A char is stored in the JSON as its number, here 49, which is the form IntMember reads in
  // NewOrder.
  order["OrderType"] = '1';
  if (reverse) {
    order["PositionEffect"] = 'C';
    const PeerReply closed = NewOrder(account, order, '2');
    // NewOrder answers with a finished reply, so the outcome is read back from its body. If the
    // close is refused, nothing is opened and the client gets that reason.
    if (json::parse(closed.body).value("code", -1) != kOk) return closed;
  }
  order["PositionEffect"] = 'O';
  // The client gets the opening order's reply and id; the close shows up in the pushes and the
  // order lists. The source character tells the two apart in "OrderOpType": 2 for a reverse, 3 for
  // a lock.
  return NewOrder(account, order, reverse ? '2' : '3');
}

PeerReply TradingBackEnd::ChangePassword(const std::string &account, const json &body) {
  // The index operator would create a missing account, so callers must pass a known one: the REST
  // path has it from a token, and UpdatePassword checks first.
  Account &a = m_accounts[account];
  if (TextMember(body, "Account") != account || TextMember(body, "UsedPass") != a.password) {
    return JsonReply(kWrongPassword, "原密码错误");
  }
  const std::string fresh = TextMember(body, "NewPass");
  if (fresh.size() < 6 || fresh != TextMember(body, "ConfirmPass")) {
    return JsonReply(kBadRequest, "新密码至少六位且两次输入须一致");
  }
  a.password = fresh;
  return Success(nullptr);
}

// "ContractNo" is the contract code here ("cu2705"); the margin and fee are
// a lot's at the current price.
PeerReply TradingBackEnd::ContractMargin(const json &body) const {
  const std::string code = TextMember(body, "ContractNo");
  for (const Contract &c : m_market.Contracts()) {
    const Commodity &m = m_market.CommodityOf(c);
    // Exchange, commodity and type must match; for the contract either its code or its number will
    // do.
    if (m.exchangeNo != TextMember(body, "ExchangeNo") || m.no != TextMember(body, "CommodityNo") ||
        IntMember(body, "CommodityType") != m.type || (c.code != code && c.no != code)) {
      continue;
    }
    const double margin = Margin(c, MarkPrice(c, m_clock.Now()), 1);
    return Success(json{{"Margin", {{"ExchangeCode", m.exchangeNo},
                                    {"CommodityType", static_cast<int>(m.type)},
                                    {"CommodityNo", m.no},
                                    {"MarginValue", margin}}},
                        {"Fee", {{"FeeValue", kFeePerLot}}}});
  }
  return JsonReply(kUnknownContract, "合约不存在");
}

// The pointer leads into the account's list and holds only until a fill adds or removes a
// position. An unknown account makes at() throw.
const TradingBackEnd::Position *TradingBackEnd::PositionOf(const std::string &account, const Contract *contract,
                                                           int side) const {
  for (const Position &p : m_accounts.at(account).positions) {
    if (p.contract == contract && p.side == side) return &p;
  }
  return nullptr;
}

// Lots of the position not yet promised to a live close. Matched lots have already left the
// position, so only the open rest of an order counts: of 5 lots with a close of 3 that has filled
// 1, 4 are held, 2 promised and 2 closable.
int TradingBackEnd::Closable(const std::string &account, const Position &position) const {
  int closing = 0;
  for (size_t index : m_live) {
    const Order &o = m_orders[index];
    if (o.account == account && o.contract == position.contract && o.effect == 'C' && o.side != position.side &&
        o.Live()) {
      closing += o.qty - o.matched;
    }
  }
  return position.qty - closing;
}

PeerReply TradingBackEnd::Cancel(const std::string &account, const json &body) {
  const std::string id = TextMember(body, "OrderId");
  for (size_t index : m_live) {
    Order &o = m_orders[index];
    if (o.id == id && o.account == account && o.Live()) {
      // Lots already filled stay filled; the state only records whether there were some. The index
      // leaves m_live at the next Advance, and until then Live keeps the order out of matching and
      // of the frozen margin.
      o.state = o.matched > 0 ? kPartCancelled : kCancelled;
      NotifyOrder(o, m_clock.Now());
      return Success(json{{"OrderId", id}});
    }
  }
  return JsonReply(kUnknownOrder, "委托不存在或不可撤");
}

// Moves the whole back-end on to `now`, with the mutex held. The day is ended first, then working
// orders are matched, finished ones dropped, and last the orders whose triggers are due are
// placed, so that these see the funds and positions left by the fills.
void TradingBackEnd::Advance(time_t now) {
  if (now >= m_dayEnd) EndTradingDay(now);
  for (size_t index : m_live) {
    Order &o = m_orders[index];
    // One call of Match fills one portion, so it is repeated until the order is done or has caught
    // up: after ten minutes without a call, a market order of 6 lots can get its three portions
    // here.
    while (o.Live() && Match(o, now)) {
    }
  }
  std::erase_if(m_live, [this](size_t index) { return !m_orders[index].Live(); });
  // Runs after the loop over m_live, because NewOrder appends to that list and would invalidate
  // the iteration.
  for (const DueOrder &due : m_triggers.Check(now)) {
    const json reply = json::parse(NewOrder(due.account, due.body, due.source).body);
    // Condition 0 means that no condition waits for the outcome. Otherwise an empty text reports
    // success, and any other text is the reason of the refusal.
    if (due.condition != 0) {
      m_triggers.Placed(due.condition, reply.value("code", -1) == kOk ? "" : reply.value("msg", ""), now);
    }
  }
}

// The orders done and the fills made before the day's end leave today's
// lists, the fills for the history, where they stay for its days; orders
// still working stay.
void TradingBackEnd::EndTradingDay(time_t now) {
  std::erase_if(m_orders, [this](const Order &o) { return !o.Live() && o.created < m_dayEnd; });
  // The erase above has shifted the remaining orders, so the old indices are void and the list is
  // built anew.
  m_live.clear();
  for (size_t i = 0; i < m_orders.size(); ++i) {
    if (m_orders[i].Live()) m_live.push_back(i);
  }
  // Fills from before the day's end come first, with their order in time kept; `today` then points
  // at the first one that stays.
  auto today = std::stable_partition(m_fills.begin(), m_fills.end(), [this](const Fill &f) { return f.time < m_dayEnd; });
  m_pastFills.insert(m_pastFills.end(), std::make_move_iterator(m_fills.begin()), std::make_move_iterator(today));
  m_fills.erase(m_fills.begin(), today);
  // Only now may the day's end move on, since the steps above sort orders and fills by the old
  // one.
  m_dayEnd = TradingDayEnd(now);
  const time_t oldest = LocalMidnight(m_dayEnd) - static_cast<time_t>(kHistoryDays) * 86400;
  std::erase_if(m_pastFills, [oldest](const Fill &f) { return f.time < oldest; });
}

// Finds the first second up to `now` at which the order can trade and fills one portion there.
// Returns false if there is none. On true, everything has been updated and announced, and the
// caller may try again for the next portion.
bool TradingBackEnd::Match(Order &order, time_t now) {
  const Contract &contract = *order.contract;
  const Commodity &commodity = m_market.CommodityOf(contract);
  const bool buy = order.side == 'B';
  // The search starts at the latest of three moments: the second after the last one tried, the
  // minute when the next portion is due, and the catch-up limit.
  time_t when = std::max({order.lastMatch + 1, order.nextLots, now - kMaxCatchUpMinutes * 60});
  double fillPrice = 0;
  for (; when <= now; ++when) {
    if (!m_market.IsTrading(commodity, when)) continue;
    const Touch touch = TouchOf(m_market, contract, when);
    const double opposite = buy ? touch.ask : touch.bid;
    // A limit short of the other side does not trade: a buy at 100 waits while the ask is 101.
    // Having waited once marks the order as resting, which decides its fill price below.
    if (order.type == '2' && (buy ? order.price < opposite : order.price > opposite)) {
      order.resting = true;
      continue;
    }
    // An order that meets the other side of the book takes its price, the
    // better of that and its limit; the book that comes to a resting order
    // fills it at its limit.
    fillPrice = order.type == '1' || !order.resting ? opposite : order.price;
    break;
  }
  if (when > now) {
    // Remembers that everything up to `now` has been tried, so the next call does not search it
    // again. The maximum keeps the mark from moving back.
    order.lastMatch = std::max(order.lastMatch, now);
    return false;
  }
  order.lastMatch = when;
  // The next portion is due a minute after this fill, not after the time of the call, so a late
  // catch-up gives the same pace as steady calls.
  order.nextLots = when + 60;
  // An order of 5 lots fills as 2, 2 and 1.
  const int qty = std::min(kLotsPerMinute, order.qty - order.matched);
  order.matched += qty;
  order.state = order.matched == order.qty ? kFilled : kPartFilled;
  Account &account = m_accounts[order.account];
  m_fills.push_back({"M" + std::to_string(++m_serial), order.id, order.account, order.contract, order.side,
                     order.effect, fillPrice, qty, kFeePerLot * qty, when});
  account.fee += kFeePerLot * qty;
  // Updates the list of opening fills at once, but its changes are announced only after the
  // averaged position below is updated too, because the position rows are computed from both.
  const std::vector<Fill> held = Hold(account, m_fills.back());
  Notify(order.account, Change::kOrder, OrderRow(order));
  Notify(order.account, Change::kFill, FillRow(m_fills.back()));
  const int size = m_market.CommodityOf(*order.contract).contractSize;
  if (order.effect == 'O') {
    auto it = std::find_if(account.positions.begin(), account.positions.end(),
                           [&](const Position &p) { return p.contract == order.contract && p.side == order.side; });
    if (it == account.positions.end()) {
      // A new position starts with 0 lots at price 0, so the average below comes out as the price
      // of this fill.
      account.positions.push_back({order.contract, order.side, 0, 0, when});
      it = account.positions.end() - 1;
    }
    // Average weighted by lots: 2 at 100 and 1 at 103 give 101. The price has to be computed
    // before the quantity changes, as it uses the old one.
    it->price = (it->price * it->qty + fillPrice * qty) / (it->qty + qty);
    it->qty += qty;
  } else {
    // A close reduces the position on the other side.
    auto it = std::find_if(account.positions.begin(), account.positions.end(),
                           [&](const Position &p) { return p.contract == order.contract && p.side != order.side; });
    if (it != account.positions.end()) {
      // Profit is taken against the average price, and its sign turns for a short position: 1 lot
      // bought at 100 and sold at 103 with contract size 5 earns 15. The average itself does not
      // change on a close.
      account.closeProfit += (fillPrice - it->price) * size * qty * (it->side == 'B' ? 1 : -1);
      it->qty = std::max(0, it->qty - qty);
      if (it->qty == 0) account.positions.erase(it);
    }
  }
  NotifyPositions(order.account, held, when);
  // Sent last, when fee, profit and positions all include the fill.
  Notify(order.account, Change::kFunds, Funds(order.account, when));
  return true;
}

double TradingBackEnd::MarkPrice(const Contract &c, time_t now) const {
  // Once a second has been quoted, positions are valued at that second's price, so profits agree
  // with the prices last pushed to clients. Before the first Tick m_quoted is 0 and `now` is used.
  return m_market.QuotedPrice(c, m_quoted != 0 ? m_quoted : now);
}

void TradingBackEnd::NotifyOrder(const Order &order, time_t now) {
  Notify(order.account, Change::kOrder, OrderRow(order));
  // An order that is placed, changed or cancelled without a fill can still change the frozen
  // margin, so the funds go out with it.
  Notify(order.account, Change::kFunds, Funds(order.account, now));
}

void TradingBackEnd::Notify(const std::string &account, Change change, const json &row) {
  // Listeners run on the caller's thread with m_mutex held. One that calls back into a locking
  // method deadlocks, so it should hand the row on and return.
  for (const auto &[id, listener] : m_listeners) listener(account, change, row);
}

int TradingBackEnd::AddListener(ChangeListener listener) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_listeners[++m_nextListener] = std::move(listener);
  return m_nextListener;
}

void TradingBackEnd::RemoveListener(int id) {
  // Notifications run under the same mutex, so once this returns the listener is neither running
  // nor called again. A listener must not remove itself from within a call.
  std::lock_guard<std::mutex> lock(m_mutex);
  m_listeners.erase(id);
}

bool TradingBackEnd::CheckPassword(const std::string &account, const std::string &password) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_accounts.find(account);
  return it != m_accounts.end() && it->second.password == password;
}

peers::PeerReply TradingBackEnd::PlaceOrder(const std::string &account, const json &body) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Fills due by now are booked first, so the order is checked against current funds and
  // positions. The account must exist, as the checks look it up with at().
  Advance(m_clock.Now());
  return NewOrder(account, body);
}

peers::PeerReply TradingBackEnd::CancelOrder(const std::string &account, const json &body) {
  std::lock_guard<std::mutex> lock(m_mutex);
  Advance(m_clock.Now());
  return Cancel(account, body);
}

peers::PeerReply TradingBackEnd::UpdatePassword(const std::string &account, const std::string &old,
                                                const std::string &fresh) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Keeps ChangePassword from creating an account for an unknown name.
  if (m_accounts.count(account) == 0) return JsonReply(kWrongPassword, "原密码错误");
  return ChangePassword(account, json{{"Account", account}, {"UsedPass", old}, {"NewPass", fresh}, {"ConfirmPass", fresh}});
}

// `info` is written only when the token is known; otherwise it is left as it was.
bool TradingBackEnd::Authenticate(const std::string &token, AccountInfo *info) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_tokens.find(token);
  if (it == m_tokens.end()) return false;
  info->account = it->second;
  info->id = AccountId(it->second);
  info->nick = NickOf(info->id);
  return true;
}

void TradingBackEnd::Tick(time_t quoted) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Set before anything else, so that the fills, rows and funds sent below are all valued at the
  // second just quoted.
  m_quoted = quoted;
  const time_t now = m_clock.Now();
  Advance(now);
  for (const auto &[name, account] : m_accounts) {
    if (account.positions.empty()) continue;
    // Each row is a copy, because the time of the quote is added to it before it is sent.
    for (json row : PositionRows(name, now)) {
      row["UpdateTime"] = TimeText(quoted);
      Notify(name, Change::kFloat, row);
    }
    Notify(name, Change::kFunds, Funds(name, now));
  }
}

std::string TradingBackEnd::IssueCaptcha() {
  std::lock_guard<std::mutex> lock(m_mutex);
  const auto now = m_captchaClock();
  // Captchas that nobody used are cleared out here, which keeps the map from growing.
  std::erase_if(m_captchas, [&](const auto &c) { return now - c.second.issued > kCaptchaLifetime; });
  const std::string id = "c" + std::to_string(++m_serial);
  m_captchas[id] = {CaptchaDigits(), now};
  return id;
}

json TradingBackEnd::FillHistory(const std::string &account, time_t from, time_t to) {
  std::lock_guard<std::mutex> lock(m_mutex);
  Advance(m_clock.Now());
  return PastFills(account, from, to);
}

json TradingBackEnd::PastFills(const std::string &account, time_t from, time_t to) const {
  json rows = m_history.Fills(AccountId(account), from, to);
  for (const Fill &f : m_pastFills) {
    // A fill is placed by the midnight of its day, so the last day counts in full: one made at
    // 14:00 on the day of `to` is still included.
    if (f.account == account && f.time >= from && LocalMidnight(f.time) <= to) rows.push_back(FillRow(f));
  }
  return rows;
}

std::string TradingBackEnd::CaptchaCode(const std::string &id) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_captchas.find(id);
  // Reading the code does not spend the id, so the picture can be fetched again until a login uses
  // it or it expires.
  if (it == m_captchas.end() || m_captchaClock() - it->second.issued > kCaptchaLifetime) return "";
  return it->second.code;
}

void TradingBackEnd::Report(const std::string &name) {
  std::lock_guard<std::mutex> lock(m_mutex);
  const time_t now = m_clock.Now();
  Advance(now);
  // Sends the account as it stands, not a change. The rows go to every listener, not just to
  // whoever asked.
  for (const json &row : PositionRows(name, now)) Notify(name, Change::kPosition, row);
  Notify(name, Change::kFunds, Funds(name, now));
}

int64_t TradingBackEnd::AccountId(const std::string &name) const {
  // The id is the 1-based place in the name order: "sim001" is 1 and "sim002" is 2. Adding a name
  // that sorts earlier would shift the ids and with them the generated history.
  return std::distance(m_accounts.begin(), m_accounts.find(name)) + 1;
}

double TradingBackEnd::Margin(const Contract &c, double price, int qty) const {
  return price * m_market.CommodityOf(c).contractSize * qty * kMarginRate;
}

json TradingBackEnd::Funds(const std::string &name, time_t now) const {
  const Account &account = m_accounts.at(name);
  double occupied = 0, floating = 0, frozen = 0;
  for (const Position &p : account.positions) {
    // Margin is held at the opening price, so it does not move with the market; only the floating
    // profit does.
    occupied += Margin(*p.contract, p.price, p.qty);
    floating += (MarkPrice(*p.contract, now) - p.price) * m_market.CommodityOf(*p.contract).contractSize * p.qty *
                (p.side == 'B' ? 1 : -1);
  }
  for (size_t index : m_live) {
    const Order &o = m_orders[index];
    // Only opening orders freeze margin, and only for lots not yet filled; filled ones count as
    // occupied above.
    if (o.account == name && o.effect == 'O' && o.Live()) {
      frozen += Margin(*o.contract, o.price, o.qty - o.matched);
    }
  }
  // With 100000 at the start, 500 closed profit, -200 floating and 30 in fees, equity is 100270.
  // If 20000 is occupied and 10000 frozen, 70270 is available.
  const double equity = account.initial + account.closeProfit + floating - account.fee;
  return {{"TermInitial", account.initial}, {"CloseProfit", account.closeProfit}, {"OccupyDeposit", occupied},
          {"FrozenDeposit", frozen},      {"Fee", account.fee},                  {"CashInValue", 0.0},
          {"CashOutValue", 0.0},          {"FloatProfit", floating},             {"Available", equity - occupied - frozen},
          {"Equity", equity},             {"MarkCloseProfit", account.closeProfit}, {"MarkFloat", floating}};
}

json TradingBackEnd::Rows(const std::string &account, Change kind) {
  std::lock_guard<std::mutex> lock(m_mutex);
  const time_t now = m_clock.Now();
  Advance(now);
  // Position rows and funds look the account up with at(), which throws for an unknown name, so
  // such a name gets an empty list here. Funds are returned as one object, the other kinds as
  // arrays.
  if (m_accounts.count(account) == 0) return json::array();
  switch (kind) {
    case Change::kOrder: return OrderRows(account, false);
    case Change::kFill: return FillRows(account);
    case Change::kPosition: return PositionRows(account, now);
    case Change::kFunds: return Funds(account, now);
    default: return json::array();
  }
}

json TradingBackEnd::PositionTotals(const std::string &account) {
  std::lock_guard<std::mutex> lock(m_mutex);
  const time_t now = m_clock.Now();
  Advance(now);
  json rows = json::array();
  auto it = m_accounts.find(account);
  if (it == m_accounts.end()) return rows;
  for (const Position &p : it->second.positions) {
    // One row per contract and side, unlike PositionRows with its row per opening fill, so the
    // number is made of the contract's code and the side.
    const std::string no = p.contract->code + (p.side == 'B' ? "-B" : "-S");
    rows.push_back(PositionRow(no, p, std::max(0, Closable(account, p)), now));
  }
  return rows;
}

// A close takes lots of the other side's position, the oldest first.
std::vector<TradingBackEnd::Fill> TradingBackEnd::Hold(Account &account, const Fill &fill) {
  if (fill.effect == 'O') {
    account.held.push_back(fill);
    return {fill};
  }
  std::vector<Fill> changed;
  int closing = fill.qty;
  // Opening fills are appended as they happen, so going from the front takes the oldest first.
  // Closing 3 lots against fills of 2 and 2 leaves 0 and 1, and both are returned as changed.
  for (Fill &open : account.held) {
    if (closing == 0) break;
    if (open.contract != fill.contract || open.side == fill.side) continue;
    const int taken = std::min(closing, open.qty);
    open.qty -= taken;
    closing -= taken;
    // A copy with the remaining quantity, taken before the erase below, so the caller also learns
    // of fills closed out completely.
    changed.push_back(open);
  }
  std::erase_if(account.held, [](const Fill &f) { return f.qty == 0; });
  return changed;
}

void TradingBackEnd::NotifyPositions(const std::string &account, const std::vector<Fill> &changed, time_t now) {
  // Rows are computed anew, so that the available lots take the live closes into account. A fill
  // that is closed out has no row any more and is announced by one with quantity 0.
  const json rows = PositionRows(account, now);
  for (const Fill &f : changed) {
    auto row = std::find_if(rows.begin(), rows.end(), [&](const json &r) { return r["PositionNo"] == f.no; });
    Notify(account, Change::kPosition,
           row != rows.end() ? *row : PositionRow(f.no, Position{f.contract, f.side, 0, f.price, f.time}, 0, now));
  }
}

json TradingBackEnd::HeldFills(const std::string &account) {
  std::lock_guard<std::mutex> lock(m_mutex);
  Advance(m_clock.Now());
  json rows = json::array();
  auto it = m_accounts.find(account);
  if (it == m_accounts.end()) return rows;
  const time_t now = m_clock.Now();
  for (const Fill &f : it->second.held) {
    json row = FillRow(f);
    row["CalculatePrice"] = MarkPrice(*f.contract, now);
    rows.push_back(row);
  }
  return rows;
}

json TradingBackEnd::OrderRows(const std::string &account, bool liveOnly) const {
  json rows = json::array();
  for (const Order &o : m_orders) {
    if (o.account == account && (o.Live() || !liveOnly)) rows.push_back(OrderRow(o));
  }
  return rows;
}

json TradingBackEnd::FillRows(const std::string &account) const {
  json rows = json::array();
  for (const Fill &f : m_fills) {
    if (f.account == account) rows.push_back(FillRow(f));
  }
  return rows;
}

json TradingBackEnd::PositionRows(const std::string &account, time_t now) const {
  const Account &a = m_accounts.at(account);
  std::map<std::pair<const Contract *, int>, int> promised;  // to resting closes, by contract and side
  // What live closes have claimed of each position, spread over its fills below from the oldest,
  // as Hold takes them: with 3 lots promised, fills of 2 and 2 have 0 and 1 available.
  for (const Position &p : a.positions) promised[{p.contract, p.side}] = p.qty - std::max(0, Closable(account, p));
  json rows = json::array();
  for (const Fill &f : a.held) {
    int &left = promised[{f.contract, f.side}];
    const int taken = std::min(left, f.qty);
    left -= taken;
    rows.push_back(PositionRow(f.no, Position{f.contract, f.side, f.qty, f.price, f.time}, f.qty - taken, now));
  }
  return rows;
}

// Serves today's fills, past ones, the held fills and the pushes alike. Clients and FillPush read
// the values by these names, so a renamed key would silently arrive as empty or 0.
json TradingBackEnd::FillRow(const Fill &f) const {
  return {{"MatchTime", TimeText(f.time)},
          {"ContractNo", f.contract->no},
          {"CommodityNo", m_market.CommodityOf(*f.contract).no},
          {"MatchSide", f.side},
          {"PositionEffect", f.effect},
          {"MatchPrice", f.price},
          {"MatchQty", f.qty},
          {"ContractName", f.contract->name},
          {"MatchNo", f.no},
          {"OrderId", f.orderId},
          {"FeeValue", f.fee}};
}

json TradingBackEnd::PositionRow(const std::string &no, const Position &p, int available, time_t now) const {
  const Contract &c = *p.contract;
  const Commodity &m = m_market.CommodityOf(c);
  const double price = MarkPrice(c, now);
  // Measured from the opening price given in `p`: a single fill's own price in PositionRows, the
  // average in PositionTotals. Both profit columns carry this value.
  const double profit = (price - p.price) * m.contractSize * p.qty * (p.side == 'B' ? 1 : -1);
  return {{"ExchangeNo", m.exchangeNo},
          {"CommodityType", static_cast<int>(m.type)},
          {"CommodityNo", m.no},
          {"ContractNo", c.no},
          {"MatchSide", p.side},
          {"CommodityTickSize", m.tickSize},
          {"ContractSize", m.contractSize},
          {"ContractName", c.name},
          {"ContractCode", c.code},
          {"PositionNo", no},
          {"PositionPrice", p.price},
          {"PositionQty", p.qty},
          {"AvailableQty", available},
          {"PositionEffect", static_cast<int>('O')},
          {"PreClose", m_market.PreClose(c, now)},
          {"MarkFloat", profit},
          {"CalculatePrice", price},
          {"TradeCurrency", "CNY"},
          {"MarginValue", Margin(c, p.price, 1)},  // a lot's, as the position list reads it
          {"FeeValue", kFeePerLot},
          {"PositionProfit", profit},
          {"TradeTime", TimeText(p.opened)},
          {"CreateTime", TimeText(p.opened)}};
}

// The error columns are constant because a refused order is never stored and so never has a row.
json TradingBackEnd::OrderRow(const Order &o) const {
  const Commodity &m = m_market.CommodityOf(*o.contract);
  return {{"OrderId", o.id},
          {"ExchangeNo", m.exchangeNo},
          {"CommodityType", static_cast<int>(m.type)},
          {"CommodityNo", m.no},
          {"ContractNo", o.contract->no},
          {"ContractName", o.contract->name},
          {"OrderType", o.type},
          {"TimeInForce", static_cast<int>('0')},
          {"ExpireTime", ""},
          {"OrderSide", o.side},
          {"PositionEffect", o.effect},
          {"OrderPrice", o.price},
          {"StopPrice", 0.0},
          {"OrderQty", o.qty},
          {"MatchQty", o.matched},
          {"OrderState", o.state},
          {"ErrorCode", 0},
          {"OrderOpType", o.source},
          {"ErrorText", ""},
          {"CreateTime", TimeText(o.created)},
          {"TradeCurrency", "CNY"},
          {"CommodityTickSize", m.tickSize}};
}

std::string TradingBackEnd::AccountOf(const RecordedRequest &request) const {
  std::string token = request.Header("Authorization");
  auto it = m_tokens.find(token);
  // An unknown token gives the empty text, which the login check in Serve takes as not logged in.
  return it != m_tokens.end() ? it->second : std::string();
}

}  // namespace simbroker
