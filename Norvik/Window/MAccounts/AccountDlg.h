// CAccountDlg: the follower-account window ("多账号下单代理"). The user
// keeps the follower accounts here (address, port, account, password,
// nickname: add, change, delete), sees each account's connection state and
// reads the follower log (FollowerLog.h), newest line on top.
//
// The accounts are the program's account store (AccountStore.h), written
// first: the list and the connections change only after the store took the
// change. An account added here is connected at once through the follow
// manager; accounts stored in an earlier run are listed, not connected here.
// Input errors show in txt_error for 5 seconds (CTplDlg::ShowError).
//
// One instance per process: Norvik's main window makes it when it
// initialises and deletes it when it goes; the multi-account program makes
// it on its first show and reloads it at every show (RefreshAccounts). The
// window stays hidden until shown. The event map receives the notify
// centre's events for the object's life; EventAccountST (a connection
// changed state) redraws the states and the log. UI thread only.
#pragma once

#include <soui/SSingleton.h>
#include <soui/TAutoEventMapReg.h>

#include "Common/FollowEvents.h"
#include "Utils/DBRecords.h"
#include "Window/MAccounts/AccountStore.h"
#include "Window/MAccounts/TplDlg.h"

class CMAccountAdapter;
namespace SOUI {
class EventLVSelChanged;
class SMCListView;
}  // namespace SOUI

class CAccountDlg : public CTplDlg, public SOUI::SSingleton<CAccountDlg>, public SOUI::TAutoEventMapReg<CAccountDlg> {
 public:
  // Creates the window hidden, owned by `owner`, and initialises it; adds
  // EventAccountST to the notify centre, which must exist. `store` must
  // outlive the window.
  explicit CAccountDlg(HWND owner, IAccountStore &store = NorvikAccountStore());

  static CAccountDlg *GetInstance() { return getSingletonPtr(); }

  // Reloads the stored accounts into the list and redraws the log.
  void RefreshAccounts();

  EVENT_MAP_BEGIN()
    EVENT_NAME_COMMAND(L"btn_add", OnAdd)
    EVENT_NAME_COMMAND(L"btn_update", OnUpdate)
    EVENT_NAME_COMMAND(L"btn_del", OnDelete)
    EVENT_HANDLER(EventAccountST::EventID, OnAccountState)
    CHAIN_EVENT_MAP(CTplDlg)
  EVENT_MAP_END()

 protected:
  // Lists the stored accounts and the log.
  int OnInitDialog(WPARAM wParam, LPARAM lParam) override;

 private:
  // A row chosen: its values go into the five edits.
  bool OnAccountSelChanged(SOUI::EventLVSelChanged *e);
  void OnAdd();
  void OnUpdate();
  void OnDelete();
  void OnAccountState(SOUI::EventArgs *e);
  // Fills lc_log from the follower log, the greatest time text on top.
  void RefreshLog();

  // The five edits' texts.
  struct EditTexts {
    SOUI::SStringW address, port, account, password, nickname;
  };
  EditTexts ReadEdits() const;
  // Checks address, port and account in that order; on the first missing
  // or unusable one shows its error, begun by `verb` ("添加" or "修改"),
  // and answers false.
  bool CheckFront(const EditTexts &edits, const wchar_t *verb);
  // `account` with the edits' values, its id kept.
  static void Fill(const EditTexts &edits, CAccountRecord &account);
  SOUI::SMCListView *AccountList() const;

  IAccountStore &m_store;
  CMAccountAdapter *m_accounts = nullptr;  // held by the list
};
