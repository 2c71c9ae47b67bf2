// The K-line price area ("klview", the window "kl_view" of the K-line
// window): the bars of one contract and period as a horizontal list, one
// item per bar, oldest on the left, with a strip 75 pixels wide at the left
// of its client area for the price labels. It is the kit's list view turned
// on its side: bars come from a list adapter (CKlMcAdapter), the item
// locator gives the bar width and the pitch, and item panels exist only for
// the bars in sight, reused as the view scrolls.
//
// Geometry, with c the client rectangle, pos the horizontal scroll position,
// w the item width, d the divider and p = w + d the pitch (host pixels):
//
//   c.left      c.left + 75                                      c.right
//     | labels    | bar i: left = c.left + 75 + i x p - pos, w wide  |
//
// The price axis runs from GetAxisBottom (the visible low less a tick) at
// the bottom of c to GetAxisTop (the visible high plus a tick) at its top.
//
// The view takes no decisions on input: it fires events and the K-line
// window reacts. Each time the set of visible bars is rebuilt inside a
// K-line window (the parent of its parent), it hands over to the window's
// refresh of the visible bars. It is also the chart coordinate provider of
// the drawings (CDrawPointChange). Without an adapter it shows and handles
// nothing; without a locator (a layout without "template") it has no
// scroll range. UI thread only.
#pragma once

#include <soui/controls/SAdapterBase.h>
#include <soui/controls/SItemPanel.h>
#include <soui/controls/SListView.h>  // the selection events it fires
#include <soui/controls/SPanel.h>

#include <cstdint>
#include <vector>

#include "chart/KlCurvePoint.h"
#include "controls/DrawPointChange.h"
#include "controls/KlViewItemLocator.h"

class CKlMcAdapter;

namespace SOUI {

class SKlView;
class SKlViewWnd;

// Tells the view of the adapter's changes. Holds the view, which outlives
// its registration.
class SKlViewDataSetObserver : public TObjRefImpl<ILvDataSetObserver> {
 public:
  explicit SKlViewDataSetObserver(SKlView *view) : m_view(view) {}
  void onChanged() override;
  void onInvalidated() override;

 private:
  SKlView *m_view;
};

class SKlView : public SPanel, protected IItemContainer, public CDrawPointChange {
  SOUI_CLASS_NAME(SKlView, L"klview")

 public:
  // Width of the label strip left of the plot area.
  static constexpr int kLabelStrip = 75;
  // Zoom: the locator's scale moves in steps within these bounds.
  static constexpr int kMinScale = 20;
  static constexpr int kMaxScale = 700;
  static constexpr int kZoomStep = 20;
  // Main indicators and their curve series.
  static constexpr int kSeriesCount = 16;

  SKlView();
  ~SKlView() override;

  // Takes a reference to the adapter (null: none), drops every item panel
  // of the previous one and shows the new bars. False, attaching nothing,
  // while the view has no locator.
  BOOL SetAdapter(ILvAdapter *adapter);
  ILvAdapter *GetAdapter() const { return m_adapter; }
  // Takes a reference to the locator, gives it the adapter and the view's
  // scale and shows the bars again.
  void SetItemLocator(SKlViewItemLocator *locator);
  SKlViewItemLocator *GetItemLocator() const { return m_locator; }

  // One zoom step (the wheel passes -20 or +20): the scale moves by `step`
  // within 20 to 700. With the newest bar in view the view stays on the
  // newest bars; otherwise the first visible bar keeps the part of its
  // pitch that is hidden left of the plot area.
  void Zoom(int step);
  // Scrolls to position - dx: a positive dx shows older bars.
  void ScrollBy(int dx);
  // Scrolls to bar `index`'s place (index x p - d): the bar count shows the
  // newest bars; after k bars were put in front, k keeps the bar that was
  // first at the left edge. Unlike a drag step, it leaves the repaint to
  // the next paint.
  void ScrollToBar(int index);
  // Scrolls the least distance that brings bar `index` into view.
  void EnsureVisible(int index);
  // True when no item is visible or the rightmost one is the newest bar.
  BOOL IsLastBarVisible() const;

  // The visible item under `pt`; on a hit of an item 2 or more pixels wide
  // `pt` becomes item-relative. An item 1 pixel wide is hit at x = its
  // left + 1 (the column right of it), and `pt` stays as it is.
  SItemPanel *HitTest(CPoint &pt) const;
  // The visible item of bar `index` (null when it is not in sight).
  SItemPanel *GetItemByIndex(int index) const;
  // The bar of the visible item whose left <= x <= right, or -1.
  int ItemIndexAtX(int x) const;
  SItemPanel *ItemAtX(int x) const;
  int GetFirstVisibleIndex() const { return m_firstVisible; }
  int GetVisibleCount() const { return static_cast<int>(m_visible.size()); }
  // Bar `index`'s rectangle in host pixels (it may lie outside the view).
  CRect GetItemRect(int index) const;

