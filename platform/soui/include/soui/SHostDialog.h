// Modal dialogs: a host window run by DoModal in a nested message loop that
// keeps delivering posted messages, sent messages, timers and the notify
// centre's asynchronous events, until EndDialog.
//
// Commands from the controls with id 1 (IDOK) and 2 (IDCANCEL) that the
// dialog's own event map leaves alone end it with 1 and 2; WM_CLOSE ends it
// with IDCANCEL.
//
// The keys, as in the dialogs of the platform the kit imitates: Enter that
// the focused window leaves (a single-line edit does, a button or a
// multi-line edit takes it) clicks the dialog's default button, the shown
// and enabled window with id 1; Esc so left clicks the cancel button, the
// shown and enabled window with id 2, or closes the dialog (WM_CLOSE) when
// it has none. A layout marks its default and cancel buttons with these
// ids; its event map may still handle them by name.
#pragma once

#include "soui/EventMap.h"
#include "soui/SHostWnd.h"

#include <functional>

namespace SOUI {

class SHostDialog : public SHostWnd {
  SOUI_CLASS_NAME(SHostDialog, L"hostdialog")

 public:
  explicit SHostDialog(LPCWSTR pszXmlName = nullptr);
  ~SHostDialog() override;

  // Runs the dialog and returns the EndDialog code. Creates the window
  // (sending WM_INITDIALOG) unless it already exists and centres it over
  // `hParent` (its owner when null); the owning host takes no input
  // meanwhile. The window is
  // destroyed before DoModal returns. A WM_QUIT met inside ends the dialog
  // with IDCANCEL and is passed on to the outer loop.
  virtual INT_PTR DoModal(HWND hParent = nullptr);
  // Ends the modal loop with `nResult`. Callable from handlers and hooks.
  virtual void EndDialog(INT_PTR nResult);
  BOOL IsModalRunning() const { return m_bRunning; }

  // For tests: called inside every DoModal once the dialog is shown and
  // before its loop runs, with the dialog; it may EndDialog at once (a
  // scripted answer), post input, or leave the dialog running. An empty
  // function removes the hook. UI thread.
  static void SetModalHook(std::function<void(SHostDialog *)> hook);

 protected:
  void OnOK() { EndDialog(IDOK); }
  void OnCancel() { EndDialog(IDCANCEL); }
  void OnDefaultEvent(EventArgs &evt) override;
  void DefaultClose() override;
  void OnDialogKey(UINT nChar) override;
  // Whether DoModal centres the window over its owner; a pop-up that its
  // caller placed (a menu at the pointer) stays where it was put.
  virtual bool CentresOnOwner() const { return true; }

 private:
  bool m_bRunning = false;
  bool m_bEnded = false;
  INT_PTR m_nRetCode = IDCANCEL;
};

}  // namespace SOUI
