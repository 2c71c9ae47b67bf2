#include "controls/Edit2.h"

namespace SOUI {

void SEdit2::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  if (nChar == VK_RETURN) return;
  SEdit::OnKeyDown(nChar, nRepCnt, nFlags);
}

void SEdit2::OnRButtonDown(UINT, CPoint pt) {
  FireCtxMenu(pt);
  SetFocus();
}

// The kit raises the context-menu event on the release; here the press
// already did.
void SEdit2::OnRButtonUp(UINT, CPoint) {}

}  // namespace SOUI
