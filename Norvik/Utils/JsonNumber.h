// Reading integers from JSON values written by other programs.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

#include <rapidjson/document.h>
#include <nlohmann/json.hpp>

namespace json_number_detail {

inline std::optional<int64_t> FromUnsigned(uint64_t number, int64_t high) {
  if (high < 0 || number > static_cast<uint64_t>(high)) return std::nullopt;
  return static_cast<int64_t>(number);
}

inline std::optional<int64_t> FromSigned(int64_t number, int64_t low, int64_t high) {
  if (number < low || number > high) return std::nullopt;
  return number;
}

inline std::optional<int64_t> FromDouble(double number, int64_t low, int64_t high) {
  number = std::trunc(number);
  if (!(number >= static_cast<double>(low) && number <= static_cast<double>(high))) return std::nullopt;
  return static_cast<int64_t>(number);
}

}  // namespace json_number_detail

// The integer a JSON number holds (a fraction is cut toward zero) when it lies
// within [low, high]; nothing for other JSON types and numbers out of range.
// For the settings files (nlohmann) and the peers' replies (RapidJSON).
inline std::optional<int64_t> JsonInteger(const nlohmann::json &value, int64_t low, int64_t high) {
  if (value.is_number_unsigned()) return json_number_detail::FromUnsigned(value.get<uint64_t>(), high);
  if (value.is_number_integer()) return json_number_detail::FromSigned(value.get<int64_t>(), low, high);
  if (value.is_number_float()) return json_number_detail::FromDouble(value.get<double>(), low, high);
  return std::nullopt;
}

inline std::optional<int64_t> JsonInteger(const rapidjson::Value &value, int64_t low, int64_t high) {
  if (value.IsUint64()) return json_number_detail::FromUnsigned(value.GetUint64(), high);
  if (value.IsInt64()) return json_number_detail::FromSigned(value.GetInt64(), low, high);
  if (value.IsDouble()) return json_number_detail::FromDouble(value.GetDouble(), low, high);
  return std::nullopt;
}
