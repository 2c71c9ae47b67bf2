// CMainDlg: Pellar's bridge window, a hidden host window that its caller (a
// window of another program) drives through the bridge protocol
// (BridgeProtocol.h). When it initialises it greets the caller and connects
// every stored follower account; when it is destroyed, Pellar ends.
//
// Its own buttons: btn_account and btn_order show the follower-account and
// the follower orders windows, btn_close destroys the window. Those two
// windows are made on their first show, owned by this window, kept for the
// rest of the run and reloaded at every show; they go with this object.
//
// UI thread only; the notify centre must exist for the object's life.
#pragma once

#include <soui/EventMap.h>
#include <soui/SHostWnd.h>

#include <memory>

#include "BridgeProtocol.h"

class CAccountDlg;
class COrderDlg;

class CMainDlg : public SOUI::SHostWnd {
 public:
  // The follower orders window's refresh timer in Pellar.
  static constexpr UINT_PTR kOrdersRefreshTimerId = 2;

  // `caller`: the "-main" window, checked by start-up.
  explicit CMainDlg(HWND caller);
  ~CMainDlg() override;

  EVENT_MAP_BEGIN()
    EVENT_NAME_COMMAND(L"btn_account", ShowAccountDlg)
    EVENT_NAME_COMMAND(L"btn_order", ShowOrderDlg)
    EVENT_NAME_COMMAND(L"btn_close", DestroyWindow)
    CHAIN_EVENT_MAP(SOUI::SHostWnd)
  EVENT_MAP_END()

  BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT &lResult,
                            DWORD dwMsgMapID = 0) override;

  // Show (or restore) the follower window, making it first when needed, and
  // reload its accounts.
  void ShowAccountDlg();
  void ShowOrderDlg();

  // The current caller window (replaced by a hand-over).
  HWND Caller() const { return m_protocol.Caller(); }

 private:
  // Shows the program's version in txt_version, greets the caller, declares
  // the follower events and connects every stored account.
  void OnInitDialog();
  // Restores a minimised window, else centres and shows a hidden one.
  void Present(SOUI::SHostWnd &window);

  CBridgeProtocol m_protocol;
  const UINT m_broadcastMessage;
  std::unique_ptr<CAccountDlg> m_accountDlg;
  std::unique_ptr<COrderDlg> m_orderDlg;
};
