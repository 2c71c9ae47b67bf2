/*
 * Keeps a list of watched contracts for each account in the order they were added. Add and Delete
 * both resolve a request through EntryOf, so the same contract is recognised whether it is named
 * by number or by code. Query turns the stored entries back into rows.
 */
#include "WatchList.h"

#include <algorithm>

#include "Replies.h"

namespace simbroker {

using nlohmann::json;

// "IsMain" may come as a boolean or as a number, where nonzero means true. On false the entry's
// contract is null and must not be stored.
bool WatchList::EntryOf(const json &body, Entry *entry) const {
  auto main = body.find("IsMain");
  entry->main = main != body.end() && ((main->is_boolean() && main->get<bool>()) ||
                                       (main->is_number() && main->get<double>() != 0));
  json key = body;
  if (entry->main) key["ContractNo"] = "0000";
  entry->contract = m_market.Find(ContractKey(key));
  // A main entry stops here, found or not; the search by code is for single contracts.
  if (entry->contract != nullptr || entry->main) return entry->contract != nullptr;
  // The program names the contract by its code ("m2709"); the key wants its
  // number, and the code must belong to the commodity named.
  const std::string code = TextMember(body, "ContractNo");
  const std::string commodity = TextMember(body, "CommodityNo");
  for (const Contract &contract : m_market.Contracts()) {
    if (contract.code != code || m_market.CommodityOf(contract).no != commodity) continue;
    key["ContractNo"] = contract.no;
    entry->contract = m_market.Find(ContractKey(key));
    break;
  }
  return entry->contract != nullptr;
}

peers::PeerReply WatchList::Query(const std::string &account) const {
  json data = json::array();
  auto it = m_entries.find(account);
  // An account that has added nothing gets an empty array.
  if (it == m_entries.end()) return Success(data);
  for (const Entry &e : it->second) {
    const Commodity &m = m_market.CommodityOf(*e.contract);
    data.push_back({{"ExchangeNo", m.exchangeNo},
                    {"CommodityType", static_cast<int>(m.type)},
                    {"CommodityNo", m.no},
                    {"IsMain", e.main},
                    {"Contracts", {{"ContractNo", e.contract->no}, {"ContractCode", e.contract->code}}}});
  }
  return Success(data);
}

peers::PeerReply WatchList::Add(const std::string &account, const json &body) {
  Entry entry;
  if (!EntryOf(body, &entry)) return JsonReply(kUnknownContract, "合约不存在");
  std::vector<Entry> &entries = m_entries[account];
  // Adding an entry twice succeeds but keeps one copy in its old place.
  if (std::find(entries.begin(), entries.end(), entry) == entries.end()) entries.push_back(entry);
  return Success(nullptr);
}

peers::PeerReply WatchList::Delete(const std::string &account, const json &body) {
  auto options = body.find("Options");
  if (options == body.end() || !options->is_array()) return JsonReply(kBadRequest, "请求格式错误");
  std::vector<Entry> &entries = m_entries[account];
  for (const json &option : *options) {
    Entry entry;
    // Options are taken in order, so those before a refused one are already deleted.
    if (!option.is_object() || !EntryOf(option, &entry)) return JsonReply(kUnknownContract, "合约不存在");
    // Deleting an entry that is not in the list changes nothing and still succeeds.
    std::erase(entries, entry);
  }
  return Success(nullptr);
}

}  // namespace simbroker
