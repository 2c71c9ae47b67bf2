// The boards' price rule over every mode and side, the rounding to the
// tick's decimals, the quotes a mode needs, and the quote fields the price
// texts show by mode.
#include "Window/BoardPrice.h"

#include "Common/MarketModel.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Table-driven checks of two pure lookups, the price a board order takes and the quote field a
// price text follows. Each price row builds its own contract from a tick, a last price and up to
// two queue prices, and passes it to ComputeBoardPrice with a side and a mode. The second table
// needs no contract, since SideQuoteField and CloseQuoteField take only the mode and a side. No
// state passes between rows, so they may be added or reordered freely.
CContract TickContract(double tick, double last, std::optional<double> bid, std::optional<double> ask) {
  CContractInfo info;
  info.m_commodity.m_tickSize = tick;
  CContract contract(info);
  contract.m_snapshot.set_qlastprice(last);
  // An absent price adds no level at all, so that queue is empty instead of holding a zero; the
  // kNoQuote rows rely on the difference.
  if (bid) contract.m_snapshot.add_applebuy()->set_price(*bid);
  if (ask) contract.m_snapshot.add_applesell()->set_price(*ask);
  return contract;
}

// One row of input and expected result. The mode is either a mode's name or the text of a typed
// price; the side is 'B', 'S' or 0.
struct PriceCase {
  const wchar_t *mode;
  int side;
  double tick, last;
  std::optional<double> bid, ask;
  BoardPriceStatus status;
  // Compared only when the status is kPriced. The 0 in a refused row is filler, while the 0 of a
  // 市价 row is a real expectation.
  double price;
  int orderType;
};

TEST(BoardPriceTest, EveryModeAndSideTakesItsQuoteRoundedToTheTicksDecimals) {
  const std::optional<double> none;
  // 超价 goes one tick past the opposite queue: buying at ask 3501 with tick 1 gives 3502, selling
  // at bid 100.5 with tick 0.5 gives 100.0. A typed 3500.4 is 17502 ticks of 0.2 and passes;
  // 3500.31 is 17501.55 and is refused. 市价 still needs a last price above zero, although its own
  // price is 0.
  const PriceCase cases[] = {
      {L"对手价", 'B', 1, 3500, 3499, 3501, BoardPriceStatus::kPriced, 3501, '2'},
      {L"对手价", 'S', 1, 3500, 3499, 3501, BoardPriceStatus::kPriced, 3499, '2'},
      {L"排队价", 'B', 1, 3500, 3499, 3501, BoardPriceStatus::kPriced, 3499, '2'},
      {L"排队价", 'S', 1, 3500, 3499, 3501, BoardPriceStatus::kPriced, 3501, '2'},
      {L"市价", 'B', 1, 3500, 3499, 3501, BoardPriceStatus::kPriced, 0, '1'},
      {L"市价", 'S', 1, 3500, none, none, BoardPriceStatus::kPriced, 0, '1'},
      {L"最新价", 'B', 1, 3500, none, none, BoardPriceStatus::kPriced, 3500, '2'},
      {L"最新价", 'S', 1, 3500, none, none, BoardPriceStatus::kPriced, 3500, '2'},
      {L"超价", 'B', 1, 3500, 3499, 3501, BoardPriceStatus::kPriced, 3502, '2'},
      {L"超价", 'S', 1, 3500, 3500, 3501, BoardPriceStatus::kPriced, 3499, '2'},
      {L"超价", 'S', 0.5, 100, 100.5, 101, BoardPriceStatus::kPriced, 100.0, '2'},
      // No tick known (0): no decimals to round to, the quote as it is.
      {L"对手价", 'B', 0, 3700.5, 3700.25, 3700.75, BoardPriceStatus::kPriced, 3700.75, '2'},
      {L"最新价", 'S', 0, 3700.5, none, none, BoardPriceStatus::kPriced, 3700.5, '2'},
      // Typed prices: taken as typed when they are whole ticks, refused
      // when they are not (never moved to the nearest).
      {L"3500.4", 'B', 0.2, 0, none, none, BoardPriceStatus::kPriced, 3500.4, '2'},
      {L"3500.5", 'S', 0.5, 0, none, none, BoardPriceStatus::kPriced, 3500.5, '2'},
      {L"-1.01", 'B', 0.01, 0, none, none, BoardPriceStatus::kPriced, -1.01, '2'},
      {L"3700.5", 'B', 0, 0, none, none, BoardPriceStatus::kPriced, 3700.5, '2'},
      {L" 0", 'S', 1, 0, none, none, BoardPriceStatus::kPriced, 0, '2'},
      {L"3500.31", 'B', 0.2, 0, none, none, BoardPriceStatus::kOffTick, 0, '2'},
      {L"3500.25", 'S', 0.5, 0, none, none, BoardPriceStatus::kOffTick, 0, '2'},
      {L"3500.5", 'B', 1, 0, none, none, BoardPriceStatus::kOffTick, 0, '2'},
      {L"-1.006", 'B', 0.01, 0, none, none, BoardPriceStatus::kOffTick, 0, '2'},
      {L"3500abc", 'B', 1, 0, none, none, BoardPriceStatus::kNotANumber, 0, '2'},
      {L"abc", 'B', 1, 3500, 3499, 3501, BoardPriceStatus::kNotANumber, 0, '2'},
      {L"", 'B', 1, 3500, 3499, 3501, BoardPriceStatus::kNotANumber, 0, '2'},
      {L"inf", 'B', 1, 3500, 3499, 3501, BoardPriceStatus::kNotANumber, 0, '2'},
      // What a mode needs is missing: no order.
      {L"对手价", 'B', 1, 3500, 3499, none, BoardPriceStatus::kNoQuote, 0, '2'},
      {L"对手价", 'S', 1, 3500, none, 3501, BoardPriceStatus::kNoQuote, 0, '2'},
      {L"排队价", 'B', 1, 3500, none, 3501, BoardPriceStatus::kNoQuote, 0, '2'},
      {L"超价", 'B', 1, 3500, 3499, none, BoardPriceStatus::kNoQuote, 0, '2'},
      {L"市价", 'B', 1, 0, 3499, 3501, BoardPriceStatus::kNoQuote, 0, '2'},
      {L"最新价", 'S', 1, -1, 3499, 3501, BoardPriceStatus::kNoQuote, 0, '2'},
      // A board with no side checked cannot read a queue.
      {L"对手价", 0, 1, 3500, 3499, 3501, BoardPriceStatus::kNoQuote, 0, '2'},
  };
  for (const PriceCase &c : cases) {
    // The index is a pointer difference, so the loop must bind by reference; a copy would not lie
    // in the array.
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    const BoardPrice taken = ComputeBoardPrice(TickContract(c.tick, c.last, c.bid, c.ask), c.side, c.mode);
    EXPECT_EQ(taken.status, c.status);
    if (c.status != BoardPriceStatus::kPriced) continue;
    // Allows a few units in the last place, as prices such as 3500.4 have no exact binary form.
    EXPECT_DOUBLE_EQ(taken.price, c.price);
    EXPECT_EQ(taken.orderType, c.orderType);
  }
}

