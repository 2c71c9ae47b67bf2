// List views: rows built by an adapter from a row template and shown
// through item panels, only for the rows in sight (a list of any length
// costs the visible rows). SListView ("listview") has one column and an
// ILvAdapter; SMCListView ("mclistview") adds a column header and an
// IMcAdapter, whose template children named GetColumnName(i) ("col0",
// "col1" ...) are placed under header item i. Columns wider together than
// the list scroll sideways under a horizontal bar, header and rows as one.
//
//   <mclistview name="..." headerHeight="24">
//     <header sortHeader="1"><items><item width="80">Code</item>...</items></header>
//     <template itemHeight="22" colorHover="#EEEEEE" colorSelected="#CCE8FF">
//       <text name="col0" .../> <text name="col1" .../>
//     </template>
//   </mclistview>
//
// Events: EventLVSelChanging (15100, cancellable) and EventLVSelChanged
// (15101, old and new row, -1 = none) when the user or SetSel(i, TRUE)
// moves the selection; EventScroll (10004); EventCtxMenu (10001, point in
// host-client pixels) on a right click; EventOfPanel (10006) for events of
// the rows' windows. UI thread only.
#pragma once

#include "soui/controls/SAdapterBase.h"
#include "soui/controls/SHeaderCtrl.h"
#include "soui/controls/SItemPanel.h"
#include "soui/controls/SPanel.h"

#include <vector>

namespace SOUI {

class EventLVSelChanging : public TplEventArgs<EventLVSelChanging> {
  SOUI_CLASS_NAME(EventLVSelChanging, L"on_listview_select_changing")
 public:
  enum { EventID = 15100 };
  explicit EventLVSelChanging(IObject *pSender) : TplEventArgs<EventLVSelChanging>(pSender) {}
  int iOldSel = -1;
  int iNewSel = -1;
  BOOL bCancel = FALSE;
};

class EventLVSelChanged : public TplEventArgs<EventLVSelChanged> {
  SOUI_CLASS_NAME(EventLVSelChanged, L"on_listview_select_changed")
 public:
  enum { EventID = 15101 };
  explicit EventLVSelChanged(IObject *pSender) : TplEventArgs<EventLVSelChanged>(pSender) {}
  int iOldSel = -1;
  int iNewSel = -1;
};

class SListView : public SPanel, protected IItemContainer {
  SOUI_CLASS_NAME(SListView, L"listview")

 public:
  SListView();
  ~SListView() override;

  // Takes a reference to the adapter (null: none) and shows its rows.
  BOOL SetAdapter(ILvAdapter *adapter);
  ILvAdapter *GetAdapter() const { return m_adapter; }
  // Takes a reference to the locator; by default rows are "itemHeight" high.
  void SetItemLocator(IListViewItemLocator *pItemLocator);
  IListViewItemLocator *GetItemLocator() const { return m_locator; }

  int GetSel() const { return m_iSelItem; }
  // Selects row `iItem` (-1: none); with bNotify fires 15100 and 15101.
  void SetSel(int iItem, BOOL bNotify = FALSE);
  // Scrolls so that row `iItem` is wholly in sight.
  void EnsureVisible(int iItem);
  // The row under `pt` (host-client), or -1.
  int HitTestItem(POINT pt) const;
  // The panel of the row under `pt`, with `pt` made relative to it; null
  // when no shown row is there.
  SItemPanel *HitTest(CPoint &pt) const;
  // Row `iItem`'s rectangle in host-client pixels (it may lie outside the
  // view, above, below or, scrolled sideways, to the left).
  CRect GetItemRect(int iItem) const;
  // The panel showing row `iItem`, or null when it is not in sight.
  SItemPanel *GetItemPanel(int iItem) const;
  // Rows of the adapter's data, re-read (what notifyDataSetChanged does).
  void onDataSetChanged();
  // The rows' content was replaced in place (same count): the rows in sight
  // are filled again at the next paint.
  void onDataSetInvalidated();

  BOOL CreateChildren(pugi::xml_node xmlNode) override;
  BOOL OnScroll(BOOL bVertical, UINT uCode, int nPos) override;
  void UpdateChildrenPosition() override;
  SOUI_ATTRS_BEGIN()
    ATTR_CUSTOM(L"dividerSize", OnAttrDividerSize)
  SOUI_ATTRS_END()

 protected:
  HRESULT OnAttrDividerSize(const SStringW &value, BOOL bLoading);
  // The part of the client that shows rows.
  virtual CRect GetRowsRect() const { return GetClientRect(); }
  // How wide a row is: the rows' part of the client, unless the rows are
  // wider and scroll sideways.
  virtual int GetRowWidth() const { return GetRowsRect().Width(); }
  // A panel was filled for a row: place its parts.
  virtual void OnItemBuilt(SItemPanel *) {}
  // Re-reads which rows are in sight and fills their panels (all of them
  // when `bRefill`), and repaints them.
  void UpdateVisibleItems(bool bRefill);
  void UpdateScrollBars() override;
  int GetScrollLineSize(BOOL bVertical) override;

