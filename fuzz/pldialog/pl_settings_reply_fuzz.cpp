// Feeds arbitrary JSON values, as the "data" of a successful query reply,
// to the stop-profit/stop-loss dialog's reader, for positions of several
// sizes. It never fails; the rows are the objects of an array "data" and at
// most one blank row, which covers exactly what the rules leave of the
// position; a rule's whole-number "Id" is kept whole (64 bits).
//
// Input: the value's text; texts that are no JSON are left out.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>

#include "Window/PLSettingsReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  nlohmann::json value = nlohmann::json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return 0;
  size_t objects = 0;
  if (value.is_array())
    for (const nlohmann::json &element : value) objects += element.is_object() ? 1 : 0;
  const nlohmann::json reply = {{"code", 0}, {"data", value}};
  for (int quantity : {0, 1, 5, 2147483647}) {
    const std::vector<CPLRow> rows = ReadPLSettingsRows(reply, quantity, 0.5);
    if (rows.size() < objects || rows.size() > objects + 1) __builtin_trap();
    long long covered = 0;
    for (size_t i = 0; i < objects; ++i) covered += rows[i].RealQty;
    size_t i = 0;
    for (const nlohmann::json &element : value.is_array() ? value : nlohmann::json::array()) {
      if (!element.is_object()) continue;
      const auto id = element.find("Id");
      if (id != element.end() && id->is_number_integer() &&
          (!id->is_number_unsigned() || id->get<unsigned long long>() <= INT64_MAX) &&
          rows[i].Id != id->get<long long>())
        __builtin_trap();
      ++i;
    }
    if (rows.size() == objects + 1) {
      const CPLRow &blank = rows.back();
      if (blank.Id != 0 || blank.State != 1 || blank.CloseType != 'T' || blank.RealQty != quantity - covered)
        __builtin_trap();
    } else if (quantity - covered > 0) {
      __builtin_trap();
    }
  }
  return 0;
}
