// The terms every simulated account trades on: its funding, the margin
// (a share of the contract value) and the fee a lot.
#pragma once

namespace simbroker {

inline constexpr double kInitialFunds = 1000000.0;
inline constexpr double kMarginRate = 0.1;
inline constexpr double kFeePerLot = 2.0;

}  // namespace simbroker
