// Feeds arbitrary JSON documents to the K-line data list's reply reader:
// any shape of "code" and "data", elements of any type, dates, times and
// numbers of any text. The list only grows, and only from readable
// elements.
//
// Input: the document's text; texts that are no JSON are left out.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>

#include "Window/Adapter/KlineListMcAdapter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  nlohmann::json document = nlohmann::json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) return 0;
  auto *adapter = new CKlineListMcAdapter(nullptr);
  adapter->LoadJson(document);
  const int once = adapter->getCount();
  const auto elements = document.is_object() && document.contains("data") && document["data"].is_array()
                            ? document["data"].size()
                            : 0;
  if (once < 0 || static_cast<size_t>(once) > elements) __builtin_trap();
  adapter->LoadJson(document);  // a second reply adds the same bars again
  if (adapter->getCount() != 2 * once) __builtin_trap();
  adapter->Release();
  return 0;
}
