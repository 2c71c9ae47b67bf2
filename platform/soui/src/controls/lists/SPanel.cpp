/*
 * Keeps a range, page and position for each axis, turns them into bar and thumb rectangles along
 * the window's edges, and translates mouse input into position changes. Mouse input goes through
 * OnScroll, which works out a target, lets SetScrollPos clamp it and fires EventScroll only if the
 * position moved. SetScrollInfo hands new ranges to UpdateNcArea, which decides what bars are
 * shown and reserves margin for them. SScrollView adds a movable view: it lays its children out in
 * a rectangle shifted by the two positions and derives both ranges from the size of that view.
 */
#include "soui/controls/SPanel.h"


#include <algorithm>

namespace SOUI {
namespace {

constexpr int kMinThumb = 8;
constexpr int kWheelLines = 3;  // lines one wheel notch scrolls, as on the desktop

int RangeLength(const SScrollInfo &si) { return si.nMax - si.nMin + 1; }

}  // namespace

SPanel::SPanel() : m_crSbTrack(RGBA(240, 240, 240, 255)), m_crSbThumb(RGBA(192, 192, 192, 255)) {}

// At the last position the page ends exactly on nMax: a range of 0 to 99 with a page of 30 gives
// 99 - 30 + 1 = 70. A page larger than the range yields nMin, which keeps the bounds of the clamps
// built on this in order.
int SPanel::GetMaxScrollPos(BOOL bVertical) const {
  const SScrollInfo &si = Info(bVertical);
  return std::max(si.nMin, si.nMax - static_cast<int>(si.nPage) + 1);
}

// Returns TRUE only if the clamped position differs from the current one, which is how OnScroll
// stays silent at the ends of the range. It fires no event itself.
BOOL SPanel::SetScrollPos(BOOL bVertical, int nNewPos, BOOL bRedraw) {
  SScrollInfo &si = Info(bVertical);
  nNewPos = std::clamp(nNewPos, si.nMin, GetMaxScrollPos(bVertical));
  if (nNewPos == si.nPos) return FALSE;
  si.nPos = nNewPos;
  if (bRedraw) Invalidate();
  return TRUE;
}

BOOL SPanel::SetScrollRange(BOOL bVertical, int nMin, int nMax, BOOL bRedraw) {
  if (nMax < nMin) return FALSE;
  SScrollInfo si = Info(bVertical);
  si.nMin = nMin;
  si.nMax = nMax;
  SetScrollInfo(bVertical, si, bRedraw);
  return TRUE;
}

BOOL SPanel::GetScrollRange(BOOL bVertical, int *lpMinPos, int *lpMaxPos) const {
  if (lpMinPos) *lpMinPos = Info(bVertical).nMin;
  if (lpMaxPos) *lpMaxPos = Info(bVertical).nMax;
  return TRUE;
}

void SPanel::SetScrollInfo(BOOL bVertical, const SScrollInfo &si, BOOL bRedraw) {
  SScrollInfo &mine = Info(bVertical);
  mine = si;
  // An inverted range collapses to a single unit at nMin, for which UpdateNcArea shows no bar.
  // This has to precede the clamp of the position.
  if (mine.nMax < mine.nMin) mine.nMax = mine.nMin;
  mine.nPos = std::clamp(mine.nPos, mine.nMin, GetMaxScrollPos(bVertical));
  UpdateNcArea();
  if (bRedraw) Invalidate();
}

void SPanel::ShowScrollBar(int wBar, BOOL bShow) {
  if (wBar == SB_VERT || wBar == SB_BOTH) m_bHideVert = !bShow;
  if (wBar == SB_HORZ || wBar == SB_BOTH) m_bHideHorz = !bShow;
  UpdateNcArea();
}

void SPanel::UpdateNcArea() {
  auto needs = [](const SScrollInfo &si) { return si.nMax > si.nMin && RangeLength(si) > static_cast<int>(si.nPage); };
  const bool vert = !m_bHideVert && needs(m_siVer);
  const bool horz = !m_bHideHorz && needs(m_siHor);
  // Rebuilt from the user's margin on each call, so the bar width is not added again on top of an
  // earlier result.
  RECT margin = m_rcUserMargin;
  if (vert) margin.right += m_nSbWid;
  if (horz) margin.bottom += m_nSbWid;
  const bool changed = vert != m_bShowVert || horz != m_bShowHorz;
  // The flags and the margin are stored before OnScrollRangeChanged is called, so code reached
  // from there sees the new state.
  m_bShowVert = vert;
  m_bShowHorz = horz;
  m_rcMargin = margin;
  if (changed) {
    Invalidate();
    OnScrollRangeChanged();
  }
}

int SPanel::GetScrollLineSize(BOOL) { return m_nScrollLine; }

BOOL SPanel::OnScroll(BOOL bVertical, UINT uCode, int nPos) {
  const SScrollInfo &si = Info(bVertical);
  int target = si.nPos;
  const int page = std::max(1, static_cast<int>(si.nPage));
  switch (uCode) {
    case SB_LINEUP: target -= GetScrollLineSize(bVertical); break;
    case SB_LINEDOWN: target += GetScrollLineSize(bVertical); break;
    case SB_PAGEUP: target -= page; break;
    case SB_PAGEDOWN: target += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: target = nPos; break;
    case SB_TOP: target = si.nMin; break;
    case SB_BOTTOM: target = GetMaxScrollPos(bVertical); break;
    default: return FALSE;
  }
  if (!SetScrollPos(bVertical, target, TRUE)) return FALSE;
  EventScroll evt(this);
  evt.bVertical = bVertical;
  evt.nSbCode = static_cast<int>(uCode);
  // Read back after the clamp, so listeners get the position reached and not the one asked for.
  evt.nPos = Info(bVertical).nPos;
  FireEvent(evt);
  return TRUE;
}

CRect SPanel::GetScrollBarRect(BOOL bVertical) const {
  if (!HasScrollBar(bVertical)) return CRect();
  CRect rc = m_rcWindow;
  // Only the user's margin is taken off, because the bars occupy the strip that UpdateNcArea adds
  // to it. When both bars are shown, each stops short of the corner they would share.
  rc.DeflateRect(m_rcUserMargin.left, m_rcUserMargin.top, m_rcUserMargin.right, m_rcUserMargin.bottom);
  if (bVertical) {
    rc.left = rc.right - m_nSbWid;
    if (m_bShowHorz) rc.bottom -= m_nSbWid;
  } else {
    rc.top = rc.bottom - m_nSbWid;
    if (m_bShowVert) rc.right -= m_nSbWid;
  }
  return rc;
}

CRect SPanel::GetScrollThumbRect(BOOL bVertical) const {
  CRect bar = GetScrollBarRect(bVertical);
  if (bar.IsRectEmpty()) return bar;
  const SScrollInfo &si = Info(bVertical);
  const int track = bVertical ? bar.Height() : bar.Width();
  const int range = std::max(1, RangeLength(si));
  // The thumb is to the track as the page is to the range: track 200, range 0 to 99 and page 25
  // give a thumb of 50. At position 30 of at most 75 the offset is 30 * (200 - 50) / 75 = 60. The
  // products are formed in 64 bits so that long ranges do not overflow.
  int thumb = static_cast<int>(static_cast<long long>(track) * si.nPage / range);
  // The inner minimum keeps the clamp bounds in order on a track shorter than kMinThumb.
  thumb = std::clamp(thumb, std::min(kMinThumb, track), track);
  const int span = GetMaxScrollPos(bVertical) - si.nMin;
  const int offset = span > 0 ? static_cast<int>(static_cast<long long>(si.nPos - si.nMin) * (track - thumb) / span) : 0;
  if (bVertical) {
    bar.top += offset;
    bar.bottom = bar.top + thumb;
  } else {
    bar.left += offset;
    bar.right = bar.left + thumb;
  }
  return bar;
}

BOOL SPanel::HitScrollBar(POINT pt, BOOL *pbVertical) const {
  for (BOOL vertical : {TRUE, FALSE}) {
    if (GetScrollBarRect(vertical).PtInRect(pt)) {
      if (pbVertical) *pbVertical = vertical;
      return TRUE;
    }
  }
  return FALSE;
}

SWindow *SPanel::SwndFromPoint(POINT pt) {
  if (!IsContainPoint(pt, FALSE)) return nullptr;
  // The bars belong to the panel, not to the children scrolled under them.
  if (!GetClientRect().PtInRect(pt)) return this;
  return SWindow::SwndFromPoint(pt);
}

void SPanel::OnPaint(IRenderTarget *pRT) {
  SWindow::OnPaint(pRT);
  for (BOOL vertical : {TRUE, FALSE}) {
    const CRect bar = GetScrollBarRect(vertical);
    if (bar.IsRectEmpty()) continue;
    pRT->FillSolidRect(&bar, m_crSbTrack);
    CRect thumb = GetScrollThumbRect(vertical);
    if (vertical) thumb.DeflateRect(2, 0);
    else thumb.DeflateRect(0, 2);
    pRT->FillSolidRect(&thumb, m_crSbThumb);
  }
}

void SPanel::OnLButtonDown(UINT nFlags, CPoint pt) {
  BOOL vertical = TRUE;
  if (!HitScrollBar(pt, &vertical)) {
    SWindow::OnLButtonDown(nFlags, pt);
    return;
  }
  const CRect thumb = GetScrollThumbRect(vertical);
  if (thumb.PtInRect(pt)) {
    m_nDragBar = vertical ? SB_VERT : SB_HORZ;
    // The drag is measured from the press: OnMouseMove adds the whole distance to m_nDragPos, so
    // rounding does not build up from one move to the next.
    m_nDragStart = vertical ? pt.y : pt.x;
    m_nDragPos = GetScrollPos(vertical);
    SetCapture();
    return;
  }
  const bool before = vertical ? pt.y < thumb.top : pt.x < thumb.left;
  OnScroll(vertical, before ? SB_PAGEUP : SB_PAGEDOWN, 0);
}

void SPanel::OnMouseMove(UINT nFlags, CPoint pt) {
  if (m_nDragBar < 0) {
    SWindow::OnMouseMove(nFlags, pt);
    return;
  }
  const BOOL vertical = m_nDragBar == SB_VERT;
  const CRect bar = GetScrollBarRect(vertical);
  const CRect thumb = GetScrollThumbRect(vertical);
  const int free = vertical ? bar.Height() - thumb.Height() : bar.Width() - thumb.Width();
  if (free <= 0) return;
  const int delta = (vertical ? pt.y : pt.x) - m_nDragStart;
  const int span = GetMaxScrollPos(vertical) - Info(vertical).nMin;
  // Inverse of the thumb offset: with 150 free pixels and a span of 75, moving 20 pixels shifts
  // the position by 10. Going past either end is harmless, as SetScrollPos clamps.
  OnScroll(vertical, SB_THUMBTRACK, m_nDragPos + static_cast<int>(static_cast<long long>(delta) * span / free));
}

void SPanel::OnLButtonUp(UINT nFlags, CPoint pt) {
  if (m_nDragBar < 0) {
    SWindow::OnLButtonUp(nFlags, pt);
    return;
  }
  m_nDragBar = -1;
  ReleaseCapture();
}

BOOL SPanel::OnMouseWheel(UINT, short zDelta, CPoint) {
  if (!m_bShowVert || zDelta == 0) {
    SetMsgHandled(FALSE);
    return FALSE;
  }
  // A notch is 120 units, so a delta of 240 makes two notches and six line steps. Smaller deltas
  // count as one full notch. Each step that moves fires its own scroll event.
  const int notches = std::max(1, std::abs(zDelta) / 120);
  for (int i = 0; i < notches * kWheelLines; ++i) OnScroll(TRUE, zDelta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
  return TRUE;
}

void SPanel::OnSize(UINT, CSize) { UpdateScrollBars(); }

HRESULT SPanel::OnAttrSbWid(const SStringW &value, BOOL bLoading) {
  if (AttrReadInt(value, &m_nSbWid, 0, INT_MAX) != S_OK) return E_FAIL;
  UpdateNcArea();
  OnAttributeEffect(kAttrRelayout, bLoading);
  return S_OK;
}

HRESULT SPanel::OnAttrMargin(const SStringW &value, BOOL bLoading) {
  if (AttrReadRect(value, &m_rcMargin) != S_OK) return E_FAIL;
  m_rcUserMargin = m_rcMargin;
  // Clearing the flags makes UpdateNcArea treat a bar that is still needed as newly shown, so it
  // repaints and reports the change.
  m_bShowVert = m_bShowHorz = false;
  UpdateNcArea();
  OnAttributeEffect(kAttrRelayout, bLoading);
  return S_OK;
}

// ---- SScrollView

void SScrollView::SetViewSize(CSize sz) {
  m_szViewAttr = sz;
  UpdateChildrenPosition();
  Invalidate();
}

void SScrollView::SetViewOrigin(CPoint pt) {
  // The non-short-circuit operator matters: both axes must be set even if the first one moved. No
  // scroll event is fired on this path.
  const bool moved = SetScrollPos(FALSE, pt.x, FALSE) | SetScrollPos(TRUE, pt.y, FALSE);
  if (moved) {
    UpdateChildrenPosition();
    Invalidate();
  }
}

BOOL SScrollView::OnScroll(BOOL bVertical, UINT uCode, int nPos) {
  // The base fires EventScroll before it returns, so listeners run while the children still stand
  // at their old places.
  if (!SPanel::OnScroll(bVertical, uCode, nPos)) return FALSE;
  UpdateChildrenPosition();
  return TRUE;
}

void SScrollView::UpdateChildrenPosition() {
  // Placing children or changing the bars can lead back here; the flag turns such a nested call
  // into a no-op.
  if (m_bInLayout) return;
  m_bInLayout = true;
  // Showing a bar narrows the client, which may show the other bar.
  for (int pass = 0; pass < 3; ++pass) {
    // Repeat until the bars settle. A fixed view of 100 x 120 in a 100 x 100 client with bars 10
    // wide first gains the vertical bar; the client is then 90 wide, so the horizontal one
    // appears, and the third pass lays out for 90 x 90.
    const bool vert = m_bShowVert, horz = m_bShowHorz;
    LayoutView(GetLayoutRect());
    UpdateNcArea();
    if (vert == m_bShowVert && horz == m_bShowHorz) break;
  }
  m_bInLayout = false;
}

void SScrollView::LayoutView(const CRect &rcClient) {
  // The kit lays children out in the layout rectangle of the window; the
  // view is that rectangle moved by the origin and sized by the view, so
  // the window's rectangle stands in for the view while the kit places
  // them.
  auto place = [&](CSize sz) {
    // The borrowed rectangle, margin and padding must be put back before anything else reads them,
    // since bar geometry and painting use the same members.
    const CRect saveWnd = m_rcWindow;
    const RECT saveMargin = m_rcMargin, savePadding = m_rcPadding;
    m_rcWindow = CRect(rcClient.left - m_siHor.nPos, rcClient.top - m_siVer.nPos, 0, 0);
    m_rcWindow.right = m_rcWindow.left + sz.cx;
    m_rcWindow.bottom = m_rcWindow.top + sz.cy;
    m_rcMargin = RECT{0, 0, 0, 0};
    m_rcPadding = RECT{0, 0, 0, 0};
    SWindow::UpdateChildrenPosition();
    m_rcWindow = saveWnd;
    m_rcMargin = saveMargin;
    m_rcPadding = savePadding;
  };
  CSize sz(m_szViewAttr.cx < 0 ? rcClient.Width() : m_szViewAttr.cx,
           m_szViewAttr.cy < 0 ? rcClient.Height() : m_szViewAttr.cy);
  place(sz);
  if (m_szViewAttr.cx < 0 || m_szViewAttr.cy < 0) {
    // A fitted view grows to hold its children.
    CSize extent(0, 0);
    for (SWindow *c = GetWindow(GSW_FIRSTCHILD); c != nullptr; c = c->GetWindow(GSW_NEXTSIBLING)) {
      if (!c->IsVisible(FALSE)) continue;
      const CRect rc = c->GetWindowRect();
      // Child rectangles are already shifted by the scroll position; subtracting the view's left
      // edge undoes that. With the client at 10, position 30 and a child ending at 200, the extent
      // is 200 - (10 - 30) = 220.
      extent.cx = std::max(extent.cx, static_cast<LONG>(rc.right - (rcClient.left - m_siHor.nPos)));
      extent.cy = std::max(extent.cy, static_cast<LONG>(rc.bottom - (rcClient.top - m_siVer.nPos)));
    }
    CSize grown = sz;
    if (m_szViewAttr.cx < 0) grown.cx = std::max(sz.cx, extent.cx);
    if (m_szViewAttr.cy < 0) grown.cy = std::max(sz.cy, extent.cy);
    if (grown.cx != sz.cx || grown.cy != sz.cy) {
      sz = grown;
      place(sz);
    }
  }
  m_szView = sz;
  const CPoint before(m_siHor.nPos, m_siVer.nPos);
  // The scroll data is written directly, without SetScrollInfo; UpdateChildrenPosition calls
  // UpdateNcArea once this returns.
  m_siHor.nMin = 0;
  m_siHor.nMax = std::max(0, static_cast<int>(sz.cx) - 1);
  m_siHor.nPage = static_cast<UINT>(rcClient.Width());
  m_siHor.nPos = std::clamp(m_siHor.nPos, 0, GetMaxScrollPos(FALSE));
  m_siVer.nMin = 0;
  m_siVer.nMax = std::max(0, static_cast<int>(sz.cy) - 1);
  m_siVer.nPage = static_cast<UINT>(rcClient.Height());
  m_siVer.nPos = std::clamp(m_siVer.nPos, 0, GetMaxScrollPos(TRUE));
  // A smaller view or larger client can pull the position back, and the children were placed with
  // the old one. With a view of 120 and a client of 100, position 50 becomes 20.
  if (before.x != m_siHor.nPos || before.y != m_siVer.nPos) place(sz);
}

}  // namespace SOUI
