// Feeds arbitrary JSON values to the stop-profit/stop-loss pop-up's reader
// of one reply element: objects with any keys and values of any type, and
// values that are no object at all. An element adds at most one row, and
// only when it is an object whose "State" is 1; a row it adds can be shown.
//
// Input: the value's text; texts that are no JSON are left out.
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "Window/Adapter/PLShowAdapter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  nlohmann::json element = nlohmann::json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
  if (element.is_discarded()) return 0;
  auto *adapter = new CPLShowAdapter();
  adapter->AddFromJson(element);
  const bool active = element.is_object() && element.contains("State") && element["State"].is_number() &&
                      std::trunc(element["State"].get<double>()) == 1;
  if (adapter->getCount() != (active ? 1 : 0)) __builtin_trap();
  // Each element of an array is one more reply element.
  if (element.is_array())
    for (const nlohmann::json &item : element) adapter->AddFromJson(item);
  if (adapter->getCount() < 0 || static_cast<size_t>(adapter->getCount()) > (element.is_array() ? element.size() : 1))
    __builtin_trap();
  adapter->Release();
  return 0;
}
