// Reading the objects of a trade back-end reply whose keys are mandatory:
// the positions reply and the stop-profit/stop-loss query reply. A reply
// that cannot be read whole is refused whole, so that what it would replace
// stays as it was.
//
// Rules: a mandatory key must be present with a value of its type (a text,
// any JSON number, an integer that fits 32 bits; an integer's fraction is
// cut toward zero). An optional number reads 0 when it is absent or null.
// Texts are UTF-8 and come out as wide text.
#pragma once

#include "soui/SString.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class ReplyObjectReader {
 public:
  // `object` must outlive the reader. A value that is not an object fails
  // at once.
  explicit ReplyObjectReader(const rapidjson::Value &object);

  // Each reads `key` into `out`; after the first failure nothing is read
  // and `out` stays as it was.
  void Text(const char *key, SOUI::SStringW &out);
  void Int(const char *key, int32_t &out);
  // An integer of the full 64-bit range (the back-end's record ids).
  void Int64(const char *key, int64_t &out);
  void Real(const char *key, double &out);
  void OptionalInt(const char *key, int32_t &out);
  void OptionalReal(const char *key, double &out);

  bool Ok() const { return m_failure.empty(); }
  // What failed, for the log: "key X missing or of the wrong type", or
  // "not an object"; empty while Ok.
  const std::string &Failure() const { return m_failure; }

 private:
  // The value under `key` when it is there and the reader has not failed;
  // null otherwise, failing when the key is mandatory.
  const rapidjson::Value *Find(const char *key, bool mandatory);
  void Fail(const char *key);
  void ReadInt(const char *key, const rapidjson::Value *value, int32_t &out);
  void ReadReal(const char *key, const rapidjson::Value *value, double &out);

  const rapidjson::Value &m_object;
  std::string m_failure;
};

// Reads one T per element of the reply's "data" (an array; null for none)
// with `read(reader, row)` into `rows`, in order. False when "data" is
// missing or of another type or an element does not read whole: `rows` is
// then empty and one error log line says "<what> reply not taken" and why.
bool ForEachReplyElement(const rapidjson::Value &reply, const char *what,
                         const std::function<void(ReplyObjectReader &)> &read);
template <class T, class Read>
bool ReadReplyElements(const rapidjson::Value &reply, const char *what, Read read, std::vector<T> &rows) {
  rows.clear();
  const bool whole = ForEachReplyElement(reply, what, [&](ReplyObjectReader &reader) {
    T row;
    read(reader, row);
    rows.push_back(std::move(row));
  });
  if (!whole) rows.clear();
  return whole;
}
