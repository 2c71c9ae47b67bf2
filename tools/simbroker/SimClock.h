// The broker's clock: wall-clock time from the start, run `scale` times
// faster, so that tests see bars and sessions move without waiting.
// Thread-safe (immutable after construction).
#pragma once

#include <chrono>
#include <ctime>

namespace simbroker {

class SimClock {
 public:
  explicit SimClock(double scale = 1.0)
      : m_scale(scale), m_startWall(std::time(nullptr)), m_startSteady(std::chrono::steady_clock::now()) {}

  // Seconds since 1970 on the simulated clock.
  time_t Now() const {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - m_startSteady;
    return m_startWall + static_cast<time_t>(elapsed.count() * m_scale);
  }

 private:
  const double m_scale;
  const time_t m_startWall;
  const std::chrono::steady_clock::time_point m_startSteady;
};

}  // namespace simbroker
