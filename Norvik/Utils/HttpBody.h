// Internal to the endpoint builders: the compact JSON body writer and the
// posting steps the builders share.
#pragma once

#include "Utils/Encoding.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <string>

// Writes one compact JSON object, keys in call order. Wide texts become UTF-8
// strings; doubles keep a trailing ".0" when whole.
class HttpBody {
 public:
  HttpBody() : m_writer(m_buffer) { m_writer.StartObject(); }

  HttpBody &String(const char *key, const std::wstring &value) {
    m_writer.Key(key);
    const std::string utf8 = WideToUtf8(value);
    m_writer.String(utf8.data(), static_cast<rapidjson::SizeType>(utf8.size()));
    return *this;
  }
  HttpBody &String(const char *key, const char *utf8) {
    m_writer.Key(key);
    m_writer.String(utf8);
    return *this;
  }
  HttpBody &Int(const char *key, int value) {
    m_writer.Key(key);
    m_writer.Int(value);
    return *this;
  }
  HttpBody &Int64(const char *key, int64_t value) {
    m_writer.Key(key);
    m_writer.Int64(value);
    return *this;
  }
  HttpBody &Double(const char *key, double value) {
    m_writer.Key(key);
    m_writer.Double(value);
    return *this;
  }
  HttpBody &Bool(const char *key, bool value) {
    m_writer.Key(key);
    m_writer.Bool(value);
    return *this;
  }
  // Opens an array member holding objects; each StartObject/EndObject pair
  // writes one element, EndArray closes it.
  HttpBody &StartArray(const char *key) {
    m_writer.Key(key);
    m_writer.StartArray();
    return *this;
  }
  HttpBody &StartObject() {
    m_writer.StartObject();
    return *this;
  }
  HttpBody &EndObject() {
    m_writer.EndObject();
    return *this;
  }
  HttpBody &EndArray() {
    m_writer.EndArray();
    return *this;
  }

  // Closes the outer object and returns the text.
  std::string Text() {
    m_writer.EndObject();
    return std::string(m_buffer.GetString(), m_buffer.GetSize());
  }

 private:
  rapidjson::StringBuffer m_buffer;
  rapidjson::Writer<rapidjson::StringBuffer> m_writer;
};

// The header line that carries the session token.
std::string AuthorizationLine(const std::wstring &token);

// Posts the envelope of `body` for `path` to `baseAddress` + `path`.
std::string PostEnveloped(const std::wstring &baseAddress, const char *path, const std::string &header,
                          const std::string &body);
