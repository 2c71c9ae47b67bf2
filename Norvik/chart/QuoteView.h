// The quote view ("quoteview", instances "quote_view"): the board of one
// exchange or the chart page of one contract (layout LAYOUT_QUOTE_VIEW).
//
//   "tab_quote_view"         page 0: the board "mclv_quotation"
//                            page 1: the chart page "commodity_chart_view"
//                              (time-sharing, K-line, an empty page, the
//                              K-line data list, beside the side panel)
//   strip under the pages:   "scr_exchange" holding one tab per exchange,
//                            "btn_exchange_left", "btn_exchange_right"
//
// The board's rows come from the market tree (chart/QuoteBoard.h); a row
// selected or double-clicked becomes the view's current contract, which the
// chart modes show (ShowView). The view keeps its own K-line period and
// custom count for its chart page and menu; the main window's current
// period (chart/CurrentPeriod.h) is used only when it puts a contract on
// the K-line chart through SelectContract.
//
// Every event the view fires goes to subscribers of its own event set and
// then on to the host window, which tells quote views by their name:
//   EventViewWndGetData  the board's selection; SelectContract on a chart
//   EventViewWndTrade, EventAddToChoice, EventDelToChoice  menu items
//   EventKCycle          chart modes 2 and 3 (period and custom count)
//   EventKlWndGetData    chart mode 3: the K-line data list wants its bars
//   EventAnyPeriod       a period item that needs the main window
//   EventKPeriodReset    an exchange tab was clicked
//   EventIdxUpdate       the parameter dialog of the named indicator
//   EventHorScrollBegin  relayed from the placeholder of a split it made
// (EventFSView is declared for the split panes that relay it.)
//
// Children are borrowed from the kit's window tree; a missing child makes
// only the steps that need it do nothing. Handlers return false when their
// sender or a control they need is missing. UI thread only.
#pragma once

#include <soui/SWindow.h>

#include <cstdint>

#include "Utils/MarketInfo.h"
#include "Window/Adapter/ContractsMcAdapter.h"
#include "chart/SplitPanes.h"
#include "controls/ChartWindowRegistry.h"

class CContract;

namespace SOUI {

class SChartView;
class STabCtrl;
class SKlViewWnd;

class SQuoteView : public SWindow, public CQuoteBoardOwner {
  SOUI_CLASS_NAME(SQuoteView, L"quoteview")

 public:
  // Modes of ShowView.
  enum Mode : uint32_t {
    kModeBoard = 0,      // the board
    kModeTimeShare = 1,  // chart page 0, the time-sharing window
    kModeKline = 2,      // chart page 1, the K-line window
    kModeKlineList = 3,  // chart page 3, the K-line data list
  };

  // Declares the view's events.
  SQuoteView();
  // Stops being the active view.
  ~SQuoteView() override;

  // Builds the children, gives the board and the K-line data list their
  // adapters, binds the buttons, selection and context menus, and builds the
  // exchange tabs (which fills the first exchange's board).
  BOOL CreateChildren(pugi::xml_node xmlNode) override;
  using SWindow::CreateChildren;

  // ---- board and selection (QuoteView.cpp)

  // Puts the contract on the board (its exchange's tab checked, its row
  // selected) and, while the chart page shows the time-sharing or K-line
  // chart, on that chart. Null does nothing.
  void SelectContract(CContract *contract);
  // Fills the board with one exchange's rows; a non-empty code then selects
  // the first row of that code (row 0 when none has it) with notification
  // and scrolls it to the top. An exchange the tree does not hold leaves the
  // board empty.
  void FillExchange(const SStringW &exchangeNo, const SStringW &code);
  // Rebuilds the exchange tabs from the market tree, checks the first and
  // fills its exchange.
  void BuildExchangeTabs();
  // The board row last selected or double-clicked.
  const CContractInfo &GetContractInfo() const { return m_contractInfo; }

  // ---- chart modes and periods (QuoteViewModes.cpp)

