// The trade pane's frame: the page radios on its left, the refresh, lock and
// close buttons of both status bars, and the lock screen's unlock.
//
// The pane is pane 1 of spr_main. tab_login holds the lock screen (page 0)
// and the trading page (page 1); on the trading page tab_transaction,
// tab_search and tab_transaction_list choose what the right side shows.
#include "Common/TradeTCPApi.h"
#include "Utils/Configuration.h"
#include "Utils/DrawOrderManager.h"
#include "Utils/HttpRequestId.h"
#include "Utils/UserConfig.h"
#include "Utils/UserInfo.h"
#include "Window/Adapter/PositionList.h"
#include "Window/MainDlg.h"

#include <glog/logging.h>
#include <soui/controls/SSplitWnd.h>
#include <soui/controls/STabCtrl.h>
#include <win32/process.h>

#include <cwchar>

namespace {

constexpr int kChartPane = 0;
constexpr int kTradePane = 1;
constexpr int kLockPage = 0;
constexpr int kTradingPage = 1;
// "pos" of lay_quotation while the pane is locked, and once the trade login
// is left (the chart area fills its place again).
constexpr const wchar_t *kQuotationLocked = L"[0,0,-0,-32";
constexpr const wchar_t *kQuotationFull = L"0,0,-0,-0";

// Page of a tab control that a page radio leaves as it is.
constexpr int kUnchanged = -1;
// What each page radio shows on the spw_trade splitter of positions (pane
// 0) and orders (pane 1).
enum class TradeLists { kUnchanged, kBoth, kOrdersOnly, kPositionsOnly };

struct TradeTabRow {
  const wchar_t *radio;
  int transactionPage;  // tab_transaction
  int searchPage;       // tab_search
  int listsPage;        // tab_transaction_list
  TradeLists lists;
  void (CMainDlg::*further)();  // what else the radio does; may be null
};

constexpr TradeTabRow kTradeTabs[] = {
    {L"rdo_jy", 0, 0, 0, TradeLists::kBoth, nullptr},
    {L"rdo_tjd", 0, 1, 0, TradeLists::kUnchanged, &CMainDlg::QueryConditionOrders},
    {L"rdo_drwt", 0, 0, 0, TradeLists::kOrdersOnly, nullptr},
    {L"rdo_drcj", 0, 0, 1, TradeLists::kUnchanged, &CMainDlg::QueryTodayFills},
    {L"rdo_chic", 0, 0, 0, TradeLists::kPositionsOnly, nullptr},
    {L"rdo_chax", 0, 2, kUnchanged, TradeLists::kUnchanged, nullptr},
    {L"rdo_jysz", 1, kUnchanged, kUnchanged, TradeLists::kUnchanged, nullptr},
    {L"rdo_bz", kUnchanged, kUnchanged, kUnchanged, TradeLists::kUnchanged, &CMainDlg::OpenHelpPage},
};

// The panes OnSearchListTab shows, by the selection of tab_search.
constexpr const wchar_t *kSearchListPanes[] = {L"lay_zijin", L"lay_lscj", L"lay_jsd", L"lay_crj"};

void ShowPaneIf(SOUI::SSplitWnd *split, int pane, bool shown) {
  if (shown)
    split->ShowPane(pane);
  else
    split->HidePane(pane);
}

}  // namespace

void CMainDlg::SelectTabPage(const wchar_t *tabName, int page) {
  if (page == kUnchanged) return;
  if (auto *tab = FindChildByName2<SOUI::STabCtrl>(tabName)) tab->SetCurSel(page);
}

bool CMainDlg::OnTradeTab(SOUI::EventArgs *event) {
  if (event->nameFrom == nullptr) return true;
  for (const TradeTabRow &row : kTradeTabs) {
    if (std::wcscmp(event->nameFrom, row.radio) != 0) continue;
    SelectTabPage(L"tab_transaction", row.transactionPage);
    SelectTabPage(L"tab_search", row.searchPage);
    SelectTabPage(L"tab_transaction_list", row.listsPage);
    auto *lists = FindChildByName2<SOUI::SSplitWnd>(L"spw_trade");
    if (lists != nullptr && row.lists != TradeLists::kUnchanged) {
      ShowPaneIf(lists, 0, row.lists != TradeLists::kOrdersOnly);
      ShowPaneIf(lists, 1, row.lists != TradeLists::kPositionsOnly);
    }
    if (row.further != nullptr) (this->*row.further)();
    return true;
  }
  return true;
}

void CMainDlg::OpenHelpPage() {
  const wchar_t *address = CConfiguration::GetInstance()->GetHelpAddress();
  // The desktop's opener is started directly, never through a shell.
  if (reinterpret_cast<intptr_t>(ShellExecuteW(GetHwnd(), L"open", address, nullptr, nullptr, SW_SHOWNORMAL)) <= 32)
    LOG(WARNING) << "help page not opened";
}

