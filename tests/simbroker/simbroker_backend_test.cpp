// The trading back-end on its own clock: orders and the market's sessions.
#include "TradingBackEnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

#include "Replies.h"
#include "SimClock.h"
#include "Snapshot.h"

namespace {

using nlohmann::json;

json Parse(const peers::PeerReply &reply) { return json::parse(reply.body); }

time_t LocalTimeOf(const std::string &text) {
  tm local{};
  sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &local.tm_year, &local.tm_mon, &local.tm_mday, &local.tm_hour,
         &local.tm_min, &local.tm_sec);
  local.tm_year -= 1900;
  local.tm_mon -= 1;
  local.tm_isdst = -1;
  return mktime(&local);
}

// A back-end whose clock stands still but for Skip, from `minute` minutes
// after midnight on seed 11's day, and copper's main contract.
struct StillBook {
  explicit StillBook(int minute)
      : start(simbroker::ClockStart(11, minute)),
        market(11, start),
        clock(0, start),
        backEnd(market, clock),
        cu(*market.Find("SHFE,F,cu,0000")) {}
  // One lot of copper bought at the market to open.
  json MarketBuy() const {
    return {{"ExchangeNo", "SHFE"}, {"CommodityType", 'F'}, {"CommodityNo", "cu"}, {"ContractNo", cu.no},
            {"OrderSide", 'B'},      {"OrderType", '1'},     {"PositionEffect", 'O'}, {"OrderQty", 1}};
  }

  const time_t start;
  const simbroker::Market market;
  simbroker::SimClock clock;
  simbroker::TradingBackEnd backEnd;
  const simbroker::Contract &cu;
};

// An order sent before the day session is taken and waits, as at an
// exchange's pre-open; it fills at the book once its session opens.
TEST(SimBackEndTest, AnOrderBeforeTheOpenWaitsForItsSession) {
  const time_t start = simbroker::ClockStart(11, 8 * 60 + 58);  // copper opens two simulated minutes later
  const simbroker::Market market(11, start);
  const simbroker::SimClock clock(60, start);  // started once the market is made
  simbroker::TradingBackEnd backEnd(market, clock);
  const simbroker::Contract &cu = *market.Find("SHFE,F,cu,0000");
  const json order = {{"ExchangeNo", "SHFE"}, {"CommodityType", 'F'}, {"CommodityNo", "cu"}, {"ContractNo", cu.no},
                      {"OrderSide", 'B'},      {"OrderType", '1'},     {"PositionEffect", 'O'}, {"OrderQty", 1}};
  ASSERT_EQ(Parse(backEnd.PlaceOrder("sim001", order)).value("code", -1), simbroker::kOk);
  json orders = backEnd.Rows("sim001", simbroker::Change::kOrder);
  ASSERT_EQ(orders.size(), 1u);
  EXPECT_EQ(orders[0]["OrderState"], simbroker::kQueued);
  EXPECT_TRUE(backEnd.Rows("sim001", simbroker::Change::kFill).empty());

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (orders[0]["OrderState"] != simbroker::kFilled && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    orders = backEnd.Rows("sim001", simbroker::Change::kOrder);
  }
  ASSERT_EQ(orders[0]["OrderState"], simbroker::kFilled);
  const json fills = backEnd.Rows("sim001", simbroker::Change::kFill);
  ASSERT_EQ(fills.size(), 1u);
  const time_t filled = LocalTimeOf(fills[0]["MatchTime"]);
  EXPECT_GE(filled, start + 120) << "not before the open";
  EXPECT_TRUE(market.IsTrading(market.CommodityOf(cu), filled));
  EXPECT_EQ(fills[0]["MatchPrice"], simbroker::TouchOf(market, cu, filled).ask);
}

