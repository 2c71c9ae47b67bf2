// Feeds arbitrary JSON values, as the "data" of a successful query reply,
// to the stop-profit/stop-loss dialog's reader, for positions of several
// sizes. It never fails; the rows are the objects of an array "data" and at
// most one blank row, which covers exactly what the rules leave of the
// position; a rule's whole-number "Id" is kept whole (64 bits).
//
// Input: the value's text; texts that are no JSON are left out.
#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Utils/JsonDocument.h"
#include "Window/PLSettingsReply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (std::memchr(data, 0, size) != nullptr) return 0;
  const std::string text(reinterpret_cast<const char *>(data), size);
  rapidjson::Document value;
  if (!ParseJson(text.c_str(), value)) return 0;
  size_t objects = 0;
  if (value.IsArray())
    for (const rapidjson::Value &element : value.GetArray()) objects += element.IsObject() ? 1 : 0;
  // The reply {"code": 0, "data": value}, with a copy of `value`.
  rapidjson::Document reply(rapidjson::kObjectType);
  reply.AddMember("code", 0, reply.GetAllocator());
  reply.AddMember("data", rapidjson::Value(value, reply.GetAllocator()), reply.GetAllocator());
  const rapidjson::Value &copied = reply["data"];
  for (int quantity : {0, 1, 5, 2147483647}) {
    const std::vector<CPLRow> rows = ReadPLSettingsRows(reply, quantity, quantity, 0.5);
    if (rows.size() < objects || rows.size() > objects + 1) __builtin_trap();
    long long covered = 0;
    for (size_t i = 0; i < objects; ++i) covered += rows[i].RealQty;
    size_t i = 0;
    for (rapidjson::SizeType at = 0; copied.IsArray() && at < copied.Size(); ++at) {
      const rapidjson::Value &element = copied[at];
      if (!element.IsObject()) continue;
      const rapidjson::Value *id = JsonMember(element, "Id");
      if (id != nullptr && id->IsInt64() && rows[i].Id != id->GetInt64()) __builtin_trap();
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
