// What the main window's benchmarks share: a scratch program folder with
// its database open, and the application the window needs (Norvik's
// resources and widgets, the notify centre, the indicator parameters and a
// quote session without a connection). Destroying the scene destroys the
// pop-ups' windows that the main window created, then the folder.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Common/MarketModel.h"
#include "Common/QuoteTCPApi.h"
#include "Utils/DBManager.h"
#include "Utils/DrawOrderManager.h"
#include "Utils/ProgramPath.h"
#include "Window/ContOperate/OrderTipsDlg.h"
#include "Window/DrawDlg.h"
#include "Window/DrawOrderDlg.h"
#include "Window/MainDlg.h"
#include "Window/PLTipsDlg.h"
#include "chart/IdxConfig.h"
#include "soui/SApplication.h"
#include "soui/SNotifyCenter.h"
#include "support/norvik_application.h"

inline constexpr int kBenchExchanges = 4;
inline constexpr int kBenchCommoditiesPerExchange = 50;
inline constexpr int kBenchContractsPerCommodity = 100;

// The code tables of 4 exchanges x 50 commodities x 100 contracts.
inline void FillBenchCodeTables() {
  DBBegin();
  int64_t contractId = 1;
  for (int e = 1; e <= kBenchExchanges; ++e) {
    CExchangeRecord exchange;
    exchange.m_id = e;
    exchange.m_exchangeNo = L"EX" + std::to_wstring(e);
    exchange.m_exchangeName = L"交易所" + std::to_wstring(e);
    exchange.m_orderNum = e;
    DBInsertExchange(exchange);
    for (int c = 1; c <= kBenchCommoditiesPerExchange; ++c) {
      CCategoryRecord commodity;
      commodity.m_id = e * 1000 + c;
      commodity.m_commodityId = commodity.m_id;
      commodity.m_exchangeNo = exchange.m_exchangeNo;
      commodity.m_commodityType = 'F';
      commodity.m_commodityNo = L"c" + std::to_wstring(c);
      commodity.m_commodityName = L"品种" + std::to_wstring(c);
      commodity.m_tickSize = 1;
      commodity.m_orderNum = c;
      DBInsertCategory(commodity);
      for (int k = 0; k < kBenchContractsPerCommodity; ++k, ++contractId) {
        CContractRecord contract;
        contract.m_id = contractId;
        contract.m_commodity = commodity.m_id;
        contract.m_contractNo = std::to_wstring(2400 + k);
        contract.m_contractCode = commodity.m_commodityNo + contract.m_contractNo;
        contract.m_contractName = commodity.m_commodityName + contract.m_contractNo;
        DBInsertContract(contract);
      }
    }
  }
  DBCommit();
}

class MainWindowBenchScene {
 public:
  // `name` tells the scratch folders of the benchmarks apart.
  explicit MainWindowBenchScene(const char *name) {
    m_folder = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (mkdtemp(m_folder.data()) == nullptr) {
      m_folder.clear();
      return;
    }
    OverrideProgramFilePath(std::filesystem::path(m_folder + "/Norvik").wstring());
    m_open = DBOpen() == 1;
  }
  ~MainWindowBenchScene() {
    DestroyPopups();
    DrawOrderManager::GetInstance()->SetTarget(nullptr);
    MarketTree.clear();
    DBClose();
    OverrideProgramFilePath(L"");
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder);
  }
  MainWindowBenchScene(const MainWindowBenchScene &) = delete;
  MainWindowBenchScene &operator=(const MainWindowBenchScene &) = delete;

  // The folder was made and its database opened.
  bool Ready() const { return m_open; }
  // The application, set up on first use (after the code tables are filled).
  void StartApplication() {
    SetUpNorvikApplication(m_app);
  }
  // The main window, made and initialised as start-up does.
  static std::unique_ptr<CMainDlg> OpenMainWindow() {
    auto window = std::make_unique<CMainDlg>();
    window->Create(nullptr, 0, 0, 0, 0);
    window->SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(window->GetHwnd()), 0);
    return window;
  }
  static void DestroyPopups() {
    for (SOUI::SHostWnd *popup : {static_cast<SOUI::SHostWnd *>(COrderTipsDlg::GetInstance()),
                                  static_cast<SOUI::SHostWnd *>(CDrawDlg::GetInstance()),
                                  static_cast<SOUI::SHostWnd *>(CDrawOrderDlg::GetInstance()),
                                  static_cast<SOUI::SHostWnd *>(CPLTipsDlg::GetInstance())})
      popup->DestroyWindow();
  }

 private:
  std::string m_folder;
  bool m_open = false;
  SOUI::SApplication m_app;
  SOUI::SNotifyCenter m_center;
  CIdxConfig m_indicators;       // the K-line window reads the indicator parameters
  CQuoteTCPApi m_quoteSession;   // without a connection: subscriptions go nowhere
};
