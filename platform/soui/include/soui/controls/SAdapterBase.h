// Adapters: what a list view asks about its rows. The program derives from
// SAdapterBase (one column, ILvAdapter) or SMcAdapterBase (several columns,
// IMcAdapter) and tells the view of changes with notifyDataSetChanged (the
// count or rows changed) or notifyDataSetInvalidated (repaint only).
//
// Adapters and observers are reference-counted: the creator holds the first
// reference, a view that is given an adapter takes its own. All calls come
// on the UI thread.
#pragma once

#include "soui/SObjRef.h"
#include "soui/SString.h"

#include <pugixml.hpp>

#include <windows.h>

#include <algorithm>
#include <vector>

namespace SOUI {

class SWindow;

struct ILvDataSetObserver : public IObjRef {
  virtual void onChanged() = 0;
  virtual void onInvalidated() = 0;
};

struct ILvAdapter : public IObjRef {
  virtual void registerDataSetObserver(ILvDataSetObserver *observer) = 0;
  virtual void unregisterDataSetObserver(ILvDataSetObserver *observer) = 0;
  virtual int getCount() = 0;
  // Fills the row window `pItem` for `position`. A new row window has no
  // children: the adapter builds it from `xmlTemplate` (pItem->InitFromXml)
  // the first time; afterwards the same window is reused for other rows.
  virtual void getView(int position, SWindow *pItem, pugi::xml_node xmlTemplate) = 0;
  virtual int getViewTypeCount() = 0;
  virtual int getItemViewType(int position, DWORD dwState) = 0;
  // The row's text where a single line stands for it (a combo view's edit).
  virtual SStringW getItemDesc(int position) = 0;
  virtual void InitByTemplate(pugi::xml_node xmlTemplate) = 0;
};

enum SHDSORTFLAG { ST_NULL = 0, ST_UP = 1, ST_DOWN = 2 };

struct IMcAdapter : public ILvAdapter {
  // The name of the row template's child that is column `iCol`.
  virtual SStringW GetColumnName(int iCol) const = 0;
  // A click on header `iCol` asks to sort; `stFlags` holds each column's
  // flag as the header shows it, and the adapter sets the flags it wants
  // shown (turning the clicked one, clearing the others, or none). TRUE:
  // the header takes them and the rows in sight are filled again.
  virtual BOOL OnSort(int iCol, SHDSORTFLAG *stFlags, int nCols) = 0;
};

template <class BaseInterface>
class SAdapterBaseImpl : public TObjRefImpl<BaseInterface> {
 public:
  ~SAdapterBaseImpl() override {
    for (ILvDataSetObserver *o : m_observers) o->Release();
  }
  void registerDataSetObserver(ILvDataSetObserver *observer) override {
    if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end()) return;
    observer->AddRef();
    m_observers.push_back(observer);
  }
  void unregisterDataSetObserver(ILvDataSetObserver *observer) override {
    auto it = std::find(m_observers.begin(), m_observers.end(), observer);
    if (it == m_observers.end()) return;
    m_observers.erase(it);
    observer->Release();
  }
  void notifyDataSetChanged() {
    const std::vector<ILvDataSetObserver *> observers = m_observers;
    for (ILvDataSetObserver *o : observers) o->onChanged();
  }
  void notifyDataSetInvalidated() {
    const std::vector<ILvDataSetObserver *> observers = m_observers;
    for (ILvDataSetObserver *o : observers) o->onInvalidated();
  }
  int getViewTypeCount() override { return 1; }
  int getItemViewType(int, DWORD) override { return 0; }
  SStringW getItemDesc(int) override { return SStringW(); }
  void InitByTemplate(pugi::xml_node) override {}

 private:
  std::vector<ILvDataSetObserver *> m_observers;  // one reference each
};

class SAdapterBase : public SAdapterBaseImpl<ILvAdapter> {};

class SMcAdapterBase : public SAdapterBaseImpl<IMcAdapter> {
 public:
  SStringW GetColumnName(int iCol) const override {
    SStringW name;
    name.Format(L"col%d", iCol);
    return name;
  }
  BOOL OnSort(int, SHDSORTFLAG *, int) override { return FALSE; }
};

// Where each row lies in a list view.
struct IListViewItemLocator : public IObjRef {
  virtual void SetAdapter(ILvAdapter *pAdapter) = 0;
  virtual void OnDataSetChanged() = 0;
  virtual BOOL IsFixHeight() const = 0;
  virtual int GetItemHeight(int iItem) const = 0;
  virtual void SetItemHeight(int iItem, int nHeight) = 0;
  virtual int GetTotalHeight() = 0;
  // The top of row `iItem` in the list's content.
  virtual int Item2Position(int iItem) = 0;
  // The row at content height `position` (may be past the last row).
  virtual int Position2Item(int position) = 0;
  virtual int GetScrollLineSize() const = 0;
  virtual int GetDividerSize() const = 0;
  virtual void SetScale(int scale) = 0;
  // The widths, for lists laid out across (a row of items side by side):
  // whether every item is as wide, item `iItem`'s width, and the content's
  // whole width.
  virtual BOOL IsFixWidth() const = 0;
  virtual int GetItemWidth(int iItem) const = 0;
  virtual void SetItemWidth(int iItem, int nWidth) = 0;
  virtual int GetTotalWidth() = 0;
};

// Rows of one height, separated by dividers. Each row is one item wide:
// the width set by SetItemWidth (0 until then) is the content's width.
class SListViewItemLocatorFix : public TObjRefImpl<IListViewItemLocator> {
 public:
  SListViewItemLocatorFix(int nItemHei, int nDividerSize = 0) : m_nItemHeight(nItemHei), m_nDividerSize(nDividerSize) {}
  void SetAdapter(ILvAdapter *pAdapter) override { m_adapter = pAdapter; }
  void OnDataSetChanged() override {}
  BOOL IsFixHeight() const override { return TRUE; }
  int GetItemHeight(int) const override { return m_nItemHeight; }
  void SetItemHeight(int, int nHeight) override { m_nItemHeight = nHeight; }
  int GetTotalHeight() override {
    const int n = m_adapter ? m_adapter->getCount() : 0;
    return n > 0 ? n * Pitch() - m_nDividerSize : 0;
  }
  int Item2Position(int iItem) override { return iItem * Pitch(); }
  int Position2Item(int position) override { return Pitch() > 0 ? position / Pitch() : 0; }
  int GetScrollLineSize() const override { return Pitch(); }
  int GetDividerSize() const override { return m_nDividerSize; }
  void SetScale(int) override {}
  BOOL IsFixWidth() const override { return TRUE; }
  int GetItemWidth(int) const override { return m_nItemWidth; }
  void SetItemWidth(int, int nWidth) override { m_nItemWidth = nWidth; }
  int GetTotalWidth() override { return m_nItemWidth; }

 private:
  int Pitch() const { return m_nItemHeight + m_nDividerSize; }
  ILvAdapter *m_adapter = nullptr;  // not held: the view holds it
  int m_nItemHeight;
  int m_nDividerSize;
  int m_nItemWidth = 0;
};

}  // namespace SOUI
