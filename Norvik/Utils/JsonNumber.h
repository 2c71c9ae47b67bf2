// Reading integers from JSON values written by other programs.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

// The integer a JSON number holds (a fraction is cut toward zero) when it lies
// within [low, high]; nothing for other JSON types and numbers out of range.
inline std::optional<int64_t> JsonInteger(const nlohmann::json &value, int64_t low, int64_t high) {
  if (value.is_number_unsigned()) {
    uint64_t number = value.get<uint64_t>();
    if (high < 0 || number > static_cast<uint64_t>(high)) return std::nullopt;
    return static_cast<int64_t>(number);
  }
  if (value.is_number_integer()) {
    int64_t number = value.get<int64_t>();
    if (number < low || number > high) return std::nullopt;
    return number;
  }
  if (value.is_number_float()) {
    double number = std::trunc(value.get<double>());
    if (!(number >= static_cast<double>(low) && number <= static_cast<double>(high))) return std::nullopt;
    return static_cast<int64_t>(number);
  }
  return std::nullopt;
}
