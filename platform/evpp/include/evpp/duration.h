#pragma once

#include <chrono>

namespace evpp {

// Delays and intervals of timers, reconnect pauses and connect time-outs.
using Duration = std::chrono::duration<double>;

}  // namespace evpp
