/*
 * Derives the link's waits from fixed millisecond values and one process-wide factor, read afresh
 * on each call.
 */
#include "PushTiming.h"

#include <atomic>

namespace PushTiming {
namespace {

std::atomic<double> g_scale{1.0};

std::chrono::milliseconds Scaled(int ms) {
  // The cast drops fractions: 3000 at scale 0.0005 is 1.5 and becomes 1 ms.
  return std::chrono::milliseconds(static_cast<long long>(ms * g_scale.load(std::memory_order_relaxed)));
}

}  // namespace

std::chrono::milliseconds Heartbeat() { return Scaled(5000); }
std::chrono::milliseconds ConnectWait() { return Scaled(5000); }
std::chrono::milliseconds Silence() { return Scaled(10000); }
std::chrono::milliseconds RetryPause() { return Scaled(3000); }

void SetTimeScale(double scale) { g_scale.store(scale, std::memory_order_relaxed); }

}  // namespace PushTiming
