#include "controls/FSViewWnd.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "Common/AppEvents.h"
#include "Common/MarketModel.h"
#include "Utils/SysUtils.h"
#include "chart/FsFormat.h"
#include "chart/KlBarSeries.h"
#include "controls/ChartPriceLines.h"
#include "controls/FSDrawView.h"
#include "controls/FSVolView.h"
#include "controls/FSView.h"
#include "controls/FloatLine.h"
#include "controls/FsPaint.h"
#include "controls/PositionLine.h"
#include "controls/PriceLineSupport.h"

namespace SOUI {

namespace {

constexpr int kTitleInset = 5;
constexpr int kTitleGap = 15;
constexpr int32_t kOneMinutePeriod = 0;

// The moment of a quote: its "year-month-day hour:minute:second" stamp (an
// unreadable field stays 0), or the wall clock when it has none.
CTime QuoteTime(const quote::StkDataRq &quote) {
  const std::string &stamp = quote.datetimestamp();
  if (stamp.empty()) return CTime::GetCurrentTime();
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  std::sscanf(stamp.c_str(), "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second);
  return CTime(year, month, day, hour, minute, second);
}

}  // namespace

SFSViewWnd::SFSViewWnd() {
  GetEventSet()->addEvent(EventFsWndGetData::EventID, EventFsWndGetData::GetClassName());
  GetEventSet()->addEvent(EventFSView::EventID, EventFSView::GetClassName());
}

BOOL SFSViewWnd::CreateChildren(pugi::xml_node xmlNode) {
  // The overlay is not a pane: the split window builds everything else.
  pugi::xml_document panes;
  pugi::xml_node copy = panes.append_copy(xmlNode);
  copy.remove_child("fsdrawview");
  if (!SSplitWnd_Row::CreateChildren(copy)) return FALSE;

  for (int i = 0; i < GetPaneCount(); ++i) {
    for (SWindow *child = GetPane(i)->GetWindow(GSW_FIRSTCHILD); child != nullptr;
         child = child->GetWindow(GSW_NEXTSIBLING)) {
      if (m_pPricePane == nullptr && child->IsClass(SFSView::GetClassName())) {
        m_pPricePane = sobj_cast<SFSView>(child);
        AddListener(m_pPricePane);
        break;
      }
      if (m_pVolPane == nullptr && child->IsClass(SFSVolView::GetClassName())) {
        m_pVolPane = sobj_cast<SFSVolView>(child);
        AddListener(m_pVolPane);
        break;
      }
    }
  }
  if (pugi::xml_node overlay = xmlNode.child("fsdrawview")) {
    m_pDrawView = new SFSDrawView();
    InsertChild(m_pDrawView, ICWND_LAST);
    m_pDrawView->InitFromXml(overlay);
  }
  return TRUE;
}

void SFSViewWnd::UpdateChildrenPosition() {
  SSplitWnd_Row::UpdateChildrenPosition();
  if (m_pDrawView != nullptr) m_pDrawView->Move(GetClientRect());
}

void SFSViewWnd::OnSize(UINT nType, CSize size) {
  SSplitWnd_Row::OnSize(nType, size);
  RebuildMinuteIndex();
  UpdateChildrenPosition();
}

void SFSViewWnd::RemoveListener(FSViewNotify *listener) {
  std::erase(m_listeners, listener);
}

CRect SFSViewWnd::GetPricePaneRect() const {
  return m_pPricePane != nullptr ? m_pPricePane->GetClientRect() : CRect();
}

CRect SFSViewWnd::GetVolPaneRect() const { return m_pVolPane != nullptr ? m_pVolPane->GetClientRect() : CRect(); }

CTime SFSViewWnd::FirstPointTime() const {
  return m_points.empty() ? CTradingTime::NullTime() : m_points.begin()->time;
}

void SFSViewWnd::SetPriceFormatFromText(const SStringW &numericText) {
  m_strPriceFormat = PriceFormatFromText(numericText.str()).c_str();
}

void SFSViewWnd::SetBasePriceFromText(const SStringW &text) {
  if (m_pPricePane != nullptr) m_pPricePane->SetBasePrice(std::wcstod(text.c_str(), nullptr));
}

// ---- the day

void SFSViewWnd::Reset() {
  m_points.clear();
  m_minuteIndex.Clear();
  for (FSViewNotify *listener : m_listeners) listener->SetMinutes(CFsPointSet());
}

void SFSViewWnd::RebuildSessions(CTime fallback) {
  m_tradingTime.BuildDaySessions(m_points.empty() ? fallback : m_points.rbegin()->time);
}

void SFSViewWnd::RebuildMinuteIndex() { m_minuteIndex.Rebuild(m_tradingTime, GetClientRect()); }

void SFSViewWnd::FireShowEvent() {
  EventFSView evt(this);
  evt.m_exchangeNo = m_contractInfo.m_commodity.m_exchange.m_exchangeNo;
  evt.m_commodityNo = m_contractInfo.m_commodity.m_commodityNo;
  evt.m_commodityType = m_contractInfo.m_commodity.m_commodityType;
  evt.m_contractNo = m_contractInfo.m_contractNo;
  FireEvent(evt);
}

void SFSViewWnd::SetContract(CContractInfo info) {
  // The window answers under a fresh id: a day still on its way for the
  // contract shown before finds no window.
  m_chartId.Attach(this);
  m_bAskAgain = false;
  m_bDayFailed = false;
  // The flag is cleared first, so that the quote this call delivers itself
  // makes the one data request of the new contract.
  m_bDataRequested = false;
  Reset();
  // Nothing of the contract shown before stays: its minutes stop at once
  // (whatever the new day's reply brings) and its lines go.
  ClearKlineContract();
  DropPriceLines(*this);
  m_linePrices.clear();
  TellLinePrices();
  m_contractInfo = info;
  m_strPriceFormat = PriceFormatFromTick(info.m_commodity.m_tickSize).c_str();
  m_tradingTime.LoadTemplates(info.m_commodity.m_tradeTime.str());

  CContract *contract = FindContractOf(m_contractInfo);
  if (contract == nullptr) {
    // No live data for a contract the market tree does not know.
    ClearQuoteContract();
  } else {
    if (contract->m_snapshot.qpresettleprice() > 0) {
      if (m_pPricePane != nullptr) m_pPricePane->SetBasePrice(contract->m_snapshot.qpresettleprice());
      OnQuote(contract->m_snapshot, contract->m_snapshot);
    }
    SetQuoteContract(contract);
    // Following the contract already followed delivers no quote while its
    // snapshot is empty: the request is made here then.
    if (!m_bDataRequested) OnQuote(contract->m_snapshot, contract->m_snapshot);
  }
  EventViewWndGetData evt(this);
  evt.m_contract = m_contractInfo;
  FireEvent(evt);
}

void SFSViewWnd::OnQuote(const quote::StkDataRq &quote, const quote::StkDataRq &) {
  if (!m_bDataRequested) {
    RebuildSessions(QuoteTime(quote));
    RebuildMinuteIndex();
    if (m_pPricePane != nullptr) m_pPricePane->SetBasePrice(quote.qpresettleprice());
    m_bDataRequested = true;
    EventFsWndGetData evt(this);
    FireEvent(evt);
  } else if (quote.qlastprice() <= 0) {
    return;
  }
  // A settlement the first quote of the day did not carry centres the
  // scale when it comes.
  if (m_pPricePane != nullptr && quote.qpresettleprice() > 0 && quote.qpresettleprice() != m_pPricePane->GetBasePrice()) {
    m_pPricePane->SetBasePrice(quote.qpresettleprice());
    m_pPricePane->Invalidate();
  }
  FireShowEvent();
}

void SFSViewWnd::SetMinuteData(CFsPointSet points) {
  m_bAskAgain = false;
  m_bDayFailed = false;
  m_points = points;
  if (!points.empty()) {
    RebuildSessions(points.rbegin()->time);
    RebuildMinuteIndex();
    const CFsPointSet shown = m_minuteIndex.FillGaps(points);
    for (FSViewNotify *listener : m_listeners) listener->SetMinutes(shown);
  }
  // Period 0 is the one-minute K-line that feeds OnKline. An empty day (a
  // chart opened before the session opens, a month not traded yet) follows
  // it too, so that the first minute of the session shows.
  if (CContract *contract = FindContractOf(m_contractInfo)) SetKlineContract(contract, kOneMinutePeriod);
  FireShowEvent();
}

void SFSViewWnd::OnMinuteDataFailed() {
  if (CContract *contract = FindContractOf(m_contractInfo)) SetKlineContract(contract, kOneMinutePeriod);
  m_bAskAgain = true;
  m_askAgainAfter = CTradingTime::NullTime();
  m_bDayFailed = true;
}

void SFSViewWnd::AskAgainAfterFailure(CTime pushed) {
  if (!m_bAskAgain) return;
  if (m_askAgainAfter == CTradingTime::NullTime()) {
    m_askAgainAfter = pushed;
    return;
  }
  if (pushed <= m_askAgainAfter) return;
  m_bAskAgain = false;
  EventFsWndGetData evt(this);
  FireEvent(evt);
}

void SFSViewWnd::InvalidateViews() {
  if (m_pPricePane != nullptr) m_pPricePane->Invalidate();
  if (m_pVolPane != nullptr) m_pVolPane->Invalidate();
}

void SFSViewWnd::OnKline(const KlinePush &kline) {
  if (kline.m_period != kOneMinutePeriod || !IsPushOf(kline, m_contractInfo)) return;
  const CFsPoint point{kline.m_close, kline.m_volume, CTime(kline.m_time)};
  AskAgainAfterFailure(point.time);
  // Only a push after the day's last minute starts a new day: the day's own
  // last minute (15:00) is updated like any other.
  if (m_minuteIndex.Empty() || point.time > m_minuteIndex.LastMinute()) {
    Reset();
    RebuildSessions(point.time);
    RebuildMinuteIndex();
  }
  m_points.insert(point);
  // As with the day's reply, a minute the day's index has no place for (a
  // bar stamped at a session's opening) is not shown: in the panes it would
  // end the curve before it starts. Without sessions there is no index, and
  // each push is the day.
  if (!m_minuteIndex.Empty() && m_minuteIndex.XOfMinute(point.time) == -1) return;
  for (FSViewNotify *listener : m_listeners) listener->OnMinutePush(point);
}

// ---- painting

void SFSViewWnd::OnPaint(IRenderTarget *pRT) {
  using namespace fs_paint;
  {
    HardEdges hardEdges(pRT);
    SPainter painter;
    BeforePaint(pRT, painter);
    const CRect rc = GetClientRect();
    const CRect plot(FsPlotRect(rc, true));
    {
      ScopedPen pen(pRT, kRed);
      Line(pRT, plot.left, plot.top, plot.right, plot.top);
      Line(pRT, rc.left, plot.bottom, rc.right, plot.bottom);
      Line(pRT, plot.left, rc.top, plot.left, plot.bottom);
      Line(pRT, plot.right, rc.top, plot.right, plot.bottom);
    }
    const SStringW title = L"分时走势";
    SIZE titleSize{0, 0};
    pRT->MeasureText(title.c_str(), title.GetLength(), &titleSize);
    pRT->SetTextColor(kWhite);
    pRT->TextOut(plot.left + kTitleInset, rc.top + kTitleInset, title.c_str(), title.GetLength());
    pRT->SetTextColor(kYellow);
    pRT->TextOut(plot.left + titleSize.cx + kTitleGap, rc.top + kTitleInset, L"均线", 2);

    // The labels sit in the middle of the band under the plot, whole above
    // the window's bottom edge.
    SIZE lineSize{0, 0};
    pRT->MeasureText(L"0", 1, &lineSize);
    const int labelTop = plot.bottom + std::max(0, (kFsTimeBand - static_cast<int>(lineSize.cy)) / 2);
    ScopedPen dotted(pRT, kRed, PS_DOT);
    for (const FsTimeLabel &label : m_minuteIndex.TimeLabels()) {
      if (label.breakRule) Line(pRT, label.x, plot.top, label.x, plot.bottom);
      TextCentredOn(pRT, label.text, kWhite, label.x, labelTop);
    }
    AfterPaint(pRT, painter);
  }
  SSplitWnd_Row::OnPaint(pRT);
}

// ---- price lines

void SFSViewWnd::ShowBuyProfitLine(double price, int size, int tick) { ShowStop(L"fl_buy_profit", price, size, tick); }
void SFSViewWnd::ShowBuyLossLine(double price, int size, int tick) { ShowStop(L"fl_buy_loss", price, size, tick); }
void SFSViewWnd::ShowSellProfitLine(double price, int size, int tick) {
  ShowStop(L"fl_sell_profit", price, size, tick);
}
void SFSViewWnd::ShowSellLossLine(double price, int size, int tick) { ShowStop(L"fl_sell_loss", price, size, tick); }

void SFSViewWnd::ShowBuyPositionLine(double posPrice, int size, int tick, double profit) {
  ShowPosition(L"pl_buy", posPrice, size, tick, profit);
}
void SFSViewWnd::ShowSellPositionLine(double posPrice, int size, int tick, double profit) {
  ShowPosition(L"pl_sell", posPrice, size, tick, profit);
}

PriceLineAxis SFSViewWnd::LineAxis() const {
  PriceLineAxis axis;
  // An axis without span has no place for any price.
  if (m_pPricePane == nullptr || !m_pPricePane->HasAxisSpan()) return axis;
  axis.top = m_pPricePane->GetAxisTop();
  axis.bottom = m_pPricePane->GetAxisBottom();
  axis.stopLabelTop = axis.positionLabelTop = m_pPricePane->GetClientRect().top + kPriceLineTitleBand;
  axis.priceToY = [pane = m_pPricePane](double price) { return pane->PriceToY(price); };
  return axis;
}

void SFSViewWnd::ShowStop(const wchar_t *name, double price, int size, int tick) {
  KeepLinePrice(name, price);
  ShowStopLine(FindChildByName2<SFloatLine>(name), LineAxis(), price, size, tick);
}

void SFSViewWnd::ShowPosition(const wchar_t *name, double posPrice, int size, int tick, double profit) {
  KeepLinePrice(name, posPrice);
  ShowPositionLine(FindChildByName2<SPositionLine>(name), LineAxis(), posPrice, size, tick, profit);
}

void SFSViewWnd::HideLine(const wchar_t *name) {
  HidePriceLine(FindChildByName(name));
  if (m_linePrices.erase(name) != 0) TellLinePrices();
}

void SFSViewWnd::KeepLinePrice(const wchar_t *name, double price) {
  auto it = m_linePrices.find(name);
  if (it != m_linePrices.end() && it->second == price) return;
  m_linePrices[name] = price;
  TellLinePrices();
}

void SFSViewWnd::TellLinePrices() {
  if (m_pPricePane == nullptr) return;
  std::vector<double> prices;
  for (const auto &[name, price] : m_linePrices) prices.push_back(price);
  m_pPricePane->SetLinePrices(std::move(prices));
  m_pPricePane->Invalidate();
  // The scale may have moved under the lines already on show.
  const PriceLineAxis axis = LineAxis();
  if (!axis.priceToY) return;
  for (const auto &[name, price] : m_linePrices) {
    SWindow *line = FindChildByName(name.c_str());
    if (line == nullptr || !line->IsVisible(FALSE)) continue;
    if (auto *stop = sobj_cast<SFloatLine>(line)) stop->PlaceAtY(axis.stopLabelTop, axis.priceToY(price));
    if (auto *position = sobj_cast<SPositionLine>(line)) position->PlaceAtY(axis.positionLabelTop, axis.priceToY(price));
  }
}

SFSViewWnd *SFSViewWnd::OfPaneChild(const SWindow &child) {
  return child.GetParent() != nullptr ? sobj_cast<SFSViewWnd>(child.GetParent()->GetParent()) : nullptr;
}

SFSView *TimeSharingPaneOf(const SWindow &line) {
  if (SFSViewWnd::OfPaneChild(line) == nullptr) return nullptr;
  return line.GetParent()->FindChildByName2<SFSView>(L"spr_fsview_dip");
}

}  // namespace SOUI
