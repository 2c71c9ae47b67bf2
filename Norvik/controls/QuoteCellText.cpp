#include "controls/QuoteCellText.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <cwchar>
#include <cwctype>

#include "Utils/Encoding.h"

namespace {

using namespace quote_colour;

const wchar_t *const kDash = L"--";

enum class Format { kPrice, kQuantity, kTwoDecimals, kPercent };

enum class Colour {
  kNone,
  kBaseIfFollowed,          // the base colour when "bfollowCol" is on
  kRiseThenBaseIfFollowed,  // the rise colour, then the base colour when "bfollowCol" is on
  kAgainstPreSettle,        // always: the value against the previous settlement price
  kVolumeIfFollowed,        // after the text, when followed and not 0: changed or base
};

// How a plain field (one double of the snapshot) is shown.
struct FieldRule {
  bool known = false;
  Format format = Format::kPrice;
  bool dashAtZero = true;
  Colour colour = Colour::kNone;
};

FieldRule RuleOf(int32_t qbind) {
  switch (qbind) {
    case 5: case 6:
      return {true, Format::kPrice, true, Colour::kBaseIfFollowed};
    case 7:
      return {true, Format::kQuantity, true, Colour::kRiseThenBaseIfFollowed};
    case 8: case 10: case 11:
      return {true, Format::kPrice, true, Colour::kAgainstPreSettle};
    case 12: case 13: case 14: case 15: case 17: case 19: case 20: case 21: case 25: case 27:
    case 29: case 30: case 36: case 37: case 38: case 39: case 42:
      return {true, Format::kPrice, true, Colour::kNone};
    case 18: case 22: case 26: case 28: case 31: case 32: case 34: case 43: case 44:
      return {true, Format::kQuantity, true, Colour::kNone};
    case 16:
      return {true, Format::kQuantity, true, Colour::kVolumeIfFollowed};
    case 33: case 35:
      return {true, Format::kTwoDecimals, true, Colour::kNone};
    case 40:
      return {true, Format::kPercent, false, Colour::kBaseIfFollowed};
    case 41:
      return {true, Format::kPrice, false, Colour::kBaseIfFollowed};
    default:
      return {};
  }
}

// The snapshot's double field of that number (the field numbers are the
// "qbind" values RuleOf knows, all below 64). The fields and the reflection
// are looked up once: every quote reads a field for every cell.
double FieldValue(const quote::StkDataRq &quote, int32_t number) {
  struct Fields {
    const google::protobuf::Reflection *reflection = quote::StkDataRq::GetReflection();
    std::array<const google::protobuf::FieldDescriptor *, 64> byNumber{};
  };
  static const Fields fields = [] {
    Fields made;
    for (int32_t n = 0; n < static_cast<int32_t>(made.byNumber.size()); ++n)
      made.byNumber[n] = quote::StkDataRq::descriptor()->FindFieldByNumber(n);
    return made;
  }();
  return fields.reflection->GetDouble(quote, fields.byNumber.at(static_cast<size_t>(number)));
}

// printf's own "%.*f", for a text longer than Fixed's buffer; numbers are
// ASCII, so widening is a copy.
std::wstring PrintFixed(double value, int precision) {
  std::string text(512, '\0');
  const int n = std::snprintf(text.data(), text.size(), "%.*f", precision, value);
  if (n < 0) return std::wstring();
  if (static_cast<size_t>(n) >= text.size()) {
    text.resize(static_cast<size_t>(n) + 1);
    std::snprintf(text.data(), text.size(), "%.*f", precision, value);
  }
  return std::wstring(text.begin(), text.begin() + n);
}

// "%.*f" of one number; a negative precision means the default of six
// decimals, as printf has it. Every quote is formatted in every cell, so the
// usual short text comes from std::to_chars, which writes printf's digits at
// a fraction of its cost.
std::wstring Fixed(double value, int precision) {
  if (precision < 0) precision = 6;
  char buffer[64];
  const std::to_chars_result written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, precision);
  if (written.ec != std::errc()) return PrintFixed(value, precision);
  return std::wstring(buffer, written.ptr);
}

std::wstring FormatValue(Format format, double value, int32_t decimals) {
  switch (format) {
    case Format::kPrice: return Fixed(value, decimals);
    case Format::kQuantity: return Fixed(value, 0);
    case Format::kTwoDecimals: return Fixed(value, 2);
    case Format::kPercent: return Fixed(value, 2) + L'%';
  }
  return std::wstring();
}

const wchar_t *AgainstPreSettle(double value, double preSettle, const wchar_t *equal) {
  if (value > preSettle) return kRise;
  if (value < preSettle) return kFall;
  return equal;
}

// Collects the colour writes of one quote in order.
class Writes {
 public:
  explicit Writes(QuoteCellUpdate *update) : m_update(update) {}
  void Before(const wchar_t *colour) { Add(colour, false); }
  void After(const wchar_t *colour) { Add(colour, true); }

 private:
  void Add(const wchar_t *colour, bool afterText) { m_update->colours[m_count++] = {colour, afterText}; }
  QuoteCellUpdate *m_update;
  int m_count = 0;
};

std::wstring TimeOfStamp(const std::string &stamp) {
  if (stamp.empty()) return L"--:--:--";
  const size_t blank = stamp.find(' ');
  return AnsiToWide(blank == std::string::npos ? stamp : stamp.substr(blank + 1));
}

bool Changed(const std::wstring &text, const std::wstring &shown) { return text != kDash && text != shown; }

