/*
 * Keeps one process-wide atomic factor by which Scaled multiplies durations; 1.0 leaves them
 * unchanged.
 */
#include "evpp/time_scale.h"

#include <atomic>

namespace evpp {
namespace {
std::atomic<double> g_timeScale{1.0};
}

void SetTimeScale(double factor) { g_timeScale.store(factor); }
double GetTimeScale() { return g_timeScale.load(); }
Duration Scaled(Duration d) { return d * GetTimeScale(); }

}  // namespace evpp
