// The main window's frame: construction, the window messages it handles
// itself, initialisation, closing and the caption buttons.
#include "Window/MainDlg.h"

#include "Common/AppEvents.h"
#include "Common/MarketModel.h"
#include "Utils/Configuration.h"
#include "Utils/DrawOrderManager.h"
#include "Window/CaptionButtons.h"
#include "Window/ContOperate/OrderTipsDlg.h"
#include "Window/ControlBinder.h"
#include "Window/DrawDlg.h"
#include "Window/DrawOrderDlg.h"
#include "Window/MAccounts/AccountDlg.h"
#include "Window/MAccounts/OrderDlg.h"
#include "Window/NMessageBox.h"
#include "Window/PLTipsDlg.h"
#include "chart/ActiveQuoteView.h"
#include "chart/QuoteView.h"

#include <soui/SNotifyCenter.h>
#include <soui/controls/SButtonCtrls.h>
#include <soui/controls/SSplitWnd.h>

namespace {

// The K-line period radios CheckKlPeriodRadio walks, in its order. The main
// layout has no month, week or season radio; the any-day and any-minute
// radios are left alone.
constexpr const wchar_t *kKlPeriodRadios[] = {
    L"rdo_kl_day", L"rdo_kl_month", L"rdo_kl_week", L"rdo_kl_season", L"rdo_kl_1",
    L"rdo_kl_5",   L"rdo_kl_10",    L"rdo_kl_15",   L"rdo_kl_30",     L"rdo_kl_60",
};

// Message-box icon of the exit question.
constexpr int kQuestionIcon = 0x20;

const wchar_t *ProductTitle() { return CConfiguration::GetInstance()->GetDescription(); }

// Creates a pop-up of the main window: hidden, owned by it, placed and sized
// by its own layout, then initialised.
void CreatePopup(SOUI::SHostWnd *popup, HWND owner) {
  if (popup->Create(owner) == nullptr) return;
  popup->SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(popup->GetHwnd()), 0);
}

}  // namespace

CMainDlg::CMainDlg() : SHostWnd(L"LAYOUT:XML_MAINWND") {
  // The order lists fire their double click through the notify centre.
  SOUI::SNotifyCenter::getSingleton().addEvent(EventOrderDbClick::EventID, EventOrderDbClick::GetClassName());
  LoadMarketTree();
}

CMainDlg::~CMainDlg() {
  // The notify centre outlives the window; its trade-link slots would call
  // into a freed object.
  UnsubscribeTradeLink();
  ReleaseTradeLists();
  delete CAccountDlg::GetInstance();
  delete COrderDlg::GetInstance();
  if (m_tradeMutex != INVALID_HANDLE_VALUE) CloseHandle(m_tradeMutex);
}

int CMainDlg::OnCreate(LPCREATESTRUCT) {
  SetMsgHandled(FALSE);
  return 0;
}

BOOL CMainDlg::OnInitDialog(HWND, LPARAM) {
  // The start-up screen connected the quote session before this window.
  OnQuoteConnected();
  m_inited = 1;
  SetWindowText(ProductTitle());
  m_initRect = GetWindowRect();
  if (SOUI::SWindow *title = FindChildByName(L"txt_title")) title->SetWindowText(ProductTitle());
  SetupTradeLists();
  BindControls();
  // The trade pane stays hidden until a trade login opens it.
  if (auto *split = FindChildByName2<SOUI::SSplitWnd>(L"spr_main")) split->HidePane(1);
  ActiveQuoteView = FindChildByName2<SOUI::SQuoteView>(L"quote_view");
  BindQuoteViewCharts();
  CreatePopup(COrderTipsDlg::GetInstance(), GetHwnd());
  CreatePopup(CDrawDlg::GetInstance(), GetHwnd());
  CreatePopup(CDrawOrderDlg::GetInstance(), GetHwnd());
  CreatePopup(CPLTipsDlg::GetInstance(), GetHwnd());
  // The draw-order overlays' events reach the event map (EventRoutes).
  DrawOrderManager::GetInstance()->SetTarget(GetHwnd());
  FollowExchangeTabs();
  LoadFavourites();
  // The follower windows live until the destructor; their singletons reach them.
  new CAccountDlg(GetHwnd());
  new COrderDlg(GetHwnd());
  return 0;
}

void CMainDlg::OnWindowSize(UINT type, SOUI::CSize) {
  SetMsgHandled(FALSE);
  if (m_inited != 0) SwitchMaximizeRestoreButtons(*this, type);
}

void CMainDlg::OnCommand(UINT, int, HWND) {}

void CMainDlg::OnSysKeyDown(UINT key, UINT repeatCount, UINT flags) {
  // Hot keys stored with Alt arrive as system keys; the keyboard handling
  // keeps the key or lets it go on, as it does an ordinary one.
  if (GetKeyState(VK_MENU) < 0) OnWindowKeyDown(key, repeatCount, flags);
  else SetMsgHandled(FALSE);
}

LRESULT CMainDlg::OnKeyEvent(UINT, WPARAM, LPARAM) {
  SetMsgHandled(FALSE);
  return 0;
}

void CMainDlg::OnDestroy() {
  DiscardQueuedHttpReplies(GetHwnd());
  // The quote views go with the window; none may stay the active one.
  ActiveQuoteView = nullptr;
  // So do the pop-ups it opened: their objects live for the process, but a
  // window of theirs left open would outlive the application, keep its
  // display connection and take REST replies after the service stopped.
  for (SOUI::SHostWnd *popup : {static_cast<SOUI::SHostWnd *>(COrderTipsDlg::GetInstance()),
                                static_cast<SOUI::SHostWnd *>(CPLTipsDlg::GetInstance()),
                                static_cast<SOUI::SHostWnd *>(CDrawDlg::GetInstance()),
                                static_cast<SOUI::SHostWnd *>(CDrawOrderDlg::GetInstance())}) {
    if (popup->GetHwnd() != nullptr) popup->DestroyWindow();
  }
  SetMsgHandled(FALSE);
}

void CMainDlg::OnClose() {
  SOUI::SStringW question;
  question.Format(L"确认要退出%s吗？", ProductTitle());
  if (ShowMessageBox(GetHwnd(), L"退出提示", question, kQuestionIcon) == 1) DestroyWindow();
}

void CMainDlg::SendMinimize() { SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0); }

void CMainDlg::SendMaximize() { SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0); }

void CMainDlg::SendRestore() { SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0); }

void CMainDlg::CheckKlPeriodRadio(const wchar_t *name) {
  const SOUI::SStringW chosen = name != nullptr ? name : L"";
  for (const wchar_t *radioName : kKlPeriodRadios) {
    SOUI::SWindow *radio = FindChildByName(radioName);
    if (radio == nullptr) continue;
    radio->SetCheck(!chosen.IsEmpty() && chosen == radioName);
  }
}
