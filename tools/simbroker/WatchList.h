// Each account's watch list on the trading back-end: contracts added and
// deleted by the program ("/v1/user/option/add", "/del") and read back
// ("/v1/user/option/query") with each entry's contract number and code. An
// entry marked main follows its commodity's main contract.
//
// Not thread-safe: the back-end calls it under its lock.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Market.h"
#include "peers/http/HttpPeer.h"

namespace simbroker {

class WatchList {
 public:
  explicit WatchList(const Market &market) : m_market(market) {}

  peers::PeerReply Query(const std::string &account) const;
  // {"ExchangeNo", "CommodityNo", "CommodityType", "ContractNo", "IsMain"},
  // the contract by its code (as the program sends it) or its number;
  // adding an entry already there changes nothing.
  peers::PeerReply Add(const std::string &account, const nlohmann::json &body);
  // {"Options": [entries as Add takes them]}.
  peers::PeerReply Delete(const std::string &account, const nlohmann::json &body);

 private:
  struct Entry {
    const Contract *contract;
    bool main;
    bool operator==(const Entry &other) const { return contract == other.contract && main == other.main; }
  };
  // The entry a body names; false for an unknown contract.
  bool EntryOf(const nlohmann::json &body, Entry *entry) const;

  const Market &m_market;
  std::map<std::string, std::vector<Entry>> m_entries;  // account -> entries in the order added
};

}  // namespace simbroker
