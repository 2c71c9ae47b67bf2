// Feeds arbitrary JSON values to the stop-profit/stop-loss pop-up's reader
// of one reply element: objects with any keys and values of any type, and
// values that are no object at all. An element adds at most one row, and
// only when it is an object whose "State" is 1; a row it adds can be shown.
//
// Input: the value's text; texts that are no JSON are left out.
#include <rapidjson/document.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Utils/JsonDocument.h"
#include "Window/Adapter/PLShowAdapter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (std::memchr(data, 0, size) != nullptr) return 0;
  const std::string text(reinterpret_cast<const char *>(data), size);
  rapidjson::Document element;
  if (!ParseJson(text.c_str(), element)) return 0;
  auto *adapter = new CPLShowAdapter();
  adapter->AddFromJson(element);
  const rapidjson::Value *state = JsonMember(element, "State");
  const bool active = state != nullptr && state->IsNumber() && std::trunc(state->GetDouble()) == 1;
  if (adapter->getCount() != (active ? 1 : 0)) __builtin_trap();
  // Each element of an array is one more reply element.
  if (element.IsArray())
    for (const rapidjson::Value &item : element.GetArray()) adapter->AddFromJson(item);
  if (adapter->getCount() < 0 || static_cast<size_t>(adapter->getCount()) > (element.IsArray() ? element.Size() : 1))
    __builtin_trap();
  adapter->Release();
  return 0;
}
