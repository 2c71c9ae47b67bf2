// The order boards on the UI thread, with 20,000 contracts in the tree and
// the database: loading a contract into all four boards (target: under
// 2 ms), and one order's price, submission and log lines with the follow
// switch off (target: under 0.3 ms). Requests are kept by the REST
// service's recording seam and dropped, so no worker runs.
#include <benchmark/benchmark.h>

#include "support/bench_log_folder.h"

#include <memory>
#include <string>

#include "Common/MarketModel.h"
#include "Utils/HttpService.h"
#include "Utils/UserInfo.h"
#include "Window/BoardPrice.h"
#include "Window/MainDlg.h"
#include "main_window_bench_scene.h"

namespace {

// The scene with the main window open over the bench's code tables; the
// session token set, so loading a contract also builds its margin query.
class BoardsBench {
 public:
  BoardsBench() : m_scene("norvik-boards-bench") {
    if (!m_scene.Ready()) return;
    FillBenchCodeTables();
    m_scene.StartApplication();
    SetHttpRequestRecorder([](int, HWND, std::unique_ptr<CHttpHttpEntity>) {});
    CUserInfo::GetInstance()->SetToken(L"bench-token");
    m_window = std::make_unique<CMainDlg>();
    m_window->Create(nullptr, 0, 0, 0, 0);
    m_window->SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(m_window->GetHwnd()), 0);
  }
  ~BoardsBench() {
    if (m_window) m_window->DestroyWindow();
    m_window.reset();
    CUserInfo::GetInstance()->SetToken(L"");
    SetHttpRequestRecorder(nullptr);
  }

  CMainDlg *Window() const { return m_window.get(); }
  // A contract of the middle of the tree.
  static CContract *Contract(const wchar_t *contractNo) {
    CExchangeNode *exchange = FindExchange(L"EX2");
    CCommodityNode *commodity = exchange != nullptr ? exchange->FindCommodity(L"c25") : nullptr;
    return commodity != nullptr ? commodity->FindContract(contractNo) : nullptr;
  }

 private:
  MainWindowBenchScene m_scene;
  std::unique_ptr<CMainDlg> m_window;
};

void BM_SelectBoardContract(benchmark::State &state) {
  BoardsBench bench;
  CContract *contracts[] = {BoardsBench::Contract(L"2410"), BoardsBench::Contract(L"2411")};
  if (bench.Window() == nullptr || contracts[0] == nullptr || contracts[1] == nullptr) {
    state.SkipWithError("no window or contracts");
    return;
  }
  int turn = 0;
  for (auto _ : state) bench.Window()->SelectBoardContract(contracts[turn++ & 1]);
}
BENCHMARK(BM_SelectBoardContract)->Unit(benchmark::kMicrosecond);

void BM_PriceAndSubmitOrder(benchmark::State &state) {
  BoardsBench bench;
  CContract *contract = BoardsBench::Contract(L"2410");
  if (bench.Window() == nullptr || contract == nullptr) {
    state.SkipWithError("no window or contract");
    return;
  }
  contract->m_snapshot.set_qlastprice(3500);
  contract->m_snapshot.add_applesell()->set_price(3501);
  for (auto _ : state) {
    const BoardPrice price = ComputeBoardPrice(*contract, 'B', L"对手价");
    bench.Window()->SubmitOrder(*contract, 'B', 'O', price.orderType, 1, price.price);
  }
}
BENCHMARK(BM_PriceAndSubmitOrder)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv) {
  const BenchLogFolder log(argv[0]);
  if (!log.Ready()) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
