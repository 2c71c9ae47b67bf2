#pragma once

#include "evpp/duration.h"

namespace evpp {

// Test hook for the clock of every event loop in the process: each timer
// delay, reconnect pause and connect time-out is multiplied by this factor
// when it is armed, so tests can run multi-second protocol timings quickly.
// 1.0 (real time) unless a test sets it; safe from any thread; a change
// applies to timers armed afterwards.
void SetTimeScale(double factor);
double GetTimeScale();
Duration Scaled(Duration d);

}  // namespace evpp
