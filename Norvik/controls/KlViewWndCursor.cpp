// The K-line window's crosshair on the arrow keys: the cursor index is the
// bar the crosshair stands on. A step off the edge of the view scrolls the
// price area one bar instead (toward the newer bars the crosshair then
// stays on its bar, toward the older ones it follows in the same press),
// and the mouse pointer follows the crosshair so that the next mouse move
// goes on from there.
#include <soui/SScreen.h>

#include "controls/KDrawView.h"
#include "controls/KlMcAdapter.h"
#include "controls/KlView.h"
#include "controls/KlViewWnd.h"

namespace SOUI {

void SKlViewWnd::MoveCursor(bool next) {
  CKlMcAdapter *bars = Bars();
  // Without a bar in view there is nothing to stand on.
  if (m_pDrawView == nullptr || bars == nullptr || m_pKlView->GetFirstVisibleIndex() < 0) return;
  SKlView &view = *m_pKlView;
  const int pitch = view.GetItemLocator() != nullptr ? view.GetItemLocator()->GetScrollLineSize() : 0;
  auto rightmost = [&view] { return view.GetFirstVisibleIndex() + view.GetVisibleCount() - 1; };
  // The centre of the cursor bar's column at the height of its close.
  auto target = [&] {
    CKlineBar bar;
    bars->GetBar(m_nCursorIndex, bar);
    const int x = pitch * m_nCursorIndex - view.GetScrollPos(FALSE) + view.GetWindowRect().left + pitch / 2 +
                  SKlView::kLabelStrip;
    return CPoint(x, view.PriceToY(bar.close));
  };

  // With no bar under the crosshair the point is (0, 0), outside the
  // overlay, which switches the crosshair off.
  CPoint pt(0, 0);
  if (m_pDrawView->IsCrosshairOn()) {
    CPoint at = m_pDrawView->GetCrosshairPoint();
    if (SItemPanel *item = view.HitTest(at)) {
      if (m_nCursorIndex == -1) m_nCursorIndex = static_cast<int>(item->GetItemIndex());
      if (next) {
        if (m_nCursorIndex == rightmost())
          view.ScrollBy(-pitch);
        else
          ++m_nCursorIndex;
      } else {
        if (m_nCursorIndex == view.GetFirstVisibleIndex()) view.ScrollBy(pitch);
        if (m_nCursorIndex != 0) --m_nCursorIndex;
      }
      pt = target();
    }
  } else {
    m_nCursorIndex = rightmost();
    pt = target();
    m_pDrawView->ShowCrosshair();
    m_bCrosshair = true;
  }

  m_pDrawView->TrackPoint(pt);
  UpdateCursorTexts(pt.x, pt.y);
  CPoint screen = pt;
  ClientToScreen(GetHostHwnd(), &screen);
  SetCursorPos(screen.x, screen.y);
}

}  // namespace SOUI