bool CMainDlg::OnSearchListTab(SOUI::EventArgs *event) {
  auto *changed = SOUI::sobj_cast<SOUI::EventTabSelChanged>(event);
  if (changed == nullptr || changed->uNewSel >= std::size(kSearchListPanes)) return true;
  for (size_t i = 0; i < std::size(kSearchListPanes); ++i) {
    if (SOUI::SWindow *pane = FindChildByName(kSearchListPanes[i])) pane->SetVisible(i == changed->uNewSel, TRUE);
  }
  return true;
}

bool CMainDlg::OnTradeRefresh(SOUI::EventArgs *) {
  // The dispatcher reports the failures of these six as one.
  m_refreshAwaited = {UserPosition, TodayOrder, TodayCancel, TodayFill, FundQuery, ConditionQry};
  m_refreshFailureShown = false;
  QueryPositions();
  QueryTodayOrders();
  QueryCancellableOrders();
  QueryTodayFills();
  QueryFund();
  QueryConditionOrders();
  return true;
}

void CMainDlg::PlaceChartArea(const wchar_t *pos, bool statusBarShown) {
  if (SOUI::SWindow *quotation = FindChildByName(L"lay_quotation")) quotation->SetAttribute(L"pos", pos);
  if (SOUI::SWindow *bar = FindChildByName(L"lay_status_chart")) bar->SetVisible(statusBarShown, TRUE);
}

bool CMainDlg::OnLock(SOUI::EventArgs *) {
  auto *split = FindChildByName2<SOUI::SSplitWnd>(L"spr_main");
  if (split == nullptr) return true;
  // With the charts hidden (the streamlined layout) the lock screen on the
  // trade pane is all that is left to unlock with; the chart status bar
  // stays away then, or it would show beside the pane's own once the
  // charts come back.
  if (split->IsPaneVisible(kChartPane)) {
    split->HidePane(kTradePane);
    PlaceChartArea(kQuotationLocked, true);
  }
  if (SOUI::SWindow *error = FindChildByName(L"txt_error")) error->SetWindowText(L"");
  // A password left from the last unlock would open the pane to anyone.
  if (SOUI::SWindow *password = FindChildByName(L"edt_password")) password->SetWindowText(L"");
  SelectTabPage(L"tab_login", kLockPage);
  return true;
}

bool CMainDlg::OnUnlock(SOUI::EventArgs *) {
  SOUI::SWindow *edit = FindChildByName(L"edt_password");
  if (edit == nullptr) return true;
  const SOUI::SStringW typed = edit->GetWindowText();
  CUserInfo *user = CUserInfo::GetInstance();
  if (typed == user->GetPassword()) {
    user->SetLoginState(2);
    SelectTabPage(L"tab_login", kTradingPage);
    return true;
  }
  if (SOUI::SWindow *error = FindChildByName(L"txt_error"))
    error->SetWindowText(typed.IsEmpty() ? L"解锁密码不能为空" : L"解锁密码错误");
  return true;
}

bool CMainDlg::OnTradeClose(SOUI::EventArgs *) {
  // The pane goes below: without it the streamlined layout would show
  // nothing, and the settings' reset forgets the layout.
  if (CUserConfig::GetInstance()->GetStreamline()) {
    LeaveStreamlinedLayout();
    CheckRadio(L"rdo_streamline_no");
  }
  PlaceChartArea(kQuotationFull, false);
  if (SOUI::SWindow *error = FindChildByName(L"txt_error")) error->SetWindowText(L"");
  // The logout goes first: from it on the link authenticates no more (a
  // reconnection would offer the emptied token and be refused) and reports
  // nothing of the account; its reply ends the link whatever it says. The
  // link's events still queued are no longer the window's.
  UnsubscribeTradeLink();
  if (CTradeTCPApi *session = CTradeTCPApi::getSingletonPtr()) session->Logout();
  ForgetTradeAccount();
  // Nothing of the account stays on screen: its name, its figures (now
  // zero, in the default currency), its lists and its lines.
  for (const wchar_t *barName : {L"lay_status_chart", L"lay_status"}) {
    SOUI::SWindow *bar = FindChildByName(barName);
    if (SOUI::SWindow *name = bar != nullptr ? bar->FindChildByName(L"txt_name") : nullptr) name->SetWindowText(L"");
  }
  UpdateFundStatus();
  PositionList.clear();
  SetupTradeLists();  // fresh adapters: every list starts empty
  UpdateBoardCloseQty();
  RedrawPositionLines();
  DrawOrderManager *drawOrders = DrawOrderManager::GetInstance();
  drawOrders->Clear();
  drawOrders->NotifyAll();
  if (auto *split = FindChildByName2<SOUI::SSplitWnd>(L"spr_main")) split->HidePane(kTradePane);
  if (m_tradeMutex != INVALID_HANDLE_VALUE) CloseHandle(m_tradeMutex);
  m_tradeMutex = INVALID_HANDLE_VALUE;
  return true;
}
