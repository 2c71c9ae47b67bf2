/*
 * Turns pushed fills into display rows and keeps them sorted by time. Choosing a contract loads
 * its rows from the process-wide cache before the base class is told of the contract; each later
 * fill is inserted, sorted and saved to the cache as a whole list, and then announced to the list
 * control. Drawing a row uses the stored values, but takes the price format and the reference
 * price for the colour from the contract currently followed.
 */
#include "Window/Adapter/DealDetailMcAdapter.h"

#include <algorithm>
#include <cstdio>

#include "Common/MarketModel.h"
#include "Utils/Encoding.h"
#include "Utils/SysUtils.h"

using SOUI::SStringW;
using SOUI::SWindow;

std::map<SStringW, std::vector<CTickFillRow>> TickFillCache;

namespace {

// A full list holds this many fills plus the newest one.
constexpr size_t kKeptFills = 100;

struct FillTime {
  int year, month, day, hour, minute, second, millisecond;
};

// False when the text does not follow the pattern the quote server sends.
bool ParseFillTime(const SStringW &text, FillTime &t) {
  // All seven numbers must be read: a text without milliseconds yields 6 and is refused. Some
  // fields of t are already written by then, so t may be used only after true.
  return swscanf(text.c_str(), L"%d-%d-%d %d:%d:%d.%d", &t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second,
                 &t.millisecond) == 7;
}

// Orders fills by their local date and time to the second; a time that
// cannot be read comes before every other (the oldest).
int64_t SortKey(const SStringW &text) {
  FillTime t;
  if (!ParseFillTime(text, t)) return INT64_MIN;
  // Each step makes room for two decimal digits: 2024-03-05 09:07:02 becomes 20240305090702. That
  // exceeds 32 bits, so the year is widened before the first multiplication.
  return ((((int64_t{t.year} * 100 + t.month) * 100 + t.day) * 100 + t.hour) * 100 + t.minute) * 100 + t.second;
}

const wchar_t *NatureText(int32_t nature) {
  static const wchar_t *const kTexts[] = {L"--", L"换手", L"双开", L"开仓", L"双平", L"平仓"};
  // The range is checked before the table is indexed, so an unknown value such as 6 or -1 shows
  // "--".
  return nature >= 0 && nature <= 5 ? kTexts[nature] : L"--";
}

const wchar_t *DirectionColour(int32_t direction) {
  switch (direction) {
    case 1: return L"#FF0000";
    case 2: return L"#00CC00";
    default: return L"#FFFFFF";
  }
}

SStringW ClampedIntText(double value) {
  SStringW text;
  text.Format(L"%d", ClampToInt32(value));
  return text;
}

CTickFillRow RowOf(const quote::QuoteFilledData &fill) {
  CTickFillRow row;
  row.m_updateTime = SStringW(Utf8ToWide(fill.updatetime()).c_str());
  row.m_price = fill.lastprice();
  row.m_volume = fill.volume();
  row.m_openInterestChange = fill.filledvolume();
  row.m_nature = static_cast<int32_t>(fill.openinterestdeltaforward());
  row.m_direction = static_cast<int32_t>(fill.orderforward());
  return row;
}

}  // namespace

SStringW TickFillTimeText(const SStringW &updateTime) {
  FillTime t;
  if (!ParseFillTime(updateTime, t)) return L"--:--:--";
  SStringW text;
  text.Format(L"%02d:%02d:%02d", t.hour, t.minute, t.second);
  return text;
}

SStringW TickFillKey(const quote::QuoteFilledData &fill) {
  SStringW key;
  key.Format(L"%s,%s,%s,%s", Utf8ToWide(fill.exchangeno()).c_str(), Utf8ToWide(fill.commoditytype()).c_str(),
             Utf8ToWide(fill.commodityno()).c_str(), Utf8ToWide(fill.contractno()).c_str());
  return key;
}

SStringW TickFillKey(const CContractInfo &info) {
  SStringW key;
  // The type is held as a number and written as its character, 70 as "F". Field order and commas
  // must stay the same in both key functions, or a contract's cached rows are not found.
  key.Format(L"%s,%c,%s,%s", info.m_commodity.m_exchange.m_exchangeNo.c_str(),
             static_cast<wchar_t>(info.m_commodity.m_commodityType), info.m_commodity.m_commodityNo.c_str(),
             info.m_contractNo.c_str());
  return key;
}

void CDealDetailMcAdapter::SetDetailContract(CContract *contract) {
  m_rows.clear();
  if (contract != nullptr) {
    auto cached = TickFillCache.find(TickFillKey(contract->m_info));
    // This is a copy: later fills change m_rows first, and OnDetail then stores the whole list
    // back.
    if (cached != TickFillCache.end()) m_rows = cached->second;
  }
  CQuoteNotify::SetDetailContract(contract);
}

void CDealDetailMcAdapter::OnDetail(const quote::QuoteFilledData &detail) {
  const size_t before = m_rows.size();
  // The oldest row goes before the new one is added: 101 rows drop to 100 and return to 101, while
  // 100 rows simply grow to 101. A late fill older than all the others is therefore still kept, at
  // the end.
  if (before > kKeptFills) m_rows.pop_back();
  m_rows.insert(m_rows.begin(), RowOf(detail));
  // Stable: fills of one second keep the order they came in, newest first.
  std::stable_sort(m_rows.begin(), m_rows.end(), [](const CTickFillRow &a, const CTickFillRow &b) {
    return SortKey(a.m_updateTime) > SortKey(b.m_updateTime);
  });
  TickFillCache[TickFillKey(detail)] = m_rows;
  if (m_rows.size() == before)
    notifyDataSetInvalidated();
  else
    notifyDataSetChanged();
}

void CDealDetailMcAdapter::getView(int position, SWindow *pItem, pugi::xml_node xmlTemplate) {
  if (pItem == nullptr) return;
  BuildRow(pItem, xmlTemplate);
  if (position < 0 || position >= getCount()) return;
  const CTickFillRow &row = m_rows[static_cast<size_t>(position)];
  // With no contract followed, tick size and reference price both fall back to 0, so a price above
  // 0 is then drawn red.
  const double tick = m_pDetailContract ? m_pDetailContract->m_info.m_commodity.m_tickSize : 0;
  const double preSettle = m_pDetailContract ? m_pDetailContract->m_snapshot.qpresettleprice() : 0;

  SetColumnAttribute(pItem, L"txt_time", L"text", TickFillTimeText(row.m_updateTime));
  SStringW price;
  price.Format(PriceFormatFromTick(tick).c_str(), row.m_price);
  SetColumnAttribute(pItem, L"txt_price", L"text", price);
  // Against a previous settlement of 100, a price of 101 is red, 99 green and exactly 100 white.
  SetColumnAttribute(pItem, L"txt_price", L"colorText",
                     row.m_price > preSettle ? L"#FF0000" : row.m_price < preSettle ? L"#00FF00" : L"#FFFFFF");
  SetColumnAttribute(pItem, L"txt_volume", L"text", ClampedIntText(row.m_volume));
  SetColumnAttribute(pItem, L"txt_hold", L"text", ClampedIntText(row.m_openInterestChange));
  SetColumnAttribute(pItem, L"txt_openclose", L"text", NatureText(row.m_nature));
  // The colour here tells the side of the fill, whatever the text says: the same word is red for
  // direction 1 and green for 2.
  SetColumnAttribute(pItem, L"txt_openclose", L"colorText", DirectionColour(row.m_direction));
}
