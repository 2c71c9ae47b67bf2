#include "Market.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <sstream>

namespace simbroker {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kMinute = 60;
constexpr int kDaySeconds = 86400;
constexpr int kDayMinutes = 1440;
// Bars are generated no further back than this before the listing day.
constexpr time_t kHistory = 3 * 366 * static_cast<time_t>(kDaySeconds);
// The walk runs this many days past the listing day; later days repeat its
// last one.
constexpr int kFutureDays = 2 * 366;
// A year's trading minutes, near enough, for the volatility of a minute.
constexpr double kYearMinutes = 250.0 * 480;
// Each day the walk is pulled this share of the way back to its centre.
constexpr double kPull = 0.01;
// A minute's chance of a jump, and the jump's size in the minute's usual moves.
constexpr double kJumpChance = 1.0 / 4000;
constexpr double kJumpSize = 10;
// A trading day opens away from the last close by about this many of a
// minute's usual moves.
constexpr double kOpeningGap = 6;
// The night sessions open at 21:00; the trading day begins with them.
constexpr int kNightOpen = 21 * 60;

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

// A standard normal number of (seed, stream, step) (Box-Muller).
double Normal(uint64_t seed, uint64_t stream, int64_t step) {
  const double u1 = std::max(Unit(seed, stream, step), 1e-12);
  const double u2 = Unit(seed, stream ^ 0x5BD1E995u, step);
  return std::sqrt(-2 * std::log(u1)) * std::cos(2 * kPi * u2);
}

std::atomic<uint64_t> g_markets{0};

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

time_t TradingDate(time_t t) { return LocalMidnight(TradingDayEnd(t)); }

time_t TradingDayBegin(time_t date) {
  tm day = LocalTime(date);
  do {
    --day.tm_mday;
    day.tm_hour = 12;
    day.tm_min = day.tm_sec = 0;
    day.tm_isdst = -1;
    mktime(&day);  // normalises the date and sets the day of the week
  } while (!IsWeekday(day));
  day.tm_hour = kNightOpen / 60;
  day.tm_min = kNightOpen % 60;
  day.tm_isdst = -1;
  return mktime(&day);
}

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
      {101, "SHFE", 'F', "cu", "沪铜", "Copper", 10, 5, 72000, 0.16, 60, WithNight(Hm(1, 0))},
      {102, "SHFE", 'F', "au", "沪金", "Gold", 0.02, 1000, 560, 0.14, 80, WithNight(Hm(2, 30))},
      {103, "SHFE", 'F', "rb", "螺纹钢", "Rebar", 1, 10, 3600, 0.24, 400, WithNight(Hm(23, 0))},
      {201, "DCE", 'F', "m", "豆粕", "Soybean Meal", 1, 10, 3100, 0.20, 300, WithNight(Hm(23, 0))},
      {202, "DCE", 'F', "i", "铁矿石", "Iron Ore", 0.5, 100, 820, 0.30, 250, WithNight(Hm(23, 0))},
      {301, "CZCE", 'F', "SR", "白糖", "White Sugar", 1, 10, 5900, 0.15, 200, WithNight(Hm(23, 0))},
      {302, "CZCE", 'F', "TA", "精对苯二甲酸", "PTA", 2, 5, 5800, 0.22, 300, WithNight(Hm(23, 0))},
      {401, "CFFEX", 'F', "IF", "沪深300", "CSI 300 Index", 0.2, 300, 3900, 0.22, 40,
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
  // The walk's days, and each commodity's level at the start of each, from
  // near its centre three years back.
  m_serial = ++g_markets;
  m_firstDay = LocalMidnight(listed - kHistory - 2 * kDaySeconds);
  const int64_t days = (kHistory + 2 * kDaySeconds) / kDaySeconds + kFutureDays;
  for (int64_t day = 0; day < days; ++day) {
    m_weekday.push_back(IsWeekday(LocalTime(m_firstDay + day * kDaySeconds + kDaySeconds / 2)));
  }
  for (size_t k = 0; k < m_commodities.size(); ++k) {
    double level = std::log(m_commodities[k].basePrice) + (Unit(seed, 900 + k, 0) - 0.5) * 0.2;
    std::vector<double> opening;
    opening.reserve(static_cast<size_t>(days));
    for (int64_t day = 0; day < days; ++day) {
      opening.push_back(level);
      WalkDay(static_cast<int>(k), day, level, nullptr, &level);
    }
    m_opening.push_back(std::move(opening));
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

// Sessions begin and end on quarter hours, so the quarter that holds a
// traded minute is traded through.
time_t Market::LastTradedSecond(const Commodity &commodity, time_t t) const {
  constexpr time_t kQuarter = 15 * kMinute;
  if (IsTrading(commodity, t / kMinute * kMinute)) return t;
  for (time_t quarter = t / kQuarter * kQuarter - kQuarter; quarter > t - 7 * kDaySeconds; quarter -= kQuarter) {
    if (IsTrading(commodity, quarter)) return quarter + kQuarter - 1;
  }
  return t;
}

std::vector<bool> Market::TradingMinutes(const Commodity &commodity, int64_t day) const {
  const auto weekday = [&](int64_t d) {
    return m_weekday[static_cast<size_t>(std::clamp<int64_t>(d, 0, static_cast<int64_t>(m_weekday.size()) - 1))];
  };
  std::vector<bool> trading(kDayMinutes, false);
  auto mark = [&](int from, int to) {
    for (int minute = from; minute < to; ++minute) trading[static_cast<size_t>(minute)] = true;
  };
  for (const Session &s : commodity.sessions) {
    if (s.start < s.end) {
      if (weekday(day)) mark(s.start, s.end);
    } else {
      if (weekday(day)) mark(s.start, kDayMinutes);
      if (weekday(day - 1)) mark(0, s.end);  // the small hours of the night before
    }
  }
  return trading;
}

// Without `minutes` only the level is walked (the history of the day
// openings); with it every minute's open, high, low, close and volume.
void Market::WalkDay(int commodity, int64_t day, double level, std::vector<Minute> *minutes, double *closeLevel) const {
  const Commodity &m = m_commodities[static_cast<size_t>(commodity)];
  const std::vector<bool> trading = TradingMinutes(m, day);
  const int count = static_cast<int>(std::count(trading.begin(), trading.end(), true));
  const double sigma = m.volatility / std::sqrt(kYearMinutes);
  const double drift = count > 0 ? kPull * (std::log(m.basePrice) - level) / count : 0;
  const uint64_t stream = 1000 + static_cast<uint64_t>(commodity) * 16;
  if (minutes != nullptr) minutes->assign(kDayMinutes, Minute{level, level, level, level, 0, false});
  // Minutes since the session opened; the minutes until it closes are
  // counted from the end first.
  std::vector<int> untilClose(kDayMinutes, 0);
  for (int i = kDayMinutes - 2; i >= 0; --i) untilClose[i] = trading[i + 1] ? untilClose[i + 1] + 1 : 0;
  // Some days trade more than others.
  const double dayVolume = m.lotsPerMinute * std::exp(0.3 * Normal(m_seed, stream + 7, day));
  int sinceOpen = 0;
  for (int i = 0; i < kDayMinutes; ++i) {
    if (!trading[static_cast<size_t>(i)]) {
      sinceOpen = 0;
      if (minutes != nullptr) (*minutes)[i] = Minute{level, level, level, level, 0, false};
      continue;
    }
    const int64_t step = day * kDayMinutes + i;
    // The trading day's first minute opens with a gap.
    if (i == m.sessions.front().start && sinceOpen == 0) level += sigma * kOpeningGap * Normal(m_seed, stream + 8, day);
    double move = drift + sigma * Normal(m_seed, stream, step);
    if (Unit(m_seed, stream + 1, step) < kJumpChance) {
      const double direction = Unit(m_seed, stream + 2, step) < 0.5 ? -1 : 1;
      move += direction * sigma * kJumpSize * (1 + Unit(m_seed, stream + 3, step));
    }
    const double open = level;
    level += move;
    if (minutes != nullptr) {
      Minute &minute = (*minutes)[i];
      minute.open = open;
      minute.close = level;
      minute.high = std::max(open, level) + std::fabs(Normal(m_seed, stream + 4, step)) * sigma * 0.4;
      minute.low = std::min(open, level) - std::fabs(Normal(m_seed, stream + 5, step)) * sigma * 0.4;
      // More lots for a larger move and near a session's open and close.
      const double shape = 1 + 2.5 * std::exp(-sinceOpen / 8.0) + 1.5 * std::exp(-untilClose[i] / 8.0);
      const double size = 0.5 + 0.7 * std::fabs(move) / sigma;
      const double noise = std::exp(0.35 * Normal(m_seed, stream + 6, step));
      minute.volume = std::max(1.0, std::round(dayVolume * shape * size * noise));
      minute.trading = true;
    }
    ++sinceOpen;
  }
  *closeLevel = level;
}

// The last few days worked out on this thread; a scan of bars asks for the
// same day minute after minute.
const Market::DayMinutes &Market::MinutesOf(int commodity, int64_t day) const {
  constexpr size_t kKept = 64;  // a trading day spans up to four calendar days
  thread_local DayMinutes kept[kKept];
  thread_local size_t next = 0;
  for (const DayMinutes &d : kept) {
    if (d.market == m_serial && d.commodity == commodity && d.day == day) return d;
  }
  DayMinutes &d = kept[next++ % kKept];
  d.market = m_serial;
  d.commodity = commodity;
  d.day = day;
  double close = 0;
  WalkDay(commodity, day, m_opening[static_cast<size_t>(commodity)][static_cast<size_t>(day)], &d.minutes, &close);
  return d;
}

int64_t Market::DayIndex(time_t t, int *minute) const {
  const time_t midnight = LocalMidnight(t);
  *minute = std::clamp(static_cast<int>((t - midnight) / kMinute), 0, kDayMinutes - 1);
  const int64_t day = std::llround(static_cast<double>(midnight - m_firstDay) / kDaySeconds);
  return std::clamp<int64_t>(day, 0, static_cast<int64_t>(m_weekday.size()) - 1);
}

double Market::Premium(const Contract &c) const { return c.main ? 0 : (Unit(m_seed, c.id, -7) - 0.4) * 0.02; }

double Market::Price(const Contract &c, double logLevel) const {
  return OnTick(std::exp(logLevel) * (1 + Premium(c)), CommodityOf(c).tickSize);
}

double Market::PriceAt(const Contract &c, time_t t) const {
  int minute = 0;
  const int64_t day = DayIndex(t, &minute);
  return Price(c, MinutesOf(c.commodity, day).minutes[static_cast<size_t>(minute)].close);
}

double Market::LastPrice(const Contract &c, time_t t) const {
  int minute = 0;
  const int64_t day = DayIndex(t, &minute);
  const Minute &m = MinutesOf(c.commodity, day).minutes[static_cast<size_t>(minute)];
  return SecondPrice(c, m, t - t % kMinute, static_cast<int>(t % kMinute));
}

// The minute's path runs through four points: the open at its first second,
// its high and its low at two seconds inside it (which first, and where, the
// seed decides), its close at its last second.
double Market::SecondPrice(const Contract &c, const Minute &m, time_t t, int second) const {
  const double tick = CommodityOf(c).tickSize;
  const double high = Price(c, m.high), low = Price(c, m.low);
  const int64_t step = t / kMinute;
  const int first = 5 + static_cast<int>(Draw(c, 5556, step) * 20);    // 5 to 24
  const int second2 = 30 + static_cast<int>(Draw(c, 5557, step) * 25);  // 30 to 54
  const bool highFirst = Draw(c, 5558, step) < 0.5;
  struct Point {
    int at;
    double price;
  } const points[] = {{0, Price(c, m.open)},
                      {first, highFirst ? high : low},
                      {second2, highFirst ? low : high},
                      {kMinute - 1, Price(c, m.close)}};
  size_t next = 1;
  while (points[next].at < second) ++next;
  const Point &a = points[next - 1], &b = points[next];
  if (second == a.at) return a.price;
  if (second == b.at) return b.price;
  const double along = a.price + (b.price - a.price) * (second - a.at) / (b.at - a.at);
  const double jitter = std::round(Draw(c, 5555, t + second) * 2 - 1) * tick;
  return OnTick(std::clamp(along + jitter, low, high), tick);
}

double Market::Draw(const Contract &c, uint64_t stream, int64_t step) const {
  return Unit(m_seed, static_cast<uint64_t>(c.id) + (stream << 20), step);
}

double Market::DayLots(const Contract &c, time_t date) const {
  const time_t begin = TradingDayBegin(date);
  const time_t end = TradingDayEnd(begin);
  double lots = 0;
  MinuteBar(c, begin, static_cast<int>((end - begin) / kMinute), end - 1, &lots);
  return lots;
}

// A day changes the count by up to 15 % of its lots either way, from a
// level of the contract's own.
int64_t Market::OpenInterestAtStart(const Contract &c, time_t date) const {
  const time_t previous = TradingDate(TradingDayBegin(date) - 1);
  const double base = 100000 + std::floor(Draw(c, 1, 0) * 50000);
  const double change = (Draw(c, 2, std::llround(static_cast<double>(previous) / kDaySeconds)) - 0.5) * 0.3;
  return static_cast<int64_t>(base + change * DayLots(c, previous));
}

int64_t Market::PreOpenInterest(const Contract &c, time_t t) const { return OpenInterestAtStart(c, TradingDate(t)); }

int64_t Market::OpenInterest(const Contract &c, time_t t) const {
  const time_t date = TradingDate(t);
  const time_t begin = TradingDayBegin(date);
  double traded = 0;
  MinuteBar(c, begin, static_cast<int>((t - begin) / kMinute) + 1, t, &traded);
  return InterestOf(c, date).At(traded);
}

Market::DayInterest Market::InterestOf(const Contract &c, time_t date) const {
  DayInterest interest;
  interest.start = static_cast<double>(OpenInterestAtStart(c, date));
  interest.end = static_cast<double>(OpenInterestAtStart(c, TradingDate(TradingDayEnd(TradingDayBegin(date)))));
  interest.lots = DayLots(c, date);
  interest.phase = Draw(c, 3, std::llround(static_cast<double>(date) / kDaySeconds)) * 2 * kPi;
  return interest;
}

// From the day's start to the next day's start in step with the share of
// the day's lots traded, with a swing on the way that is gone by the end.
int64_t Market::DayInterest::At(double traded) const {
  const double share = lots > 0 ? std::min(1.0, traded / lots) : 0;
  const double swing = 0.02 * start * std::sin(kPi * share) * std::sin(6 * kPi * share + phase);
  return std::llround(start + (end - start) * share + swing);
}

double Market::PreClose(const Contract &c, time_t t) const {
  return PriceAt(c, LastTradedSecond(CommodityOf(c), TradingDayBegin(TradingDate(t)) - 1));
}

Bar Market::DayBar(const Contract &c, time_t t) const {
  const time_t date = TradingDate(t);
  const time_t begin = TradingDayBegin(date);
  Bar bar = MinuteBar(c, begin, static_cast<int>((t - begin) / kMinute) + 1, t);
  bar.time = date;
  bar.openInterest = OpenInterest(c, t);
  return bar;
}

// The minutes from `start` on, those inside the sessions; a bar without
// any has no volume. The minute that holds `last` counts up to that second:
// its prices are those its seconds have shown, its lots the share of its
// seconds gone.
Bar Market::MinuteBar(const Contract &c, time_t start, int minutes, time_t last, double *lots) const {
  Bar bar{start, 0, 0, 0, 0, 0, 0, 0};
  double open = 0, high = 0, low = 0, close = 0, volume = 0;
  time_t lastMinute = start;
  bool any = false;
  int minute = 0;
  int64_t day = DayIndex(start, &minute);
  const DayMinutes *of = &MinutesOf(c.commodity, day);
  time_t midnight = LocalMidnight(start);
  for (int i = 0; i < minutes; ++i) {
    const time_t t = start + static_cast<time_t>(i) * kMinute;
    if (t > last) break;
    if (t - midnight >= kDaySeconds || t < midnight) {  // the next day (or a day that a clock change made short)
      midnight = LocalMidnight(t);
      day = DayIndex(t, &minute);
      of = &MinutesOf(c.commodity, day);
    }
    minute = std::clamp(static_cast<int>((t - midnight) / kMinute), 0, kDayMinutes - 1);
    const Minute &m = of->minutes[static_cast<size_t>(minute)];
    if (!m.trading) continue;
    double mOpen = Price(c, m.open), mHigh = Price(c, m.high), mLow = Price(c, m.low), mClose = Price(c, m.close);
    double mVolume = m.volume;
    if (last < t + kMinute - 1) {  // the minute under way
      const int seconds = static_cast<int>(last - t);
      mHigh = mLow = mOpen;
      for (int second = 1; second <= seconds; ++second) {
        const double price = SecondPrice(c, m, t, second);
        mHigh = std::max(mHigh, price);
        mLow = std::min(mLow, price);
      }
      mClose = SecondPrice(c, m, t, seconds);
      mVolume = std::floor(m.volume * (seconds + 1) / kMinute);
    }
    if (!any) {
      open = mOpen;
      high = mHigh;
      low = mLow;
    }
    high = std::max(high, mHigh);
    low = std::min(low, mLow);
    close = mClose;
    volume += mVolume;
    lastMinute = t;
    any = true;
  }
  if (lots != nullptr) *lots = volume;
  if (!any) return bar;
  bar.time = lastMinute + kMinute;
  bar.open = open;
  bar.high = high;
  bar.low = low;
  bar.close = close;
  // The far contract trades a share of its commodity's lots.
  bar.volume = std::llround(volume * (c.main ? 1 : 0.2 + 0.2 * Unit(m_seed, c.id, -8)));
  bar.amount = std::min<int64_t>(INT_MAX, static_cast<int64_t>(static_cast<double>(bar.volume) * bar.close));
  return bar;
}

time_t Market::LastMinuteEnd(const Commodity &commodity, time_t start, time_t length) const {
  for (time_t t = start + length - kMinute; t > start; t -= kMinute) {
    if (IsTrading(commodity, t)) return t + kMinute;
  }
  return start + kMinute;
}

std::vector<Bar> Market::Bars(const Contract &c, Period period, time_t before, time_t now, int count) const {
  std::vector<Bar> bars;
  if (count <= 0 || period.count <= 0) return bars;
  // Bars begin before `end`; a bar of minutes is stamped after its start.
  const time_t end = before > 0 ? std::min(before, now + 1) : now + 1;
  const time_t oldest = now - kHistory;
  const Commodity &m = CommodityOf(c);
  if (period.unit == PeriodUnit::kMinute) {
    const time_t length = static_cast<time_t>(period.count) * kMinute;
    for (time_t start = (end - 1) / length * length; start >= oldest && static_cast<int>(bars.size()) < count;
         start -= length) {
      Bar bar = MinuteBar(c, start, period.count, now);
      if (bar.open == 0) continue;  // no session in it
      if (start + length > now) bar.time = LastMinuteEnd(m, start, length);  // under way
      if (before > 0 && bar.time >= before) continue;
      bar.openInterest = OpenInterest(c, LastTradedSecond(m, std::min(start + length, now + 1) - 1));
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
    // The trading day under way (or the next one, before its night session)
    // unless `before` asks for older days.
    time_t first = TradingDate(now);
    if (before > 0 && before <= first) first = LocalMidnight(before - 1);
    for (time_t day = first; day >= oldest; day = LocalMidnight(day - kDaySeconds / 2)) {
      if (!IsWeekday(LocalTime(day))) continue;
      const time_t begin = TradingDayBegin(day);
      if (begin > now) continue;
      // A day's bar is its minutes up to now; one without a session minute
      // yet (the day before its first session) has none.
      const time_t last = std::min(now, TradingDayEnd(begin) - 1);
      Bar d = MinuteBar(c, begin, static_cast<int>((last - begin) / kMinute) + 1, last);
      if (d.open == 0) continue;
      d.time = day;
      const long key = keyOf(day, index++);
      if (key != currentKey) {
        if (static_cast<int>(bars.size()) == count) break;
        // The newest day of a bar ends it.
        d.openInterest = OpenInterest(c, LastTradedSecond(m, last));
        bars.push_back(d);
        currentKey = key;
        continue;
      }
      // An older day of the same bar.
      Bar &bar = bars.back();
      bar.time = day;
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
  const time_t last = LastTradedSecond(m, now);
  const time_t date = TradingDate(last);
  const DayInterest interest = InterestOf(c, date);
  double traded = 0;
  for (time_t t = TradingDayBegin(date); t <= last; t += kMinute) {
    if (!IsTrading(m, t)) continue;
    double lots = 0;
    Bar point = MinuteBar(c, t, 1, last, &lots);
    traded += lots;
    point.openInterest = interest.At(traded);
    points.push_back(point);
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
