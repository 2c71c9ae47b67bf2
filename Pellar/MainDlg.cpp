#include "MainDlg.h"

#include <soui/SNotifyCenter.h>

#include <vector>

#include "Common/FollowEvents.h"

#include "QXAccountStore.h"
#include "QXDatabase.h"
#include "Utils/Configuration.h"
#include "Window/MAccounts/AccountDlg.h"
#include "Window/MAccounts/AccountNodifyManager.h"
#include "Window/MAccounts/OrderDlg.h"

CMainDlg::CMainDlg(HWND caller)
    : SHostWnd(L"LAYOUT:XML_MAINWND"),
      m_protocol(caller),
      m_broadcastMessage(RegisterWindowMessageW(kBroadcastMessageName)) {}

// The follower windows go before the notify centre does (their event maps
// are registered with it).
CMainDlg::~CMainDlg() = default;

BOOL CMainDlg::ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT &lResult,
                                    DWORD dwMsgMapID) {
  lResult = 0;
  switch (uMsg) {
    case WM_INITDIALOG:
      OnInitDialog();
      return TRUE;
    case WM_COPYDATA:
      lResult = m_protocol.OnCopyData(win32::GetMessageSenderProcessId(), wParam,
                                      reinterpret_cast<const COPYDATASTRUCT *>(lParam));
      return TRUE;
    case UM_FOLLOW_ORDER:
    case UM_FOLLOW_REVERSE:
    case UM_FOLLOW_CANCEL:
      m_protocol.OnFollow(uMsg, lParam);
      return TRUE;
    case UM_SHOW_ORDERS:
      ShowOrderDlg();
      return TRUE;
    case UM_SHOW_ACCOUNTS:
      ShowAccountDlg();
      return TRUE;
    case UM_SET_FOLLOW:
      m_protocol.OnSetFollow(wParam);
      return TRUE;
    case WM_DESTROY:
      m_protocol.OnDestroy();
      break;  // the host's own handling goes on
  }
  if (uMsg == m_broadcastMessage && m_broadcastMessage != 0) {
    m_protocol.OnBroadcast(wParam, lParam);
    return TRUE;
  }
  return SHostWnd::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, dwMsgMapID);
}

void CMainDlg::OnInitDialog() {
  wchar_t program[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  CConfiguration *configuration = CConfiguration::GetInstance();
  configuration->ReadFileVersion(program);
  if (SOUI::SWindow *version = FindChildByName(L"txt_version")) version->SetWindowText(configuration->GetFileVersion());
  m_protocol.Attach(GetHwnd());
  if (!CQXDatabase::GetInstance()->IsOpen()) m_protocol.SetWithoutAccountDatabase();
  m_protocol.SendHello();
  // The caller may have ended Pellar while it was being greeted.
  if (GetHwnd() == nullptr) return;
  // The connections fire these from their first sign-in state on.
  SOUI::SNotifyCenter &center = SOUI::SNotifyCenter::getSingleton();
  center.addEvent(EventAccountST::EventID, EventAccountST::GetClassName());
  center.addEvent(EventPosition::EventID, EventPosition::GetClassName());
  center.addEvent(EventOrder::EventID, EventOrder::GetClassName());
  center.addEvent(EventTrade::EventID, EventTrade::GetClassName());
  std::vector<CAccountRecord> accounts;
  QXAccountStore().SelectAccounts(accounts);
  for (const CAccountRecord &account : accounts) AccountNodifyAdd(account);
}

void CMainDlg::ShowAccountDlg() {
  if (!m_accountDlg) m_accountDlg = std::make_unique<CAccountDlg>(GetHwnd(), QXAccountStore());
  Present(*m_accountDlg);
  m_accountDlg->RefreshAccounts();
}

void CMainDlg::ShowOrderDlg() {
  if (!m_orderDlg) m_orderDlg = std::make_unique<COrderDlg>(GetHwnd(), QXAccountStore(), kOrdersRefreshTimerId);
  Present(*m_orderDlg);
  m_orderDlg->RefreshAccounts();
}

void CMainDlg::Present(SOUI::SHostWnd &window) {
  if (window.IsIconic()) {
    window.SendMessage(WM_SYSCOMMAND, SC_RESTORE);
  } else if (!window.IsWindowVisible()) {
    window.CenterWindow(GetHwnd());
    window.ShowWindow(SW_SHOW);
  }
}
