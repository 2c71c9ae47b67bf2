// The common part of the list box and the list control: rows of one
// height painted by the control itself, one selected row, a vertical
// scroll bar, and the mouse and keys that move the selection (click, Up,
// Down, Page Up, Page Down, Home, End; the wheel scrolls). A derived class
// gives the rows, paints one and names its selection events. UI thread.
#pragma once

#include "soui/controls/SPanel.h"

namespace SOUI {

class SRowListBase : public SPanel {
  SOUI_CLASS_NAME(SRowListBase, L"rowlistbase")

 public:
  virtual int GetRowCount() const = 0;
  int GetItemHeight() const { return m_nItemHeight; }
  // The row under `pt` (host-client), or -1.
  int HitTest(POINT pt) const;
  // Row `iItem`'s rectangle in host-client pixels (it may lie outside the
  // view).
  CRect GetItemRect(int iItem) const;
  void EnsureVisible(int iItem);
  int GetTopIndex() const { return m_nItemHeight > 0 ? GetScrollPos(TRUE) / m_nItemHeight : 0; }
  void SetTopIndex(int nIndex) { SetScrollPos(TRUE, nIndex * m_nItemHeight, TRUE); }

  SOUI_ATTRS_BEGIN()
    ATTR_CUSTOM(L"itemHeight", OnAttrItemHeight)
    ATTR_COLOR(L"colorItemBkgnd", m_crItemBkgnd, kAttrRepaint)
    ATTR_COLOR(L"colorSelBkgnd", m_crSelBkgnd, kAttrRepaint)
    ATTR_COLOR(L"colorItemSelBkgnd", m_crSelBkgnd, kAttrRepaint)
    ATTR_COLOR(L"colorSelText", m_crSelText, kAttrRepaint)
  SOUI_ATTRS_END()

 protected:
  HRESULT OnAttrItemHeight(const SStringW &value, BOOL bLoading);
  SRowListBase();
  // The part of the client that shows rows.
  virtual CRect GetRowsRect() const { return GetClientRect(); }
  virtual void DrawRow(IRenderTarget *pRT, int iItem, const CRect &rc, BOOL bSelected) = 0;
  // The user moves the selection: FALSE when a subscriber refused it.
  virtual BOOL FireSelChanging(int nOld, int nNew) = 0;
  virtual void FireSelChanged(int nOld, int nNew) = 0;
  virtual void FireDbClick(int iItem) = 0;

  // Selects as the user does (with the events) and brings the row into
  // sight.
  void SelectByUser(int iItem);
  // Rows were added or removed: new range, selection kept in bounds.
  void OnRowsChanged();
  void UpdateScrollBars() override;

  void OnPaint(IRenderTarget *pRT) override;
  void OnLButtonDown(UINT nFlags, CPoint pt) override;
  void OnLButtonDbClick(UINT nFlags, CPoint pt) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

  int m_nSelItem = -1;
  int m_nItemHeight = 20;
  COLORREF m_crItemBkgnd = CR_INVALID;
  COLORREF m_crSelBkgnd = RGBA(51, 153, 255, 255);
  COLORREF m_crSelText = RGBA(255, 255, 255, 255);
};

}  // namespace SOUI
