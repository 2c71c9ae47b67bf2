// The quote board scrolled page by page: 2,000 contracts, 40 rows in sight,
// 17 quote cells a row (16 following quotes and the name). Every page
// re-binds each cell of each row window to its new contract (leaving the old
// one, joining the new one, showing its snapshot) and paints the rows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Common/MarketModel.h"
#include "Common/QuoteTCPApi.h"
#include "Norvik/WidgetClasses.h"
#include "Window/Adapter/ContractsMcAdapter.h"
#include "controls/MCListView2.h"
#include "soui/SApplication.h"
#include "soui/SHostWnd.h"
#include "soui/SResProvider.h"
#include "soui/STrace.h"
#include "soui/controls/BasicControls.h"
#include "soui/controls/ListControlsReg.h"
#include "support/private_runtime_folder.h"

using namespace SOUI;

namespace {

PrivateRuntimeFolder g_runtimeFolder;

constexpr int kContracts = 2000;
constexpr int kRowHeight = 24;  // the layout's
constexpr int kPageRows = 40;

class NoOwner : public CQuoteBoardOwner {
 public:
  bool OnQuoteRowDblClick(EventArgs *) override { return true; }
};

// Norvik's resources and widget classes, a market tree of kContracts
// contracts and a board adapter holding them all.
class BoardBench {
 public:
  BoardBench() {
    SHostWnd::SetDefaultBackend(kHostOffscreen);
    RegisterBasicControls(m_app);
    RegisterListControls(m_app);
    RegisterWidgetClasses(m_app);
    IObjRef *obj = nullptr;
    CreateResProvider(RES_PE, &obj);
    auto *provider = static_cast<IResProvider *>(obj);
    provider->Init(0, 0);
    m_app.AddResProvider(provider, L"uidef:xml_init");
    provider->Release();

    MarketTree.clear();
    CExchangeInfo exchangeInfo;
    exchangeInfo.m_exchangeNo = L"SHFE";
    CCommodityInfo commodityInfo;
    commodityInfo.m_exchange = exchangeInfo;
    commodityInfo.m_commodityNo = L"rb";
    commodityInfo.m_commodityType = 'F';
    commodityInfo.m_tickSize = 1;
    CCommodityNode &commodity = MarketTree.try_emplace(L"SHFE", exchangeInfo)
                                    .first->second.m_commodities.try_emplace(L"rb", commodityInfo)
                                    .first->second;
    m_adapter = new CContractsMcAdapter(&m_owner);
    for (int i = 0; i < kContracts; ++i) {
      CContractInfo info;
      info.m_contractId = i;
      info.m_commodity = commodityInfo;
      info.m_contractNo = std::to_wstring(i).c_str();
      info.m_contractCode = (L"rb" + std::to_wstring(i)).c_str();
      info.m_contractName = (L"螺纹钢" + std::to_wstring(i)).c_str();
      CContract &contract = commodity.m_contracts.try_emplace(info.m_contractNo, CContract(info)).first->second;
      contract.m_snapshot.set_qlastprice(3500 + i % 50);
      contract.m_snapshot.set_qpresettleprice(3500);
      m_adapter->AddRow(info);
    }
    m_host = std::make_unique<SHostWnd>();
    m_host->Create(nullptr, 0, 0, 1300, kRowHeight + kPageRows * kRowHeight);
    m_host->ShowWindow(SW_SHOW);
    // The quote session's traces of every subscription would cost more
    // than the board.
    m_traces = SetTraceSink([](const wchar_t *) {});
  }
  // The cells leave their contracts before the tree goes.
  ~BoardBench() {
    m_host.reset();
    m_adapter->Release();
    MarketTree.clear();
    SetTraceSink(m_traces);
  }

  SApplication m_app;
  CQuoteTCPApi m_session;
  NoOwner m_owner;
  CContractsMcAdapter *m_adapter = nullptr;  // one reference, this bench's
  std::unique_ptr<SHostWnd> m_host;
  TraceSink m_traces;
};

// The adapter's part alone: 40 row windows filled for the next page.
void BM_RebindBoardPage(benchmark::State &state) {
  BoardBench bench;
  pugi::xml_document layout;
  bench.m_app.LoadXmlDocment(layout, L"LAYOUT_COMMODITY_LIST_VIEW", L"LAYOUT");
  const pugi::xml_node row = layout.first_child().child("quotesmclistview").child("template");
  if (!row) {
    state.SkipWithError("no row template in LAYOUT_COMMODITY_LIST_VIEW");
    return;
  }
  std::vector<SWindow *> rows;
  for (int i = 0; i < kPageRows; ++i) {
    const std::wstring xml = L"<window name=\"row" + std::to_wstring(i) + L"\" pos=\"0,0,1300,24\"/>";
    bench.m_host->CreateChildren(xml.c_str());
    rows.push_back(bench.m_host->FindChildByName((L"row" + std::to_wstring(i)).c_str()));
  }
  const int pages = kContracts / kPageRows;
  int page = 0;
  for (auto _ : state) {
    page = (page + 1) % pages;
    for (int i = 0; i < kPageRows; ++i) bench.m_adapter->getView(page * kPageRows + i, rows[i], row);
  }
}
BENCHMARK(BM_RebindBoardPage)->Unit(benchmark::kMillisecond);

// The whole road: the board's list scrolled a page and painted.
void BM_ScrollBoardByPage(benchmark::State &state) {
  BoardBench bench;
  bench.m_host->CreateChildren(L"<include src=\"LAYOUT:LAYOUT_COMMODITY_LIST_VIEW\"/>");
  bench.m_host->UpdateChildrenPosition();
  auto *list = bench.m_host->FindChildByName2<SQuotesMCListView2>(L"mclv_quotation");
  list->SetAdapter(bench.m_adapter);
  bench.m_host->UpdateWindow();

  const int pages = kContracts / kPageRows;
  int page = 0;
  for (auto _ : state) {
    page = (page + 1) % pages;
    list->SetScrollPos(TRUE, page * kPageRows * kRowHeight, TRUE);
    bench.m_host->UpdateWindow();
  }
}
BENCHMARK(BM_ScrollBoardByPage)->Unit(benchmark::kMillisecond);

}  // namespace
