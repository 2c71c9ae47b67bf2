// Column header ("header") of the list control and the multi-column list
// view: items with a text, a width and a sort flag, from
//   <header itemSkin="..." sortHeader="1"><items><item width="80">text</item>...</items></header>
// A click on an item raises EventHeaderClick (14000). UI thread only.
#pragma once

#include "soui/SWindow.h"
#include "soui/controls/SAdapterBase.h"

#include <vector>

namespace SOUI {

class EventHeaderClick : public TplEventArgs<EventHeaderClick> {
  SOUI_CLASS_NAME(EventHeaderClick, L"on_header_click")
 public:
  enum { EventID = 14000 };
  explicit EventHeaderClick(IObject *pSender) : TplEventArgs<EventHeaderClick>(pSender) {}
  int iItem = -1;
};

class SHeaderCtrl : public SWindow {
  SOUI_CLASS_NAME(SHeaderCtrl, L"header")

 public:
  struct Item {
    SStringW text;
    int width = 50;
    SHDSORTFLAG sort = ST_NULL;
  };

  SHeaderCtrl();
  // Inserts before `iItem` (-1: at the end); returns the index.
  int InsertItem(int iItem, LPCWSTR pszText, int nWidth);
  BOOL DeleteItem(int iItem);
  void DeleteAllItems();
  int GetItemCount() const { return static_cast<int>(m_items.size()); }
  const Item &GetItem(int iItem) const { return m_items[iItem]; }
  int GetItemWidth(int iItem) const { return iItem >= 0 && iItem < GetItemCount() ? m_items[iItem].width : 0; }
  BOOL SetItemWidth(int iItem, int nWidth);
  void SetItemSort(int iItem, SHDSORTFLAG flag);
  // Item `iItem`'s rectangle (host-client).
  CRect GetItemRect(int iItem) const;
  int HitTest(POINT pt) const;
  int GetTotalWidth() const;
  BOOL IsSortHeader() const { return m_bSortHeader; }

  BOOL CreateChildren(pugi::xml_node xmlNode) override;
  SOUI_ATTRS_BEGIN()
    ATTR_SKIN(L"itemSkin", m_pItemSkin, kAttrRepaint)
    ATTR_BOOL(L"sortHeader", m_bSortHeader, kAttrNone)
    // Column widths are fixed and columns keep their order.
    ATTR_IGNORE(L"fixWidth")
    ATTR_IGNORE(L"itemSwapEnable")
  SOUI_ATTRS_END()

 protected:
  void OnPaint(IRenderTarget *pRT) override;
  void OnLButtonDown(UINT nFlags, CPoint pt) override;
  void OnLButtonUp(UINT nFlags, CPoint pt) override;

 private:
  std::vector<Item> m_items;
  ISkinObj *m_pItemSkin = nullptr;
  BOOL m_bSortHeader = FALSE;
  int m_nPressed = -1;
};

}  // namespace SOUI
