// One floating-profit push into a positions table of 1,000 position numbers
// in 200 groups (contract and side): OnPositionFloat with its search by
// position number, its information log line (to a log file, as in the
// program) and the regroup of the whole list, as the main window runs it
// for every floating-profit push. Goal: under 1 ms per push.
#include <benchmark/benchmark.h>

#include "support/bench_log_folder.h"

#include "Window/Adapter/HoldsMcAdapter.h"

#include <string>

using namespace SOUI;

namespace {

constexpr int kPositions = 1000;
constexpr int kGroups = 200;

CPositionRecord Position(int number) {
  const int group = number % kGroups;
  CPositionRecord p;
  p.PositionNo.Format(L"P%06d", number);
  p.Key.ExchangeNo = group % 2 ? L"SHFE" : L"DCE";
  p.Key.CommodityType = 'F';
  p.Key.CommodityNo.Format(L"c%02d", group / 4);
  p.Key.ContractNo.Format(L"21%02d", group / 2 % 2 + 1);
  p.Key.MatchSide = group % 4 < 2 ? 'B' : 'S';
  p.Key.CommodityTickSize = 0.5;
  p.Key.ContractCode = p.Key.CommodityNo + p.Key.ContractNo;
  p.Key.ContractName = L"沪铜" + p.Key.ContractNo;
  p.PositionPrice = 3500 + number % 17;
  p.PositionQty = 1 + number % 5;
  p.MarginValue = 1250.5;
  p.FeeValue = 2;
  return p;
}

void BM_PositionFloatPush(benchmark::State &state) {
  PositionList.clear();
  for (int i = 0; i < kPositions; ++i) PositionList.push_back(Position(i));
  auto *adapter = new CHoldsMcAdapter();
  adapter->Rebuild();
  if (adapter->getCount() != kGroups) state.SkipWithError("not 200 groups");
  PositionFloat push;
  int pushes = 0;
  for (auto _ : state) {
    push.PositionNo.Format(L"P%06d", pushes * 7 % kPositions);
    push.PositionProfit = pushes % 100 - 50.5;
    push.CalculatePrice = 3500 + pushes % 9;
    adapter->OnPositionFloat(push);
    ++pushes;
  }
  benchmark::DoNotOptimize(adapter->getCount());
  adapter->Release();
  PositionList.clear();
}
BENCHMARK(BM_PositionFloatPush)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
  const BenchLogFolder log(argv[0]);
  if (!log.Ready()) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
