/*
 * Turns the back-end's parsed JSON reply into watch-list entries. ReadFavouriteEntries walks the
 * "data" array and hands each element to ReadEntry, which gives back a complete entry or nothing,
 * so a malformed element costs only itself. ReadEntry fetches its texts through TextOf, where a
 * missing key and a wrong JSON type look the same.
 */
#include "Window/FavouritesReply.h"

#include "Utils/Encoding.h"
#include "Utils/JsonDocument.h"
#include "Utils/JsonNumber.h"

#include <cstdint>
#include <limits>
#include <string>

using rapidjson::Value;

namespace {

// The text under `key` of `object`, or nothing when it is missing or not a text.
std::optional<std::wstring> TextOf(const Value &object, const char *key) {
  const Value *text = JsonMember(object, key);
  if (text == nullptr || !text->IsString()) return std::nullopt;
  return Utf8ToWide(text->GetString());
}

std::optional<CFavouriteEntry> ReadEntry(const Value &element) {
  if (!element.IsObject()) return std::nullopt;
  const Value *type = JsonMember(element, "CommodityType");
  const Value *isMain = JsonMember(element, "IsMain");
  const Value *contracts = JsonMember(element, "Contracts");
  if (type == nullptr || isMain == nullptr || !isMain->IsBool() || contracts == nullptr || !contracts->IsObject())
    return std::nullopt;
  // These bounds keep the cast to int32_t below lossless: 2147483648 yields nothing here and drops
  // the entry instead of wrapping to a negative type.
  const auto commodityType =
      JsonInteger(*type, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  auto exchangeNo = TextOf(element, "ExchangeNo");
  auto commodityNo = TextOf(element, "CommodityNo");
  auto contractNo = TextOf(*contracts, "ContractNo");
  auto contractCode = TextOf(*contracts, "ContractCode");
  if (!commodityType || !exchangeNo || !commodityNo || !contractNo || !contractCode) return std::nullopt;
  CFavouriteEntry entry;
  entry.row.m_exchangeNo = std::move(*exchangeNo);
  entry.row.m_commodityNo = std::move(*commodityNo);
  entry.row.m_commodityType = static_cast<int32_t>(*commodityType);
  // Both are texts, so exchanging contractCode and contractNo would still compile.
  entry.row.m_contractNo = std::move(*contractCode);
  entry.row.m_isMain = isMain->GetBool() ? 1 : 0;
  entry.contractNo = SOUI::SStringW(std::move(*contractNo));
  return entry;
}

}  // namespace

std::optional<std::vector<CFavouriteEntry>> ReadFavouriteEntries(const Value &reply) {
  const Value *data = JsonMember(reply, "data");
  if (data == nullptr || !data->IsArray()) return std::nullopt;
  std::vector<CFavouriteEntry> entries;
  // An upper bound, as elements may be skipped: 5 elements with 2 malformed reserve room for 5 and
  // return 3.
  entries.reserve(data->Size());
  for (const Value &element : data->GetArray()) {
    if (auto entry = ReadEntry(element)) entries.push_back(std::move(*entry));
  }
  return entries;
}
