// The code-table reload: 20,000 contracts written inside one DBBegin/DBCommit
// bracket into a fresh data.db (target: under 200 ms per reload), and the
// contract lookup behind every order.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Utils/DBManager.h"
#include "Utils/ProgramPath.h"

namespace {

constexpr int kContracts = 20000;
// Gives 20,000 / 40 = 500 commodities.
constexpr int kContractsPerCommodity = 40;

// data.db in a scratch folder, open for the benchmark's life.
class ScratchDatabase {
 public:
  // mkdtemp writes the final name into pattern itself. If it fails, m_folder stays empty and
  // m_open false, which the benchmarks check through IsOpen. The program path is overridden before
  // DBOpen so that data.db lands in the scratch folder.
  ScratchDatabase() {
    std::string pattern = (std::filesystem::temp_directory_path() / "norvik-db-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    m_folder = pattern + "/";
    const std::wstring folder(m_folder.begin(), m_folder.end());
    OverrideProgramFilePath(folder + L"Norvik");
    m_open = DBOpen() == 1;
  }
  // The database is closed before its folder is removed. The empty check covers a failed mkdtemp,
  // and the error_code overload keeps a failed removal from throwing out of the destructor.
  ~ScratchDatabase() {
    DBClose();
    OverrideProgramFilePath(L"");
    std::error_code ignored;
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
  }
  bool IsOpen() const { return m_open; }

 private:
  std::string m_folder;
  bool m_open = false;
};

// Ids run from 100000 without gaps, which the lookup benchmark relies on. For i = 45 the id is
// 100045, the commodity 1 + 45 / 40 = 2, the number 2401 + 5 = 2406 and the code c22406.
std::vector<CContractRecord> MakeContracts() {
  std::vector<CContractRecord> contracts;
  for (int i = 0; i < kContracts; ++i) {
    CContractRecord record;
    record.m_id = 100000 + i;
    record.m_commodity = 1 + i / kContractsPerCommodity;
    record.m_contractNo = std::to_wstring(2401 + i % kContractsPerCommodity);
    record.m_contractCode = L"c" + std::to_wstring(record.m_commodity) + record.m_contractNo;
    record.m_contractName = L"合约" + record.m_contractCode;
    record.m_expiryDate = L"20240115";
    record.m_firstNoticeDate = L"20240102";
    record.m_lastTradeDate = L"20240114";
    record.m_preClose = 3500 + i;
    record.m_updateTime = L"2024-01-01 08:00:00";
    contracts.push_back(std::move(record));
  }
  return contracts;
}

// Ids 1 to 500 match the m_commodity values from MakeContracts, and the main contract is the first
// of each block of 40: commodity 2 points to 100040.
void LoadCommodities() {
  DBBegin();
  for (int c = 1; c <= kContracts / kContractsPerCommodity; ++c) {
    CCategoryRecord commodity;
    commodity.m_id = c;
    commodity.m_commodityId = c;
    commodity.m_exchangeNo = L"EX";
    commodity.m_commodityType = 'F';
    commodity.m_commodityNo = L"C" + std::to_wstring(c);
    commodity.m_tickSize = 0.5;
    commodity.m_mainContractId = 100000 + (c - 1) * kContractsPerCommodity;
    DBInsertCategory(commodity);
  }
  DBCommit();
}

void BM_ReloadContracts(benchmark::State &state) {
  ScratchDatabase database;
  if (!database.IsOpen()) {
    state.SkipWithError("cannot open data.db");
    return;
  }
  const std::vector<CContractRecord> contracts = MakeContracts();
  // The same ids are inserted in each iteration, so the table is emptied first, with the clock
  // stopped to keep the clearing out of the reload time.
  for (auto _ : state) {
    state.PauseTiming();
    DBClearCodeTable();
    state.ResumeTiming();
    DBBegin();
    for (const CContractRecord &contract : contracts) DBInsertContract(contract);
    DBCommit();
  }
  state.SetItemsProcessed(state.iterations() * kContracts);
}
BENCHMARK(BM_ReloadContracts)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ContractDetailById(benchmark::State &state) {
  ScratchDatabase database;
  if (!database.IsOpen()) {
    state.SkipWithError("cannot open data.db");
    return;
  }
  LoadCommodities();
  const std::vector<CContractRecord> contracts = MakeContracts();
  DBBegin();
  for (const CContractRecord &contract : contracts) DBInsertContract(contract);
  DBCommit();
  int64_t next = 0;
  for (auto _ : state) {
    CContractDetailRecord detail;
    benchmark::DoNotOptimize(DBSelectContractDetailById(100000 + next, detail));
    // 7919 shares no factor with 20,000, so the walk hits each contract once before it repeats, in
    // scattered order: 0, 7919, 15838, 3757 and so on.
    next = (next + 7919) % kContracts;
  }
}
BENCHMARK(BM_ContractDetailById)->Unit(benchmark::kMicrosecond);

}  // namespace
