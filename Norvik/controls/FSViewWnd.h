// SFSViewWnd ("fsviewwnd"): the time-sharing (intraday minute) chart of one
// contract. A split window: the upper pane holds the price pane
// "spr_fsview_dip" (SFSView) with its data window and the six price lines,
// the lower one the volume pane "spr_fsview_vol" (SFSVolView); the crosshair
// overlay "fs_draw_view" (SFSDrawView) lies over both. The window paints the
// frame, the title and the time axis.
//
// It owns the contract's trading sessions, the day's points as received and
// the minute index that gives every trading minute its x. A contract comes
// with SetContract; the first quote after it makes the window ask for the
// day's points (EventFsWndGetData), which the main window hands back with
// SetMinuteData; live data then comes as quotes and one-minute K-line pushes
// through CQuoteNotify. Events are fired with the window as sender:
// EventViewWndGetData on every SetContract, EventFsWndGetData once per
// contract, EventFSView after the data and on every quote with a price.
//
// A contract missing from the market tree leaves the window without live
// data: the steps that need it are skipped. UI thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Common/QuoteNotify.h"
#include "Utils/MarketInfo.h"
#include "chart/FsMinuteIndex.h"
#include "chart/FsPoint.h"
#include "chart/TradingTime.h"
#include "controls/ChartPriceLines.h"
#include "controls/ChartWindowRegistry.h"
#include "controls/FSViewNotify.h"
#include "soui/controls/SSplitWnd.h"

namespace SOUI {

class SFSView;
class SFSVolView;
class SFSDrawView;

class SFSViewWnd : public SSplitWnd_Row, public CQuoteNotify {
  SOUI_CLASS_NAME(SFSViewWnd, L"fsviewwnd")

 public:
  SFSViewWnd();
  ~SFSViewWnd() override = default;

  // The split panes from the layout, then the panes found and registered as
  // listeners, then the overlay made from the "fsdrawview" element and put
  // on top as the last child.
  BOOL CreateChildren(pugi::xml_node xmlNode) override;
  // The panes by the split layout; the overlay over the whole client area.
  void UpdateChildrenPosition() override;

  // Shows a contract: empties the day, takes the contract's price format and
  // sessions, follows its quotes and asks for its data.
  void SetContract(CContractInfo info);
  CContractInfo GetContractInfo() const { return m_contractInfo; }
  // The day's points (as the data source stamps them): the panes get them
  // with the gaps filled; the window then follows the one-minute K-lines.
  void SetMinuteData(CFsPointSet points);
  // The day's request failed (nothing came back, or a refusal): the window
  // follows the one-minute K-lines, so the minutes show as they come, and
  // asks for the day again once the next minute has begun.
  void OnMinuteDataFailed();
  // Whether the day's request failed and no day has come since (for this
  // contract): a failure of the request made again is no news to the trader.
  bool DayFailed() const { return m_bDayFailed; }
  void InvalidateViews();

  void OnQuote(const quote::StkDataRq &quote, const quote::StkDataRq &previous) override;
  // A pushed one-minute bar. A bar after the day's last minute (or with no
  // day laid out) starts a new day with it.
  void OnKline(const KlinePush &kline) override;

  SStringW GetPriceFormat() const { return m_strPriceFormat; }
  CTime MinuteAtX(int x) const { return m_minuteIndex.MinuteAtX(x); }
  int XOfMinute(CTime t) const { return m_minuteIndex.XOfMinute(t); }
  CTime NextMinute(CTime t) const { return m_minuteIndex.NextMinute(t); }
  CTime PrevMinute(CTime t) const { return m_minuteIndex.PrevMinute(t); }
  CTime LastMinute() const { return m_minuteIndex.LastMinute(); }
  const CFsMinuteIndex &MinuteIndex() const { return m_minuteIndex; }
  // The panes' client rectangles; empty when a pane is missing.
  CRect GetPricePaneRect() const;
  CRect GetVolPaneRect() const;
  SFSView *GetPricePane() const { return m_pPricePane; }
  SFSVolView *GetVolPane() const { return m_pVolPane; }
  SFSDrawView *GetDrawView() const { return m_pDrawView; }

  // The chart window holding `child` in one of its panes (the child's
  // parent's parent), or null.
  static SFSViewWnd *OfPaneChild(const SWindow &child);

  void AddListener(FSViewNotify *listener) { m_listeners.push_back(listener); }
  void RemoveListener(FSViewNotify *listener);

  // The day's points as received, and the time of the oldest (the null time
  // without points).
  const CFsPointSet &GetPoints() const { return m_points; }
  CTime FirstPointTime() const;
  void SetPriceFormatFromText(const SStringW &numericText);
  void SetBasePriceFromText(const SStringW &text);

  // The price lines: a stop line is shown while its price lies on the price
  // axis, a position line while its open price lies strictly inside it.
  void ShowBuyProfitLine(double price, int size, int tick);
  void ShowBuyLossLine(double price, int size, int tick);
  void ShowSellProfitLine(double price, int size, int tick);
  void ShowSellLossLine(double price, int size, int tick);
  void HideBuyProfitLine() { HideLine(L"fl_buy_profit"); }
  void HideBuyLossLine() { HideLine(L"fl_buy_loss"); }
  void HideSellProfitLine() { HideLine(L"fl_sell_profit"); }
  void HideSellLossLine() { HideLine(L"fl_sell_loss"); }
  void ShowBuyPositionLine(double posPrice, int size, int tick, double profit);
  void ShowSellPositionLine(double posPrice, int size, int tick, double profit);
  void HideBuyPositionLine() { HideLine(L"pl_buy"); }
  void HideSellPositionLine() { HideLine(L"pl_sell"); }

 protected:
  void OnPaint(IRenderTarget *pRT) override;
  void OnSize(UINT nType, CSize size) override;

 private:
  void Reset();
  void RebuildSessions(CTime fallback);
  void RebuildMinuteIndex();
  void FireShowEvent();
  // After a failed day, fires its request again once a push of a later
  // minute than the first pushed after the failure comes (m_bAskAgain).
  void AskAgainAfterFailure(CTime pushed);
  // The price pane's axis as the price lines are placed on it.
  PriceLineAxis LineAxis() const;
  void ShowStop(const wchar_t *name, double price, int size, int tick);
  void ShowPosition(const wchar_t *name, double posPrice, int size, int tick, double profit);
  void HideLine(const wchar_t *name);
  // The price axis takes in the prices of the lines on show: a line's price
  // is kept by name, and the pane told, with the lines on show placed again
  // on the scale it then has.
  void KeepLinePrice(const wchar_t *name, double price);
  void TellLinePrices();

  SStringW m_strPriceFormat;
  CContractInfo m_contractInfo;
  std::vector<FSViewNotify *> m_listeners;
  SFSView *m_pPricePane = nullptr;
  SFSVolView *m_pVolPane = nullptr;
  SFSDrawView *m_pDrawView = nullptr;
  CFsMinuteIndex m_minuteIndex;
  CTradingTime m_tradingTime;
  CFsPointSet m_points;
  std::map<std::wstring, double> m_linePrices;  // of the lines on show, by name
  bool m_bDataRequested = false;
  // After a failed day: the request is made again at the first pushed
  // minute later than the one pushed first after the failure (null until a
  // push came), so at most once a minute.
  bool m_bAskAgain = false;
  CTime m_askAgainAfter = CTradingTime::NullTime();
  bool m_bDayFailed = false;
  // How the owner's history requests name this window (ChartWindowRegistry.h).
  ChartWindowId m_chartId{this};
};

}  // namespace SOUI