  void OnPaint(IRenderTarget *pRT) override;
  void OnLButtonDown(UINT nFlags, CPoint pt) override;
  void OnLButtonUp(UINT nFlags, CPoint pt) override;
  void OnLButtonDbClick(UINT nFlags, CPoint pt) override;
  void OnRButtonDown(UINT nFlags, CPoint pt) override;
  void OnRButtonUp(UINT nFlags, CPoint pt) override;
  void OnMouseMove(UINT nFlags, CPoint pt) override;
  void OnMouseLeave() override;
  // Keys go first to the window of the selected row that has the focus
  // (an edit of the row); what it leaves, the list handles (the arrows
  // move the selection).
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  // The rows' windows lose the focus with the list.
  void OnKillFocus(SWindow *pNewFocus) override;
  // Every row built, in sight or kept for reuse, hears of them too.
  void OnScaleChanged(int nScale) override;
  HRESULT OnLanguageChanged() override;
  void OnColorize(COLORREF cr) override;
  // A rest over a row goes to the row's window under the pointer.
  void OnMouseRest(CPoint pt) override;
  BOOL OnUpdateToolTip(CPoint pt, SStringW &strTip) override;

  // ---- IItemContainer
  void OnItemSetCapture(SItemPanel *pItem, BOOL bCapture) override;
  BOOL OnItemGetRect(const SItemPanel *pItem, CRect &rcItem) const override;
  BOOL IsItemRedrawDelay() const override { return TRUE; }
  void OnItemRequestRelayout(SItemPanel *) override {}  // panels are laid out before each paint

  pugi::xml_document m_xmlTemplate;
  SAutoRefPtr<ILvAdapter> m_adapter;

 private:
  class DataSetObserver;
  struct VisibleItem {
    int iItem;
    SItemPanel *pPanel;  // one reference
  };
  // Passes a key message to the focused window of the selected row; true
  // when that window handled it.
  bool KeyToSelectedRow(UINT uMsg, WPARAM wParam, LPARAM lParam);
  // Passes a mouse message to the panel under the point (or the capture).
  void RouteToPanel(UINT uMsg, WPARAM wParam, CPoint pt);
  void SetHoverPanel(SItemPanel *pPanel);
  void FreePanels();
  // UpdateVisibleItems without the repaint.
  void BuildVisibleItems(bool bRefill);
  template <class F>
  void ForEachPanel(F f) {
    for (const VisibleItem &v : m_visible) f(v.pPanel);
    for (SItemPanel *p : m_pool) f(p);
  }

  SAutoRefPtr<IListViewItemLocator> m_locator;
  SAutoRefPtr<ILvDataSetObserver> m_observer;
  std::vector<VisibleItem> m_visible;  // in row order
  std::vector<SItemPanel *> m_pool;    // panels not in use (one reference each)
  int m_iSelItem = -1;
  bool m_bRefill = false;  // the data changed or was invalidated: refill the rows in sight
  int m_nBuiltTop = 0;     // the scroll position the rows in sight were built at
  int m_nItemHeight = 20;
  int m_nDividerSize = 0;
  SItemPanel *m_pCapturePanel = nullptr;
  SItemPanel *m_pHoverPanel = nullptr;
};

class SMCListView : public SListView {
  SOUI_CLASS_NAME(SMCListView, L"mclistview")

 public:
  SMCListView();
  // Takes an IMcAdapter (through SetAdapter) and shows its rows.
  BOOL SetAdapter(IMcAdapter *adapter);
  IMcAdapter *GetMcAdapter() const { return m_mcAdapter; }
  SHeaderCtrl *GetHeaderCtrl() const { return m_pHeader; }
  int InsertColumn(int nIndex, LPCWSTR pszText, int nWidth);

  BOOL CreateChildren(pugi::xml_node xmlNode) override;
  BOOL OnScroll(BOOL bVertical, UINT uCode, int nPos) override;
  // Places the header (moved by the horizontal position) and the rows, and
  // re-reads the horizontal range from the header's widths.
  void UpdateChildrenPosition() override;
  SOUI_ATTRS_BEGIN()
    ATTR_INT_RANGE(L"headerHeight", m_nHeaderHeight, 0, INT_MAX, kAttrRelayout)
  SOUI_ATTRS_END()

 protected:
  CRect GetRowsRect() const override;
  int GetRowWidth() const override;
  void OnItemBuilt(SItemPanel *pItem) override;
  void UpdateScrollBars() override;

 private:
  bool OnHeaderClick(EventHeaderClick *evt);
  // The horizontal range: the columns' total width against the client's.
  void UpdateColumnsRange();
  IMcAdapter *m_mcAdapter = nullptr;  // the base holds the reference
  SHeaderCtrl *m_pHeader = nullptr;   // a child
  int m_nHeaderHeight = 24;
  bool m_bSettlingBars = false;  // in UpdateScrollBars: no second round from the relayout it causes
};

}  // namespace SOUI
