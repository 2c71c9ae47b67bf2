// Feeds arbitrary JSON documents to the K-line data list's reply reader:
// any shape of "code" and "data", elements of any type, dates, times and
// numbers of any text. The list only grows, and only from readable
// elements.
//
// Input: the document's text; texts that are no JSON (or hold a zero byte,
// which no reply body does) are left out.
#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Utils/JsonDocument.h"
#include "Window/Adapter/KlineListMcAdapter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (std::memchr(data, 0, size) != nullptr) return 0;
  const std::string text(reinterpret_cast<const char *>(data), size);
  rapidjson::Document document;
  if (!ParseJson(text.c_str(), document)) return 0;
  auto *adapter = new CKlineListMcAdapter(nullptr);
  adapter->LoadJson(document);
  const int once = adapter->getCount();
  const rapidjson::Value *list = JsonMember(document, "data");
  const size_t elements = list != nullptr && list->IsArray() ? list->Size() : 0;
  if (once < 0 || static_cast<size_t>(once) > elements) __builtin_trap();
  adapter->LoadJson(document);  // a second reply adds the same bars again
  if (adapter->getCount() != 2 * once) __builtin_trap();
  adapter->Release();
  return 0;
}
