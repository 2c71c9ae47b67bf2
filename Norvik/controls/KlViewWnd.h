// The K-line window ("klviewwnd", instance "spr_klview"): a row split window
// whose first pane holds the price area "kl_view" under the main-indicator
// title bar, together with the six price lines; every other pane that holds
// a "ka_1" is a sub-indicator pane under its own title bar. The crosshair
// overlay "kld_view" lies over all panes, right of the 75-pixel price axis.
//
// The window routes the mouse of its chart panes: a drag scrolls the bars
// (and reports the oldest bar held coming into view, EventHorScrollBegin),
// the wheel zooms, a double click switches the crosshair on and off, a right
// click is passed on to the owner while the crosshair is off; the title-bar
// buttons open the indicator menus. It writes the title-bar texts of the
// panes (KlViewWndTexts.cpp) and shows the stop and position lines of the
// shown contract on the price axis of "kl_view". It holds the bar series of
// the shown contract and period, follows the contract's live bars and
// merges them into it (KlViewWndBars.cpp), and brings what belongs to the
// newest bar up to date after each (KlViewWndLive.cpp).
//
// Children are borrowed from the kit's window tree and looked up once in
// CreateChildren; a missing child leaves the handlers that need it
// unhandled and without effect. UI thread only.
#pragma once

#include <soui/controls/SSplitWnd.h>

#include "Common/QuoteNotify.h"
#include "Utils/MarketInfo.h"
#include "chart/KlBarSeries.h"
#include "chart/TradingTime.h"
#include "controls/ChartPriceLines.h"
#include "controls/ChartWindowRegistry.h"
#include "controls/KDrawView.h"

class CKlMcAdapter;

namespace SOUI {

class SKlView;
class CKAssistView;

class SKlViewWnd : public SSplitWnd_Row, public CQuoteNotify {
  SOUI_CLASS_NAME(SKlViewWnd, L"klviewwnd")

 public:
  // Width of the price-axis strip left of the overlay and the title bars.
  static constexpr int kAxisStrip = 75;

  // Declares EventHorScrollBegin and EventKLView for the owner.
  SKlViewWnd();
  ~SKlViewWnd() override = default;

  // Shows `contract` in `period` (KlViewWndContract.cpp): keeps both, takes
  // its trading sessions for the current trading day, its code as the key
  // and the price format of its tick size, gives the price area an empty
  // price range, the period and the tick size, drops the K-line
  // subscription, asks the owner for bars (EventFsWndGetData, at once) and
  // registers the drawing overlay with the draw-order manager under the
  // contract code. The bars shown stay until the new ones are set.
  void SetContract(const CContractInfo &contract, int period);
  const CContractInfo &GetContractInfo() const { return m_contractInfo; }
  int GetPeriod() const { return m_nPeriod; }
  // The fixed-point format with as many decimals as the tick size has.
  SStringW GetPriceFormat() const { return m_strPriceFormat; }
  int GetCustomCount() const { return m_nCustomCount; }
  void SetCustomCount(int count) { m_nCustomCount = count; }
  // One more request for older bars may be sent: set at creation, when a
  // first page or older bars arrive, cleared by the owner when it asks for
  // them.
  bool CanRequestMore() const { return m_bCanRequestMore; }
  void SetCanRequestMore(bool can) { m_bCanRequestMore = can; }
  bool IsCrosshairOn() const { return m_bCrosshair; }
  bool IsDragging() const { return m_bDragging; }
  int GetCursorIndex() const { return m_nCursorIndex; }

  // The price area, or null when the layout has none.
  SKlView *GetKlView() const { return m_pKlView; }
  // The crosshair overlay, or null when the layout has none.
  SKDrawView *GetDrawView() const { return m_pDrawView; }
  // The drawing overlay "test_qxline", or null.
  SWindow *GetDrawingOverlay() const { return m_pOverlay; }

