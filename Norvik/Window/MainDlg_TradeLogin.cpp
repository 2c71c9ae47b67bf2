// The trade login and the trade pane: the trade button that shows, hides or
// logs in, the start of a trade session after a good login, the account's
// settings applied to the trade pane, and the program's restart.
//
// The trade pane is pane 1 of spr_main. Its visibility and the login state
// decide what the trade button does: a shown pane is hidden, a hidden one is
// shown while logged in, and only a hidden pane without a login runs the
// trade login dialog.
#include "Common/AppEvents.h"
#include "Common/TradeTCPApi.h"
#include "Utils/CurrencyRates.h"
#include "Utils/DBManager.h"
#include "Utils/DrawOrderManager.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/HttpService.h"
#include "Utils/ProgramPath.h"
#include "Utils/UserConfig.h"
#include "Utils/UserInfo.h"
#include "Window/ContOperate/ChangePwdDlg.h"
#include "Window/ContOperate/PactDlg.h"
#include "Window/ContOperate/TransLoginDlg.h"
#include "Window/DrawOrderConfirmDlg.h"
#include "Window/MainDlg.h"

#include <atltime.h>
#include <glog/logging.h>
#include <soui/SNotifyCenter.h>
#include <soui/controls/SButtonCtrls.h>
#include <soui/controls/SSplitWnd.h>
#include <soui/controls/STabCtrl.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kTradePane = 1;
constexpr int kTradingPage = 1;
// "pos" of lay_quotation: room for the chart status bar below it, or none.
constexpr const wchar_t *kQuotationAboveStatus = L"0,0,-0,-31";
constexpr const wchar_t *kQuotationFull = L"0,0,-0,-0";
// How long the restart waits for the new process to get going.
constexpr DWORD kRestartWaitMs = 300;

// The board radio of each "ordertype" value (its index).
constexpr const wchar_t *kBoardRadios[] = {L"rdo_quick", L"rdo_three", L"rdo_tradition"};

}  // namespace

void CMainDlg::SubscribeTradeLink() {
  SOUI::SNotifyCenter &center = SOUI::SNotifyCenter::getSingleton();
  center.subscribeEvent(EventFrontConnected::EventID, &CMainDlg::OnTradeFrontConnected, this);
  center.subscribeEvent(EventFrontDisconnected::EventID, &CMainDlg::OnTradeFrontDisconnected, this);
  center.subscribeEvent(EventLogin::EventID, &CMainDlg::OnTradeLoginResult, this);
}

void CMainDlg::UnsubscribeTradeLink() {
  SOUI::SNotifyCenter *centre = SOUI::SNotifyCenter::getSingletonPtr();
  if (centre == nullptr) return;
  SOUI::SNotifyCenter &center = *centre;
  center.unsubscribeEvent(EventFrontConnected::EventID,
                          SOUI::MemberFunctionSlot<CMainDlg, SOUI::EventArgs>(&CMainDlg::OnTradeFrontConnected, this));
  center.unsubscribeEvent(EventFrontDisconnected::EventID, SOUI::MemberFunctionSlot<CMainDlg, SOUI::EventArgs>(
                                                               &CMainDlg::OnTradeFrontDisconnected, this));
  center.unsubscribeEvent(EventLogin::EventID,
                          SOUI::MemberFunctionSlot<CMainDlg, SOUI::EventArgs>(&CMainDlg::OnTradeLoginResult, this));
}

bool CMainDlg::OnTradeButton(SOUI::EventArgs *) {
  if (CUserConfig::GetInstance()->GetStreamline()) return true;
  auto *split = FindChildByName2<SOUI::SSplitWnd>(L"spr_main");
  if (split == nullptr || split->GetPane(kTradePane) == nullptr) return false;
  const bool loggedIn = CUserInfo::GetInstance()->GetLoginState() != 0;
  if (split->IsPaneVisible(kTradePane)) {
    split->HidePane(kTradePane);
    PlaceChartArea(loggedIn ? kQuotationAboveStatus : kQuotationFull, loggedIn);
    return true;
  }
  if (loggedIn) {
    split->ShowPane(kTradePane);
    PlaceChartArea(kQuotationFull, false);
    return true;
  }
  // While the dialog runs, the trade link's events are its own.
  UnsubscribeTradeLink();
  CTransLoginDlg login;
  if (login.DoModal(GetHwnd()) != IDOK) {
    // A link the dialog started must not log in behind a window that shows
    // no login: closed before its authentication, the session ends, and
    // the account the back end accepted meanwhile is forgotten (its token
    // would upload favourites, its settings would be the window's). The
    // token goes first: a reconnection in between is refused.
    ForgetTradeAccount();
    if (CTradeTCPApi *session = CTradeTCPApi::getSingletonPtr()) session->Disconnect();
    return true;
  }
  SubscribeTradeLink();
  OpenTradeSession();
  return true;
}

void CMainDlg::ForgetTradeAccount() {
  CUserInfo::GetInstance()->Reset();
  CUserConfig::GetInstance()->SetDefaults();
  CCurrencyRates::GetInstance()->Clear();
}

