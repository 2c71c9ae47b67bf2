#include "Window/Adapter/ReplyFields.h"

#include "Utils/Encoding.h"
#include "Utils/JsonNumber.h"

#include <glog/logging.h>

#include <limits>

using nlohmann::json;

ReplyObjectReader::ReplyObjectReader(const json &object) : m_object(object) {
  if (!object.is_object()) m_failure = "not an object";
}

const json *ReplyObjectReader::Find(const char *key, bool mandatory) {
  if (!Ok()) return nullptr;
  auto it = m_object.find(key);
  if (it != m_object.end() && !(it->is_null() && !mandatory)) return &*it;
  if (mandatory) Fail(key);
  return nullptr;
}

void ReplyObjectReader::Fail(const char *key) {
  m_failure = std::string("key ") + key + " missing or of the wrong type";
}

void ReplyObjectReader::Text(const char *key, SOUI::SStringW &out) {
  const json *value = Find(key, true);
  if (value == nullptr) return;
  if (!value->is_string()) return Fail(key);
  out = SOUI::SStringW(Utf8ToWide(value->get_ref<const std::string &>()));
}

void ReplyObjectReader::Int(const char *key, int32_t &out) { ReadInt(key, Find(key, true), out); }

void ReplyObjectReader::Int64(const char *key, int64_t &out) {
  const json *value = Find(key, true);
  if (value == nullptr) return;
  const auto number = JsonInteger(*value, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
  if (!number) return Fail(key);
  out = *number;
}

void ReplyObjectReader::Real(const char *key, double &out) { ReadReal(key, Find(key, true), out); }

void ReplyObjectReader::OptionalInt(const char *key, int32_t &out) {
  if (!Ok()) return;
  out = 0;
  ReadInt(key, Find(key, false), out);
}

void ReplyObjectReader::OptionalReal(const char *key, double &out) {
  if (!Ok()) return;
  out = 0;
  ReadReal(key, Find(key, false), out);
}

void ReplyObjectReader::ReadInt(const char *key, const json *value, int32_t &out) {
  if (value == nullptr) return;
  const auto number = JsonInteger(*value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  if (!number) return Fail(key);
  out = static_cast<int32_t>(*number);
}

void ReplyObjectReader::ReadReal(const char *key, const json *value, double &out) {
  if (value == nullptr) return;
  if (!value->is_number()) return Fail(key);
  out = value->get<double>();
}

bool ForEachReplyElement(const json &reply, const char *what, const std::function<void(ReplyObjectReader &)> &read) {
  std::string failure;
  if (!reply.is_object() || !reply.contains("data")) {
    failure = "no \"data\"";
  } else if (const json &data = reply["data"]; !data.is_null() && !data.is_array()) {
    failure = "\"data\" is not an array";
  } else if (data.is_array()) {
    for (size_t i = 0; i < data.size() && failure.empty(); ++i) {
      ReplyObjectReader reader(data[i]);
      read(reader);
      if (!reader.Ok()) failure = "element " + std::to_string(i) + ": " + reader.Failure();
    }
  }
  if (failure.empty()) return true;
  LOG(ERROR) << what << " reply not taken: " << failure;
  return false;
}