// Closing trades against the position, so in the queue modes closeLong equals sell and closeShort
// equals buy: 超价 gives 101 for buy and closeShort, 100 for the other two.
TEST(BoardPriceTest, PriceTextsShowTheFieldOfTheirSideInEachMode) {
  struct FieldCase {
    const wchar_t *mode;  // null: no item selected
    int buy, sell, closeLong, closeShort, closeOther;
  };
  // No selection and an unknown text differ: null still yields fields, while 其他 yields
  // kFieldUnchanged for every side.
  const FieldCase cases[] = {
      {L"对手价", 24, 23, 23, 24, kFieldUnchanged},
      {L"排队价", 23, 24, 24, 23, kFieldUnchanged},
      {L"市价", 9, 9, 9, 9, 9},
      {L"最新价", 9, 9, 9, 9, 9},
      {L"超价", 101, 100, 100, 101, kFieldUnchanged},
      {nullptr, 23, 24, 9, 9, 9},
      {L"其他", kFieldUnchanged, kFieldUnchanged, kFieldUnchanged, kFieldUnchanged, kFieldUnchanged},
  };
  for (const FieldCase &c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    EXPECT_EQ(SideQuoteField(c.mode, 'B'), c.buy);
    EXPECT_EQ(SideQuoteField(c.mode, 'S'), c.sell);
    // The side here is that of the position held, not of the order that closes it.
    EXPECT_EQ(CloseQuoteField(c.mode, 'B'), c.closeLong);
    EXPECT_EQ(CloseQuoteField(c.mode, 'S'), c.closeShort);
    EXPECT_EQ(CloseQuoteField(c.mode, 'X'), c.closeOther);
  }
}

}  // namespace
