/*
 * Drags a window about inside its parent with the left button, working out each position from the
 * rectangle and pointer saved at the press, so movement lost at an edge doesn't add up.
 */
#include "soui/controls/SFreeMoveWindow.h"

#include <algorithm>

namespace SOUI {

void SFreeMoveWindow::OnLButtonDown(UINT nFlags, CPoint pt) {
  SWindow::OnLButtonDown(nFlags, pt);
  m_bDragging = true;
  m_ptGrab = pt;
  m_rcGrab = m_rcWindow;
}

void SFreeMoveWindow::OnLButtonUp(UINT nFlags, CPoint pt) {
  m_bDragging = false;
  SWindow::OnLButtonUp(nFlags, pt);
}

void SFreeMoveWindow::OnMouseMove(UINT, CPoint pt) {
  if (!m_bDragging || m_pParent == nullptr) return;
  const CRect rcParent = m_pParent->GetClientRect();
  CRect rc = m_rcGrab;
  rc.OffsetRect(pt.x - m_ptGrab.x, pt.y - m_ptGrab.y);
  // Kept inside the parent, as far as it fits.
  rc.OffsetRect(std::max(0L, static_cast<long>(rcParent.left - rc.left)), std::max(0L, static_cast<long>(rcParent.top - rc.top)));
  // Right and bottom come last, so a window larger than its parent lines up with those edges.
  rc.OffsetRect(std::min(0L, static_cast<long>(rcParent.right - rc.right)),
                std::min(0L, static_cast<long>(rcParent.bottom - rc.bottom)));
  Move(&rc);
}

}  // namespace SOUI