// A resting limit order fills at the second the quoted book first reaches
// its limit, not at the next whole minute of its own; the book fills at
// most two lots of an order a minute.
TEST(SimBackEndTest, ARestingOrderFillsAtTheSecondTheBookReachesIt) {
  StillBook book(9 * 60 + 40);
  const time_t start = book.start;
  const simbroker::Market &market = book.market;
  const simbroker::Contract &cu = book.cu;
  simbroker::TradingBackEnd &backEnd = book.backEnd;
  // The first second past the first two at which the ask makes a new low:
  // a buy limited to that ask rests until then.
  double low = simbroker::TouchOf(market, cu, start).ask;
  time_t reached = 0;
  for (time_t t = start + 1; t < start + 59 && reached == 0; ++t) {
    const double ask = simbroker::TouchOf(market, cu, t).ask;
    if (ask < low && t >= start + 2) reached = t;
    low = std::min(low, ask);
  }
  ASSERT_NE(reached, 0) << "the seed's ask makes no new low in the minute";
  const double limit = simbroker::TouchOf(market, cu, reached).ask;
  json order = book.MarketBuy();
  order.update({{"OrderType", '2'}, {"OrderPrice", limit}});
  ASSERT_EQ(Parse(backEnd.PlaceOrder("sim001", order)).value("code", -1), simbroker::kOk);
  book.clock.Skip(reached - start - 1);
  EXPECT_TRUE(backEnd.Rows("sim001", simbroker::Change::kFill).empty()) << "a second before the book reaches it";
  book.clock.Skip(1);
  json fills = backEnd.Rows("sim001", simbroker::Change::kFill);
  ASSERT_EQ(fills.size(), 1u) << "at the second the book reaches it";
  EXPECT_EQ(LocalTimeOf(fills[0]["MatchTime"]), reached);
  EXPECT_EQ(fills[0]["MatchPrice"], limit);

  // Three lots at the market: two now, the third a minute later.
  order.update({{"OrderType", '1'}, {"OrderQty", 3}});
  order.erase("OrderPrice");
  ASSERT_EQ(Parse(backEnd.PlaceOrder("sim001", order)).value("code", -1), simbroker::kOk);
  EXPECT_EQ(backEnd.Rows("sim001", simbroker::Change::kFill).size(), 2u);
  book.clock.Skip(59);
  EXPECT_EQ(backEnd.Rows("sim001", simbroker::Change::kFill).size(), 2u);
  book.clock.Skip(1);
  fills = backEnd.Rows("sim001", simbroker::Change::kFill);
  ASSERT_EQ(fills.size(), 3u);
  EXPECT_EQ(LocalTimeOf(fills[2]["MatchTime"]), reached + 60);
  EXPECT_EQ(fills[2]["MatchQty"], 1);
}

// The positions are the opening fills still held, each with its own number,
// price and lots; a close takes the oldest lots first and reports the
// positions it took them from (0 lots once gone), and lots a resting close
// holds are not available, the oldest first.
TEST(SimBackEndTest, EachHeldOpeningFillIsAPositionOfItsOwn) {
  StillBook book(9 * 60 + 40);
  simbroker::TradingBackEnd &backEnd = book.backEnd;
  std::vector<json> pushed;
  backEnd.AddListener([&](const std::string &, simbroker::Change change, const json &row) {
    if (change == simbroker::Change::kPosition) pushed.push_back(row);
  });
  json order = book.MarketBuy();
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(Parse(backEnd.PlaceOrder("sim001", order)).value("code", -1), simbroker::kOk);
    book.clock.Skip(7);
  }
  const json fills = backEnd.Rows("sim001", simbroker::Change::kFill);
  json positions = backEnd.Rows("sim001", simbroker::Change::kPosition);
  ASSERT_EQ(fills.size(), 3u);
  ASSERT_EQ(positions.size(), 3u) << positions;
  ASSERT_EQ(pushed.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(positions[i]["PositionNo"], fills[i]["MatchNo"]);
    EXPECT_EQ(positions[i]["PositionPrice"], fills[i]["MatchPrice"]);
    EXPECT_EQ(positions[i]["PositionQty"], 1);
    EXPECT_EQ(positions[i]["AvailableQty"], 1);
    EXPECT_EQ(pushed[i]["PositionNo"], fills[i]["MatchNo"]);
  }

  // A resting close of one lot holds the oldest.
  order.update({{"OrderSide", 'S'}, {"OrderType", '2'}, {"OrderPrice", 999990}, {"PositionEffect", 'C'}});
  ASSERT_EQ(Parse(backEnd.PlaceOrder("sim001", order)).value("code", -1), simbroker::kOk);
  positions = backEnd.Rows("sim001", simbroker::Change::kPosition);
  EXPECT_EQ(positions[0]["AvailableQty"], 0);
  EXPECT_EQ(positions[1]["AvailableQty"], 1);

  // A close at the market takes the oldest lot: that position is reported
  // with 0 lots and leaves the list.
  order.update({{"OrderType", '1'}, {"OrderQty", 1}});
  order.erase("OrderPrice");
  pushed.clear();
  ASSERT_EQ(Parse(backEnd.PlaceOrder("sim001", order)).value("code", -1), simbroker::kOk);
  ASSERT_EQ(pushed.size(), 1u);
  EXPECT_EQ(pushed[0]["PositionNo"], fills[0]["MatchNo"]);
  EXPECT_EQ(pushed[0]["PositionQty"], 0);
  positions = backEnd.Rows("sim001", simbroker::Change::kPosition);
  ASSERT_EQ(positions.size(), 2u);
  EXPECT_EQ(positions[0]["PositionNo"], fills[1]["MatchNo"]);
  EXPECT_EQ(positions[0]["AvailableQty"], 0) << "the resting close holds it now";
}

