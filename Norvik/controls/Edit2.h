// SEdit2 ("edit2"): the kit's edit for layouts that handle Enter and the
// context menu themselves. Enter's key-down is dropped (the edit neither
// sees it nor passes it on); every other key is the edit's. A right press
// raises the kit's context-menu event (EventCtxMenu) at the press point
// and then takes the focus; the release raises nothing more, so the owner
// shows its own menu once. UI thread only; the window tree owns it.
#pragma once

#include "soui/controls/SRichEdit.h"

namespace SOUI {

class SEdit2 : public SEdit {
  SOUI_CLASS_NAME(SEdit2, L"edit2")

 protected:
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnRButtonDown(UINT nFlags, CPoint pt) override;
  void OnRButtonUp(UINT nFlags, CPoint pt) override;
};

}  // namespace SOUI
