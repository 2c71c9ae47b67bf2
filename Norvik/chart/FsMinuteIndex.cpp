/*
 * Builds a time-ordered map from each trading minute to its x and mouse band, then answers every
 * query from that map. Rebuild must run first and again whenever the sessions or the client
 * rectangle change, since positions are stored, not computed on demand. Gap filling and axis
 * labels walk the same map, so breaks between sessions need no separate table.
 */
#include "chart/FsMinuteIndex.h"

#include <iterator>

namespace {

std::wstring HourMinute(CTime t) { return t.Format(L"%H:%M"); }

}  // namespace

void CFsMinuteIndex::Rebuild(const CTradingTime &sessions, const RECT &client) {
  m_slots.clear();
  std::vector<CTime> minutes;
  // Two minutes are the least that define a step; the divisor below is the count minus one.
  if (!sessions.GetBarCloseTimes(1, minutes) || minutes.size() < 2) return;
  const int left = client.left + kFsPlotLeftMargin;
  const int width = (client.right - kFsPlotRightMargin) - left;
  // Single precision, as the panes' geometry was laid out with it.
  const float step = static_cast<float>(width) / static_cast<float>(minutes.size() - 1);
  // The margins take 75 + 60 = 135 pixels, so a client no wider than that leaves the index empty.
  if (!(step > 0)) return;
  const int halfStep = static_cast<int>(step / 2);
  for (size_t i = 0; i < minutes.size(); ++i) {
    MinuteSlot slot;
    slot.x = static_cast<int>(static_cast<float>(left) + static_cast<float>(i) * step);
    // With a step of 2 and left at 75, minute 10 stands at x 95 with band 94 to 96. Neighbouring
    // bands can share an edge pixel, which MinuteAtX gives to the earlier minute.
    slot.band = RECT{slot.x - halfStep, client.top, slot.x + halfStep, client.bottom};
    m_slots.emplace(minutes[i], slot);
  }
}

CTime CFsMinuteIndex::MinuteAtX(int x) const {
  for (const auto &[minute, slot] : m_slots)
    if (slot.band.left <= x && x <= slot.band.right) return minute;
  return CTradingTime::NullTime();
}

int CFsMinuteIndex::XOfMinute(CTime t) const {
  const auto it = m_slots.find(t);
  return it == m_slots.end() ? -1 : it->second.x;
}

CTime CFsMinuteIndex::NextMinute(CTime t) const {
  auto it = m_slots.find(t);
  // The end test must come before the increment, as an end iterator cannot be advanced.
  if (it == m_slots.end() || ++it == m_slots.end()) return CTradingTime::NullTime();
  return it->first;
}

CTime CFsMinuteIndex::PrevMinute(CTime t) const {
  auto it = m_slots.find(t);
  if (it == m_slots.end() || it == m_slots.begin()) return CTradingTime::NullTime();
  return (--it)->first;
}

CTime CFsMinuteIndex::LastMinute() const {
  return m_slots.empty() ? CTradingTime::NullTime() : m_slots.rbegin()->first;
}

// Unlike NextMinute, this also works for a time that is not itself in the index.
bool CFsMinuteIndex::HasMinuteAfter(CTime t) const { return m_slots.upper_bound(t) != m_slots.end(); }

CFsPointSet CFsMinuteIndex::FillGaps(const CFsPointSet &points) const {
  CFsPointSet filled;
  const CTime null = CTradingTime::NullTime();  // a local-time conversion: made once
  for (auto it = points.begin(); it != points.end(); ++it) {
    if (!m_slots.contains(it->time)) continue;
    filled.insert(*it);
    // Points at 09:01 and 09:04 gain 09:02 and 09:03 at the 09:01 price.
    const auto next = std::next(it);
    if (next == points.end()) continue;
    // Up to the next point's time, whether or not that is a minute of the
    // index (a minute stamped at a session's opening is not): the minutes
    // after it are the points' own.
    for (CTime t = NextMinute(it->time); t != null && t < next->time; t = NextMinute(t))
      filled.insert(CFsPoint{it->price, 0, t});
  }
  return filled;
}

std::vector<FsTimeLabel> CFsMinuteIndex::TimeLabels() const {
  std::vector<FsTimeLabel> labels;
  if (m_slots.empty()) return labels;
  const CTimeSpan oneMinute(0, 0, 1, 0);
  const auto first = m_slots.begin();
  // Minutes are bar closes, so the opening time is one minute earlier: 09:01 is labelled "09:00".
  labels.push_back({first->second.x, HourMinute(first->first - oneMinute), false});
  for (auto prev = first, it = std::next(first); it != m_slots.end(); prev = it++) {
    // Any distance other than one minute is a break: 10:15 followed by 10:31 gives "10:15/10:30".
    if (it->first - prev->first == oneMinute) continue;
    labels.push_back({it->second.x, HourMinute(prev->first) + L"/" + HourMinute(it->first - oneMinute), true});
  }
  const auto last = std::prev(m_slots.end());
  labels.push_back({last->second.x, HourMinute(last->first), false});
  return labels;
}