  // ---- price axis
  // y of a price. A view whose axis has no range (no tick size and equal
  // high and low) puts every price in its vertical middle.
  int PriceToY(double price);
  // The price at y; the axis bottom when the axis or the view has no height.
  double YToPrice(int y) override;
  double GetAxisTop() const { return m_visibleHigh + m_tickSize; }
  double GetAxisBottom() const { return m_visibleLow - m_tickSize; }
  void SetPriceRange(double high, double low);
  double GetVisibleHigh() const { return m_visibleHigh; }
  double GetVisibleLow() const { return m_visibleLow; }
  void SetTickSize(double tickSize) { m_tickSize = tickSize; }
  void SetPeriod(int period) { m_period = period; }
  int GetPeriod() const { return m_period; }
  int GetMainIndicator() const { return m_mainIndicator; }
  // Only stores the code; the caller repaints.
  void SetMainIndicator(int code) { m_mainIndicator = code; }

  // ---- selection
  int GetSel() const { return m_selected; }
  // Selects bar `index` (-1: none; at or beyond the count: ignored). With
  // bNotify fires EventLVSelChanging, whose subscriber may cancel, then
  // EventLVSelChanged.
  void SetSel(int index, BOOL bNotify);

  // ---- the adapter's observer
  // Bars were added or replaced: scroll range and visible items again.
  void OnDataSetChanged();
  // Bars changed in place: the next paint rebuilds the visible items.
  void OnDataSetInvalidated();

  // ---- CDrawPointChange
  bool TimeToX(const CTime &time, int &x) override;
  int PriceToY(float price) override;
  int GetLeft() override;
  CTime XToTime(int x, int &index) override;
  CTime GetBarTime(int &index) override;
  int GetItemWidth() override;
  SStringW GetDrawKey() override;
  SStringW GetContractKey() override;
  SStringW GetPriceFormat() override;
  double GetTickSize() override { return m_tickSize; }
  int IndexAtPoint(POINT pt) override;
  POINT ClampPoint(int x, int y) override;
  bool IsXInBars(int x) override;

  // Main-indicator curves of the visible bars, series 1 to 16 at 0 to 15;
  // the K-line window fills them in its refresh.
  std::vector<CKlCurvePoint> m_series[kSeriesCount];

  BOOL CreateChildren(pugi::xml_node xmlNode) override;
  BOOL OnScroll(BOOL bVertical, UINT uCode, int nPos) override;
  SOUI_ATTRS_BEGIN()
    ATTR_CUSTOM(L"itemWidth", OnAttrItemWidth)
    ATTR_SKIN(L"dividerSkin", m_pDividerSkin, kAttrRepaint)
    ATTR_CUSTOM(L"dividerSize", OnAttrDividerSize)
    ATTR_INT(L"wantTab", m_wantTab, kAttrNone)
  SOUI_ATTRS_END()

 protected:
  HRESULT OnAttrItemWidth(const SStringW &value, BOOL bLoading);
  HRESULT OnAttrDividerSize(const SStringW &value, BOOL bLoading);

  void OnPaint(IRenderTarget *pRT) override;
  void OnSize(UINT nType, CSize size) override;
  void OnLButtonDown(UINT nFlags, CPoint pt) override;
  void OnLButtonUp(UINT nFlags, CPoint pt) override;
  void OnLButtonDbClick(UINT nFlags, CPoint pt) override;
  void OnRButtonDown(UINT nFlags, CPoint pt) override;
  void OnRButtonUp(UINT nFlags, CPoint pt) override;
  void OnMouseLeave() override;
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  // Focus leaving the view takes it from the selected item's window, and
  // coming back gives it back.
  void OnSetFocus(SWindow *pOldFocus) override;
  void OnKillFocus(SWindow *pNewFocus) override;
  // All keys with "wantTab", else the arrows and the system keys.
  UINT OnGetDlgCode() override;
  // Cursor and tooltip requests go to the item holding the capture, else
  // the hover item, else the view itself.
  BOOL OnSetCursor(const CPoint &pt) override;
  BOOL OnUpdateToolTip(CPoint pt, SStringW &strTip) override;
  // Every item panel, in sight or parked, hears of them too; a new scale
  // also becomes the locator's (the zoom starts again from it, the bars in
  // view staying as with a zoom step), and the view's colour is kept for
  // the items built later.
  void OnScaleChanged(int nScale) override;
  HRESULT OnLanguageChanged() override;
  void OnColorize(COLORREF cr) override;
  // The middle button, which the window base leaves alone, goes the way of
  // the other buttons.
  BOOL ProcessSwndMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT &lResult) override;

