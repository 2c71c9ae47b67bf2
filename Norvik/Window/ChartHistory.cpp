#include "Window/ChartHistory.h"

#include "Utils/JsonDocument.h"
#include "Utils/MarketInfo.h"
#include "chart/KlBarSeries.h"

#include <cstdint>
#include <cstdlib>

namespace {

using rapidjson::Value;

constexpr int kMinutes = 9;
constexpr int kHours = 8;
constexpr int kDays = 13;

// Custom-period flags.
constexpr int kFlagMinutes = 1;
constexpr int kFlagHours = 2;
constexpr int kFlagDays = 3;
constexpr int kFlagWeeks = 4;  // months 5, years 6: period 10, 11, 12 in order

// The ordinary periods an N-minute count stands for: N, period.
constexpr int kMinuteCounts[][2] = {{1, 0}, {3, 7}, {5, 1}, {10, 2}, {15, 3}, {30, 4}, {60, 5}};
constexpr int kDayPeriod = 6;

bool IsPeriod(int period) { return period >= 0 && period <= kDays; }

// The custom request of a custom period (8 to 13); false for 0 to 7.
bool PlanCustom(int period, int count, int requestId, KlineRequestPlan *plan) {
  *plan = {requestId, count, 0};
  switch (period) {
    case kMinutes:
      plan->flag = kFlagMinutes;
      return true;
    case kHours:
      *plan = {requestId, 2, kFlagHours};
      return true;
    case kDays:
      plan->flag = kFlagDays;
      return true;
    case 10:
    case 11:
    case 12:
      plan->flag = kFlagWeeks + period - 10;
      return true;
    default:
      return false;
  }
}

// A row's text at `key` (read up to a zero character); empty when missing
// or not a string.
const char *Text(const Value &row, const char *key) {
  const Value *text = JsonMember(row, key);
  return text != nullptr && text->IsString() ? text->GetString() : "";
}

// Up to three integers of `text` separated by `separator` ("%d-%d-%d",
// "%d:%d:%d"); a number the text does not supply stays 0.
void ReadTriple(const char *text, char separator, int *first, int *second, int *third) {
  const char *at = text;
  for (int *field : {first, second, third}) {
    char *end = nullptr;
    const long value = std::strtol(at, &end, 10);
    if (end == at) return;
    *field = static_cast<int>(value);
    if (*end != separator) return;
    at = end + 1;
  }
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Local times of the rows' dates. Converting every row with the C library
// costs a time-zone lookup each (most of a page's reading), while a page's
// rows share a few dates: a date's midnight is converted once, and a time
// of that day is midnight plus its seconds unless the day has a
// daylight-saving change (is not 24 hours long), where each time is
// converted on its own.
class RowClock {
 public:
  // The local time of a row's "date" and "time"; false before 1970, for a
  // field out of range, a day its month lacks or a time the system cannot
  // represent.
  bool Read(const Value &row, CTime *time) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    ReadTriple(Text(row, "date"), '-', &year, &month, &day);
    ReadTriple(Text(row, "time"), ':', &hour, &minute, &second);
    if (year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
      return false;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
    if (year != m_year || month != m_month || day != m_day) StartDay(year, month, day);
    if (m_midnight == -1) return false;
    const int64_t seconds = (hour * 60 + minute) * 60 + second;
    *time = m_plainDay ? CTime(m_midnight + seconds) : CTime(year, month, day, hour, minute, second);
    return time->GetTime() != -1;
  }

 private:
  static constexpr int64_t kDaySeconds = 24 * 60 * 60;

  void StartDay(int year, int month, int day) {
    m_year = year;
    m_month = month;
    m_day = day;
    m_midnight = CTime(year, month, day, 0, 0, 0).GetTime();
    m_plainDay = m_midnight != -1 && CTime(year, month, day + 1, 0, 0, 0).GetTime() - m_midnight == kDaySeconds;
  }

  int m_year = 0, m_month = 0, m_day = 0;
  int64_t m_midnight = -1;
  bool m_plainDay = false;
};

double Decimal(const Value &row, const char *key) { return std::atof(Text(row, key)); }

// The bar keeps 32 bits: a volume or amount beyond them is held at the limit.
int32_t Int32(const Value &row, const char *key) { return TruncateToInt32(Decimal(row, key)); }

}  // namespace

bool PlanFirstPage(int period, int count, KlineRequestPlan *plan) {
  if (!IsPeriod(period)) return false;
  if (period == kMinutes) {
    for (const auto &[minutes, ordinary] : kMinuteCounts)
      if (count == minutes) period = ordinary;
  } else if (period == kDays && count == 1) {
    period = kDayPeriod;
  }
  if (PlanCustom(period, count, 32, plan)) return true;
  *plan = {30, period, 0};
  return true;
}

bool PlanOlderBars(int period, int count, KlineRequestPlan *plan) {
  if (!IsPeriod(period)) return false;
  if (PlanCustom(period, count, 33, plan)) return true;
  *plan = {31, period, 0};
  return true;
}

SOUI::SStringW ContractKey(const SOUI::SStringW &exchangeNo, int commodityType, const SOUI::SStringW &commodityNo,
                           const SOUI::SStringW &contractNo, bool isMain) {
  SOUI::SStringW key;
  key.Format(L"%s,%c,%s,%s", exchangeNo.c_str(), commodityType, commodityNo.c_str(),
             isMain ? L"0000" : contractNo.c_str());
  return key;
}

SOUI::SStringW ContractKey(const CContractInfo &contract) {
  return ContractKey(contract.m_commodity.m_exchange.m_exchangeNo, contract.m_commodity.m_commodityType,
                     contract.m_commodity.m_commodityNo, contract.m_contractNo, contract.m_isMain);
}

std::vector<CKlineBar> ReadKlineBars(const Value &data) {
  std::vector<CKlineBar> bars;
  if (!data.IsArray()) return bars;
  bars.reserve(data.Size());
  RowClock clock;
  // A new bar converts its placeholder time; copies of one do not.
  const CKlineBar blank;
  for (auto row = data.End(); row != data.Begin();) {
    --row;
    CKlineBar bar = blank;
    if (!row->IsObject() || !clock.Read(*row, &bar.time)) continue;
    bar.open = Decimal(*row, "open");
    bar.close = Decimal(*row, "close");
    bar.high = Decimal(*row, "high");
    bar.low = Decimal(*row, "low");
    bar.volume = Int32(*row, "volume");
    bar.amount = Int32(*row, "amount");
    bars.push_back(bar);
  }
  return bars;
}

CFsPointSet ReadTimeSharePoints(const Value &data) {
  CFsPointSet points;
  if (!data.IsArray()) return points;
  RowClock clock;
  for (auto row = data.End(); row != data.Begin();) {
    --row;
    CFsPoint point;
    if (!row->IsObject() || !clock.Read(*row, &point.time)) continue;
    point.price = Decimal(*row, "close");
    point.volume = Decimal(*row, "volume");
    points.insert(point);  // walking backwards, the later row of a time is in first
  }
  return points;
}
