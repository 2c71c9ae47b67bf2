#include "Window/Adapter/OrderTime.h"

#include <atltime.h>

#include <climits>
#include <cwctype>

namespace {

constexpr int64_t kSecondsPerDay = 24 * 3600;

// The text read as swscanf(text, L"%d-%d-%d %d:%d:%d", ...) reads it, by
// hand: the library call costs more than the rest of a reply row.
class TimeTextReader {
 public:
  explicit TimeTextReader(const wchar_t *text) : m_at(text) {}

  // One "%d": white space, an optional sign, at least one decimal digit.
  // The value is held at the range of long, as strtol holds it, and then
  // cut to int, as the store of "%d" does. False (out untouched) when no
  // digit follows.
  bool Int(int &out) {
    while (std::iswspace(static_cast<wint_t>(*m_at))) ++m_at;
    const bool negative = *m_at == L'-';
    if (*m_at == L'-' || *m_at == L'+') ++m_at;
    if (!IsDigit(*m_at)) return false;
    unsigned long magnitude = 0;
    bool overflow = false;
    for (; IsDigit(*m_at); ++m_at) {
      const unsigned long digit = static_cast<unsigned long>(*m_at - L'0');
      if (magnitude > (ULONG_MAX - digit) / 10) overflow = true;
      if (!overflow) magnitude = magnitude * 10 + digit;
    }
    long value;
    if (negative) {
      value = overflow || magnitude > static_cast<unsigned long>(LONG_MAX) + 1 ? LONG_MIN
                                                                              : static_cast<long>(0 - magnitude);
    } else {
      value = overflow || magnitude > static_cast<unsigned long>(LONG_MAX) ? LONG_MAX : static_cast<long>(magnitude);
    }
    out = static_cast<int>(value);
    return true;
  }
  // A literal character of the format.
  bool Literal(wchar_t c) {
    if (*m_at != c) return false;
    ++m_at;
    return true;
  }
  // A blank of the format: any white space, none included.
  bool Blank() {
    while (std::iswspace(static_cast<wint_t>(*m_at))) ++m_at;
    return true;
  }

 private:
  static bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

  const wchar_t *m_at;
};

struct TimeFields {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// The fields of `text`, those it does not supply 0; false when they are not
// a valid date and time.
bool ReadTimeFields(const SOUI::SStringW &text, TimeFields &f) {
  TimeTextReader in(text.c_str());
  in.Int(f.year) && in.Literal(L'-') && in.Int(f.month) && in.Literal(L'-') && in.Int(f.day) && in.Blank() &&
      in.Int(f.hour) && in.Literal(L':') && in.Int(f.minute) && in.Literal(L':') && in.Int(f.second);
  return f.year >= 1900 && f.month >= 1 && f.month <= 12 && f.day >= 1 && f.day <= 31 && f.hour >= 0 &&
         f.hour <= 23 && f.minute >= 0 && f.minute <= 59 && f.second >= 0 && f.second <= 60;
}

int64_t LocalTimeKey(const TimeFields &f) {
  return CTime(f.year, f.month, f.day, f.hour, f.minute, f.second).GetTime();
}

}  // namespace

int64_t OrderTimeKey(const SOUI::SStringW &text) {
  TimeFields fields;
  return ReadTimeFields(text, fields) ? LocalTimeKey(fields) : kInvalidOrderTime;
}

int64_t OrderTimeKeyReader::Key(const SOUI::SStringW &text) {
  TimeFields f;
  if (!ReadTimeFields(text, f)) return kInvalidOrderTime;
  if (f.year != m_year || f.month != m_month || f.day != m_day) {
    m_year = f.year;
    m_month = f.month;
    m_day = f.day;
    m_dayStart = CTime(f.year, f.month, f.day, 0, 0, 0).GetTime();
    const int64_t nextDay = CTime(f.year, f.month, f.day + 1, 0, 0, 0).GetTime();
    // -1 is the conversion's failure; a day of another length holds a clock
    // change, where only the conversion itself knows the answer.
    m_plainDay = m_dayStart != -1 && nextDay != -1 && nextDay - m_dayStart == kSecondsPerDay;
  }
  if (!m_plainDay) return LocalTimeKey(f);
  return m_dayStart + f.hour * 3600 + f.minute * 60 + f.second;
}
