// Parsing and reading the JSON texts peers send (the REST replies) with
// RapidJSON, read the way the program has always read them:
//  - numbers come out as the nearest double, as strtod gives them, so a
//    price reads to the last bit;
//  - a text that is not valid UTF-8 is no JSON, and so is a text with
//    anything but white space after its value;
//  - nesting depth is not bounded by the stack (the parser does not recurse);
//  - of a key repeated in one object the last value counts.
// A document's allocator owns every value in it: nothing read from a value
// may keep a pointer into it once the document is gone.
#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <cstring>
#include <string_view>

inline constexpr unsigned kJsonParseFlags =
    rapidjson::kParseFullPrecisionFlag | rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag;

// Parses the zero-terminated `text` into `document`; false when it is not
// one JSON value (the document is then null).
inline bool ParseJson(const char *text, rapidjson::Document &document) {
  document.Parse<kJsonParseFlags>(text);
  if (!document.HasParseError()) return true;
  document.SetNull();
  return false;
}

// The value of `key` in `object`, the last one when the key is repeated;
// null when `object` is not an object or has no such key.
inline const rapidjson::Value *JsonMember(const rapidjson::Value &object, const char *key) {
  if (!object.IsObject()) return nullptr;
  const size_t length = std::strlen(key);
  for (auto member = object.MemberEnd(); member != object.MemberBegin();) {
    --member;
    if (member->name.GetStringLength() == length && std::memcmp(member->name.GetString(), key, length) == 0)
      return &member->value;
  }
  return nullptr;
}

// The text of a string value, zero characters included.
inline std::string_view JsonText(const rapidjson::Value &text) {
  return {text.GetString(), static_cast<size_t>(text.GetStringLength())};
}

// Whether a number was written without fraction and exponent and fits 64
// bits, signed or unsigned (a longer one reads as a double).
inline bool IsJsonInteger(const rapidjson::Value &value) { return value.IsInt64() || value.IsUint64(); }

// A number converted to `T` the way a C++ cast converts the value as it was
// stored: a non-negative integer as unsigned 64 bits, a negative one as
// signed 64 bits, anything else as a double. The value must be a number.
template <class T>
T JsonNumberAs(const rapidjson::Value &number) {
  if (number.IsUint64()) return static_cast<T>(number.GetUint64());
  if (number.IsInt64()) return static_cast<T>(number.GetInt64());
  return static_cast<T>(number.GetDouble());
}
