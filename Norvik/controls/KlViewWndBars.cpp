// The K-line window's bar series: history pages from the owner, the
// contract and period set by key, and the live bars of the followed
// contract. The merge rules themselves are CKlBarSeries'; this file gives
// their results to the price area and the live-bar registration.
#include <soui/STrace.h>

#include "Common/MarketModel.h"
#include "Utils/SysUtils.h"
#include "Utils/WideNumber.h"
#include "controls/DrawingOverlay.h"
#include "controls/KDrawView.h"
#include "controls/KlMcAdapter.h"
#include "controls/KlView.h"
#include "controls/KlViewWnd.h"

namespace SOUI {

void SKlViewWnd::ShowBars(int index) {
  CKlMcAdapter *adapter = Bars();
  if (adapter == nullptr) return;
  adapter->SetBars(m_series.Bars());
  adapter->notifyDataSetChanged();
  m_pKlView->ScrollToBar(index);
}

void SKlViewWnd::SetBars(std::vector<CKlineBar> bars) {
  m_series.SetBars(std::move(bars));
  // A new series may page back again, even after a failed request of the
  // one before, and shows no tick of the contract shown before. An empty
  // one has no oldest bar to page back from.
  m_bCanRequestMore = !m_series.Bars().empty();
  if (m_pDrawView != nullptr) {
    m_pDrawView->SetLastPrice(0);
    m_pDrawView->Invalidate();
  }
  ShowBars(static_cast<int>(m_series.Bars().size()));
  // The title's readouts show the newest bar's values at once: the weekly,
  // monthly and yearly bars have no live push to write them later.
  RefreshLastMainIndicator();

  const int32_t pushPeriod = KlinePushPeriod(m_nPeriod);
  CContract *contract = FindContractOf(m_contractInfo);
  if (pushPeriod >= 0 && contract != nullptr) SetKlineContract(contract, pushPeriod);
  STraceW(L"订阅完k线");
  if (auto *overlay = dynamic_cast<IDrawingOverlay *>(m_pOverlay)) overlay->LoadDrawings();
}

void SKlViewWnd::PrependBars(std::vector<CKlineBar> bars) {
  const int added = static_cast<int>(bars.size());
  m_series.PrependBars(std::move(bars));
  ShowBars(added);
  RefreshLastMainIndicator();
  m_bCanRequestMore = true;
}

void SKlViewWnd::SetContractKey(const SStringW &key, const SStringW &tickText, const SStringW &, int period) {
  // The sessions stay those of the last ParseTradeTime.
  m_strContractCode = key;
  m_strPriceFormat = PriceFormatFromText(tickText.str()).c_str();
  if (m_pKlView != nullptr) {
    m_pKlView->SetPeriod(period);
    m_pKlView->SetTickSize(WideToDouble(tickText.c_str()));
  }
  m_nPeriod = period;
}

void SKlViewWnd::ParseTradeTime(const SStringW &text) {
  // A text that gives no session (not JSON, not an array, empty, cut)
  // would leave the window without sessions: the templates there are stay.
  CTradingTime parsed;
  parsed.LoadTemplates(text.str());
  if (parsed.Templates().empty()) return;
  m_tradingTime.ClearSessions();
  for (const TradingSession &session : parsed.Templates()) m_tradingTime.AddSession(session);
}

void SKlViewWnd::OnKline(const KlinePush &kline) {
  // Week, month and year windows follow no live bars, so their pushes are
  // not told apart by period.
  if (!IsPushOf(kline, m_contractInfo)) return;
  const int32_t pushPeriod = KlinePushPeriod(m_nPeriod);
  if (pushPeriod >= 0 && kline.m_period != pushPeriod) return;

  const CKlineBar push = KlineBarFromPush(kline);
  STraceW(L"   k线类型:%d", kline.m_period);
  STraceW(L"   k线推送数据:%s-open[%f]close[%f]high[%f]low[%f]volume[%d]amount[%d]",
          push.time.Format(L"%Y-%m-%d %H:%M:%S").c_str(), push.open, push.close, push.high, push.low, push.volume,
          push.amount);
  const CKlBarSeries::Merged merged = m_series.Merge(push, m_nPeriod, m_nCustomCount, m_tradingTime);
  if (merged == CKlBarSeries::Merged::kIgnored) return;

  // Without the price area the merge stands and nothing shows it.
  CKlMcAdapter *adapter = Bars();
  if (adapter == nullptr) return;
  if (merged == CKlBarSeries::Merged::kAppended) {
    ShowBars(static_cast<int>(m_series.Bars().size()));
  } else {
    adapter->SetBars(m_series.Bars());
    adapter->notifyDataSetInvalidated();
  }
  RefreshAfterPush(push);
}

}  // namespace SOUI
