// Shared pieces of the quote tests: gzip bodies as the quote server sends
// them, a capture of the program log, and contracts built without a
// database.
#pragma once

#include <glog/logging.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "Common/MarketModel.h"
#include "peers/Gzip.h"

// One gzip member holding `bytes`.
using peers::Gzip;

// Every program-log line (severity and text) while installed.
class LogCapture : public google::LogSink {
 public:
  LogCapture() { google::AddLogSink(this); }
  ~LogCapture() override { google::RemoveLogSink(this); }
  void send(google::LogSeverity severity, const char *, const char *, int, const google::LogMessageTime &,
            const char *message, size_t length) override {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.emplace_back(severity, std::string(message, length));
  }
  std::vector<std::pair<google::LogSeverity, std::string>> Lines() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
  }
  bool Has(google::LogSeverity severity, const std::string &text) {
    for (auto &[s, line] : Lines())
      if (s == severity && line == text) return true;
    return false;
  }

 private:
  std::mutex m_mutex;
  std::vector<std::pair<google::LogSeverity, std::string>> m_lines;
};

inline CContractInfo ContractInfo(int64_t id, const wchar_t *exchange, wchar_t type, const wchar_t *commodity,
                                  const wchar_t *contract) {
  CContractInfo info;
  info.m_contractId = id;
  info.m_commodity.m_exchange.m_exchangeNo = exchange;
  info.m_commodity.m_commodityType = type;
  info.m_commodity.m_commodityNo = commodity;
  info.m_contractNo = contract;
  return info;
}

// Puts a contract into the market tree (creating its exchange and commodity
// nodes) and returns it.
inline CContract *AddToTree(const CContractInfo &info) {
  const CCommodityInfo &commodityInfo = info.m_commodity;
  auto exchange = MarketTree.try_emplace(commodityInfo.m_exchange.m_exchangeNo, commodityInfo.m_exchange).first;
  auto commodity = exchange->second.m_commodities.try_emplace(commodityInfo.m_commodityNo, commodityInfo).first;
  return &commodity->second.m_contracts.try_emplace(info.m_contractNo, CContract(info)).first->second;
}