  // ---- the bar series (KlViewWndBars.cpp)
  // The first page of bars: replaces the series (sorted, of equal times the
  // first kept), shows the newest bars, follows the contract's live bars of
  // the period's push period, reloads the drawings. Any older-bars request
  // may be sent again, and the latest-price tick waits for this series'
  // first push.
  void SetBars(std::vector<CKlineBar> bars);
  // Older bars in front of those held (a time already held keeps its bar);
  // the bar that was first stays at the left edge. Older bars may be asked
  // for again.
  void PrependBars(std::vector<CKlineBar> bars);
  // Shows the contract of `key` ("%s,%c,%s,%s") in `period` with the price
  // format of `tickText`; subscribes and requests nothing. The trading
  // sessions come with ParseTradeTime.
  void SetContractKey(const SStringW &key, const SStringW &tickText, const SStringW &sessions, int period);
  // Replaces the session templates with those of a TRADETIME text.
  void ParseTradeTime(const SStringW &text);
  const CTradingTime &GetTradingTime() const { return m_tradingTime; }
  // The end of the next older-bars request: the oldest bar held.
  CTime GetOldestBarTime() const { return m_series.OldestBarTime(); }
  const CKlBarSeries &GetBarSeries() const { return m_series; }
  SStringW GetContractCode() const { return m_strContractCode; }
  // A live bar of the followed contract: merged by the rule of the period,
  // then the list and the newest bar's values are brought up to date.
  void OnKline(const KlinePush &kline) override;

  // The refresh of the visible bars (KlViewWndReadouts.cpp): the
  // visible-range pass, then every visible sub pane's points and labels
  // for the bars in view, then the shown contract announced to the owner
  // (EventKLView). Nothing past the pass while no bar is in view.
  void UpdateSubIndicatorTexts();
  // The visible-range pass (KlViewWndVisible.cpp): the price range, the
  // main indicator's curves, the candles' arrows and the overlay's marks of
  // the bars in view of "kl_view"; then repaints it.
  void LayoutVisibleBars();
  // Zooms the price area by `step` pixels and recomputes the drawings.
  void Zoom(int step);
  // The arrow keys' step of the crosshair (KlViewWndCursor.cpp): shows it
  // on the rightmost visible bar, or moves it one bar toward the newer
  // (`next`) or the older bars, scrolling at the edges of the view; then
  // writes the texts of that bar and moves the mouse pointer there.
  void MoveCursor(bool next);
  // Switches the crosshair off with its detail box and labels, as a second
  // double click does; false when it was not on.
  bool CloseCrosshair();

  // ---- title-bar texts (KlViewWndTexts.cpp)
  // The main indicator's title and value labels in the price format.
  void SetMaTexts(const double values[5]);
  void SetBollTexts(double middle, double top, double bottom);
  void SetPubuTexts(const double values[6]);
  // The main indicator's title and labels from `bar`'s cached values; VEZ
  // and DDHX show their fixed titles and labels.
  void UpdateMainIndicatorTexts(const CKlineBar &bar);
  // Titles every sub pane, shown or hidden, from its indicator and the
  // current parameters; then RefreshLastMainIndicator.
  void RefreshSubIndicatorTitles();
  // Recomputes the main indicator's last points when the newest bar is in
  // view and writes the main title bar from the lines' last points.
  void RefreshLastMainIndicator();
  // The texts under the cursor at (x, y) (host pixels): the sub panes'
  // values of the bar under x, the overlay's detail record and crosshair,
  // the main indicator's values of that bar.
  void UpdateCursorTexts(int x, int y);
  // The detail record of bar `index` of `bars` with the cursor value.
  static CKlDetailRecord CursorDetail(const std::vector<CKlineBar> &bars, int index, double cursorValue);

