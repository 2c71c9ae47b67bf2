/*
 * Routes three window messages to virtual handlers and leaves the rest to the host, so a derived
 * window overrides a handler and not the message switch. Initialisation sets the flag that lets
 * size changes reach the caption buttons.
 */
#include "Window/MAccounts/TplDlg.h"

#include "Window/CaptionButtons.h"

BOOL CTplDlg::ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT &lResult,
                                   DWORD dwMsgMapID) {
  switch (uMsg) {
    case WM_INITDIALOG:
      lResult = OnInitDialog(wParam, lParam);
      return TRUE;
    case WM_TIMER:
      OnTimer(static_cast<UINT_PTR>(wParam));
      return TRUE;
    case WM_SIZE:
      OnHostSized(static_cast<UINT>(wParam), SOUI::CSize(LOWORD(lParam), HIWORD(lParam)));
      return FALSE;  // the host lays the tree out for the new size
    default:
      return SHostWnd::ProcessWindowMessage(hWnd, uMsg, wParam, lParam, lResult, dwMsgMapID);
  }
}

void CTplDlg::ShowError(const SOUI::SStringW &text) {
  if (SOUI::SWindow *error = FindChildByName(L"txt_error")) error->SetWindowText(text);
  SetTimer(kErrorTimerId, kErrorShowMs);
}

int CTplDlg::OnInitDialog(WPARAM, LPARAM) {
  m_bInited = true;
  return 1;
}

void CTplDlg::OnTimer(UINT_PTR id) {
  if (id != kErrorTimerId) {
    SHostWnd::OnTimer(id);
    return;
  }
  // A window timer repeats until killed, so this makes it fire once per error.
  KillTimer(kErrorTimerId);
  if (SOUI::SWindow *error = FindChildByName(L"txt_error")) error->SetWindowText(L"");
}

void CTplDlg::OnHostSized(UINT type, SOUI::CSize) {
  // WM_SIZE can arrive while the window is still being created; such early sizes are ignored.
  if (m_bInited) SwitchMaximizeRestoreButtons(*this, type);
}