void FormatField(const QuoteCellBinding &b, const FieldRule &rule, const quote::StkDataRq &quote, const wchar_t *base,
                 const std::wstring &shown, QuoteCellUpdate *update, Writes *writes) {
  const double value = FieldValue(quote, b.qbind);
  switch (rule.colour) {
    case Colour::kNone:
    case Colour::kVolumeIfFollowed:
      break;
    case Colour::kBaseIfFollowed:
      if (b.followColour) writes->Before(base);
      break;
    case Colour::kRiseThenBaseIfFollowed:
      writes->Before(kRise);
      if (b.followColour) writes->Before(base);
      break;
    case Colour::kAgainstPreSettle:
      writes->Before(AgainstPreSettle(value, quote.qpresettleprice(), kFlat));
      break;
  }
  update->text = rule.dashAtZero && value == 0 ? std::wstring(kDash) : FormatValue(rule.format, value, b.tksize);
  update->changed = Changed(update->text, shown);
  if (rule.colour == Colour::kVolumeIfFollowed && b.followColour && value != 0)
    writes->After(update->changed ? kVolumeChanged : base);
}

// The colours of a level price after its text is built; `withYesterday` is
// off for the one-tick prices of 100 and 101.
void ColourLevelPrice(const QuoteCellBinding &b, double price, const quote::StkDataRq &quote, const wchar_t *base,
                      bool changed, bool withYesterday, Writes *writes) {
  if (b.followColour) {
    if (!changed) writes->After(base);
    else writes->After(quote.qchangevalue() > 0 ? kLevelChangedUp : kLevelChangedDown);
  }
  if (withYesterday && b.yesterday) writes->After(changed ? AgainstPreSettle(price, quote.qpresettleprice(), kWhite) : base);
}

void FormatLevel(const QuoteCellBinding &b, const quote::StkDataRq &quote, const wchar_t *base,
                 const std::wstring &shown, QuoteCellUpdate *update, Writes *writes) {
  const auto &levels = b.qbind == 23 ? quote.applebuy() : quote.applesell();
  if (b.qbindAt < 0 || b.qbindAt >= levels.size()) {
    update->text = kDash;
    return;
  }
  const quote::ApplyPrice &level = levels.Get(b.qbindAt);
  if (b.qbindAtPix == 1) {
    update->text = FormatValue(Format::kPrice, level.price(), b.tksize);
    update->changed = Changed(update->text, shown);
    ColourLevelPrice(b, level.price(), quote, base, update->changed, true, writes);
  } else if (b.qbindAtPix == 2) {
    update->text = FormatValue(Format::kQuantity, level.volume(), 0);
    update->changed = Changed(update->text, shown);
    if (b.followColour) writes->After(update->changed ? kVolumeChanged : base);
  } else {
    update->invalidPart = true;
  }
}

// 100: one tick below the best bid; 101: one tick above the best ask.
void FormatTickAway(const QuoteCellBinding &b, const quote::StkDataRq &quote, const wchar_t *base,
                    const std::wstring &shown, QuoteCellUpdate *update, Writes *writes) {
  const bool bid = b.qbind == 100;
  const auto &levels = bid ? quote.applebuy() : quote.applesell();
  const double best = levels.empty() ? 0 : levels.Get(0).price();
  if (!(best > 0)) {
    update->text = kDash;
    return;
  }
  const double price = bid ? best - b.tick : best + b.tick;
  update->text = FormatValue(Format::kPrice, price, b.tksize);
  update->changed = Changed(update->text, shown);
  ColourLevelPrice(b, price, quote, base, update->changed, false, writes);
}

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f'; }

int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

}  // namespace

int32_t ParseCellInt(const wchar_t *text) {
  if (text == nullptr) return 0;
  while (IsBlank(*text)) ++text;
  bool negative = false;
  if (*text == L'-' || *text == L'+') negative = *text++ == L'-';
  int base = 10;
  if (text[0] == L'0' && (text[1] == L'x' || text[1] == L'X') && HexDigit(text[2]) >= 0) {
    base = 16;
    text += 2;
  }
  // Wraps at 32 bits, as the system's integer reader does.
  uint32_t value = 0;
  for (int digit; (digit = HexDigit(*text)) >= 0 && digit < base; ++text) value = value * base + digit;
  return static_cast<int32_t>(negative ? 0u - value : value);
}

double ParseCellReal(const wchar_t *text) { return text == nullptr ? 0.0 : std::wcstod(text, nullptr); }

bool ParseCellSwitch(const wchar_t *text) {
  if (text == nullptr) return true;
  return std::wcscmp(text, L"0") != 0 && wcscasecmp(text, L"false") != 0;
}

QuoteCellUpdate FormatQuoteCell(const QuoteCellBinding &binding, const quote::StkDataRq &quote,
                                const std::wstring &shown) {
  QuoteCellUpdate update;
  Writes writes(&update);
  const double change = quote.qchangevalue();
  const wchar_t *base = change > 0 ? kRise : change < 0 ? kFall : kFlat;

  if (binding.qbind == 4) {
    update.text = TimeOfStamp(quote.datetimestamp());
    update.changed = Changed(update.text, shown);
  } else if (binding.qbind == 9) {
    const double last = quote.qlastprice();
    if (binding.followColour) {
      FormatField(binding, RuleOf(8), quote, base, shown, &update, &writes);
    } else {
      update.text = last == 0 ? std::wstring(L"0") : FormatValue(Format::kPrice, last, binding.tksize);
      update.changed = Changed(update.text, shown);
    }
  } else if (binding.qbind == 23 || binding.qbind == 24) {
    FormatLevel(binding, quote, base, shown, &update, &writes);
  } else if (binding.qbind == 100 || binding.qbind == 101) {
    FormatTickAway(binding, quote, base, shown, &update, &writes);
  } else if (const FieldRule rule = RuleOf(binding.qbind); rule.known) {
    FormatField(binding, rule, quote, base, shown, &update, &writes);
  } else {
    update.changed = Changed(update.text, shown);
  }
  return update;
}
