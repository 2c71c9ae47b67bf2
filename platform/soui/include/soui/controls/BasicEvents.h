// Events raised by the kit's basic controls, with the kit's event ids (the
// window events they share are in soui/SWindow.h).
#pragma once

#include "soui/EventArgs.h"
#include "soui/SWindow.h"

#include <windows.h>

namespace SOUI {

// An edit's notification; iNotify is EN_CHANGE (0x300) when its text changed.
class EventRENotify : public TplEventArgs<EventRENotify> {
  SOUI_CLASS_NAME(EventRENotify, L"on_richedit_notify")
 public:
  enum { EventID = 16000 };
  explicit EventRENotify(IObject *pSender) : TplEventArgs<EventRENotify>(pSender) {}
  DWORD iNotify = 0;
  LPVOID pv = nullptr;
  HRESULT hr = 0;
};

// A combo box's current item changed (by the user or by SetCurSel).
class EventCBSelChange : public TplEventArgs<EventCBSelChange> {
  SOUI_CLASS_NAME(EventCBSelChange, L"on_combobox_sel_change")
 public:
  enum { EventID = 19000 };
  explicit EventCBSelChange(IObject *pSender) : TplEventArgs<EventCBSelChange>(pSender) {}
  int nCurSel = -1;
};

}  // namespace SOUI
