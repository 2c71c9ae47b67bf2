// The start-up screen's handling of one exchange's contracts: a reply of 500
// commodities with 5,000 contracts parsed and stored in one transaction into
// the emptied code tables (target: under 100 ms).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Utils/DBManager.h"
#include "Utils/ProgramPath.h"
#include "Window/LoginDlgReplies.h"

namespace {

constexpr int kCommodities = 500;
constexpr int kContractsPerCommodity = 10;

// Builds the reply as text. Contract ids run on across commodities: commodity 1 has 1 to 10,
// commodity 500 has 4991 to 5000.
std::string ContractsReply() {
  std::string data;
  int contractId = 1;
  for (int c = 1; c <= kCommodities; ++c) {
    if (!data.empty()) data += ",";
    const std::string id = std::to_string(c);
    // TradeTime is a JSON text inside a JSON string. In the raw literal the backslashes stay as
    // written, so the parser also has escaped quotes to undo.
    data += R"({"ID":)" + id + R"(,"CommodityId":)" + id + R"(,"ExchangeNo":"SHFE","CommodityType":70,"CommodityNo":"c)" +
            id + R"(","ShortName":"品种)" + id + R"(","CommodityEngName":"Commodity","TradeCurrency":"CNY",)"
            R"("ContractSize":10,"OpenCloseMode":1,"StrikePriceTimes":1,"CommodityTickSize":0.5,)"
            R"("TradeTime":"[{\"Start\":\"09:00\",\"End\":\"10:15\"}]","MfContract":0,"UpdateTime":"2024-01-01",)"
            R"("UpdataStatus":0,"OrderNum":1,"Contracts":[)";
    for (int k = 0; k < kContractsPerCommodity; ++k, ++contractId) {
      if (k > 0) data += ",";
      // For commodity 7 and k = 3 the code is c7243 and the ContractNo 243. The number recurs
      // under every commodity; only the Id is unique in the whole reply.
      data += R"({"Id":)" + std::to_string(contractId) + R"(,"Commodity":)" + id + R"(,"ContractCode":"c)" + id + "24" +
              std::to_string(k) + R"(","ContractExpDate":"2024-12-15","ContractName":"合约","ShortName":"短名",)"
              R"("ContractNo":"24)" + std::to_string(k) + R"(","ContractType":1,"FirstNoticeDate":"2024-12-01",)"
              R"("LastTradeDate":"2024-12-15","PreClose":3500,"TrCount":0,"UpdataStatus":0,"UpdateTime":"2024-01-01"})";
    }
    data += "]}";
  }
  return R"({"code":0,"msg":"ok","data":[)" + data + "]}";
}

void BM_StoreOneExchangeReply(benchmark::State &state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "norvik-login-bench-XXXXXX").string();
  // mkdtemp replaces the X's in place, so afterwards pattern holds the name of the folder it
  // created.
  if (!mkdtemp(pattern.data())) {
    state.SkipWithError("no scratch folder");
    return;
  }
  const std::string folder = pattern + "/";
  // The program path is moved into the scratch folder before the database is opened, and changed
  // again only after it is closed.
  OverrideProgramFilePath(std::wstring(folder.begin(), folder.end()) + L"Norvik");
  if (DBOpen() != 1) {
    state.SkipWithError("no database");
    return;
  }
  // Built once, ahead of the loop, so that composing the text is not measured.
  const std::string body = ContractsReply();
  for (auto _ : state) {
    // Emptying the tables is not timed, but has to happen each round: otherwise later rounds would
    // store over the rows of the one before.
    state.PauseTiming();
    DBClearCodeTable();
    state.ResumeTiming();
    std::vector<CCommodityReply> commodities;
    const LoginReply reply = ReadLoginReply(body.c_str());
    // Storing is tried only if the commodities were read. A failure leaves the loop by break, so
    // the clean-up below still runs.
    if (!ReadCommodities(reply.data, &commodities) || !StoreCommodities(commodities)) {
      state.SkipWithError("reply not stored");
      break;
    }
  }
  // The database is closed before its folder is removed.
  DBClose();
  OverrideProgramFilePath(L"");
  // With an error code remove_all reports a failure instead of throwing, and a leftover folder
  // does not spoil the result.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(BM_StoreOneExchangeReply)->Unit(benchmark::kMillisecond);

}  // namespace
