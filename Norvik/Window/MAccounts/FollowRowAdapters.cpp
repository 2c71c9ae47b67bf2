/*
 * Sorts follower rows and writes them into the cells of the three lists. SetRows in the shared
 * base calls Sort once per answer; getView then fills the common cells and calls FillRow for each
 * row it shows. FillRow leans on the helpers here, which turn codes, times and price ticks into
 * text. They return an empty text for a value they do not know, so an odd row still displays.
 */
#include "Window/MAccounts/FollowRowAdapters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string_view>
#include <tuple>

using SOUI::SStringW;
using SOUI::SWindow;

namespace {

// Positions and orders number their sides differently, '2' and '3' here against '0' and '1' in
// OrderSideText, so the two functions are not interchangeable.
LPCWSTR PositionSideText(int direction) {
  switch (direction) {
    case '2': return L"买入";
    case '3': return L"卖出";
    default: return L"";
  }
}

LPCWSTR OrderSideText(int direction) {
  switch (direction) {
    case '0': return L"买入";
    case '1': return L"卖出";
    default: return L"";
  }
}

LPCWSTR OffsetText(const SStringW &flags) {
  // The flags may hold several characters, and '0' is looked for first: "01" shows as an open.
  // Find answers a negative index when the character is absent.
  if (flags.Find(L'0') >= 0) return L"开仓";
  if (flags.Find(L'1') >= 0) return L"平仓";
  return L"";
}

LPCWSTR OrderStatusText(int status) {
  switch (status) {
    case '0': return L"全部成交";
    case '1':
    case '2': return L"部分成交";
    case '3': return L"排队中";
    case '4': return L"已提交";
    case '5': return L"撤单";
    case 'a': return L"未知";
    case 'b': return L"尚未触发";
    case 'c': return L"已触发";
    default: return L"";
  }
}

// Local "%Y-%m-%d %H:%M:%S"; empty for 0, the time of a row whose date or
// time could not be read.
SStringW TimeText(int64_t seconds) {
  if (seconds == 0) return SStringW();
  const time_t t = static_cast<time_t>(seconds);
  tm local{};
  if (localtime_r(&t, &local) == nullptr) return SStringW();
  char text[32];
  std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &local);
  // The format yields only ASCII digits and separators, so widening char by char is enough.
  return SStringW(std::wstring(text, text + std::strlen(text)));
}

}  // namespace

int PriceDecimals(double tick) {
  // Whole ticks such as 1, 10 or 0 leave here, so a row without a product gets 0 decimals.
  if (tick == std::trunc(tick)) return 0;
  SStringW text;
  // A tick of 0.2 becomes "0.2000000000", with the point at 1 and length 12. Dropping zeros brings
  // end to 3, and 3 - 1 - 1 gives 1 decimal.
  text.Format(L"%.10f", tick);
  const int point = text.Find(L'.');
  if (point < 0) return 0;
  int end = text.GetLength();
  while (end > point + 1 && text[end - 1] == L'0') --end;
  return end - point - 1;
}

bool CompareMOrderRowsByTime(const CMOrderRow &a, const CMOrderRow &b) { return a.insertTime < b.insertTime; }

bool CompareMTradeRowsByTime(const CMTradeRow &a, const CMTradeRow &b) { return a.tradeTime < b.tradeTime; }

void CPositionAdapter::Sort(std::vector<CMPositionRow> &rows) const {
  // Texts compare as texts (views: the kit's string would compare as the
  // pointers it converts to).
  auto key = [](const CMPositionRow &r) {
    // The views point into the row's own strings, so a key may live no longer than the comparison
    // it is made for.
    return std::make_tuple(std::wstring_view(r.account.c_str()), std::wstring_view(r.contract.c_str()), r.direction,
                           r.quantity, r.openAverage, r.profit, r.margin);
  };
  // The swapped operands make the order descending; rows equal in every key keep their order of
  // arrival.
  std::stable_sort(rows.begin(), rows.end(),
                   [&](const CMPositionRow &a, const CMPositionRow &b) { return key(b) < key(a); });
}

void CPositionAdapter::FillRow(SWindow *pItem, const CMPositionRow &row) const {
  SetColumnText(pItem, L"txt_side", PositionSideText(row.direction));
  // An average can fall between two ticks, hence two more places than a price: a tick of 0.2 shows
  // 3, an unknown tick 2.
  SetColumnText(pItem, L"txt_price", PriceText(row.openAverage, PriceDecimals(row.priceTick) + 2));
  SetColumnText(pItem, L"txt_qty", IntegerText(row.quantity));
  SetColumnText(pItem, L"txt_profit", NumberText(L"%.2f", row.profit));
  SetColumnAttribute(pItem, L"txt_profit", L"colorText", row.profit >= 0 ? L"#FF204A" : L"#56963A");
  SetColumnText(pItem, L"txt_margin", NumberText(L"%.2f", row.margin));
}

void COrderAdapter::Sort(std::vector<CMOrderRow> &rows) const {
  // A row whose time could not be read carries 0 and therefore comes first.
  std::stable_sort(rows.begin(), rows.end(), CompareMOrderRowsByTime);
}

void COrderAdapter::FillRow(SWindow *pItem, const CMOrderRow &row) const {
  SetColumnText(pItem, L"txt_side", OrderSideText(row.direction));
  SetColumnText(pItem, L"txt_offsetflag", OffsetText(row.offsetFlags));
  SetColumnText(pItem, L"txt_price", PriceText(row.price, PriceDecimals(row.priceTick)));
  SetColumnText(pItem, L"txt_qty", IntegerText(row.quantity));
  SetColumnText(pItem, L"txt_status", OrderStatusText(row.status));
  SetColumnText(pItem, L"txt_orderid", row.orderSysId);
  SetColumnText(pItem, L"txt_time", TimeText(row.insertTime));
}

void CTradeAdapter::Sort(std::vector<CMTradeRow> &rows) const {
  std::stable_sort(rows.begin(), rows.end(), CompareMTradeRowsByTime);
}

void CTradeAdapter::FillRow(SWindow *pItem, const CMTradeRow &row) const {
  SetColumnText(pItem, L"txt_tradeid", row.tradeId);
  SetColumnText(pItem, L"txt_orderid", row.orderSysId);
  SetColumnText(pItem, L"txt_side", OrderSideText(row.direction));
  // A fill carries one flag where an order may carry several; the same search serves both.
  SetColumnText(pItem, L"txt_offsetflag", OffsetText(row.offsetFlag));
  SetColumnText(pItem, L"txt_price", PriceText(row.price, PriceDecimals(row.priceTick)));
  SetColumnText(pItem, L"txt_qty", IntegerText(row.quantity));
  SetColumnText(pItem, L"txt_time", TimeText(row.tradeTime));
}
