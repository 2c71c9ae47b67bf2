// "freeMoveWindow": a panel the user drags inside its parent by any part of
// it not covered by a child. It starts where its layout puts it and stays
// where it was dropped, kept inside the parent. UI thread only.
#pragma once

#include "soui/SWindow.h"

namespace SOUI {

class SFreeMoveWindow : public SWindow {
  SOUI_CLASS_NAME(SFreeMoveWindow, L"freeMoveWindow")

 protected:
  void OnLButtonDown(UINT nFlags, CPoint pt) override;
  void OnLButtonUp(UINT nFlags, CPoint pt) override;
  void OnMouseMove(UINT nFlags, CPoint pt) override;

 private:
  bool m_bDragging = false;
  CPoint m_ptGrab;
  CRect m_rcGrab;
};

}  // namespace SOUI
