#include "Market.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <sstream>

namespace simbroker {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kMinute = 60;
constexpr int kDaySeconds = 86400;
// Bars are generated no further back than this before the listing day.
constexpr time_t kHistory = 3 * 366 * static_cast<time_t>(kDaySeconds);

uint64_t Mix(uint64_t x) {  // splitmix64's finaliser
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// A number in [0, 1) of (seed, a, b).
double Unit(uint64_t seed, uint64_t a, int64_t b) {
  return static_cast<double>(Mix(Mix(seed ^ a) ^ static_cast<uint64_t>(b)) >> 11) / 9007199254740992.0;
}

int Hm(int hour, int minute) { return hour * 60 + minute; }

// Every commodity's day sessions end here.
constexpr int kDayClose = 15 * 60;

std::vector<Session> DayOnly() { return {{Hm(9, 0), Hm(10, 15)}, {Hm(10, 30), Hm(11, 30)}, {Hm(13, 30), kDayClose}}; }

std::vector<Session> WithNight(int nightEnd) {
  std::vector<Session> s = {{Hm(21, 0), nightEnd}};
  for (const Session &d : DayOnly()) s.push_back(d);
  return s;
}

double OnTick(double price, double tick) { return std::round(price / tick) * tick; }

tm LocalTime(time_t t) {
  tm out{};
  localtime_r(&t, &out);
  return out;
}

bool IsWeekday(const tm &day) { return day.tm_wday >= 1 && day.tm_wday <= 5; }

}  // namespace

time_t LocalMidnight(time_t t) {
  tm day = LocalTime(t);
  day.tm_hour = day.tm_min = day.tm_sec = 0;
  day.tm_isdst = -1;
  return mktime(&day);
}

bool IsTradingDay(time_t t) { return IsWeekday(LocalTime(t)); }

time_t TradingDayEnd(time_t t) {
  tm day = LocalTime(t);
  for (;;) {
    day.tm_hour = kDayClose / 60;
    day.tm_min = kDayClose % 60;
    day.tm_sec = 0;
    day.tm_isdst = -1;
    const time_t close = mktime(&day);  // also sets the day of the week
    if (close > t && IsWeekday(day)) return close;
    ++day.tm_mday;
  }
}

Market::Market(uint64_t seed, time_t listed) : m_seed(seed) {
  m_exchanges = {{1, "SHFE", "上海期货交易所"},
                 {2, "DCE", "大连商品交易所"},
                 {3, "CZCE", "郑州商品交易所"},
                 {4, "CFFEX", "中国金融期货交易所"}};
  m_commodities = {
      {101, "SHFE", 'F', "cu", "沪铜", "Copper", 10, 5, 72000, WithNight(Hm(1, 0))},
      {102, "SHFE", 'F', "au", "沪金", "Gold", 0.02, 1000, 560, WithNight(Hm(2, 30))},
      {103, "SHFE", 'F', "rb", "螺纹钢", "Rebar", 1, 10, 3600, WithNight(Hm(23, 0))},
      {201, "DCE", 'F', "m", "豆粕", "Soybean Meal", 1, 10, 3100, WithNight(Hm(23, 0))},
      {202, "DCE", 'F', "i", "铁矿石", "Iron Ore", 0.5, 100, 820, WithNight(Hm(23, 0))},
      {301, "CZCE", 'F', "SR", "白糖", "White Sugar", 1, 10, 5900, WithNight(Hm(23, 0))},
      {302, "CZCE", 'F', "TA", "精对苯二甲酸", "PTA", 2, 5, 5800, WithNight(Hm(23, 0))},
      {401, "CFFEX", 'F', "IF", "沪深300", "CSI 300 Index", 0.2, 300, 3900,
       {{Hm(9, 30), Hm(11, 30)}, {Hm(13, 0), kDayClose}}},
  };
  // Two contracts per commodity in the year after listing; the nearer one is
  // the main contract.
  const int year = (LocalTime(listed).tm_year + 1901) % 100;
  int id = 1001;
  for (size_t i = 0; i < m_commodities.size(); ++i) {
    const Commodity &c = m_commodities[i];
    for (int month : {5, 9}) {
      char no[24];
      snprintf(no, sizeof no, "%02d%02d", year, month);
      m_contracts.push_back({id++, static_cast<int>(i), no, c.no + no, c.name + no, month == 5});
    }
  }
}

const Contract *Market::Find(const std::string &key) const {
  std::vector<std::string> parts;
  std::stringstream in(key);
  for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
  if (parts.size() != 4 || parts[1].size() != 1) return nullptr;
  for (const Contract &c : m_contracts) {
    const Commodity &m = CommodityOf(c);
    if (m.exchangeNo == parts[0] && m.type == parts[1][0] && m.no == parts[2] &&
        (c.no == parts[3] || (parts[3] == "0000" && c.main))) {
      return &c;
    }
  }
  return nullptr;
}

std::string Market::KeyOf(const Contract &c) const {
  const Commodity &m = CommodityOf(c);
  return m.exchangeNo + "," + std::string(1, m.type) + "," + m.no + "," + c.no;
}

bool Market::IsTrading(const Commodity &commodity, time_t t) const {
  const tm local = LocalTime(t);
  const int minute = local.tm_hour * 60 + local.tm_min;
  for (const Session &s : commodity.sessions) {
    if (s.start < s.end) {
      if (minute >= s.start && minute < s.end && IsWeekday(local)) return true;
    } else if (minute >= s.start) {
      if (IsWeekday(local)) return true;
    } else if (minute < s.end) {
      // The small hours belong to the night that began the day before.
      const tm previous = LocalTime(t - kDaySeconds);
      if (IsWeekday(previous)) return true;
    }
  }
  return false;
}

double Market::Noise(const Contract &c, int64_t step) const {
  return Unit(m_seed, static_cast<uint64_t>(c.id), step) * 2 - 1;
}

double Market::PriceAt(const Contract &c, time_t t) const {
  const Commodity &m = CommodityOf(c);
  const double minute = static_cast<double>(t / kMinute);
  const double phase1 = Unit(m_seed, c.id, -1) * 2 * kPi;
  const double phase2 = Unit(m_seed, c.id, -2) * 2 * kPi;
  // Smooth noise: knots every ten minutes, straight lines between them.
  const int64_t knot = static_cast<int64_t>(minute) / 10;
  const double frac = (minute - static_cast<double>(knot) * 10) / 10;
  const double noise = Noise(c, knot) * (1 - frac) + Noise(c, knot + 1) * frac;
  const double offset = 0.04 * std::sin(2 * kPi * minute / (1440 * 23) + phase1) +
                        0.015 * std::sin(2 * kPi * minute / 390 + phase2) + 0.004 * noise;
  return OnTick(m.basePrice * (1 + offset), m.tickSize);
}

double Market::LastPrice(const Contract &c, time_t t) const {
  const double tick = CommodityOf(c).tickSize;
  const double jitter = std::round((Draw(c, 5555, t) * 2 - 1) * 2);
  return OnTick(PriceAt(c, t) + jitter * tick, tick);
}

double Market::Draw(const Contract &c, uint64_t stream, int64_t step) const {
  return Unit(m_seed, static_cast<uint64_t>(c.id) + (stream << 20), step);
}

double Market::PreClose(const Contract &c, time_t now) const { return PriceAt(c, LocalMidnight(now) - kMinute); }

Bar Market::MinuteBar(const Contract &c, time_t start, int minutes) const {
  const Commodity &m = CommodityOf(c);
  Bar bar{start, 0, 0, 0, 0, 0, 0};
  bool any = false;
  const int stride = std::max(1, minutes / 240);
  for (int i = 0; i < minutes; i += stride) {
    const time_t t = start + static_cast<time_t>(i) * kMinute;
    if (!IsTrading(m, t)) continue;
    const double p = PriceAt(c, t);
    if (!any) bar.open = bar.high = bar.low = p;
    bar.high = std::max(bar.high, p);
    bar.low = std::min(bar.low, p);
    bar.close = p;
    bar.volume += 10 + static_cast<int64_t>(Unit(m_seed, c.id + 7777, t / kMinute) * 490) * stride;
    any = true;
  }
  bar.amount = std::min<int64_t>(INT_MAX, static_cast<int64_t>(bar.volume * bar.close));
  return bar;
}

Bar Market::DayBar(const Contract &c, time_t dayStart) const {
  Bar bar = MinuteBar(c, dayStart, 1440);
  bar.start = dayStart;
  return bar;
}

std::vector<Bar> Market::Bars(const Contract &c, Period period, time_t before, time_t now, int count) const {
  std::vector<Bar> bars;
  if (count <= 0 || period.count <= 0) return bars;
  const Commodity &m = CommodityOf(c);
  const time_t end = before > 0 ? std::min(before, now + 1) : now + 1;  // bars begin before `end`
  const time_t oldest = now - kHistory;
  if (period.unit == PeriodUnit::kMinute) {
    const time_t length = static_cast<time_t>(period.count) * kMinute;
    for (time_t start = (end - 1) / length * length; start >= oldest && static_cast<int>(bars.size()) < count;
         start -= length) {
      // Sampled as the bar itself is, so a long bar costs no more than 240 looks.
      const time_t step = static_cast<time_t>(std::max(1, period.count / 240)) * kMinute;
      bool trades = false;
      for (time_t t = start; t < start + length && !trades; t += step) trades = IsTrading(m, t);
      if (!trades) continue;
      Bar bar = MinuteBar(c, start, std::min<int>(period.count, static_cast<int>((now - start) / kMinute) + 1));
      bar.start = start;
      bars.push_back(bar);
    }
  } else {
    // Trading days, newest first, grouped by the period's key.
    auto keyOf = [&](time_t day, int index) -> long {
      const tm local = LocalTime(day);
      switch (period.unit) {
        case PeriodUnit::kDay: return index / period.count;
        case PeriodUnit::kWeek: return (static_cast<long>(day / kDaySeconds) + 3) / 7 / period.count;
        case PeriodUnit::kMonth: return (local.tm_year * 12L + local.tm_mon) / period.count;
        default: return local.tm_year / period.count;
      }
    };
    long currentKey = LONG_MIN;
    int index = 0;
    for (time_t day = LocalMidnight(end - 1); day >= oldest; day = LocalMidnight(day - kDaySeconds / 2)) {
      if (!IsWeekday(LocalTime(day))) continue;
      const long key = keyOf(day, index++);
      const Bar d = DayBar(c, day);
      if (key != currentKey) {
        if (static_cast<int>(bars.size()) == count) break;
        bars.push_back(d);
        currentKey = key;
        continue;
      }
      // An older day of the same bar.
      Bar &bar = bars.back();
      bar.start = day;
      bar.open = d.open;
      bar.high = std::max(bar.high, d.high);
      bar.low = std::min(bar.low, d.low);
      bar.volume += d.volume;
      bar.amount = std::min<int64_t>(INT_MAX, bar.amount + d.amount);
    }
  }
  std::reverse(bars.begin(), bars.end());
  return bars;
}

std::vector<Bar> Market::TimeSharing(const Contract &c, time_t now) const {
  std::vector<Bar> points;
  const Commodity &m = CommodityOf(c);
  for (time_t t = LocalMidnight(now); t <= now; t += kMinute) {
    if (IsTrading(m, t)) points.push_back(MinuteBar(c, t, 1));
  }
  return points;
}

bool PeriodOfKType(int kType, Period *period) {
  static const Period kTypes[] = {{PeriodUnit::kMinute, 1},  {PeriodUnit::kMinute, 5},  {PeriodUnit::kMinute, 10},
                                  {PeriodUnit::kMinute, 15}, {PeriodUnit::kMinute, 30}, {PeriodUnit::kMinute, 60},
                                  {PeriodUnit::kDay, 1},     {PeriodUnit::kMinute, 3}};
  if (kType < 0 || kType >= static_cast<int>(std::size(kTypes))) return false;
  *period = kTypes[kType];
  return true;
}

bool PeriodOfCustom(int length, int flag, Period *period) {
  if (length <= 0 || length > 10000) return false;
  switch (flag) {
    case 1: *period = {PeriodUnit::kMinute, length}; return true;
    case 2: *period = {PeriodUnit::kMinute, length * 60}; return length <= 1000;
    case 3: *period = {PeriodUnit::kDay, length}; return true;
    case 4: *period = {PeriodUnit::kWeek, length}; return true;
    case 5: *period = {PeriodUnit::kMonth, length}; return true;
    case 6: *period = {PeriodUnit::kYear, length}; return true;
    default: return false;
  }
}

}  // namespace simbroker