  // Shows the board or a chart page and loads the current contract there.
  void ShowView(uint32_t mode);
  // The view's own period and custom count; nothing is redrawn.
  void SetPeriod(int period) { m_nPeriod = period; }
  void SetCustomPeriodCount(int count) { m_nCustomCount = count; }
  int GetPeriod() const { return m_nPeriod; }
  int GetCustomPeriodCount() const { return m_nCustomCount; }
  // Page of "tab_quote_view": 0 board, 1 chart page; 0 without the control.
  int GetViewTab() const;
  // Page of the chart page (0 time-sharing, 1 K-line, 2 empty, 3 K-line
  // data list); 0 without it.
  int GetChartTab() const;
  void SetChartTab(int page);
  // From the K-line chart back to the time-sharing chart, which kept its
  // minutes: the title loses its period and the K-line window stops
  // following its bars.
  void ReturnToTimeShare();
  // While the chart page shows the K-line chart: its zoom by `step` pixels.
  void ZoomKline(int step);
  // While the chart page shows the K-line chart: the arrow keys' step of
  // its crosshair toward the newer (`next`) or the older bars.
  void MoveKlineCursor(bool next);
  // While the chart page shows the K-line chart with its crosshair on:
  // switches the crosshair off; false otherwise.
  bool CloseKlineCrosshair();

  // ---- split screen (QuoteViewSplit.cpp; chart/SplitPanes.h draws the
  // windows involved)

  // Puts a split in the view's place, the view in its pane 0 (state kept)
  // and a placeholder in pane 1, each pane half the view's width (columns)
  // or height (rows). The placeholder's scroll relay is fired again here.
  void SplitPane(bool columns);
  // Hides the panes beside the view, at most two splits out; nothing unless
  // the view sits in a split.
  void Maximize();
  // Shows them again.
  void Restore();
  bool IsMaximized() const { return m_bMaximized != 0; }
  // Restores first when maximised, then closes the view's pane: the other
  // pane's split, view or placeholder takes the split's place and becomes
  // the active view's home, and the split is destroyed with this view.
  // The caller must not touch the view afterwards.
  void ClosePane();
  // EventHorScrollBegin of the placeholder the view made, fired again from
  // the view with the same sender (unheard there, it goes on up the tree).
  bool OnPaneScrollBegin(EventArgs *e);

 private:
  // ---- handlers
  bool OnExchangeTab(EventArgs *e);
  bool OnExchangeLeft(EventArgs *e);
  bool OnExchangeRight(EventArgs *e);
  bool OnQuoteSelChanged(EventArgs *e);
  bool OnQuoteRowDblClick(EventArgs *e) override;
  // The context menu of the board, the two chart windows and the K-line
  // data list (QuoteViewMenu.cpp).
  bool OnViewMenu(EventArgs *e);

  // ---- helpers
  template <class T>
  T *Child(const wchar_t *name) const {
    return FindChildByName2<T>(name);
  }
  void FireViewWndGetData(const CContractInfo &contract);
  // "txt_contractdesc": "%s(%s)" of the contract's name and code; with a
  // period label "%s(%s)<%s>".
  void SetTitle(const CContractInfo &contract);
  void SetTitle(const CContractInfo &contract, const SStringW &periodLabel);
  void GiveToSidePanel(const CContractInfo &contract, bool redraw);
  void ShowKline();
  void ShowKlineList();
  void WriteMainIndicatorTitle(SKlViewWnd &kl);
  void WriteSubIndicatorTitles(SKlViewWnd &kl);
  void ChooseMenuItem(int item, const CContractInfo &menuContract, SWindow *sender, CPoint pt);
  void AddSubPane(SKlViewWnd &kl);
  void RemoveSubPane(SKlViewWnd &kl, CPoint pt);
  void SetSubIndicator(SKlViewWnd &kl, int code, CPoint pt);
  void SetMainIndicator(SKlViewWnd &kl, int code);
  void FireIdxUpdate(SKlViewWnd &kl, CPoint pt);
  void ShowDrawOrderPalette();
  int WarningBox(const wchar_t *text);

  SChartView *m_pChartView = nullptr;  // "commodity_chart_view"
  STabCtrl *m_pViewTab = nullptr;      // "tab_quote_view"
  CContractInfo m_contractInfo;
  int m_nExtraTabWidth = 0;  // what the exchange tabs widened for their names add to the strip
  int m_nPeriod = 0;       // the view's KlinePeriod code
  int m_nCustomCount = 0;  // N of the custom periods 9 and 13
  uint8_t m_bMaximized = 0;  // 1 while maximised inside its split
  RelayAnchor m_relayAnchor;  // turns off relays to the view once it is gone
  // How the main window's history requests name the K-line data list.
  ChartWindowId m_klineListId;
};

}  // namespace SOUI
