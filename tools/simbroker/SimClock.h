// The broker's clock: it starts at a moment fixed by the seed and runs with
// the wall clock, `scale` times faster, so that the same seed replays the
// same market and tests see bars and sessions move without waiting. A
// clock of scale 0 stands still but for Skip, for tests that move it by
// hand. Thread-safe.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>

namespace simbroker {

// Where the clock starts by default: 09:35, when every session of the
// market is open.
inline constexpr int kDefaultStartMinute = 9 * 60 + 35;

// Where the clock of `seed` starts: `minuteOfDay` (minutes after midnight,
// local time) on a weekday of the week of 2 March 2026.
inline time_t ClockStart(uint64_t seed, int minuteOfDay = kDefaultStartMinute) {
  tm start{};
  start.tm_year = 2026 - 1900;
  start.tm_mon = 2;
  start.tm_mday = 2 + static_cast<int>(seed % 5);
  start.tm_hour = minuteOfDay / 60;
  start.tm_min = minuteOfDay % 60;
  start.tm_isdst = -1;
  return mktime(&start);
}

class SimClock {
 public:
  SimClock(double scale, time_t start)
      : m_scale(scale), m_startWall(start), m_startSteady(std::chrono::steady_clock::now()) {}

  // Seconds since 1970 on the simulated clock.
  time_t Now() const {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - m_startSteady;
    return m_startWall + static_cast<time_t>(elapsed.count() * m_scale) + m_skipped.load();
  }
  // Moves the clock on by `seconds`.
  void Skip(time_t seconds) { m_skipped += seconds; }

 private:
  const double m_scale;
  const time_t m_startWall;
  const std::chrono::steady_clock::time_point m_startSteady;
  std::atomic<time_t> m_skipped{0};
};

}  // namespace simbroker
