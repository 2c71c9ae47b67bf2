#include "Window/ChartHistory.h"

#include "Utils/MarketInfo.h"
#include "chart/KlBarSeries.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using nlohmann::json;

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

// A row's text at `key`; empty when missing or not a string.
std::string Text(const json &row, const char *key) {
  const auto found = row.find(key);
  return found != row.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The local time of a row's "date" and "time"; false before 1970, for a
// field out of range and for a day its month lacks.
bool RowTime(const json &row, CTime *time) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  std::sscanf(Text(row, "date").c_str(), "%d-%d-%d", &year, &month, &day);
  std::sscanf(Text(row, "time").c_str(), "%d:%d:%d", &hour, &minute, &second);
  if (year < 1970 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
  const CTime built(year, month, day, hour, minute, second);
  // mktime moves a day the month lacks (31 April) into the next month.
  if (built.GetTime() == -1 || built.GetDay() != day) return false;
  *time = built;
  return true;
}

double Decimal(const json &row, const char *key) { return std::atof(Text(row, key).c_str()); }

// The bar keeps 32 bits: a volume or amount beyond them is held at the limit.
int32_t Int32(const json &row, const char *key) { return TruncateToInt32(Decimal(row, key)); }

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

std::vector<CKlineBar> ReadKlineBars(const json &data) {
  std::vector<CKlineBar> bars;
  if (!data.is_array()) return bars;
  bars.reserve(data.size());
  for (auto row = data.rbegin(); row != data.rend(); ++row) {
    CKlineBar bar;
    if (!row->is_object() || !RowTime(*row, &bar.time)) continue;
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

CFsPointSet ReadTimeSharePoints(const json &data) {
  CFsPointSet points;
  if (!data.is_array()) return points;
  for (auto row = data.rbegin(); row != data.rend(); ++row) {
    CFsPoint point;
    if (!row->is_object() || !RowTime(*row, &point.time)) continue;
    point.price = Decimal(*row, "close");
    point.volume = Decimal(*row, "volume");
    points.insert(point);  // walking backwards, the later row of a time is in first
  }
  return points;
}
