#include "Window/PLSettingsReply.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "Utils/Encoding.h"

namespace {

const nlohmann::json *Find(const nlohmann::json &element, const char *key) {
  const auto it = element.find(key);
  return it != element.end() ? &*it : nullptr;
}

double DoubleAt(const nlohmann::json &element, const char *key) {
  const nlohmann::json *value = Find(element, key);
  return value != nullptr && value->is_number() ? value->get<double>() : 0;
}

// A whole number of `T`'s range (a fraction is cut off); 0 otherwise.
template <class T>
T WholeAt(const nlohmann::json &element, const char *key) {
  const nlohmann::json *value = Find(element, key);
  if (value == nullptr || !value->is_number()) return 0;
  if (value->is_number_unsigned()) {
    const auto n = value->get<unsigned long long>();
    return n <= static_cast<unsigned long long>(std::numeric_limits<T>::max()) ? static_cast<T>(n) : 0;
  }
  if (value->is_number_integer()) {
    const auto n = value->get<long long>();
    return n >= std::numeric_limits<T>::min() && n <= std::numeric_limits<T>::max() ? static_cast<T>(n) : 0;
  }
  const double d = std::trunc(value->get<double>());
  // Both bounds are exact doubles (powers of two); the upper one is excluded.
  const double low = static_cast<double>(std::numeric_limits<T>::min());
  const double high = -low;
  return d >= low && d < high ? static_cast<T>(d) : 0;
}

}  // namespace

std::vector<CPLRow> ReadPLSettingsRows(const nlohmann::json &reply, int quantity, double tickSize) {
  std::vector<CPLRow> rows;
  long long covered = 0;
  if (const nlohmann::json *data = Find(reply, "data"); data != nullptr && data->is_array()) {
    for (const nlohmann::json &element : *data) {
      if (!element.is_object()) continue;
      CPLRow row;
      row.TickSize = tickSize;
      row.Id = WholeAt<int64_t>(element, "Id");
      if (const nlohmann::json *at = Find(element, "CreateAt"); at != nullptr && at->is_string())
        row.CreateAt = Utf8ToWide(at->get<std::string>()).c_str();
      row.RealQty = WholeAt<int>(element, "RealQty");
      row.StopWin = DoubleAt(element, "StopWin");
      row.StopLoss = DoubleAt(element, "StopLoss");
      row.FloatLoss = DoubleAt(element, "FloatLoss");
      row.CloseType = WholeAt<int>(element, "CloseType");
      row.State = WholeAt<int>(element, "State");
      covered += row.RealQty;
      rows.push_back(row);
    }
  }
  if (const long long remainder = quantity - covered; remainder > 0) {
    CPLRow blank;
    blank.RealQty = static_cast<int>(remainder);
    blank.CloseType = 'T';
    blank.State = 1;
    blank.TickSize = tickSize;
    rows.push_back(blank);
  }
  return rows;
}
