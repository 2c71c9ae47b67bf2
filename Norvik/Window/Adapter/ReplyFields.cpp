/*
 * Reads typed fields out of reply objects and walks the "data" array of a reply. A reader
 * remembers its first failure and turns later reads into no-ops, so callers can list their fields
 * without testing each one. The walk makes one reader per element, stops at the first that failed
 * and logs the reason once. Elements before it have already been handed to the callback, so a
 * caller wanting all or nothing must collect them aside.
 */
#include "Window/Adapter/ReplyFields.h"

#include "Utils/Encoding.h"
#include "Utils/JsonDocument.h"
#include "Utils/JsonNumber.h"

#include <glog/logging.h>

#include <limits>

using rapidjson::Value;

ReplyObjectReader::ReplyObjectReader(const Value &object) : m_object(object) {
  if (!object.IsObject()) m_failure = "not an object";
}

const Value *ReplyObjectReader::Find(const char *key, bool mandatory) {
  if (!Ok()) return nullptr;
  const Value *value = JsonMember(m_object, key);
  // Null is treated as absent only for optional keys; for a mandatory key it is returned and then
  // fails the caller's type check.
  if (value != nullptr && !(value->IsNull() && !mandatory)) return value;
  if (mandatory) Fail(key);
  return nullptr;
}

void ReplyObjectReader::Fail(const char *key) {
  m_failure = std::string("key ") + key + " missing or of the wrong type";
}

void ReplyObjectReader::Text(const char *key, SOUI::SStringW &out) {
  const Value *value = Find(key, true);
  if (value == nullptr) return;
  if (!value->IsString()) return Fail(key);
  out = SOUI::SStringW(Utf8ToWide(value->GetString()));
}

void ReplyObjectReader::Int(const char *key, int32_t &out) { ReadInt(key, Find(key, true), out); }

void ReplyObjectReader::Int64(const char *key, int64_t &out) {
  const Value *value = Find(key, true);
  if (value == nullptr) return;
  // The full 64-bit range is passed, so only a value JsonInteger cannot give as such an integer
  // fails.
  const auto number = JsonInteger(*value, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
  if (!number) return Fail(key);
  out = *number;
}

void ReplyObjectReader::Real(const char *key, double &out) { ReadReal(key, Find(key, true), out); }

void ReplyObjectReader::OptionalInt(const char *key, int32_t &out) {
  if (!Ok()) return;
  // Zeroing first makes an absent or null key overwrite whatever the field held; after an earlier
  // failure the field is left alone.
  out = 0;
  ReadInt(key, Find(key, false), out);
}

void ReplyObjectReader::OptionalReal(const char *key, double &out) {
  if (!Ok()) return;
  out = 0;
  ReadReal(key, Find(key, false), out);
}

void ReplyObjectReader::ReadInt(const char *key, const Value *value, int32_t &out) {
  if (value == nullptr) return;
  // The limits make the cast below lossless: 2147483647 passes, 2147483648 fails the element.
  const auto number = JsonInteger(*value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  if (!number) return Fail(key);
  out = static_cast<int32_t>(*number);
}

void ReplyObjectReader::ReadReal(const char *key, const Value *value, double &out) {
  if (value == nullptr) return;
  // Integers count as numbers too, so a price sent as 5 reads as 5.0.
  if (!value->IsNumber()) return Fail(key);
  out = value->GetDouble();
}

bool ForEachReplyElement(const Value &reply, const char *what, const std::function<void(ReplyObjectReader &)> &read) {
  std::string failure;
  const Value *data = JsonMember(reply, "data");
  // A missing "data" is a failure, whereas a null one falls through all branches and succeeds with
  // no elements.
  if (data == nullptr) {
    failure = "no \"data\"";
  } else if (!data->IsNull() && !data->IsArray()) {
    failure = "\"data\" is not an array";
  } else if (data->IsArray()) {
    for (rapidjson::SizeType i = 0; i < data->Size() && failure.empty(); ++i) {
      ReplyObjectReader reader((*data)[i]);
      read(reader);
      // Elements count from 0: a bad quantity in the third gives "element 2: key PositionQty
      // missing or of the wrong type".
      if (!reader.Ok()) failure = "element " + std::to_string(i) + ": " + reader.Failure();
    }
  }
  if (failure.empty()) return true;
  LOG(ERROR) << what << " reply not taken: " << failure;
  return false;
}
