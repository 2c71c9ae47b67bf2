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
#include <rapidjson/encodedstream.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

namespace json_internal {

// Numbers are taken from the parser as text and converted here. RapidJSON's
// own conversions (release 1.1) either miss the nearest double now and then
// (the normal one) or read past the digits they keep on long runs of digits
// (the full-precision one); std::from_chars gives the nearest double.
class NumberTextReader {
 public:
  explicit NumberTextReader(rapidjson::Document &document) : m_document(document) {}

  bool RawNumber(const char *text, rapidjson::SizeType length, bool) {
    const char *end = text + length;
    if (std::find_if(text, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) == end) {
      if (*text == '-') {
        int64_t value;
        if (std::from_chars(text, end, value).ec == std::errc()) return m_document.Int64(value);
      } else {
        uint64_t value;
        if (std::from_chars(text, end, value).ec == std::errc()) return m_document.Uint64(value);
      }
      // An integer beyond 64 bits reads as a double.
    }
    double value;
    const auto [stop, error] = std::from_chars(text, end, value);
    if (error == std::errc::result_out_of_range) return ReadOutOfRange(text, length);
    return error == std::errc() && stop == end && m_document.Double(value);
  }

  // The rest as the document takes it.
  bool Null() { return m_document.Null(); }
  bool Bool(bool value) { return m_document.Bool(value); }
  bool Int(int value) { return m_document.Int(value); }
  bool Uint(unsigned value) { return m_document.Uint(value); }
  bool Int64(int64_t value) { return m_document.Int64(value); }
  bool Uint64(uint64_t value) { return m_document.Uint64(value); }
  bool Double(double value) { return m_document.Double(value); }
  bool String(const char *text, rapidjson::SizeType length, bool copy) {
    return m_document.String(text, length, copy);
  }
  bool Key(const char *text, rapidjson::SizeType length, bool copy) { return m_document.Key(text, length, copy); }
  bool StartObject() { return m_document.StartObject(); }
  bool EndObject(rapidjson::SizeType members) { return m_document.EndObject(members); }
  bool StartArray() { return m_document.StartArray(); }
  bool EndArray(rapidjson::SizeType elements) { return m_document.EndArray(elements); }

 private:
  // A value too small for a double reads as zero, as strtod gives it; one too
  // large is no number.
  bool ReadOutOfRange(const char *text, rapidjson::SizeType length) {
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    const std::string copy(text, length);
    const double value = strtod_l(copy.c_str(), nullptr, c_locale);
    return std::isfinite(value) && m_document.Double(value);
  }

  rapidjson::Document &m_document;
};

}  // namespace json_internal

inline constexpr unsigned kJsonParseFlags =
    rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag;

// Parses the zero-terminated `text` into `document`; false when it is not
// one JSON value (the document is then null). The parse is bounded by the
// text's length: over a zero-terminated stream RapidJSON's UTF-8 check reads
// all the bytes a multi-byte sequence announces, past the terminator when a
// text ends in a cut-off sequence.
inline bool ParseJson(const char *text, rapidjson::Document &document) {
  bool parsed = false;
  auto parse = [&](rapidjson::Document &target) {
    rapidjson::MemoryStream bytes(text, std::strlen(text));
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> input(bytes);
    json_internal::NumberTextReader reader(target);
    parsed = !rapidjson::Reader().Parse<kJsonParseFlags>(input, reader).IsError();
    return parsed;
  };
  document.Populate(parse);
  if (!parsed) document.SetNull();
  return parsed;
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
