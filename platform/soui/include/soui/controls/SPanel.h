// Scrolling containers: SPanel ("div") draws vertical and horizontal scroll
// bars in its non-client area and scrolls by mouse (bar, wheel) or code;
// SScrollView ("scrollview") scrolls a view of children larger than itself.
//
// Scroll ranges read as Win32's: positions run from nMin to
// nMax - nPage + 1; a bar shows while the range is larger than the page.
// Every change of position made by the user or by OnScroll fires
// EventScroll (10004). UI thread only.
#pragma once

#include "soui/SWindow.h"

namespace SOUI {

#ifndef SB_HORZ
#define SB_HORZ 0
#define SB_VERT 1
#define SB_BOTH 3
#endif
#ifndef SB_LINEUP
#define SB_LINEUP 0
#define SB_LINEDOWN 1
#define SB_PAGEUP 2
#define SB_PAGEDOWN 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_BOTTOM 7
#define SB_ENDSCROLL 8
#endif

struct SScrollInfo {
  int nMin = 0;
  int nMax = 0;
  UINT nPage = 0;
  int nPos = 0;
};

class EventScroll : public TplEventArgs<EventScroll> {
  SOUI_CLASS_NAME(EventScroll, L"on_scroll")
 public:
  enum { EventID = 10004 };
  explicit EventScroll(IObject *pSender) : TplEventArgs<EventScroll>(pSender) {}
  BOOL bVertical = TRUE;
  int nSbCode = 0;  // SB_*
  int nPos = 0;     // the position after the scroll
};

class SPanel : public SWindow {
  SOUI_CLASS_NAME(SPanel, L"div")

 public:
  SPanel();

  // Sets the position (clamped to the range); FALSE when it did not move.
  BOOL SetScrollPos(BOOL bVertical, int nNewPos, BOOL bRedraw);
  int GetScrollPos(BOOL bVertical) const { return Info(bVertical).nPos; }
  BOOL SetScrollRange(BOOL bVertical, int nMin, int nMax, BOOL bRedraw);
  BOOL GetScrollRange(BOOL bVertical, int *lpMinPos, int *lpMaxPos) const;
  void SetScrollInfo(BOOL bVertical, const SScrollInfo &si, BOOL bRedraw);
  const SScrollInfo &GetScrollInfo(BOOL bVertical) const { return Info(bVertical); }
  // The largest position the range allows.
  int GetMaxScrollPos(BOOL bVertical) const;
  // Whether the bar is shown (wBar: SB_HORZ or SB_VERT).
  BOOL HasScrollBar(BOOL bVertical) const { return bVertical ? m_bShowVert : m_bShowHorz; }
  // Hides a bar whatever its range says (or lets the range decide again).
  void ShowScrollBar(int wBar, BOOL bShow);

  // Applies a scroll request: SB_* code, `nPos` for the thumb codes. Clamps,
  // moves, fires EventScroll and repaints; TRUE when the position changed.
  virtual BOOL OnScroll(BOOL bVertical, UINT uCode, int nPos);
  // Pixels one line step scrolls.
  virtual int GetScrollLineSize(BOOL bVertical);
  void SetScrollLineSize(int nSize) { m_nScrollLine = nSize; }

  // The bar's rectangle (empty when hidden) and its thumb.
  CRect GetScrollBarRect(BOOL bVertical) const;
  CRect GetScrollThumbRect(BOOL bVertical) const;

  SWindow *SwndFromPoint(POINT pt) override;
  SOUI_ATTRS_BEGIN()
    ATTR_CUSTOM(L"sbWid", OnAttrSbWid)
    ATTR_INT_RANGE(L"scrollLine", m_nScrollLine, 1, INT_MAX, kAttrNone)
    ATTR_CUSTOM(L"margin", OnAttrMargin)
    ATTR_COLOR(L"sbTrackColor", m_crSbTrack, kAttrRepaint)
    ATTR_COLOR(L"sbThumbColor", m_crSbThumb, kAttrRepaint)
  SOUI_ATTRS_END()

 protected:
  HRESULT OnAttrSbWid(const SStringW &value, BOOL bLoading);
  // The layout's margin; the bars shown add to it.
  HRESULT OnAttrMargin(const SStringW &value, BOOL bLoading);
  void OnPaint(IRenderTarget *pRT) override;
  void OnLButtonDown(UINT nFlags, CPoint pt) override;
  void OnLButtonUp(UINT nFlags, CPoint pt) override;
  void OnMouseMove(UINT nFlags, CPoint pt) override;
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
  void OnSize(UINT nType, CSize size) override;
  // The range or page changed: derived views re-read their content size.
  virtual void OnScrollRangeChanged() {}
  // Client area's size changed; derived classes recompute their ranges.
  virtual void UpdateScrollBars() {}
  // Whether a point lies on one of the bars.
  BOOL HitScrollBar(POINT pt, BOOL *pbVertical) const;
  SScrollInfo &Info(BOOL bVertical) { return bVertical ? m_siVer : m_siHor; }
  const SScrollInfo &Info(BOOL bVertical) const { return bVertical ? m_siVer : m_siHor; }
  // Recomputes which bars show and so the non-client margin.
  void UpdateNcArea();

  SScrollInfo m_siVer, m_siHor;
  int m_nSbWid = 12;
  int m_nScrollLine = 20;
  RECT m_rcUserMargin{0, 0, 0, 0};
  bool m_bShowVert = false;
  bool m_bShowHorz = false;
  bool m_bHideVert = false;  // ShowScrollBar(SB_VERT, FALSE)
  bool m_bHideHorz = false;
  COLORREF m_crSbTrack;
  COLORREF m_crSbThumb;
  // Thumb drag: which bar, where the press was and the position then.
  int m_nDragBar = -1;
  int m_nDragStart = 0;
  int m_nDragPos = 0;
};

// A panel whose children live in a view of "viewSize" ("w,h"; -1 takes the
// client's size, or the children's extent when that is larger) scrolled
// by the view origin.
class SScrollView : public SPanel {
  SOUI_CLASS_NAME(SScrollView, L"scrollview")

 public:
  void SetViewSize(CSize sz);
  CSize GetViewSize() const { return m_szView; }
  void SetViewOrigin(CPoint pt);
  CPoint GetViewOrigin() const { return CPoint(m_siHor.nPos, m_siVer.nPos); }

  BOOL OnScroll(BOOL bVertical, UINT uCode, int nPos) override;
  void UpdateChildrenPosition() override;
  SOUI_ATTRS_BEGIN()
    ATTR_SIZE(L"viewSize", m_szViewAttr, kAttrRelayout)
  SOUI_ATTRS_END()

 private:
  void LayoutView(const CRect &rcClient);
  CSize m_szViewAttr{-1, -1};
  CSize m_szView{0, 0};
  bool m_bInLayout = false;
};

}  // namespace SOUI
