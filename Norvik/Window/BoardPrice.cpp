/*
 * Turns a price combo's text into a mode, and the mode into either a quote field to show or a
 * price to order at. ModeOf is the shared first step of all three public functions. The two field
 * functions choose a binding without reading a quote, while ComputeBoardPrice reads the contract's
 * snapshot, so a board can show a field whose quote is still missing.
 */
#include "Window/BoardPrice.h"

#include "Common/MarketModel.h"
#include "Utils/SysUtils.h"
#include "Utils/TypedNumber.h"

#include <cmath>
#include <cwchar>

namespace {

enum class Mode { kCounter, kQueue, kMarket, kLast, kOver, kTyped };

// kModes must stay in the order of kPriceModeTexts, as the index of the matching text picks the
// mode. The match is exact; null or any other text counts as typed.
Mode ModeOf(const wchar_t *text) {
  constexpr Mode kModes[] = {Mode::kCounter, Mode::kQueue, Mode::kMarket, Mode::kLast, Mode::kOver};
  for (int i = 0; i < 5; ++i) {
    if (text != nullptr && std::wcscmp(text, kPriceModeTexts[i]) == 0) return kModes[i];
  }
  return Mode::kTyped;
}

// The side whose order closes a position of `positionSide`; 0 for a side
// that is neither.
int ClosingSide(int positionSide) {
  if (positionSide == 'B') return 'S';
  if (positionSide == 'S') return 'B';
  return 0;
}

// The best price of a queue, when it has a level.
bool BestLevel(const google::protobuf::RepeatedPtrField<quote::ApplyPrice> &queue, double *price) {
  if (queue.empty()) return false;
  *price = queue.Get(0).price();
  return true;
}

}  // namespace

int SideQuoteField(const wchar_t *selectedMode, int side) {
  const bool buy = side == 'B';
  // Null has to be caught before ModeOf, which would call it typed and so give kFieldUnchanged.
  if (selectedMode == nullptr) return buy ? kFieldBid : kFieldAsk;
  switch (ModeOf(selectedMode)) {
    case Mode::kCounter:
      return buy ? kFieldAsk : kFieldBid;
    case Mode::kQueue:
      return buy ? kFieldBid : kFieldAsk;
    case Mode::kMarket:
    case Mode::kLast:
      return kFieldLast;
    case Mode::kOver:
      return buy ? kFieldAskPlusTick : kFieldBidLessTick;
    case Mode::kTyped:
      break;
  }
  return kFieldUnchanged;
}

int CloseQuoteField(const wchar_t *selectedMode, int positionSide) {
  if (selectedMode == nullptr) return kFieldLast;
  switch (ModeOf(selectedMode)) {
    case Mode::kMarket:
    case Mode::kLast:
      return kFieldLast;
    case Mode::kCounter:
    case Mode::kQueue:
    case Mode::kOver: {
      const int closingSide = ClosingSide(positionSide);
      // Closing is an order of the opposite side: a long position ('B') in counter mode is sold,
      // so its text shows the bid.
      return closingSide != 0 ? SideQuoteField(selectedMode, closingSide) : kFieldUnchanged;
    }
    case Mode::kTyped:
      break;
  }
  return kFieldUnchanged;
}

BoardPrice ComputeBoardPrice(const CContract &contract, int side, const wchar_t *modeText) {
  const quote::StkDataRq &quote = contract.m_snapshot;
  const double tick = contract.m_info.m_commodity.m_tickSize;
  const bool buy = side == 'B';
  const bool sell = side == 'S';
  BoardPrice result;
  double price = 0;
  bool priced = false;
  switch (ModeOf(modeText)) {
    case Mode::kCounter:
      priced = (buy && BestLevel(quote.applesell(), &price)) || (sell && BestLevel(quote.applebuy(), &price));
      break;
    case Mode::kQueue:
      priced = (buy && BestLevel(quote.applebuy(), &price)) || (sell && BestLevel(quote.applesell(), &price));
      break;
    case Mode::kMarket:
      // A market order needs the last price only as a sign of a live quote; it returns here with
      // price 0, past the rounding.
      if (quote.qlastprice() <= 0) return result;
      result.status = BoardPriceStatus::kPriced;
      result.orderType = '1';
      return result;
    case Mode::kLast:
      price = quote.qlastprice();
      priced = price > 0;
      break;
    case Mode::kOver:
      // With a best ask of 78.50 and a tick of 0.01 a buy is priced at 78.51; with a best bid of
      // 78.49 a sell is priced at 78.48.
      if (buy && BestLevel(quote.applesell(), &price)) {
        price += tick;
        priced = true;
      } else if (sell && BestLevel(quote.applebuy(), &price)) {
        price -= tick;
        priced = true;
      }
      break;
    case Mode::kTyped:
      switch (ReadTickPrice(modeText, tick, &price)) {
        case TypedPrice::kPrice:
          priced = true;
          break;
        case TypedPrice::kNotANumber:
          result.status = BoardPriceStatus::kNotANumber;
          return result;
        case TypedPrice::kOffTick:
          result.status = BoardPriceStatus::kOffTick;
          return result;
      }
      break;
  }
  // The status is still kNoQuote here: the queue had no level, the last price was not above 0, or
  // the side was neither 'B' nor 'S'.
  if (!priced) return result;
  result.status = BoardPriceStatus::kPriced;
  result.price = RoundToTickDecimals(price, tick);
  return result;
}
