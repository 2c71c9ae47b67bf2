// CTplDlg: the host window the two follower windows are built on (the
// follower-account list CAccountDlg and the follower orders window
// COrderDlg). It gives them the caption buttons and an error line:
//   - btn_close hides the window (the user never destroys it); btn_min,
//     btn_max and btn_restore minimise, maximise and restore it, and once
//     initialised the window shows btn_restore while maximised and btn_max
//     otherwise, when its layout has both;
//   - ShowError writes the red txt_error for 5 seconds (timer 4); a later
//     error replaces the text and restarts the 5 seconds.
//
// A derived window chains its event map to this one (CHAIN_EVENT_MAP(CTplDlg))
// so that the caption buttons keep working, overrides OnInitDialog and
// OnTimer and calls this class's versions at their end. The window is made
// with the kit's Create and initialised by sending it WM_INITDIALOG.
// UI thread only.
#pragma once

#include <soui/EventMap.h>
#include <soui/SHostWnd.h>
#include <soui/SString.h>

class CTplDlg : public SOUI::SHostWnd {
 public:
  // The error line's timer and how long the error stays.
  static constexpr UINT_PTR kErrorTimerId = 4;
  static constexpr UINT kErrorShowMs = 5000;

  // `layout`: the layout resource ("LAYOUT:XML_ACCOUNTWND").
  explicit CTplDlg(LPCWSTR layout) : SHostWnd(layout) {}

  EVENT_MAP_BEGIN()
    EVENT_NAME_COMMAND(L"btn_close", OnClose)
    EVENT_NAME_COMMAND(L"btn_min", OnMinimize)
    EVENT_NAME_COMMAND(L"btn_max", OnMaximize)
    EVENT_NAME_COMMAND(L"btn_restore", OnRestore)
    CHAIN_EVENT_MAP(SOUI::SHostWnd)
  EVENT_MAP_END()

  // WM_INITDIALOG, WM_TIMER and WM_SIZE to the handlers below, the rest to
  // the host.
  BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT &lResult,
                            DWORD dwMsgMapID = 0) override;

  // Writes `text` into txt_error and (re)starts the 5 seconds.
  virtual void ShowError(const SOUI::SStringW &text);

 protected:
  virtual void OnClose() { ShowWindow(SW_HIDE); }
  virtual void OnMaximize() { SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE); }
  virtual void OnRestore() { SendMessage(WM_SYSCOMMAND, SC_RESTORE); }
  virtual void OnMinimize() { SendMessage(WM_SYSCOMMAND, SC_MINIMIZE); }
  // Marks the window initialised; answers 1 (the message's result).
  virtual int OnInitDialog(WPARAM wParam, LPARAM lParam);
  // Timer 4 clears the error line; other timers go to the host.
  virtual void OnTimer(UINT_PTR id);
  // WM_SIZE (the host handles it too): `type` SIZE_MAXIMIZED or
  // SIZE_RESTORED switches the caption's maximise and restore buttons. Not
  // named OnSize: that is the window tree's own resize handler.
  virtual void OnHostSized(UINT type, SOUI::CSize size);

  bool m_bInited = false;
};
