// Time in tests. Every layer with protocol waits has one test hook, its time
// scale: a factor that multiplies each wait when it is armed (1 is real time,
// 0.05 runs the waits twenty times faster). win32::SetTimeScale (window
// timers), evpp::SetTimeScale (event loops), PushTiming::SetTimeScale (the
// push client), DBSetTimeScale (the local database's wait for a file another
// process holds) take it directly; QXTradeApi reads it from
// QXTRADEAPI_TIME_SCALE when its first client starts, once per process.
// Tests set it only through this header.
#pragma once

#include <stdlib.h>

#include <string>

// The factor a test uses unless its timings need another.
inline constexpr double kTestTimeScale = 0.05;

// Sets one layer's scale for the object's life, and real time again after:
//   ScopedTimeScale scale(evpp::SetTimeScale, 0.01);
class ScopedTimeScale {
 public:
  explicit ScopedTimeScale(void (*set)(double), double scale = kTestTimeScale) : m_set(set) { m_set(scale); }
  ~ScopedTimeScale() { m_set(1.0); }
  ScopedTimeScale(const ScopedTimeScale &) = delete;
  ScopedTimeScale &operator=(const ScopedTimeScale &) = delete;

 private:
  void (*m_set)(double);
};

// QXTradeApi's scale: call before the process's first client starts.
inline void SetQXTradeApiTimeScale(double scale = kTestTimeScale) {
  setenv("QXTRADEAPI_TIME_SCALE", std::to_string(scale).c_str(), 1);
}