  // ---- price lines on the axis of "kl_view"
  void ShowBuyProfitLine(double price, int size, int tick) { ShowStop(L"fl_buy_profit", price, size, tick); }
  void ShowBuyLossLine(double price, int size, int tick) { ShowStop(L"fl_buy_loss", price, size, tick); }
  void ShowSellProfitLine(double price, int size, int tick) { ShowStop(L"fl_sell_profit", price, size, tick); }
  void ShowSellLossLine(double price, int size, int tick) { ShowStop(L"fl_sell_loss", price, size, tick); }
  void HideBuyProfitLine() { HideLine(L"fl_buy_profit"); }
  void HideBuyLossLine() { HideLine(L"fl_buy_loss"); }
  void HideSellProfitLine() { HideLine(L"fl_sell_profit"); }
  void HideSellLossLine() { HideLine(L"fl_sell_loss"); }
  void ShowBuyPositionLine(double posPrice, int size, int tick, double profit) {
    ShowPosition(L"pl_buy", posPrice, size, tick, profit);
  }
  void ShowSellPositionLine(double posPrice, int size, int tick, double profit) {
    ShowPosition(L"pl_sell", posPrice, size, tick, profit);
  }
  void HideBuyPositionLine() { HideLine(L"pl_buy"); }
  void HideSellPositionLine() { HideLine(L"pl_sell"); }

  // The K-line window holding `child` in one of its panes (the child's
  // parent's parent), or null.
  static SKlViewWnd *OfPaneChild(const SWindow &child);

  // Builds the panes, wires the children's events, attaches a new bar
  // adapter to "kl_view" and builds the overlay from the "kldrawview"
  // element as the last child.
  BOOL CreateChildren(pugi::xml_node xmlNode) override;
  void UpdateChildrenPosition() override { SSplitWnd_Row::UpdateChildrenPosition(); }

 protected:
  void OnSize(UINT nType, CSize size) override;
  BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
  void OnMouseLeave() override;

 private:
  void WireMainPane(SSplitPane *pane);
  void WireChartEvents(SWindow *chart);
  bool OnMainIndicatorMenu(EventArgs *evt);
  bool OnSubIndicatorMenu(EventArgs *evt);
  bool OnChartDoubleClick(EventArgs *evt);
  bool OnChartLButtonDown(EventArgs *evt);
  bool OnChartLButtonUp(EventArgs *evt);
  bool OnChartMouseMove(EventArgs *evt);
  bool OnChartMouseLeave(EventArgs *evt);
  bool OnChartContextMenu(EventArgs *evt);
  bool OnViewScroll(EventArgs *evt);
  // The chosen id of the menu `resId`, shown at the mouse cursor.
  template <class Menu>
  int TrackMenu(LPCWSTR resId);
  void SetOverlayTransparent(bool transparent);
  void RecomputeDrawings();

  CKlMcAdapter *Bars() const;
  // The price or sub-pane value at y; writes the sub panes' labels for bar
  // `barIndex`.
  double CursorValueAt(int y, int barIndex);

  // The price area's axis as the price lines are placed on it.
  PriceLineAxis LineAxis() const;
  void ShowStop(const wchar_t *name, double price, int size, int tick);
  void ShowPosition(const wchar_t *name, double posPrice, int size, int tick, double profit);
  void HideLine(const wchar_t *name);

  // Hands a copy of the series to the price area after bars were added or
  // replaced, and scrolls bar `index` to its left edge.
  void ShowBars(int index);
  // The tail of OnKline (KlViewWndLive.cpp): the main indicator's last
  // points, the sub panes' newest values and labels, the latest-price tick
  // and the high and low marks.
  void RefreshAfterPush(const CKlineBar &push);
  void RefreshSubPanes(const CKlineBar &push);
  void RefreshOverlay(const CKlineBar &push);

  SWindow *m_pOverlay = nullptr;      // "test_qxline", of class "qxline"
  SStringW m_strContractCode;
  SStringW m_strPriceFormat;
  SKlView *m_pKlView = nullptr;       // a child of a pane
  SKDrawView *m_pDrawView = nullptr;  // a child
  bool m_bCrosshair = false;
  bool m_bDragging = false;
  int m_nDragX = 0;
  int m_nPeriod = 0;
  int m_nCustomCount = 0;
  CContractInfo m_contractInfo;
  CTradingTime m_tradingTime;
  CKlBarSeries m_series;
  int m_nCursorIndex = -1;
  bool m_bCanRequestMore = true;
  // How the owner's history requests name this window (ChartWindowRegistry.h).
  ChartWindowId m_chartId{this};
};

}  // namespace SOUI
