// The price modes of the order boards' price combos: which live quote field
// the boards' buy, sell and close texts show in each mode, and the price and
// order type an order takes in each mode (one rule for every board).
//
// Pure functions over a contract's snapshot; no window, no state.
#pragma once

class CContract;

// The mode texts, in the price combos' item order. A combo text equal to
// none of them is a typed price.
inline constexpr const wchar_t *kPriceModeTexts[] = {L"对手价", L"排队价", L"市价", L"最新价", L"超价"};

// The quote fields a price text shows, as its "qbind" attribute names them.
enum BoardQuoteField {
  kFieldUnchanged = 0,  // leave the text's binding as it is
  kFieldLast = 9,
  kFieldBid = 23,  // at the level of "qbindAt"
  kFieldAsk = 24,
  kFieldBidLessTick = 100,
  kFieldAskPlusTick = 101,
};

// `selectedMode` is the text of the combo's selected item, or null when no
// item is selected (the user typed a price).
//
// The field the buy ('B') or sell ('S') text shows: the price an order of
// that side would take. A typed price shows the bid on the buy text and the
// ask on the sell text. kFieldUnchanged for an item text that is no mode.
int SideQuoteField(const wchar_t *selectedMode, int side);
// The field the close text shows for a position of `positionSide` ('B' long,
// 'S' short): the price of the order closing it. A typed price shows the
// last price. kFieldUnchanged for an item text that is no mode, and for
// another side in the modes whose field depends on it.
int CloseQuoteField(const wchar_t *selectedMode, int positionSide);

enum class BoardPriceStatus {
  kPriced,      // price and orderType hold the order's
  kNoQuote,     // the quote the mode reads is missing: stop without a word
  kNotANumber,  // a typed text that is no number (ReadTickPrice of
                // Utils/TypedNumber.h)
  kOffTick,     // a typed number that is no whole number of ticks
};

struct BoardPrice {
  BoardPriceStatus status = BoardPriceStatus::kNoQuote;
  double price = 0;
  int orderType = '2';  // '1' market, '2' limit
};

// The price rule: the price of an order of `side` in the mode of the combo
// text `modeText`, rounded half away from zero to the decimals of the
// contract's tick (not to a multiple of it); a tick of 0 (not known) leaves
// the price as it is.
//   counter  best ask to buy, best bid to sell         limit
//   queue    best bid to buy, best ask to sell         limit
//   market   0, while the last price is above 0        market
//   last     the last price, while it is above 0       limit
//   over     best ask + a tick, best bid - a tick      limit
//   typed    the text, a whole number of ticks          limit
// The modes that read a queue need its best level, and a side of 'B' or 'S'.
// A typed price may be 0 or negative.
BoardPrice ComputeBoardPrice(const CContract &contract, int side, const wchar_t *modeText);
