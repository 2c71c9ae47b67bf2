// List control ("listctrl"): rows of text cells under columns, each row
// with a data value. Columns come from the layout's header (its
// "headerHeight" may be 0 to hide it) or InsertColumn:
//   <listctrl headerHeight="0" itemHeight="20">
//     <header><items><item width="20"/><item width="90"/></items></header>
//   </listctrl>
// The user's selection raises EventLCSelChanging (13000, cancellable) and
// EventLCSelChanged (13001); a double click on a row EventLCDbClick (13003,
// the row). UI thread.
#pragma once

#include "soui/controls/SHeaderCtrl.h"
#include "soui/controls/SRowListBase.h"

#include <vector>

namespace SOUI {

class EventLCSelChanging : public TplEventArgs<EventLCSelChanging> {
  SOUI_CLASS_NAME(EventLCSelChanging, L"on_listctrl_sel_changing")
 public:
  enum { EventID = 13000 };
  explicit EventLCSelChanging(IObject *pSender) : TplEventArgs<EventLCSelChanging>(pSender) {}
  int nOldSel = -1;
  int nNewSel = -1;
  BOOL bCancel = FALSE;
};

class EventLCSelChanged : public TplEventArgs<EventLCSelChanged> {
  SOUI_CLASS_NAME(EventLCSelChanged, L"on_listctrl_sel_changed")
 public:
  enum { EventID = 13001 };
  explicit EventLCSelChanged(IObject *pSender) : TplEventArgs<EventLCSelChanged>(pSender) {}
  int nOldSel = -1;
  int nNewSel = -1;
};

class EventLCDbClick : public TplEventArgs<EventLCDbClick> {
  SOUI_CLASS_NAME(EventLCDbClick, L"on_listctrl_dbclick")
 public:
  enum { EventID = 13003 };
  explicit EventLCDbClick(IObject *pSender) : TplEventArgs<EventLCDbClick>(pSender) {}
  int nCurSel = -1;
};

class SListCtrl : public SRowListBase {
  SOUI_CLASS_NAME(SListCtrl, L"listctrl")

 public:
  SListCtrl();
  int InsertColumn(int nIndex, LPCWSTR pszText, int nWidth);
  int GetColumnCount() const { return m_pHeader ? m_pHeader->GetItemCount() : 0; }
  SHeaderCtrl *GetHeaderCtrl() const { return m_pHeader; }

  int GetItemCount() const { return static_cast<int>(m_rows.size()); }
  int GetRowCount() const override { return GetItemCount(); }
  // Inserts a row before `nItem` (past the end: at the end) with `pszText`
  // in column 0; returns its index.
  int InsertItem(int nItem, LPCWSTR pszText, int nImage = -1);
  BOOL SetSubItemText(int nItem, int nSubItem, LPCWSTR pszText);
  SStringW GetSubItemText(int nItem, int nSubItem) const;
  BOOL SetItemData(int nItem, DWORD_PTR dwData);
  DWORD_PTR GetItemData(int nItem) const;
  int GetSelectedItem() const { return m_nSelItem; }
  // Selects a row without events (-1: none).
  void SetSelectedItem(int nItem);
  BOOL DeleteItem(int nItem);
  void DeleteAllItems();

  BOOL CreateChildren(pugi::xml_node xmlNode) override;
  void UpdateChildrenPosition() override;
  SOUI_ATTRS_BEGIN()
    ATTR_CUSTOM(L"headerHeight", OnAttrHeaderHeight)
  SOUI_ATTRS_END()

 protected:
  HRESULT OnAttrHeaderHeight(const SStringW &value, BOOL bLoading);
  CRect GetRowsRect() const override;
  void DrawRow(IRenderTarget *pRT, int iItem, const CRect &rc, BOOL bSelected) override;
  BOOL FireSelChanging(int nOld, int nNew) override;
  void FireSelChanged(int nOld, int nNew) override;
  void FireDbClick(int iItem) override;

 private:
  struct Row {
    std::vector<SStringW> cells;
    DWORD_PTR data = 0;
  };
  std::vector<Row> m_rows;
  SHeaderCtrl *m_pHeader = nullptr;  // a child
  int m_nHeaderHeight = 20;
};

}  // namespace SOUI