void CMainDlg::OpenTradeSession() {
  SetLinkState(L"img_user", 2, L"交易已连接");
  ClickButton(L"btn_refresh_jy");
  // The risk disclosure is asked for until it has been accepted, and again
  // when its stored acceptance lies in the future.
  const int64_t accepted = CUserConfig::GetInstance()->GetRiskDisclosureTime();
  if (accepted == 0 || accepted > CTime::GetCurrentTime().GetTime()) {
    CPactDlg pact;
    if (pact.DoModal(GetHwnd()) != IDOK) {
      // Declining ends the program.
      DestroyWindow();
      return;
    }
  }
  CUserInfo *user = CUserInfo::GetInstance();
  user->SetLoginState(2);
  if (auto *pages = FindChildByName2<SOUI::STabCtrl>(L"tab_login")) pages->SetCurSel(kTradingPage);
  if (auto *split = FindChildByName2<SOUI::SSplitWnd>(L"spr_main")) split->ShowPane(kTradePane);
  PlaceChartArea(kQuotationFull, false);

  // One running copy per broker and account: the trade login dialog refuses
  // an account while this name is held.
  SOUI::SStringW mutexName;
  mutexName.Format(L"%s-pc-wp-%s", user->GetBrokerId(), user->GetAccount());
  if (m_tradeMutex != INVALID_HANDLE_VALUE) CloseHandle(m_tradeMutex);
  m_tradeMutex = INVALID_HANDLE_VALUE;
  if (HANDLE held = CreateMutexW(nullptr, TRUE, mutexName))
    m_tradeMutex = held;
  else
    LOG(WARNING) << "single-login mark unavailable (error " << GetLastError() << "); the login goes on";

  InitTradePanels();
  if (SOUI::SWindow *account = FindChildByName(L"edt_username")) account->SetWindowText(user->GetAccount());
  const wchar_t *shownName = user->GetNick()[0] != L'\0' ? user->GetNick() : user->GetAccount();
  for (const wchar_t *barName : {L"lay_status_chart", L"lay_status"}) {
    SOUI::SWindow *bar = FindChildByName(barName);
    if (SOUI::SWindow *name = bar != nullptr ? bar->FindChildByName(L"txt_name") : nullptr)
      name->SetWindowText(shownName);
  }
  UploadLocalFavourites();
  SOUI::SWindow *favourites = FindChildByName(L"rdo_custom");
  if (favourites != nullptr && favourites->IsChecked()) QueryFavourites();
  ConfirmSavedDrawOrders();
}

void CMainDlg::UploadLocalFavourites() {
  const CUserInfo *user = CUserInfo::GetInstance();
  std::vector<COptionalRecord> rows;
  DBSelectOptionalWithoutAccount(rows);
  // Each row is uploaded once: from now on it carries the account.
  DBBegin();
  for (const COptionalRecord &row : rows) {
    PostFavouriteRequest(OptionUpload, row);
    DBSetOptionalAccount(row, user->GetAccount());
  }
  DBCommit();
}

void CMainDlg::ConfirmSavedDrawOrders() {
  const int64_t userId = CUserInfo::GetInstance()->GetUserId();
  std::vector<CDrawOrderRecord> saved;
  DBSelectDrawOrdersOfAccount(userId, saved);
  if (saved.empty()) return;
  CDrawOrderConfirmDlg confirm;
  if (confirm.DoModal(GetHwnd()) != IDOK) DBDeleteDrawOrdersOfAccount(userId);
  DrawOrderManager::GetInstance()->ReloadFromDb();
}

void CMainDlg::InitTradePanels() {
  // Each setting shown as a pair of radios, and what else follows it.
  struct SettingRadios {
    bool (CUserConfig::*get)() const;
    const wchar_t *whenSet;
    const wchar_t *whenNotSet;
    void (CMainDlg::*follow)(bool set);
  };
  static constexpr SettingRadios kSettingRadios[] = {
      {&CUserConfig::GetOrderVerify, L"rdo_orderconfirm_yes", L"rdo_orderconfirm_no", nullptr},
      {&CUserConfig::GetCustomize, L"rdo_customcontract_yes", L"rdo_customcontract_no", &CMainDlg::OpenQuoteBoardTab},
      {&CUserConfig::GetStreamline, L"rdo_streamline_yes", L"rdo_streamline_no", nullptr},
      {&CUserConfig::GetOrderTip, L"rdo_ordertip_yes", L"rdo_ordertip_no", nullptr},
      {&CUserConfig::GetLimitPrice, L"rdo_fixedprice", L"rdo_marketprice", &CMainDlg::SelectBoardPriceModes},
  };
  const CUserConfig *config = CUserConfig::GetInstance();
  for (const SettingRadios &setting : kSettingRadios) {
    const bool set = (config->*setting.get)();
    CheckRadio(set ? setting.whenSet : setting.whenNotSet);
    if (setting.follow != nullptr) (this->*setting.follow)(set);
  }
  const int board = config->GetOrderType();
  if (board >= 0 && board < static_cast<int>(std::size(kBoardRadios))) CheckRadio(kBoardRadios[board]);
  if (auto *boards = FindChildByName2<SOUI::STabCtrl>(L"tab_ordertype")) boards->SetCurSel(board);
  ShowFundFields();
}

SOUI::SWindow *CMainDlg::CheckRadio(const wchar_t *name) {
  SOUI::SWindow *radio = FindChildByName(name);
  if (auto *checkable = SOUI::sobj_cast<SOUI::SCheckableBase>(radio))
    checkable->SetCheckState(TRUE);
  else if (radio != nullptr)
    radio->SetCheck(TRUE);
  return radio;
}

void CMainDlg::OpenQuoteBoardTab(bool favourites) {
  if (SOUI::SWindow *tab = CheckRadio(favourites ? L"rdo_custom" : L"rdo_international")) tab->FireCommand();
}

void CMainDlg::RestartProgram() {
  DestroyWindow();
  // Quoted, so that a folder name with blanks stays one word.
  std::wstring commandLine = L"\"" + ProgramFilePath() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                      &startup, &started))
    return;
  WaitForSingleObject(started.hProcess, kRestartWaitMs);
  CloseHandle(started.hProcess);
  CloseHandle(started.hThread);
}

int ShowChangePwdDlg(HWND owner) {
  CChangePwdDlg dialog;
  return static_cast<int>(dialog.DoModal(owner));
}