// At the day's end the finished orders and the fills leave today's lists;
// the position and its opening fill stay, and a resting order works on.
TEST(SimBackEndTest, TheDaysEndLeavesTodaysListsToTheNextDay) {
  const time_t start = simbroker::ClockStart(11, 14 * 60 + 58);  // the day ends two simulated minutes later
  const simbroker::Market market(11, start);
  const simbroker::SimClock clock(60, start);
  simbroker::TradingBackEnd backEnd(market, clock);
  const simbroker::Contract &cu = *market.Find("SHFE,F,cu,0000");
  json order = {{"ExchangeNo", "SHFE"}, {"CommodityType", 'F'}, {"CommodityNo", "cu"}, {"ContractNo", cu.no},
                {"OrderSide", 'B'},      {"OrderType", '1'},     {"PositionEffect", 'O'}, {"OrderQty", 1}};
  ASSERT_EQ(Parse(backEnd.PlaceOrder("sim001", order)).value("code", -1), simbroker::kOk);
  order.update({{"OrderType", '2'}, {"OrderPrice", 10}});  // far below the market: it rests
  ASSERT_EQ(Parse(backEnd.PlaceOrder("sim001", order)).value("code", -1), simbroker::kOk);
  ASSERT_EQ(backEnd.Rows("sim001", simbroker::Change::kOrder).size(), 2u);
  ASSERT_EQ(backEnd.Rows("sim001", simbroker::Change::kFill).size(), 1u);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (clock.Now() < simbroker::TradingDayEnd(start) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  const json orders = backEnd.Rows("sim001", simbroker::Change::kOrder);
  ASSERT_EQ(orders.size(), 1u) << orders;
  EXPECT_EQ(orders[0]["OrderState"], simbroker::kQueued);
  EXPECT_TRUE(backEnd.Rows("sim001", simbroker::Change::kFill).empty());
  EXPECT_EQ(backEnd.Rows("sim001", simbroker::Change::kPosition).size(), 1u);
  EXPECT_EQ(backEnd.HeldFills("sim001").size(), 1u);
}

// A captcha id serves until its lifetime is over, then is gone.
TEST(SimBackEndTest, ACaptchaExpiresAfterItsLifetime) {
  const time_t start = simbroker::ClockStart(11);
  const simbroker::Market market(11, start);
  const simbroker::SimClock clock(0, start);
  auto now = std::chrono::steady_clock::now();
  simbroker::TradingBackEnd backEnd(market, clock, [&] { return now; });
  const std::string id = backEnd.IssueCaptcha();
  EXPECT_EQ(backEnd.CaptchaCode(id).size(), 4u);
  now += simbroker::kCaptchaLifetime;
  EXPECT_EQ(backEnd.CaptchaCode(id).size(), 4u) << "good to the end of its lifetime";
  now += std::chrono::seconds(1);
  EXPECT_EQ(backEnd.CaptchaCode(id), "");
  const std::string next = backEnd.IssueCaptcha();
  EXPECT_NE(next, id);
  EXPECT_EQ(backEnd.CaptchaCode(next).size(), 4u);
  EXPECT_EQ(backEnd.CaptchaCode(id), "");
}

// A long-running broker keeps the fills of its own days only as far back as
// the fill history reaches; a lot still held stays in the position details
// however old its fill.
TEST(SimBackEndTest, FillsOlderThanTheHistoryAreDroppedButHeldLotsStay) {
  StillBook book(13 * 60 + 30);
  simbroker::TradingBackEnd &backEnd = book.backEnd;
  ASSERT_EQ(Parse(backEnd.PlaceOrder("sim001", book.MarketBuy())).value("code", -1), simbroker::kOk);
  ASSERT_EQ(backEnd.Rows("sim001", simbroker::Change::kFill).size(), 1u);
  const time_t day = simbroker::LocalMidnight(book.start);

  book.clock.Skip(30 * 86400);
  EXPECT_EQ(backEnd.FillHistory("sim001", day, day).size(), 1u) << "a month on, in the history";
  book.clock.Skip(70 * 86400);
  EXPECT_TRUE(backEnd.FillHistory("sim001", day, day).empty()) << "a hundred days on, beyond it";
  EXPECT_EQ(backEnd.HeldFills("sim001").size(), 1u);
  EXPECT_EQ(backEnd.Rows("sim001", simbroker::Change::kPosition).size(), 1u);
}

}  // namespace
