// Split windows: panes ("pane") side by side (SSplitWnd_Col, "splitcol")
// or stacked (SSplitWnd_Row, "splitrow") with separators ("sepSize" pixels,
// "sepSkin" or a plain colour) between the visible ones. A separator can be
// dragged; hidden panes give their space to the others.
//
// Sizing a pane: "idealSize" in pixels or "%n" of the length the panes
// share (without it the pane takes what is left), "minSize", "maxSize"
// and "priority" (a larger number keeps its size longer). When the
// ideal sizes do not fit, the panes of lowest priority shrink first, down
// to their minimum; space left over goes to the panes without an ideal
// size, else to the highest-priority panes, up to their maximum. UI thread.
#pragma once

#include "soui/SWindow.h"

namespace SOUI {

class SSplitPane : public SWindow {
  SOUI_CLASS_NAME(SSplitPane, L"pane")

 public:
  SOUI_ATTRS_BEGIN()
    ATTR_CUSTOM(L"idealSize", OnAttrIdealSize)
    ATTR_INT_RANGE(L"minSize", m_nMin, 0, INT_MAX, kAttrRelayout)
    ATTR_INT_RANGE(L"maxSize", m_nMax, -1, INT_MAX, kAttrRelayout)
    ATTR_INT(L"priority", m_nPriority, kAttrRelayout)
  SOUI_ATTRS_END()
  // A pane's sizes are its split window's layout.
  void OnAttributeEffect(unsigned effect, BOOL bLoading) override;
  // The ideal length for `total` pixels shared, or -1 when it has none.
  int GetIdealSize(int total) const;
  int GetMinSize() const { return m_nMin; }
  int GetMaxSize() const { return m_nMax; }
  int GetPriority() const { return m_nPriority; }
  // Fixes the ideal length in pixels (the separator drag does).
  void SetIdealSize(int size);

 private:
  // "n" pixels, or "n%" (or "%n") of the split window's length.
  HRESULT OnAttrIdealSize(const SStringW &value, BOOL bLoading);

  int m_nIdeal = -1;
  bool m_bIdealPercent = false;
  int m_nMin = 0;
  int m_nMax = -1;  // -1: no maximum
  int m_nPriority = 0;
};

class SSplitWnd : public SWindow {
  SOUI_CLASS_NAME(SSplitWnd, L"splitwnd")

 public:
  // Panes are the pane children as they are now: a pane added or removed at
  // run time counts, or stops counting, at once.
  int GetPaneCount() const { return static_cast<int>(Panes().size()); }
  SSplitPane *GetPane(int iPane) const;
  BOOL ShowPane(int iPane);
  BOOL HidePane(int iPane);
  BOOL IsPaneVisible(int iPane) const;
  // Separator `i` lies after visible pane i (empty when there is none).
  CRect GetSeparatorRect(int i) const { return i >= 0 && i < static_cast<int>(m_seps.size()) ? m_seps[i] : CRect(); }
  // Lengths of the visible panes for `total` pixels (separators excluded),
  // by the sizing rules above.
  static std::vector<int> ComputeSizes(const std::vector<SSplitPane *> &panes, int total);

  void UpdateChildrenPosition() override;
  SWindow *SwndFromPoint(POINT pt) override;
  SOUI_ATTRS_BEGIN()
    ATTR_INT_RANGE(L"sepSize", m_nSepSize, 0, INT_MAX, kAttrRelayout)
    ATTR_SKIN(L"sepSkin", m_pSepSkin, kAttrRepaint)
  SOUI_ATTRS_END()

 protected:
  explicit SSplitWnd(bool bColMode = true) : m_bColMode(bColMode) {}
  void OnPaint(IRenderTarget *pRT) override;
  void OnLButtonDown(UINT nFlags, CPoint pt) override;
  void OnLButtonUp(UINT nFlags, CPoint pt) override;
  void OnMouseMove(UINT nFlags, CPoint pt) override;

  bool m_bColMode;  // true: panes side by side

 private:
  std::vector<SSplitPane *> Panes() const;
  std::vector<SSplitPane *> VisiblePanes() const;
  std::vector<CRect> m_seps;
  int m_nSepSize = 4;
  ISkinObj *m_pSepSkin = nullptr;
  COLORREF m_crSep = RGBA(200, 200, 200, 255);
  int m_nDragSep = -1;
  int m_nDragOrigin = 0;
  int m_nDragBefore = 0, m_nDragAfter = 0;  // lengths of the two panes at the press
};

class SSplitWnd_Col : public SSplitWnd {
  SOUI_CLASS_NAME(SSplitWnd_Col, L"splitcol")
 public:
  SSplitWnd_Col() : SSplitWnd(true) {}
};

class SSplitWnd_Row : public SSplitWnd {
  SOUI_CLASS_NAME(SSplitWnd_Row, L"splitrow")
 public:
  SSplitWnd_Row() : SSplitWnd(false) {}
};

}  // namespace SOUI
