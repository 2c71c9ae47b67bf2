// SLineList ("linelist"): a scroll view of line samples, one per row, each
// a black line across its row in the row's pen width and style. The line
// box (LineBox.h) shows one in its drop-down to pick a drawing's pen.
//
//   <linelist itemHeight="25" colorItemBkgnd="#FFFFFF" colorItemHotBkgnd="#0078D7"
//             hotTrack="1" margin="1,0,1,1" colorBorder="#D3D3D3"/>
//
// Attributes (any case): itemHeight (a length, 20 by default),
// colorItemBkgnd (every row), colorItemBkgnd2 (odd rows, when it is a
// colour), colorItemSelBkgnd (the selected row), colorItemHotBkgnd (the row
// under the pointer while hot tracking) - colours through the UI
// definition, an empty value refused, CR_INVALID filling nothing -, and
// hotTrack (an integer, decimal or "0x"). Others are the scroll view's.
//
// Without hot tracking a press selects the row under it; with it the row
// under the pointer is only highlighted and the release selects it (and,
// as every release does, raises EventCmd). A double click selects and
// raises EventLBDbClick. Up and Down step from the selection (from the hot
// row while hot tracking), keeping the new row in sight. A selection change
// raises EventLBSelChanging, which a subscriber may cancel, then
// EventLBSelChanged. Characters typed go to the owner unchanged. Indexes
// outside the list are ignored everywhere. UI thread only; the list owns
// its items.
#pragma once

#include "soui/controls/SPanel.h"
#include "soui/SwndLayout.h"

#include <vector>

// One row: the pen's width in pixels and its style (PS_SOLID..PS_DASHDOTDOT).
struct LineItem {
  int size = 0;
  int style = PS_SOLID;
};

// The pen style of a style word ("solid", "dash", "dot", "dashdot",
// "dashdotdot"), compared with case; PS_SOLID for any other text.
int LineStyleFromText(const SOUI::SStringW &text);

class SLineList : public SOUI::SScrollView {
  SOUI_CLASS_NAME(SLineList, L"linelist")

 public:
  SLineList();

  // Appends a row; the view grows with it.
  void AddItem(int size, int style);
  // The row at `index`, or null outside the list. Valid until the rows change.
  const LineItem *GetItem(int index) const;
  int GetCount() const { return static_cast<int>(m_items.size()); }
  int GetCurSel() const { return m_iSel; }
  int GetItemHeight() const;
  // Removes every row; nothing is selected or hot afterwards.
  void DeleteAll();
  // Scrolls the fewest whole rows that bring row `index` into sight.
  void EnsureVisible(int index);
  // The row under `pt` (host-client pixels), -1 outside the rows.
  int HitTest(SOUI::CPoint pt) const;
  void RedrawItem(int index);
  // Shows or hides the list; hidden, no row is hot.
  void ShowList(BOOL bShow);
  // The list's top and bottom margins together, in pixels.
  int GetVerticalMargins() const { return m_rcUserMargin.top + m_rcUserMargin.bottom; }

  SOUI_ATTRS_BEGIN()
    ATTR_CUSTOM(L"itemHeight", OnAttrItemHeight)
    ATTR_COLOR(L"colorItemBkgnd", m_crItemBkgnd, SOUI::kAttrRepaint)
    ATTR_COLOR(L"colorItemBkgnd2", m_crItemBkgnd2, SOUI::kAttrRepaint)
    ATTR_COLOR(L"colorItemSelBkgnd", m_crItemSelBkgnd, SOUI::kAttrRepaint)
    ATTR_COLOR(L"colorItemHotBkgnd", m_crItemHotBkgnd, SOUI::kAttrRepaint)
    ATTR_INT(L"hotTrack", m_nHotTrack, SOUI::kAttrRepaint)
  SOUI_ATTRS_END()

 protected:
  HRESULT OnAttrItemHeight(const SOUI::SStringW &value, BOOL bLoading);
  void OnPaint(SOUI::IRenderTarget *pRT) override;
  void OnSize(UINT nType, SOUI::CSize size) override;
  void OnMouseMove(UINT nFlags, SOUI::CPoint pt) override;
  void OnMouseLeave() override;
  void OnLButtonDown(UINT nFlags, SOUI::CPoint pt) override;
  void OnLButtonUp(UINT nFlags, SOUI::CPoint pt) override;
  void OnLButtonDbClick(UINT nFlags, SOUI::CPoint pt) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  UINT OnGetDlgCode() override { return SOUI::SC_WANTARROWS | SOUI::SC_WANTCHARS; }

 private:
  bool HotTracking() const { return m_nHotTrack != 0; }
  // Row `index`'s rectangle in host-client pixels (it may lie outside).
  SOUI::CRect ItemRect(int index) const;
  // Moves the selection to `index` unless a subscriber cancels.
  void ChangeSelection(int index);
  void UpdateViewSize();

  std::vector<LineItem> m_items;
  SOUI::SLayoutSize m_itemHeight{20, SOUI::SLayoutSize::dp};
  int m_iSel = -1;
  int m_iHot = -1;
  int m_nHotTrack = 0;
  COLORREF m_crItemBkgnd = CR_INVALID;
  COLORREF m_crItemBkgnd2 = CR_INVALID;
  COLORREF m_crItemSelBkgnd = RGBA(0x39, 0x91, 0xD1, 0xFF);
  COLORREF m_crItemHotBkgnd = RGBA(0x39, 0x91, 0xD1, 0x80);
};
