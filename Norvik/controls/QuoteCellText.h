// The text and colours of one quote cell ("qtext"), worked out from a quote
// snapshot without a window: the cell widget (CQuoteText) writes what these
// functions return and computes nothing itself.
//
// Colours are colour texts as the cell writes them into its "colorText"
// attribute. A price is compared with the previous settlement price; the
// day's change (QChangeValue) gives the cell's base colour.
#pragma once

#include <cstdint>
#include <string>

#include "Common/quote.pb.h"

namespace quote_colour {
inline constexpr const wchar_t *kRise = L"RGBA(255, 60, 60, 255)";
inline constexpr const wchar_t *kFall = L"RGBA(0, 220, 0, 255)";
inline constexpr const wchar_t *kFlat = L"RGBA(255, 255, 255)";
inline constexpr const wchar_t *kWhite = L"RGBA(255, 255, 255, 255)";
inline constexpr const wchar_t *kVolumeChanged = L"RGBA(255, 150, 63, 255)";
inline constexpr const wchar_t *kLevelChangedUp = L"RGBA(224, 128, 224, 255)";
inline constexpr const wchar_t *kLevelChangedDown = L"RGBA(127, 191, 255, 255)";
// The flash: the parent's background while a changed value is shown, and
// after the next push that did not change it.
inline constexpr const wchar_t *kFlashBackground = L"rgba(0, 97, 255, 255)";
inline constexpr const wchar_t *kFlashCleared = L"rgba(0, 97, 255, 0)";
}  // namespace quote_colour

// The cell's nine attributes, with the values of a new cell.
struct QuoteCellBinding {
  int32_t qbind = 9;       // field number of quote.StkDataRq; 100 / 101 the best bid / ask one tick away
  int32_t qbindAt = 0;     // level index for 23 and 24 (0 the best)
  int32_t qbindAtPix = 1;  // part of the level: 1 price, 2 volume
  int32_t tksize = 6;      // decimals of price texts
  double tick = 0.0;       // tick size, for 100 and 101
  bool followColour = true;  // "bfollowCol"
  bool yesterday = false;    // level prices coloured against the previous settlement price
  bool flicker = false;      // "bflicker": the parent's background flashes on a change
  bool refresh = true;       // "qRefresh": kept, changes nothing
};

// Attribute texts as the cell reads them. Integers: decimal or "0x"
// hexadecimal, after optional blanks and sign; a text that is no number
// gives 0. Reals: a leading decimal number, else 0.0. Switches: off for "0"
// and "false" (any case), on for anything else.
int32_t ParseCellInt(const wchar_t *text);
double ParseCellReal(const wchar_t *text);
bool ParseCellSwitch(const wchar_t *text);

// One colour write into "colorText", made before the text is built or after
// it (the order of writes is the order of the array).
struct QuoteColourWrite {
  const wchar_t *colour = nullptr;
  bool afterText = false;
};

struct QuoteCellUpdate {
  std::wstring text;          // the cell's new text (empty for a binding outside the table)
  QuoteColourWrite colours[2];  // in order; unused entries have a null colour
  bool changed = false;       // the text differs from the shown one and is not "--"
  bool invalidPart = false;   // a level part other than price or volume: the caller logs it
};

// What one quote makes of a cell bound by `binding` that now shows `shown`.
QuoteCellUpdate FormatQuoteCell(const QuoteCellBinding &binding, const quote::StkDataRq &quote,
                                const std::wstring &shown);
