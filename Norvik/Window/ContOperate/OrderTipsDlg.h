// COrderTipsDlg: the pop-up in the bottom-right corner of the desktop's work
// area that reports each order result. It keeps every tip it is given for
// the whole run, newest first, and pages through them: page 1 is the oldest
// tip, page N (the number of tips) the newest. A tip is shown only while
// the user's "ordertip" setting is on; the first one shown after the pop-up
// was hidden places it at the corner, later ones leave it where it is.
// Closing it only hides it.
//
// One per process, created on first use and never destroyed. The main
// window creates its window (Create with itself as owner, then
// WM_INITDIALOG); until then tips are kept and not shown. UI thread only.
#pragma once

#include "Window/ContOperate/OrderTip.h"

#include <soui/EventMap.h>
#include <soui/SHostWnd.h>
#include <soui/SMsgMap.h>

#include <list>

class COrderTipsDlg : public SOUI::SHostWnd {
 public:
  static COrderTipsDlg *GetInstance();

  // Keeps `tip` as the newest and, while "ordertip" is on, shows it.
  void AddTip(const COrderTip &tip);
  void Hide();

 protected:
  BOOL OnInitDialog(HWND focus, LPARAM param);

  BEGIN_MSG_MAP_EX(COrderTipsDlg)
    MSG_WM_CLOSE(Hide)
    MSG_WM_INITDIALOG(OnInitDialog)
    CHAIN_MSG_MAP(SOUI::SHostWnd)
  END_MSG_MAP()

  // "上一条": the next newer tip; "下一条": the next older one.
  void OnNewer();
  void OnOlder();

  EVENT_MAP_BEGIN()
    EVENT_NAME_COMMAND(L"btn_close", Hide)
    EVENT_NAME_COMMAND(L"btn_up", OnNewer)
    EVENT_NAME_COMMAND(L"btn_down", OnOlder)
    CHAIN_EVENT_MAP(SOUI::SHostWnd)
  EVENT_MAP_END()

 private:
  COrderTipsDlg();

  void ShowLatest();
  void ShowTip(const COrderTip &tip, int page);
  // Shows page `page` when there is a tip with that number.
  void GoToPage(int page);
  int ShownPage() const;
  void SetText(const wchar_t *name, const wchar_t *text);

  std::list<COrderTip> m_tips;  // newest first
  bool m_initialised = false;
};
