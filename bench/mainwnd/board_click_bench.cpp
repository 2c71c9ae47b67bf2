// One order from the quick board's buy area, from its command (what a click
// raises) until PostHttpRequest has returned, on the UI thread: confirmation
// off, "最新价", 20,000 contracts in the tree and the database, a logged-in
// trade session. Alone (target: median under 1 ms), and with the follow
// switch on and 10 logged-in followers, each on its own front over loopback
// (target: median under 2 ms). Then the same order from the buy hot key: the
// key-down message in the main window's message handler, after a press in
// the trade pane, with the quick board shown, until the order request is
// posted and the handler has returned (target: median under 1 ms).
// Requests are kept by the REST service's recording seam and dropped; the
// followers' orders are waited for between clicks, outside the measured
// time. Reports medians and 99th percentiles in microseconds.
#include <benchmark/benchmark.h>

#include "maccounts/counting_followers.h"
#include "support/bench_log_folder.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Common/MarketModel.h"
#include "Common/TradeTCPApi.h"
#include "Common/proto.pb.h"
#include "Utils/HttpService.h"
#include "Utils/UserConfig.h"
#include "Utils/UserInfo.h"
#include "Window/MAccounts/AccountNodifyManager.h"
#include "Window/MainDlg.h"
#include "Utils/HttpRequestId.h"
#include "main_window_bench_scene.h"
#include "mainwnd/trading_board.h"
#include "soui/SMessageLoop.h"
#include "soui/controls/SComboBox.h"

namespace {

constexpr int kFollowers = 10;

// The main window over the bench's code tables with a contract of the
// middle of the tree on the boards, priced at the last price.
class ClickBench {
 public:
  ClickBench() : m_scene("norvik-board-click-bench") {
    if (!m_scene.Ready()) return;
    FillBenchCodeTables();
    m_scene.StartApplication();
    SetHttpRequestRecorder([this](int requestId, HWND, std::unique_ptr<CHttpHttpEntity>) {
      if (requestId == OrderNew) ++m_orders;
    });
    CUserInfo::GetInstance()->SetToken(L"bench-token");
    CUserConfig::GetInstance()->SetOrderVerify(false);
    const std::string authenticated = QX_TRADE_SDK::CZELRspUserAuthField().SerializeAsString();
    m_session.OnRecv(QX_TRADE_SDK::RSP_OPT_AUTH, 0, authenticated.data(), static_cast<int>(authenticated.size()), 0);
    m_window = MainWindowBenchScene::OpenMainWindow();
    CExchangeNode *exchange = FindExchange(L"EX2");
    CCommodityNode *commodity = exchange != nullptr ? exchange->FindCommodity(L"c25") : nullptr;
    CContract *contract = commodity != nullptr ? commodity->FindContract(L"2410") : nullptr;
    if (contract == nullptr) return;
    contract->m_snapshot.set_qlastprice(3500);
    m_window->SelectBoardContract(contract);
    auto *combo = m_window->FindChildByName2<SOUI::SComboBox>(L"cbv_quick_price");
    if (combo != nullptr) combo->SetCurSel(combo->FindString(L"最新价"));
    m_buy = m_window->FindChildByName(L"lay_quick_mairu");
    SOUI::SMessageLoop::PumpMessages();
  }
  ~ClickBench() {
    if (m_window) m_window->DestroyWindow();
    m_window.reset();
    CUserInfo::GetInstance()->SetToken(L"");
    CUserConfig::GetInstance()->SetDefaults();
    SetHttpRequestRecorder(nullptr);
  }

  bool Ready() const { return m_buy != nullptr && m_session.IsLoggedIn(); }
  long Orders() const { return m_orders; }
  // The click's command; returns its time on the UI thread in microseconds.
  double Click() {
    const auto start = std::chrono::steady_clock::now();
    m_buy->FireCommand();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
  }

  // Shows the quick board and presses in the trade pane, where the keys go
  // to the order hot keys; true when a press of the buy key then posts one
  // order.
  bool PrepareHotKeys() {
    ShowTradingBoard(*m_window, 0);
    SOUI::SWindow *tradePane = m_window->FindChildByName(L"tab_transaction_list");
    if (tradePane == nullptr) return false;
    const SOUI::CPoint at = tradePane->GetWindowRect().CenterPoint();
    m_window->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    m_window->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    const long before = m_orders;
    PressBuyKey();
    return m_orders == before + 1;
  }
  // The buy hot key's key-down message, as the keyboard sends it; returns
  // its time on the UI thread in microseconds. The key-up follows, outside
  // the measured time.
  double PressBuyKey() {
    uint16_t key = 0;
    uint16_t modifiers = 0;
    CUserConfig::GetInstance()->GetBuyKey(key, modifiers);
    const auto start = std::chrono::steady_clock::now();
    m_window->SendMessage(WM_KEYDOWN, key, 1);
    const double micros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    m_window->SendMessage(WM_KEYUP, key, 1);
    return micros;
  }

 private:
  MainWindowBenchScene m_scene;
  CTradeTCPApi m_session;
  std::unique_ptr<CMainDlg> m_window;
  SOUI::SWindow *m_buy = nullptr;
  long m_orders = 0;  // order requests posted
};

void Report(benchmark::State &state, const std::vector<double> &micros) {
  state.counters["ui_median_us"] = Percentile(micros, 50);
  state.counters["ui_p99_us"] = Percentile(micros, 99);
}

void BM_QuickBuyClickToRequestPosted(benchmark::State &state) {
  ClickBench bench;
  if (!bench.Ready()) {
    state.SkipWithError("no window, board or session");
    return;
  }
  std::vector<double> micros;
  for (auto _ : state) {
    micros.push_back(bench.Click());
    state.SetIterationTime(micros.back() / 1e6);
  }
  Report(state, micros);
}
BENCHMARK(BM_QuickBuyClickToRequestPosted)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_QuickBuyClickFollowedByTenAccounts(benchmark::State &state) {
  ClickBench bench;
  const CountingFollowers followers(kFollowers, [] { SOUI::SMessageLoop::PumpMessages(); });
  if (!bench.Ready() || !followers.AllLoggedIn()) {
    state.SkipWithError("no window, board or session, or the followers did not log in");
  } else {
    AccountNodifySetFollow(true);
    std::vector<double> micros;
    for (auto _ : state) {
      const long before = CountingFront::g_arrived.load(std::memory_order_acquire);
      micros.push_back(bench.Click());
      state.SetIterationTime(micros.back() / 1e6);
      while (CountingFront::g_arrived.load(std::memory_order_acquire) < before + kFollowers) {}
      SOUI::SMessageLoop::PumpMessages();  // the followers' events, between clicks
    }
    Report(state, micros);
  }
}
BENCHMARK(BM_QuickBuyClickFollowedByTenAccounts)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_BuyHotKeyToRequestPosted(benchmark::State &state) {
  ClickBench bench;
  if (!bench.Ready() || !bench.PrepareHotKeys()) {
    state.SkipWithError("no window, board or session, or the buy key posted no order");
    return;
  }
  const long before = bench.Orders();
  std::vector<double> micros;
  for (auto _ : state) {
    micros.push_back(bench.PressBuyKey());
    state.SetIterationTime(micros.back() / 1e6);
  }
  if (bench.Orders() - before != static_cast<long>(micros.size())) {
    state.SkipWithError("a press posted no order");
    return;
  }
  Report(state, micros);
}
BENCHMARK(BM_BuyHotKeyToRequestPosted)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

int main(int argc, char **argv) {
  const BenchLogFolder log(argv[0]);
  if (!log.Ready()) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
