// The waits of the monitor link. The defaults are the product's; tests shrink
// them all by one factor so that reconnects and time-outs happen quickly.
#pragma once

#include <chrono>

namespace PushTiming {

std::chrono::milliseconds Heartbeat();    // 5 s between heartbeats
std::chrono::milliseconds ConnectWait();  // 5 s for a connect (and a blocked write)
std::chrono::milliseconds Silence();      // 10 s without a byte ends the link
std::chrono::milliseconds RetryPause();   // 3 s before the next attempt

// Test hook, the same in every layer: every wait is multiplied by `scale`
// (1, the defaults, unless a test sets it). Any thread.
void SetTimeScale(double scale);

}  // namespace PushTiming