  // ---- IItemContainer
  void OnItemSetCapture(SItemPanel *pItem, BOOL bCapture) override;
  BOOL OnItemGetRect(const SItemPanel *pItem, CRect &rcItem) const override;
  BOOL IsItemRedrawDelay() const override { return TRUE; }
  void OnItemRequestRelayout(SItemPanel *) override {}  // items are laid out when they are filled

 private:
  // Puts the drawings of the overlay "test_qxline" back on their bars after
  // the bars moved without a scroll event (resize, zoom).
  void RecomputeDrawings();
  struct VisibleItem {
    SItemPanel *panel;  // one reference
    int viewType;
  };

  // The K-line window holding the view (the parent of its parent), or null.
  SKlViewWnd *KlineWindow() const;
  // ---- painting (KlViewPaint.cpp)
  // The dotted grid lines and their price labels: a centre line on a
  // multiple of ten ticks and up to two lines above and below it.
  void PaintGrid(IRenderTarget *pRT, const SStringW &priceFormat);
  void PaintGridLine(IRenderTarget *pRT, const SStringW &priceFormat, int y, double price);
  // The visible items and the dividers, clipped to the plot area.
  void PaintItems(IRenderTarget *pRT);
  // The curves of the main indicator over the bars.
  void PaintCurves(IRenderTarget *pRT);
  // A curve point's x and y kept out of the label strip and on the plot's
  // height.
  CPoint CurvePoint(int x, int y) const;
  CKlMcAdapter *Bars() const;
  int Pitch() const;
  // OnScroll without its repaint at once: rebuilds the items when the
  // position moved, fires EventScroll and answers whether it moved.
  bool Scroll(BOOL bVertical, UINT uCode, int nPos);
  int ItemPixels() const;
  int DividerPixels() const;
  // The scroll range from the locator's total width and the view width.
  void UpdateScrollBar();
  // Rebuilds the items of the bars in sight, then hands over to the K-line
  // window's refresh. `rebindKept` false (a scroll: same bars, same sizes)
  // leaves the panels of bars that stay in sight as they are.
  void UpdateVisibleItems(bool rebindKept = true);
  SItemPanel *NewItem();
  // Takes an item out of sight into its type's bin.
  void Park(const VisibleItem &item);
  void DropAllItems();
  // Every item panel, visible ones first, then the parked ones.
  template <class F>
  void ForEachItem(F f) {
    for (const VisibleItem &item : m_visible) f(item.panel);
    for (const std::vector<SItemPanel *> &bin : m_bins)
      for (SItemPanel *panel : bin) f(panel);
  }
  // The item that mouse requests go to: the capture item, else the hover
  // item.
  SItemPanel *PointerItem() const { return m_pCapture != nullptr ? m_pCapture : m_pHover; }
  // The item under `pt` becomes the hover item.
  void UpdateHover(CPoint pt);
  void RoutePress(UINT uMsg, UINT nFlags, CPoint pt);
  void RouteRelease(UINT uMsg, UINT nFlags, CPoint pt);
  // Gives a key or character message to the selected item; whether it
  // handled it.
  BOOL ForwardToSelected(UINT uMsg, WPARAM wParam, LPARAM lParam);
  void SelectAndShow(int index);
  bool OnItemClick(EventArgs *evt);

  int m_zoomAnchorIndex = -1;
  float m_zoomAnchorFraction = 0;
  SLayoutSize m_itemWidth;
  SAutoRefPtr<ILvAdapter> m_adapter;
  SAutoRefPtr<SKlViewDataSetObserver> m_observer;
  SAutoRefPtr<SKlViewItemLocator> m_locator;
  int m_firstVisible = -1;
  std::vector<VisibleItem> m_visible;  // left to right, bars m_firstVisible ...
  SItemPanel *m_pCapture = nullptr;
  int m_selected = -1;
  SItemPanel *m_pHover = nullptr;
  SWindow *m_pSelectedFocus = nullptr;  // the selected item's focused window while the view is unfocused
  bool m_dataSetInvalidated = false;
  std::vector<std::vector<SItemPanel *>> m_bins;  // per view type, one reference each
  pugi::xml_document m_xmlTemplate;
  ISkinObj *m_pDividerSkin = nullptr;  // held by the skin pool
  SLayoutSize m_dividerSize;
  int m_wantTab = 0;
  COLORREF m_crColorize = 0;  // the colour of the last colourising, 0 for none
  double m_tickSize = 0;
  double m_visibleHigh = 0;
  double m_visibleLow = 0;
  int m_period = 0;
  int m_mainIndicator = 1;
};

}  // namespace SOUI
