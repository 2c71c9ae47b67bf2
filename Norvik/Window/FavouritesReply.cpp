#include "Window/FavouritesReply.h"

#include "Utils/Encoding.h"
#include "Utils/JsonNumber.h"

#include <cstdint>
#include <limits>
#include <string>

using nlohmann::json;

namespace {

// The text under `key` of `object`, or nothing when it is missing or not a text.
std::optional<std::wstring> TextOf(const json &object, const char *key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return Utf8ToWide(it->get_ref<const std::string &>());
}

std::optional<CFavouriteEntry> ReadEntry(const json &element) {
  if (!element.is_object()) return std::nullopt;
  const auto type = element.find("CommodityType");
  const auto isMain = element.find("IsMain");
  const auto contracts = element.find("Contracts");
  if (type == element.end() || isMain == element.end() || !isMain->is_boolean() || contracts == element.end() ||
      !contracts->is_object())
    return std::nullopt;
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
  entry.row.m_contractNo = std::move(*contractCode);
  entry.row.m_isMain = isMain->get<bool>() ? 1 : 0;
  entry.contractNo = SOUI::SStringW(std::move(*contractNo));
  return entry;
}

}  // namespace

std::optional<std::vector<CFavouriteEntry>> ReadFavouriteEntries(const json &reply) {
  if (!reply.is_object()) return std::nullopt;
  const auto data = reply.find("data");
  if (data == reply.end() || !data->is_array()) return std::nullopt;
  std::vector<CFavouriteEntry> entries;
  entries.reserve(data->size());
  for (const json &element : *data) {
    if (auto entry = ReadEntry(element)) entries.push_back(std::move(*entry));
  }
  return entries;
}
