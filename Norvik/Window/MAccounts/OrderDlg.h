// COrderDlg: the follower orders window ("多账号下单"). For the follower
// account chosen in its account list it shows that account's positions,
// orders and fills as the account's own trading server reports them, and
// asks again every second (timer 7) while an account is chosen; the timer
// stops itself at its first tick without a choice.
//
// The answers come as EventPosition, EventOrder and EventTrade, which name
// no account: each list shows the rows of the last answer of any follower
// (a follow cancel's order query answers too). The account list holds the
// accounts of the program's account store (AccountStore.h) as they were
// when the window was made or last refreshed (RefreshAccounts), each with
// its connection's state as it is now (redrawn at every EventAccountST).
//
// One instance per process: Norvik's main window makes it when it
// initialises and deletes it when it goes, and its system menu refreshes it
// at every show; the multi-account program makes it on its first show and
// refreshes it at every show. The window stays
// hidden until shown. UI thread only.
#pragma once

#include <soui/SSingleton.h>
#include <soui/TAutoEventMapReg.h>

#include "Common/FollowEvents.h"
#include "Window/MAccounts/AccountStore.h"
#include "Window/MAccounts/TplDlg.h"

class CMAccountAdapter;
class CPositionAdapter;
class COrderAdapter;
class CTradeAdapter;
namespace SOUI {
class EventLVSelChanged;
class SMCListView;
}  // namespace SOUI

class COrderDlg : public CTplDlg, public SOUI::SSingleton<COrderDlg>, public SOUI::TAutoEventMapReg<COrderDlg> {
 public:
  // Norvik's refresh timer.
  static constexpr UINT_PTR kRefreshTimerId = 7;
  static constexpr UINT kRefreshMs = 1000;

  // Creates the window hidden, owned by `owner`, and initialises it; adds
  // the three query events and EventAccountST to the notify centre, which
  // must exist. `store`
  // must outlive the window.
  explicit COrderDlg(HWND owner, IAccountStore &store = NorvikAccountStore(),
                     UINT_PTR refreshTimerId = kRefreshTimerId);

  static COrderDlg *GetInstance() { return getSingletonPtr(); }

  // Reloads the stored accounts into the account list and starts the
  // refresh timer.
  void RefreshAccounts();

  EVENT_MAP_BEGIN()
    EVENT_HANDLER(EventPosition::EventID, OnPositions)
    EVENT_HANDLER(EventOrder::EventID, OnOrders)
    EVENT_HANDLER(EventTrade::EventID, OnTrades)
    EVENT_HANDLER(EventAccountST::EventID, OnAccountState)
    CHAIN_EVENT_MAP(CTplDlg)
  EVENT_MAP_END()

 protected:
  // Lists the stored accounts and sets up the three lists.
  int OnInitDialog(WPARAM wParam, LPARAM lParam) override;
  // The refresh timer: asks again, or stops when no account is chosen.
  void OnTimer(UINT_PTR id) override;

 private:
  // The stored accounts into the account list.
  void LoadAccounts();
  // Another account chosen (or none): empties the lists, asks for the
  // chosen account's data and (re)starts the refresh.
  bool OnAccountSelChanged(SOUI::EventLVSelChanged *e);
  void OnPositions(SOUI::EventArgs *e);
  void OnOrders(SOUI::EventArgs *e);
  void OnTrades(SOUI::EventArgs *e);
  // A connection's state changed: the account list shows it.
  void OnAccountState(SOUI::EventArgs *e);
  // Asks the account's connection for its positions, orders and fills.
  static void Query(int64_t accountId);
  SOUI::SMCListView *List(const wchar_t *name) const;

  IAccountStore &m_store;
  const UINT_PTR m_refreshTimerId;
  // Held by their lists.
  CMAccountAdapter *m_accounts = nullptr;
  CPositionAdapter *m_positions = nullptr;
  COrderAdapter *m_orders = nullptr;
  CTradeAdapter *m_trades = nullptr;
};
