// The main window built as start-up builds it, off screen: Norvik's
// resources and widget classes registered, a start-up configuration whose
// product title is kProductTitle, a scratch program folder with its local
// database holding one contract (kFixtureContract of SHFE cu), the notify
// centre, the quote session (made without a connection: the quote view's
// subscriptions go nowhere) and every modal dialog answered by a
// MessageBoxScript. OpenMainWindow
// constructs the window, creates it over the layout with the layout's size
// and sends WM_INITDIALOG; the fixture destroys it after the test.
//
// The requests the window posts are kept, not sent: m_requests
// (support/posted_requests.h). REST replies reach the window as the REST
// worker sends them: PostReply posts UM_HTTP_RESPONSE with a reply object
// and runs the message loop.
// Notify-centre events are fired with FireEvent. Tests that look at log
// lines keep a LogCapture (http/LogCapture.h) and compare lines after
// AnsiToWide.
//
// Tests that use it link norvik_main_window, norvik_resources,
// norvik_widget_classes, norvik_db, norvik_quote_session and compile
// ../config/config_files.cpp.
#pragma once

#include "Common/MarketModel.h"
#include "Common/QuoteTCPApi.h"
#include "chart/IdxConfig.h"
#include "Utils/Configuration.h"
#include "Utils/DBStatement.h"
#include "Utils/DrawOrderManager.h"
#include "Utils/Encoding.h"
#include "Utils/HttpResult.h"
#include "Utils/HttpService.h"
#include "Window/ContOperate/OrderTipsDlg.h"
#include "Window/DrawDlg.h"
#include "Window/DrawOrderDlg.h"
#include "Window/MainDlg.h"
#include "Window/PLTipsDlg.h"

#include "config/config_files.h"
#include "quote/market_fixture.h"
#include "res/norvik_ui_fixture.h"
#include "support/kit_driver.h"
#include "support/message_box_script.h"
#include "support/posted_requests.h"
#include "support/scratch_database.h"

#include <soui/SMessageLoop.h>
#include <soui/SNotifyCenter.h>
#include <sqlite3.h>

#include <memory>
#include <string>

inline constexpr wchar_t kProductTitle[] = L"诺维克期货";
inline constexpr wchar_t kFixtureContract[] = L"2501";

class MainWindowFixture : public NorvikUiFixture {
 protected:
  void SetUp() override {
    NorvikUiFixture::SetUp();
    ASSERT_TRUE(m_db.Opened());
    WriteBytes(m_db.Folder().Path() + "Config.json",
               SealLayers(R"({"description":")" + WideToAnsi(kProductTitle) +  // the file is in the code page
                              R"(","web.address":"http://unused","flag":0,"etype":3,"ptype":4,"brokerid":"8888"})",
                          false));
    ASSERT_EQ(CConfiguration::GetInstance()->Load(), 1);
    ASSERT_TRUE(DBInsertExchange(ExchangeRow(1, L"SHFE", 1, L"上海期货交易所")));
    // The contracts refer to the commodity's row id (10), not to its
    // commodity number (1010).
    ASSERT_TRUE(DBInsertCategory(CategoryRow(10, L"SHFE", L"cu", 101, 1, L"沪铜")));
    ASSERT_TRUE(DBInsertContract(ContractRow(101, 10, kFixtureContract, L"沪铜2501")));
  }
  void TearDown() override {
    CloseMainWindow();
    // The pop-ups are the process's; their windows go with the test's.
    for (SOUI::SHostWnd *popup : Popups()) popup->DestroyWindow();
    DrawOrderManager::GetInstance()->SetTarget(nullptr);
    MarketTree.clear();
    NorvikUiFixture::TearDown();
  }

  // Constructs, creates and initialises the main window as start-up does.
  CMainDlg &OpenMainWindow() {
    m_window = std::make_unique<CMainDlg>();
    EXPECT_NE(m_window->Create(nullptr, 0, 0, 0, 0), nullptr);
    m_window->SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(m_window->GetHwnd()), 0);
    m_window->UpdateWindow();  // lays the widgets out, so clicks find them
    return *m_window;
  }
  // Destroys the window (when it still exists) and the object.
  void CloseMainWindow() {
    if (m_window && m_window->GetHwnd() != nullptr) m_window->DestroyWindow();
    m_window.reset();
  }

  // Posts a reply to request `requestId` as the REST worker does (a null
  // body posts a null reply object) and runs the loop until it is handled.
  void PostReply(int requestId, const char *body, const wchar_t *drawOrderId = nullptr) {
    HttpResult *reply = nullptr;
    if (body != nullptr) {
      reply = new HttpResult(body);
      if (drawOrderId != nullptr) reply->SetText(1, drawOrderId);
    }
    PostMessageW(m_window->GetHwnd(), UM_HTTP_RESPONSE, static_cast<WPARAM>(requestId),
                 reinterpret_cast<LPARAM>(reply));
    SOUI::SMessageLoop::PumpMessages();
  }
  // Fires `event` through the notify centre, as the sessions do, and runs
  // the loop until it is delivered.
  void FireEvent(SOUI::EventArgs *event) {
    SOUI::SNotifyCenter::getSingleton().FireEventAsync(event);
    event->Release();
    SOUI::SMessageLoop::PumpMessages();
  }

  SOUI::SWindow *Find(const wchar_t *name) const { return m_window->FindChildByName(name); }

  // Deletes the fixture's contract from the local database; the market tree,
  // built when the window opens, keeps it. For the cases of a contract the
  // database does not hold.
  static void DropFixtureContractFromDatabase() {
    ASSERT_EQ(DBExec(L"delete from CONTRACT where ID = 101;"), SQLITE_OK);
  }

  static std::vector<SOUI::SHostWnd *> Popups() {
    return {COrderTipsDlg::GetInstance(), CDrawDlg::GetInstance(), CDrawOrderDlg::GetInstance(),
            CPLTipsDlg::GetInstance()};
  }

  ScratchDatabase m_db;
  SOUI::SNotifyCenter m_center;
  CQuoteTCPApi m_quoteSession;
  // The indicator settings start-up makes; the K-line windows read them.
  CIdxConfig m_indicators;
  MessageBoxScript m_boxes;
  PostedRequests m_requests;
  std::unique_ptr<CMainDlg> m_window;
};
