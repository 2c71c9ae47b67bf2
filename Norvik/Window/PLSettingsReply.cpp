/*
 * Turns the JSON reply to a query of stop rules into editable rows: one for each object in "data",
 * then a blank one for lots that no rule covers yet. DoubleAt and WholeAt turn a missing or
 * mistyped field into 0, so a damaged element still yields a row instead of ending the read.
 */
#include "Window/PLSettingsReply.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "Utils/Encoding.h"
#include "Utils/JsonDocument.h"

namespace {

using rapidjson::Value;

double DoubleAt(const Value &element, const char *key) {
  const Value *value = JsonMember(element, key);
  return value != nullptr && value->IsNumber() ? value->GetDouble() : 0;
}

// A whole number of `T`'s range (a fraction is cut off); 0 otherwise.
template <class T>
T WholeAt(const Value &element, const char *key) {
  const Value *value = JsonMember(element, key);
  if (value == nullptr || !value->IsNumber()) return 0;
  // rapidjson marks a non-negative integer as Uint64, so the Int64 branch below sees only negative
  // ones. For int, 3000000000 gives 0.
  if (value->IsUint64()) {
    const auto n = value->GetUint64();
    return n <= static_cast<unsigned long long>(std::numeric_limits<T>::max()) ? static_cast<T>(n) : 0;
  }
  if (value->IsInt64()) {
    const auto n = value->GetInt64();
    return n >= std::numeric_limits<T>::min() && n <= std::numeric_limits<T>::max() ? static_cast<T>(n) : 0;
  }
  const double d = std::trunc(value->GetDouble());
  // Both bounds are exact doubles (powers of two); the upper one is excluded.
  const double low = static_cast<double>(std::numeric_limits<T>::min());
  // T must be signed, or both bounds would be 0. For int, 2147483647.9 is cut to 2147483647 and
  // kept, while 2147483648.0 gives 0; the test precedes the cast because casting a double out of
  // range is undefined.
  const double high = -low;
  return d >= low && d < high ? static_cast<T>(d) : 0;
}

}  // namespace

std::vector<CPLRow> ReadPLSettingsRows(const Value &reply, int quantity, int closable, double tickSize) {
  std::vector<CPLRow> rows;
  // Wider than int, so that adding up the rows' quantities does not overflow.
  long long covered = 0;
  if (const Value *data = JsonMember(reply, "data"); data != nullptr && data->IsArray()) {
    for (const Value &element : data->GetArray()) {
      if (!element.IsObject()) continue;
      CPLRow row;
      row.TickSize = tickSize;
      row.Id = WholeAt<int64_t>(element, "Id");
      if (const Value *at = JsonMember(element, "CreateAt"); at != nullptr && at->IsString())
        row.CreateAt = Utf8ToWide(at->GetString()).c_str();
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
  // With quantity 10, rules covering 4 and closable 3, min(6, 3) gives a blank row of 3 lots;
  // rules covering 12 leave -2 and add no row.
  if (const long long remainder = std::min<long long>(quantity - covered, closable); remainder > 0) {
    CPLRow blank;
    blank.RealQty = static_cast<int>(remainder);
    blank.CloseType = 'T';
    blank.State = 1;
    blank.TickSize = tickSize;
    rows.push_back(blank);
  }
  return rows;
}
