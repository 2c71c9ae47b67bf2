/*
 * Ties an account list to three result lists. Choosing an account, or a tick of the refresh timer,
 * sends three queries for that account; the answers arrive later as events, and each replaces the
 * rows of its own list. The adapters are attached during initialisation, and a pointer stays null
 * where the layout has no such list.
 */
#include "Window/MAccounts/OrderDlg.h"

#include <soui/SNotifyCenter.h>
#include <soui/controls/SListView.h>

#include <vector>

#include "Window/MAccounts/AccountNodifyManager.h"
#include "Window/MAccounts/FollowRowAdapters.h"
#include "Window/MAccounts/MAccountAdapter.h"

namespace {

// Gives `list` a new adapter, which the list then holds; null when the
// layout has no such list.
template <class Adapter>
Adapter *Attach(SOUI::SMCListView *list) {
  if (list == nullptr) return nullptr;
  auto *adapter = new Adapter;
  list->SetAdapter(adapter);
  // The list took its own reference in SetAdapter. Dropping the creation reference leaves the list
  // as the holder, so the returned pointer is good only as long as the list keeps this adapter.
  adapter->Release();
  return adapter;
}

}  // namespace

COrderDlg::COrderDlg(HWND owner, IAccountStore &store, UINT_PTR refreshTimerId)
    : CTplDlg(L"LAYOUT:XML_ORDERWND"), m_store(store), m_refreshTimerId(refreshTimerId) {
  Create(owner);
  // Runs OnInitDialog before returning, so the adapters are set when the constructor goes on. The
  // object is already a COrderDlg here, so this class's override is called; one in a class derived
  // from it would not be.
  SendMessage(WM_INITDIALOG);
  SOUI::SNotifyCenter &center = SOUI::SNotifyCenter::getSingleton();
  center.addEvent(EventPosition::EventID, EventPosition::GetClassName());
  center.addEvent(EventOrder::EventID, EventOrder::GetClassName());
  center.addEvent(EventTrade::EventID, EventTrade::GetClassName());
  center.addEvent(EventAccountST::EventID, EventAccountST::GetClassName());
}

int COrderDlg::OnInitDialog(WPARAM wParam, LPARAM lParam) {
  SOUI::SMCListView *list = List(L"mc_account");
  if ((m_accounts = Attach<CMAccountAdapter>(list)) != nullptr) {
    list->GetEventSet()->subscribeEvent(SOUI::EventLVSelChanged::EventID, &COrderDlg::OnAccountSelChanged, this);
    LoadAccounts();
  }
  m_positions = Attach<CPositionAdapter>(List(L"mc_position"));
  m_orders = Attach<COrderAdapter>(List(L"mc_order"));
  m_trades = Attach<CTradeAdapter>(List(L"mc_trade"));
  return CTplDlg::OnInitDialog(wParam, lParam);
}

void COrderDlg::RefreshAccounts() {
  LoadAccounts();
  SetTimer(m_refreshTimerId, kRefreshMs);
}

void COrderDlg::LoadAccounts() {
  if (m_accounts == nullptr) return;
  std::vector<CAccountRecord> accounts;
  m_store.SelectAccounts(accounts);
  m_accounts->SetAccounts(accounts);
  m_accounts->notifyDataSetChanged();
}

bool COrderDlg::OnAccountSelChanged(SOUI::EventLVSelChanged *e) {
  if (m_positions == nullptr || m_orders == nullptr || m_trades == nullptr) return true;
  m_positions->Clear();
  m_positions->notifyDataSetChanged();
  m_orders->Clear();
  m_orders->notifyDataSetChanged();
  m_trades->Clear();
  m_trades->notifyDataSetChanged();
  CAccountRecord account;
  // With no valid row chosen GetAccount answers false and no query goes out; the lists stay empty,
  // and the timer started below ends at its first tick if the list still has no selection.
  if (m_accounts->GetAccount(e->iNewSel, account)) Query(account.m_id);
  // Setting a timer id that is already running restarts its period, so the next tick comes a full
  // second after this query and not right behind it.
  SetTimer(m_refreshTimerId, kRefreshMs);
  return true;
}

void COrderDlg::OnTimer(UINT_PTR id) {
  if (id == m_refreshTimerId) {
    CAccountRecord account;
    SOUI::SMCListView *list = List(L"mc_account");
    if (list == nullptr || list->GetSel() < 0) {
      KillTimer(m_refreshTimerId);
    } else if (m_accounts->GetAccount(list->GetSel(), account)) {
      // Emptied without a redraw: the answer's rows follow within the second.
      if (m_positions != nullptr) m_positions->Clear();
      Query(account.m_id);
    }
  }
  // Every id is passed on, because the base class needs its own timer to clear the error line.
  CTplDlg::OnTimer(id);
}

void COrderDlg::OnPositions(SOUI::EventArgs *e) {
  auto *answer = SOUI::sobj_cast<EventPosition>(e);
  if (answer == nullptr || m_positions == nullptr) return;
  m_positions->SetRows(answer->m_rows);
  m_positions->notifyDataSetChanged();
}

void COrderDlg::OnOrders(SOUI::EventArgs *e) {
  auto *answer = SOUI::sobj_cast<EventOrder>(e);
  if (answer == nullptr || m_orders == nullptr) return;
  m_orders->SetRows(answer->m_rows);
  m_orders->notifyDataSetChanged();
}

void COrderDlg::OnTrades(SOUI::EventArgs *e) {
  auto *answer = SOUI::sobj_cast<EventTrade>(e);
  if (answer == nullptr || m_trades == nullptr) return;
  m_trades->SetRows(answer->m_rows);
  m_trades->notifyDataSetChanged();
}

void COrderDlg::OnAccountState(SOUI::EventArgs *) {
  if (m_accounts != nullptr) m_accounts->notifyDataSetChanged();
}

void COrderDlg::Query(int64_t accountId) {
  AccountNodifyQueryPositions(accountId);
  AccountNodifyQueryOrders(accountId);
  AccountNodifyQueryTrades(accountId);
}

SOUI::SMCListView *COrderDlg::List(const wchar_t *name) const {
  // Null for a missing widget and also for one of another class, so callers test the result.
  return SOUI::sobj_cast<SOUI::SMCListView>(FindChildByName(name));
}
