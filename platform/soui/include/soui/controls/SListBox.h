// List box ("listbox"): lines of text, each with a data value, from code or
//   <listbox itemHeight="20"><items><item data="1">text</item>...</items></listbox>
// The user's selection (click, keys) raises EventLBSelChanging (12000,
// cancellable) and EventLBSelChanged (12001, old and new line); a double
// click EventLBDbClick (12002). SetCurSel raises nothing. UI thread.
#pragma once

#include "soui/controls/SRowListBase.h"

#include <vector>

namespace SOUI {

class EventLBSelChanging : public TplEventArgs<EventLBSelChanging> {
  SOUI_CLASS_NAME(EventLBSelChanging, L"on_listbox_sel_changing")
 public:
  enum { EventID = 12000 };
  explicit EventLBSelChanging(IObject *pSender) : TplEventArgs<EventLBSelChanging>(pSender) {}
  int nOldSel = -1;
  int nNewSel = -1;
  BOOL bCancel = FALSE;
};

class EventLBSelChanged : public TplEventArgs<EventLBSelChanged> {
  SOUI_CLASS_NAME(EventLBSelChanged, L"on_listbox_sel_changed")
 public:
  enum { EventID = 12001 };
  explicit EventLBSelChanged(IObject *pSender) : TplEventArgs<EventLBSelChanged>(pSender) {}
  int nOldSel = -1;
  int nNewSel = -1;
};

class EventLBDbClick : public TplEventArgs<EventLBDbClick> {
  SOUI_CLASS_NAME(EventLBDbClick, L"on_listbox_dbclick")
 public:
  enum { EventID = 12002 };
  explicit EventLBDbClick(IObject *pSender) : TplEventArgs<EventLBDbClick>(pSender) {}
  int nCurSel = -1;
};

class SListBox : public SRowListBase {
  SOUI_CLASS_NAME(SListBox, L"listbox")

 public:
  SListBox();
  int GetCount() const { return static_cast<int>(m_items.size()); }
  int GetRowCount() const override { return GetCount(); }
  // Adds at the end; returns the index.
  int AddString(LPCWSTR lpszItem, int nImage = -1, LPARAM lParam = 0);
  // Inserts before `nIndex` (-1 or past the end: at the end).
  int InsertString(int nIndex, LPCWSTR lpszItem, int nImage = -1, LPARAM lParam = 0);
  BOOL DeleteString(int nIndex);
  void DeleteAll();
  int GetCurSel() const { return m_nSelItem; }
  // Selects a line without events (-1: none); FALSE for a bad index.
  BOOL SetCurSel(int nIndex);
  SStringW GetText(int nIndex) const;
  BOOL GetText(int nIndex, SStringW &strText) const;
  LPARAM GetItemData(int nIndex) const;
  BOOL SetItemData(int nIndex, LPARAM lParam);
  // The first line from `nStartAfter` + 1 whose text is `pszFind`, or -1.
  int FindString(int nStartAfter, LPCWSTR pszFind) const;

  BOOL CreateChildren(pugi::xml_node xmlNode) override;

 protected:
  void DrawRow(IRenderTarget *pRT, int iItem, const CRect &rc, BOOL bSelected) override;
  BOOL FireSelChanging(int nOld, int nNew) override;
  void FireSelChanged(int nOld, int nNew) override;
  void FireDbClick(int iItem) override;

 private:
  struct Item {
    SStringW text;
    int image = -1;
    LPARAM data = 0;
  };
  std::vector<Item> m_items;
};

}  // namespace SOUI
