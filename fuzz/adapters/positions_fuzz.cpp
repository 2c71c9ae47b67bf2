// Feeds arbitrary JSON documents to the three readers of the trade
// back-end's position replies: LoadPositionsJson, the stop rules of
// CHoldsMcAdapter::ApplyStopProfitLoss and CPositionDetailAdapter::LoadJson.
// Each either takes the document whole (one record per element of "data")
// or leaves what it holds exactly as it was; grouping what was taken never
// fails.
//
// Input: the document's text; texts that are no JSON are left out.
#include <glog/logging.h>
#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "Utils/JsonDocument.h"
#include "Window/Adapter/HoldsMcAdapter.h"
#include "Window/Adapter/PositionDetailAdapter.h"

namespace {

size_t Elements(const rapidjson::Value &document) {
  const rapidjson::Value *list = JsonMember(document, "data");
  return list != nullptr && list->IsArray() ? list->Size() : 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  FLAGS_minloglevel = google::GLOG_FATAL;  // each refused reply logs a line
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (std::memchr(data, 0, size) != nullptr) return 0;
  const std::string text(reinterpret_cast<const char *>(data), size);
  rapidjson::Document document;
  if (!ParseJson(text.c_str(), document)) return 0;
  const size_t elements = Elements(document);

  CPositionRecord sentinel;
  sentinel.PositionNo = L"sentinel";
  PositionList = {sentinel};
  LoadPositionsJson(document);
  const bool taken = !(PositionList.size() == 1 && PositionList[0].PositionNo == L"sentinel");
  if (taken && PositionList.size() != elements) __builtin_trap();

  auto *holds = new CHoldsMcAdapter();
  holds->Rebuild();
  if (static_cast<size_t>(holds->getCount()) > PositionList.size()) __builtin_trap();
  holds->ApplyStopProfitLoss(document);
  if (holds->GetStopSettingsOfContract(L"", 0, L"", L"").size() > elements) __builtin_trap();
  holds->Release();

  auto *detail = new CPositionDetailAdapter();
  PositionPush held;
  held.PositionNo = L"held";
  held.PositionQty = 1;
  detail->OnPositionUpdate(held);
  detail->LoadJson(document);
  if (detail->getCount() != 1 && static_cast<size_t>(detail->getCount()) != elements) __builtin_trap();
  detail->Release();
  PositionList.clear();
  return 0;
}
