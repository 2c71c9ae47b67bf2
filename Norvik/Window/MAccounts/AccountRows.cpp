/*
 * Turns CTP answer structures into the rows the follower lists show. A product found by
 * FindProductOf is handed to a Make function, which takes the price tick from it and, for
 * positions, the multiplier. Texts go through Wide, and the date and time of orders and fills
 * become one number through FollowLocalTime. No state is kept between calls.
 */
#include "Window/MAccounts/AccountRows.h"

#include <atltime.h>

#include <cstdio>
#include <cstring>

#include "Utils/Encoding.h"

namespace {

// A CTP text member as wide text; the member's width bounds the read even
// when no NUL ends it.
template <size_t N>
SOUI::SStringW Wide(const char (&member)[N]) {
  return SOUI::SStringW(AnsiToWide(std::string(member, strnlen(member, N))).c_str());
}

double PriceTickOf(const CThostFtdcProductField *product) { return product != nullptr ? product->PriceTick : 0; }

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must already be known to lie in 1 to 12, since it indexes the table directly.
int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

const CThostFtdcProductField *FindProductOf(const char *instrumentId,
                                            const std::vector<CThostFtdcInstrumentField> &instruments,
                                            const std::vector<CThostFtdcProductField> &products) {
  for (const CThostFtdcInstrumentField &instrument : instruments) {
    // The compare is bounded by the member's width, so an id that fills its member without a NUL
    // is not read past its end.
    if (std::strncmp(instrument.InstrumentID, instrumentId, sizeof(instrument.InstrumentID)) != 0) continue;
    for (const CThostFtdcProductField &product : products) {
      if (std::strncmp(product.ProductID, instrument.ProductID, sizeof(product.ProductID)) == 0) return &product;
    }
    // The first matching instrument decides: a later entry with the same id is not tried when this
    // one's product is absent.
    return nullptr;
  }
  return nullptr;
}

CMPositionRow MakePositionRow(const CThostFtdcInvestorPositionField &position, const CThostFtdcProductField *product) {
  CMPositionRow row;
  row.account = Wide(position.InvestorID);
  row.contract = Wide(position.InstrumentID);
  row.direction = position.PosiDirection;
  row.quantity = position.Position;
  // In double, so that a large position times a large multiplier cannot
  // overflow; a zero divisor gives 0, never infinity or NaN.
  const double divisor = product != nullptr ? static_cast<double>(position.Position) * product->VolumeMultiple : 0;
  // For example, a cost of 70000 for 2 hands with a multiplier of 10 gives 70000 / 20 = 3500 per
  // unit.
  row.openAverage = divisor != 0 ? position.PositionCost / divisor : 0;
  row.profit = position.PositionProfit;
  row.margin = position.UseMargin;
  row.priceTick = PriceTickOf(product);
  return row;
}

CMOrderRow MakeOrderRow(const CThostFtdcOrderField &order, const CThostFtdcProductField *product) {
  CMOrderRow row;
  row.account = Wide(order.InvestorID);
  row.contract = Wide(order.InstrumentID);
  row.direction = order.Direction;
  row.offsetFlags = Wide(order.CombOffsetFlag);
  row.quantity = order.VolumeTotalOriginal;
  row.price = order.LimitPrice;
  row.priceTick = PriceTickOf(product);
  row.status = order.OrderStatus;
  row.orderSysId = Wide(order.OrderSysID);
  row.insertTime = FollowLocalTime(order.InsertDate, order.InsertTime);
  return row;
}

CMTradeRow MakeTradeRow(const CThostFtdcTradeField &trade, const CThostFtdcProductField *product) {
  CMTradeRow row;
  row.account = Wide(trade.InvestorID);
  row.contract = Wide(trade.InstrumentID);
  row.tradeId = Wide(trade.TradeID);
  row.orderSysId = Wide(trade.OrderSysID);
  row.direction = trade.Direction;
  // The flag is a single char while Wide takes an array, so it is given a NUL of its own; a zero
  // flag becomes an empty text.
  const char offsetFlag[2] = {trade.OffsetFlag, '\0'};
  row.offsetFlag = Wide(offsetFlag);
  row.quantity = trade.Volume;
  row.price = trade.Price;
  row.priceTick = PriceTickOf(product);
  row.tradeTime = FollowLocalTime(trade.TradeDate, trade.TradeTime);
  return row;
}

int64_t FollowLocalTime(const char *date, const char *time) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // The field widths split the unbroken digits: "20240315" reads as 2024, 3 and 15. An empty date
  // yields fewer than three values and so 0.
  if (std::sscanf(date, "%04d%02d%02d", &year, &month, &day) != 3) return 0;
  if (std::sscanf(time, "%d:%d:%d", &hour, &minute, &second) != 3) return 0;
  // The month is tested before DaysInMonth is reached, and the short-circuit keeps a bad month
  // away from its table. "20230229" is refused because that February has 28 days.
  if (year < 1970 || year > 3000 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    return 0;
  }
  return CTime(year, month, day, hour, minute, second).GetTime();
}
