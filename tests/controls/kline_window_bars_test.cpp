// The K-line window's bar series and live bars: history pages handed to the
// price area, the live-bar registration of each period, the contract set by
// key, pushes arriving through the contract's observer list, and what a
// push refreshes (sub panes' newest values and labels, main texts, the
// latest-price tick and the high and low marks).
#include <gtest/gtest.h>
#include <soui/STrace.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "Common/QuoteTCPApi.h"
#include "chart/Indicators.h"
#include "kline_window_fixture.h"
#include "kline_window_scene.h"
#include "recording_render_target.h"

namespace {

using namespace SOUI;

// Ticks() recognises the latest-price tick by this exact colour, alpha included, so a yellow line
// of any other kind on the overlay would be counted with it.
constexpr COLORREF kYellow = RGBA(255, 255, 0, 255);

// Counts what the bar adapter tells the price area.
class CountingObserver : public TObjRefImpl<ILvDataSetObserver> {
 public:
  // A new page of bars or an appended bar arrives here. A bar replaced in place arrives at
  // onInvalidated instead, so the two counts tell an append from an update.
  void onChanged() override { ++changed; }
  void onInvalidated() override { ++invalidated; }
  int changed = 0;
  int invalidated = 0;
};

// Adds to the window fixture a contract in the market tree, an observer on the bar adapter and a
// capture of the trace lines. Tests load a page with SetBars, which registers the window with the
// contract, then send pushes through m_contract->NotifyKline and read the results from the series,
// the panes or the overlay.
class KlBarsTest : public KlWindowFixture {
 protected:
  // Pins local time to UTC+8 so that bar times do not depend on the machine. POSIX counts offsets
  // westward, hence the minus sign for a zone east of Greenwich. The C library rereads TZ at
  // tzset, and the setting stays for later suites of the same process.
  static void SetUpTestSuite() {
    setenv("TZ", "CST-8", 1);
    tzset();
  }
  // The base fixture goes first because m_wnd and the adapter come from it. The contract enters
  // the market tree before the window is given it, and the observer is registered last, so its
  // counts start with what the test itself does.
  void SetUp() override {
    KlWindowFixture::SetUp();
    m_previousSink = SetTraceSink([this](const wchar_t *line) { m_traces.emplace_back(line); });
    m_contract = AddContract(Info());
    m_wnd->SetContract(Info(), 0);
    m_observer = new CountingObserver();
    Adapter()->registerDataSetObserver(m_observer);
    m_observer->Release();  // the adapter holds it
  }
  // The sink's lambda holds this, so the former sink is put back before the fixture goes away;
  // lines traced during the base teardown no longer reach m_traces.
  void TearDown() override {
    SetTraceSink(m_previousSink);
    KlWindowFixture::TearDown();
  }

  // A push of the contract shown: bar `t` of K-line period `line`.
  static KlinePush Push(CTime t, double open, double close, int line = 0, double volume = 10, double amount = 20) {
    KlinePush push;
    push.m_exchangeNo = L"SHFE";
    push.m_commodityType = L"F";
    push.m_commodityNo = L"rb";
    push.m_contractNo = L"2701";
    push.m_period = line;
    push.m_open = open;
    push.m_close = close;
    // The range reaches one beyond the body on both sides, so an open of 4510 and a close of 4505
    // give a high of 4511 and a low of 4504. Tests of the high and low marks count on this.
    push.m_high = std::max(open, close) + 1;
    push.m_low = std::min(open, close) - 1;
    push.m_volume = volume;
    push.m_amount = amount;
    push.m_time = t.GetTime();
    return push;
  }
  const std::vector<CKlineBar> &Series() const { return m_wnd->GetBarSeries().Bars(); }
  CTime Newest() const { return Series().back().time; }
  // Asks for exactly one entry, so registering twice on the same line fails as well as not
  // registering. The window is cast to CQuoteNotify first because the list holds pointers to that
  // base, whose address may differ from the window's own.
  bool Follows(int32_t line) const {
    auto it = m_contract->m_klineObservers.find(line);
    return it != m_contract->m_klineObservers.end() &&
           std::count(it->second.begin(), it->second.end(), static_cast<const CQuoteNotify *>(m_wnd)) == 1;
  }
  bool FollowsAny() const {
    for (const auto &[line, observers] : m_contract->m_klineObservers)
      if (std::count(observers.begin(), observers.end(), static_cast<const CQuoteNotify *>(m_wnd)) != 0) return true;
    return false;
  }
  // Compares whole lines. The traces are collected over the entire test without being cleared, so
  // a line left by an earlier step also counts.
  bool Traced(const std::wstring &line) const {
    return std::find(m_traces.begin(), m_traces.end(), line) != m_traces.end();
  }
  // 300 bars shown, the newest in view, the sub panes holding the points of
  // the visible bars.
  void ShowScene(int period = 0) {
    // FillVisibleScene comes last because its points belong to the bars in view, and which bars
    // those are is settled by the page loaded before it.
    m_wnd->SetContract(Info(), period);
    m_wnd->SetBars(Bars(300));
    m_host->UpdateWindow();
    FillVisibleScene(*m_wnd);
  }
  // The overlay's yellow lines when it is painted alone.
  std::vector<RecordedLine> Ticks() {
    // The overlay paints into a recorder wrapped round a real surface, which keeps the lines
    // drawn. Adopt takes over the reference that new created instead of adding another, so the
    // recorder is freed on return.
    RefPtr<IRenderTarget> surface;
    EXPECT_TRUE(m_app->GetRenderFactory()->CreateRenderTarget(kWidth, kHeight, surface.Receive()));
    auto recorder = RefPtr<RecordingRenderTarget>::Adopt(new RecordingRenderTarget(surface.get()));
    const CRect rc = m_wnd->GetDrawView()->GetWindowRect();
    m_wnd->GetDrawView()->RedrawRegion(recorder.get(), &rc);
    return recorder->LinesOf(kYellow);
  }


 public:
  // The owner: asks for older bars while it may, and says it did.
  bool OnScrollBegin(EventArgs *) {
    // Public because test bodies live in derived classes, and C++ does not let those form
    // &KlBarsTest::OnScrollBegin for a protected member. Taking the permission away before
    // counting means further scroll events add nothing until the window grants it again.
    if (!m_wnd->CanRequestMore()) return true;
    m_wnd->SetCanRequestMore(false);
    ++m_requests;
    return true;
  }

 protected:
  CQuoteTCPApi m_session;
  // A borrowed pointer, set from AddContract in SetUp and not deleted here; pushes sent through it
  // reach the window once SetBars has registered it.
  CContract *m_contract = nullptr;
  int m_requests = 0;
  CountingObserver *m_observer = nullptr;  // held by the adapter
  std::vector<std::wstring> m_traces;
  TraceSink m_previousSink;
};

// ---- history

TEST_F(KlBarsTest, SetBarsSortsCopiesScrollsToTheNewestAndReloadsTheDrawings) {
  std::vector<CKlineBar> bars = Bars(2);
  // Same time as bars[1] but a different close, so the assertion on the close shows which of two
  // bars with equal times survives: the one that came first in the page. Three bars go in out of
  // order and two remain.
  CKlineBar again = bars[1];
  again.close = 1;
  QxLine()->AppendDrawing(CreateDrawLine(kDrawLineSegment, m_view, QxLine()));
  m_wnd->SetBars({bars[1], bars[0], again});
  ASSERT_EQ(Series().size(), 2u);
  EXPECT_EQ(Series()[1].close, bars[1].close);
  EXPECT_EQ(m_wnd->GetOldestBarTime(), bars[0].time);
  EXPECT_EQ(Adapter()->GetBars().size(), 2u);
  EXPECT_EQ(m_observer->changed, 1);
  EXPECT_TRUE(Traced(L"订阅完k线"));
  // Reloaded: the segment was never stored.
  EXPECT_TRUE(QxLine()->GetDrawings().empty());

  QxLine()->AppendDrawing(CreateDrawLine(kDrawLineSegment, m_view, QxLine()));
  // Moves away from the newest bar first, so that ending at index 300 must be the work of SetBars.
  // A first visible index above 0 also rules out that the whole page simply fitted in the view.
  m_view->ScrollToBar(0);
  m_wnd->SetBars(Bars(300));
  EXPECT_EQ(m_observer->changed, 2);
  EXPECT_EQ(m_view->GetFirstVisibleIndex() + m_view->GetVisibleCount(), 300);
  EXPECT_GT(m_view->GetFirstVisibleIndex(), 0);
  EXPECT_TRUE(QxLine()->GetDrawings().empty());
}

TEST_F(KlBarsTest, SetBarsFollowsThePushPeriodOfThePeriod) {
  const struct {
    int period;
    int32_t line;  // -1: none
  } cases[] = {{0, 0}, {5, 5}, {7, 7}, {8, 5}, {9, 0}, {10, -1}, {11, -1}, {12, -1}, {13, 6}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.period);
    // Drops the registration of the previous case, which could otherwise pass for one made by this
    // case.
    m_wnd->ClearKlineContract();
    m_wnd->SetContract(Info(), c.period);
    m_wnd->SetBars(Bars(3));
    EXPECT_EQ(FollowsAny(), c.line >= 0);
    if (c.line >= 0) {
      EXPECT_TRUE(Follows(c.line));
    }
  }
  // A contract the market tree does not know is not followed.
  m_wnd->ClearKlineContract();
  // SetUp added contract 2701 to the tree but not 2702. The page is still loaded; there is just no
  // contract to register with.
  CContractInfo unknown = Info();
  unknown.m_contractNo = L"2702";
  m_wnd->SetContract(unknown, 0);
  m_wnd->SetBars(Bars(3));
  EXPECT_FALSE(FollowsAny());
  EXPECT_TRUE(Traced(L"订阅完k线"));
}

TEST_F(KlBarsTest, AnEmptyPageEmptiesTheSeriesAndStillFollowsTheContract) {
  m_wnd->SetBars(Bars(3));
  // Removes the registration made by the first page, so that Follows(0) below can be true only
  // through the empty page.
  m_wnd->ClearKlineContract();
  m_wnd->SetBars({});
  EXPECT_TRUE(Series().empty());
  EXPECT_TRUE(Adapter()->GetBars().empty());
  // An empty page leaves the oldest time at the value of the page before it, although the series
  // no longer holds that bar.
  EXPECT_EQ(m_wnd->GetOldestBarTime(), Bars(1)[0].time);
  EXPECT_TRUE(Follows(0));
}

TEST_F(KlBarsTest, OlderBarsGoInFrontAndTheFormerFirstBarStaysInSight) {
  // Shifted by -2 minutes the older bars are 08:58, 08:59 and 09:00. The last is already held, so
  // 302 bars result and index 3 is 09:01. Shifted by -3 they end at 08:59, giving 303 bars with
  // 09:00 at index 3. The view starts at 3 both times: it moves by the size of the page, not by
  // the bars really added.
  const struct {
    const char *name;
    int firstMinute;  // of the three older bars, from 09:00
    int shownAtLeft;  // the minute after 09:00 of the bar at index 3
    size_t count;
  } cases[] = {{"one held again", -2, 1, 302}, {"all older", -3, 0, 303}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case from a fresh series, without the older bars of the case before. The label
    // text and the request permission are then spoilt on purpose, so that their later values must
    // come from PrependBars.
    m_wnd->SetBars(Bars(300));
    m_wnd->FindChildByName(L"txt_kl_index1")->SetWindowText(L"x");
    m_wnd->SetCanRequestMore(false);
    std::vector<CKlineBar> older = Bars(3);
    for (CKlineBar &bar : older) bar.time += CTimeSpan(0, 0, c.firstMinute, 0);
    m_wnd->PrependBars(older);
    EXPECT_EQ(m_view->GetFirstVisibleIndex(), 3);
    EXPECT_EQ(Adapter()->GetBars()[3].time, Bars(1)[0].time + CTimeSpan(0, 0, c.shownAtLeft, 0));
    EXPECT_EQ(m_wnd->GetOldestBarTime(), Series().front().time);
    EXPECT_EQ(Series().size(), c.count);
    // The main texts are written again from the last points in view.
    ASSERT_FALSE(m_view->m_series[4].empty());
    EXPECT_EQ(Text(m_wnd, L"txt_kl_index1"), FsFormat(L"MA5 %.0f", m_view->m_series[0].back().value));
    EXPECT_EQ(Text(m_wnd, L"txt_kl_index5"), FsFormat(L"MA60 %.0f", m_view->m_series[4].back().value));
    EXPECT_TRUE(m_wnd->CanRequestMore());
  }
}

TEST_F(KlBarsTest, AContractKeySetsFormatPeriodAndTickWithoutFollowingOrRequesting) {
  m_wnd->ParseTradeTime(LR"([{"Start":"09:00","End":"11:30"},{"Start":"13:30","End":"15:00"}])");
  ASSERT_EQ(m_wnd->GetTradingTime().Templates().size(), 2u);
  // Forgets the events so far, so that any spr_klview event found below was fired by
  // SetContractKey.
  m_host->events.clear();
  // The tick of 0.2 has one decimal, which gives the format %.1f. The single session passed here
  // does not displace the two parsed before, so the template count stays at 2.
  m_wnd->SetContractKey(L"SHFE,F,rb,2701", L"0.2", LR"([{"Start":"21:00","End":"23:00"}])", 9);
  EXPECT_EQ(m_wnd->GetContractCode(), L"SHFE,F,rb,2701");
  EXPECT_EQ(m_wnd->GetPriceFormat(), L"%.1f");
  EXPECT_EQ(m_view->GetPeriod(), 9);
  EXPECT_EQ(m_view->GetTickSize(), 0.2);
  EXPECT_EQ(m_wnd->GetPeriod(), 9);
  EXPECT_EQ(m_wnd->GetTradingTime().Templates().size(), 2u);
  EXPECT_FALSE(FollowsAny());
  for (const std::wstring &e : m_host->events) EXPECT_EQ(e.find(L"spr_klview"), std::wstring::npos) << e;
}

// ---- live bars

TEST_F(KlBarsTest, ExactPeriodPushesReplaceOrAppendThroughTheContractsObservers) {
  m_wnd->SetBars(Bars(300));
  const CTime last = Newest();
  // Loading the page already counted as a change; from zero, the sums below speak of the pushes
  // alone.
  m_observer->changed = m_observer->invalidated = 0;

  m_contract->NotifyKline(Push(last, 4500, 4510, 0, 77, 88));
  EXPECT_EQ(Series().size(), 300u);
  EXPECT_EQ(Adapter()->GetBars().back().close, 4510);
  EXPECT_EQ(Adapter()->GetBars().back().volume, 77);
  EXPECT_EQ(Adapter()->GetBars().back().amount, 88);
  EXPECT_EQ(m_observer->invalidated, 1);
  EXPECT_EQ(m_observer->changed, 0);

  // A bar older than the newest is dropped without telling the adapter's observers, so the sum
  // stays at the 1 of the first push.
  m_contract->NotifyKline(Push(last - CTimeSpan(0, 0, 1, 0), 1, 2));
  EXPECT_EQ(m_observer->invalidated + m_observer->changed, 1);

  // With the view at the far left, an appended bar must bring it back to the newest for first
  // index plus visible count to reach 301.
  m_view->ScrollToBar(0);
  m_contract->NotifyKline(Push(last + CTimeSpan(0, 0, 1, 0), 4510, 4505));
  ASSERT_EQ(Adapter()->GetBars().size(), 301u);
  EXPECT_EQ(m_observer->changed, 1);
  EXPECT_EQ(m_view->GetFirstVisibleIndex() + m_view->GetVisibleCount(), 301);
  EXPECT_TRUE(Traced(L"   k线类型:0"));
  EXPECT_TRUE(Traced(L"   k线推送数据:" + (last + CTimeSpan(0, 0, 1, 0)).Format(L"%Y-%m-%d %H:%M:%S") +
                     L"-open[4510.000000]close[4505.000000]high[4511.000000]low[4504.000000]volume[10]amount[20]"));
}

TEST_F(KlBarsTest, OnlyPushesOfTheContractAndPushPeriodAreTaken) {
  m_wnd->SetBars(Bars(3));
  const CTime next = Newest() + CTimeSpan(0, 0, 1, 0);
  KlinePush otherPeriod = Push(next, 1, 2, 1);
  // Calls the window directly, past the contract's observer list, so that its own comparison of
  // period and contract decides.
  m_wnd->OnKline(otherPeriod);
  // Spoils one field at a time, so a failing comparison cannot hide behind another. The commodity
  // type is left out because the window does not compare it: the push of type O below is taken and
  // makes the fourth bar.
  for (auto field : {&KlinePush::m_exchangeNo, &KlinePush::m_commodityNo, &KlinePush::m_contractNo}) {
    KlinePush other = Push(next, 1, 2);
    other.*field = L"x";
    m_wnd->OnKline(other);
  }
  EXPECT_EQ(Series().size(), 3u);
  KlinePush otherType = Push(next, 1, 2);
  otherType.m_commodityType = L"O";
  m_wnd->OnKline(otherType);
  EXPECT_EQ(Series().size(), 4u);
}

TEST_F(KlBarsTest, WeekMonthAndYearWindowsTakeNoLiveBars) {
  for (int period : {10, 11, 12}) {
    m_wnd->SetContract(Info(), period);
    m_wnd->SetBars(Bars(3));
    for (int32_t line = 0; line < 14; ++line)
      m_contract->NotifyKline(Push(Newest() + CTimeSpan(1, 0, 0, 0), 1, 2, line));
    EXPECT_EQ(Series().size(), 3u) << period;
  }
}

TEST_F(KlBarsTest, APushedAmountBeyondThe32BitRangeIsHeldAtItsLimit) {
  m_wnd->SetBars(Bars(3));
  // 3e10 does not fit a 32-bit integer, and converting such a double directly is undefined in C++,
  // so the amount stops at 2147483647. The volume is cut, not rounded: 12.9 becomes 12.
  m_contract->NotifyKline(Push(Newest(), 1, 2, 0, 12.9, 3e10));
  EXPECT_EQ(Series().back().amount, 2147483647);
  EXPECT_EQ(Series().back().volume, 12);
}

// ---- the refresh after a push

TEST_F(KlBarsTest, APushHandsThePanesTheColourOfItsDirection) {
  ShowScene();
  // The direction is that of the bar itself, close against open: rising, falling and level. The
  // close of the bar before plays no part.
  const struct {
    double open, close;
    COLORREF colour;
  } cases[] = {{4000, 4010, RGBA(255, 60, 60, 255)}, {4010, 4000, RGBA(0, 240, 240, 255)},
               {4005, 4005, RGBA(231, 231, 231, 255)}};
  for (const auto &c : cases) {
    m_contract->NotifyKline(Push(Newest(), c.open, c.close, 0, 55));
    for (int pane = 1; pane <= 4; ++pane) EXPECT_EQ(Sub(pane)->GetPoints().back().colour, c.colour) << pane;
    EXPECT_EQ(Sub(1)->GetPoints().back().value1, 55);  // VOL: the push's volume
    EXPECT_EQ(Text(Pane(1), L"txt_kv_index1"), L"55");
  }
}

TEST_F(KlBarsTest, EverySubIndicatorWritesItsLabelsFromTheNewestBar) {
  ShowScene();
  const CIdxConfig &config = *m_config;
  auto param = [](const CIdxParam &p) { return static_cast<uint32_t>(p.m_value); };
  using Labels = std::array<std::wstring, 3>;
  // The labels of each indicator at bar q of the series, from the single-bar
  // formulas; "-" is a label left as it was.
  auto expected = [&](int code, const KlineBars &bars, uint32_t q) -> Labels {
    // Runs on the series as it stands after the push, so the expected labels already include the
    // changed newest bar.
    const auto macdP = config.GetMacd();
    switch (code) {
      // The push carries a volume of 31.7 and the bar keeps the whole part.
      case kSubVol: return {L"31", L"-", L"-"};
      case kSubVr: {
        double v = 0;
        CalcVr(bars, param(config.GetVr()[0]), q, v);
        return {FsFormat(L"%.2f", v), L"-", L"-"};
      }
      case kSubMacd: {
        MacdValue m;
        CalcMacd(bars, param(macdP[0]), param(macdP[1]), param(macdP[2]), kPriceClose, q, m);
        return {FsFormat(L"DIFF %.2f", m.dif), FsFormat(L"DEA %.2f", m.dea), FsFormat(L"%.2f", m.macd)};
      }
      case kSubKdj: {
        const auto p = config.GetKdj();
        KdjValue k;
        CalcKdj(bars, param(p[0]), param(p[1]), param(p[2]), q, k);
        return {FsFormat(L"K %.2f", k.k), FsFormat(L"D %.2f", k.d), FsFormat(L"J %.2f", k.j)};
      }
      case kSubRsi: {
        double v = 0;
        // The label shows the RSI of the second configured parameter, not the first.
        CalcRsi(bars, param(config.GetRsi()[1]), kPriceClose, q, v);
        return {FsFormat(L"RSI %.2f", v), L"-", L"-"};
      }
      case kSubCci: {
        double v = 0;
        CalcCci(bars, param(config.GetCci()[0]), q, v);
        return {FsFormat(L"CCI %.2f", v), L"-", L"-"};
      }
      case kSubBias: {
        const auto p = config.GetBias();
        double v[3] = {};
        for (int k = 0; k < 3; ++k) CalcBias(bars, param(p[k]), q, v[k]);
        return {FsFormat(L"BIAS1 %.2f", v[0]), FsFormat(L"BIAS2 %.2f", v[1]), FsFormat(L"BIAS3 %.2f", v[2])};
      }
      case kSubObv: {
        double v = 0;
        CalcObv(bars, q, v);
        return {FsFormat(L"%d", static_cast<int>(v)), L"-", L"-"};
      }
      case kSubWr: {
        double v = 0;
        CalcWr(bars, param(config.GetWr()[0]), q, v);
        return {FsFormat(L"WR %.2f", v), L"-", L"-"};
      }
      case kSubDma: {
        const auto p = config.GetDma();
        DmaValue d;
        CalcDma(bars, param(p[0]), param(p[1]), param(p[2]), q, d);
        return {FsFormat(L"DDD %.2f", d.dma), FsFormat(L"AMA %.2f", d.ama), L"-"};
      }
      case kSubPsy: {
        const auto p = config.GetPsy();
        PsyValue v;
        CalcPsy(bars, param(p[0]), param(p[1]), q, v);
        return {FsFormat(L"PSY %.2f", v.psy), FsFormat(L"PSYMA %.2f", v.psyma), L"-"};
      }
      case kSubMacdBar: {
        MacdPair pair;
        CalcMacdPair(bars, param(macdP[0]), param(macdP[1]), param(macdP[2]), kPriceClose, q, pair);
        return {FsFormat(L"MACD %.2f", pair.current), FsFormat(L"Q %.2f", pair.previous), L"-"};
      }
      default: return {};
    }
  };
  const wchar_t *names[] = {L"txt_kv_index1", L"txt_kv_index2", L"txt_kv_index3"};
  for (int code = 0; code < kSubIndicatorCount; ++code) {
    SCOPED_TRACE(code);
    Sub(2)->SetIndicator(code);
    // Reset after the indicator is switched, so what stands in a label later was written by the
    // push, and one the indicator does not use still reads "-".
    for (const wchar_t *name : names) Pane(2)->FindChildByName(name)->SetWindowText(L"-");
    // Open and close move with the code, so the newest bar changes on every round and a value left
    // from the round before would not match.
    m_contract->NotifyKline(Push(Newest(), 4100 + code, 4090 - code, 0, 31.7));
    const Labels want = expected(code, Series(), static_cast<uint32_t>(Series().size() - 1));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Text(Pane(2), names[k]), want[static_cast<size_t>(k)]) << k;
  }
  // A code outside the indicators leaves the pane alone.
  Sub(2)->SetIndicator(12);
  Pane(2)->FindChildByName(L"txt_kv_index1")->SetWindowText(L"-");
  // Held as a copy, so the push below cannot change what it is compared with.
  const std::vector<CAssistPoint> before = Sub(2)->GetPoints();
  m_contract->NotifyKline(Push(Newest(), 1, 2));
  EXPECT_EQ(Text(Pane(2), L"txt_kv_index1"), L"-");
  EXPECT_EQ(Sub(2)->GetPoints().back().value1, before.back().value1);
}

TEST_F(KlBarsTest, PricesOfMoreThanTwoDecimalsShowInTheContractsFormatExceptVrAndWr) {
  // A tick of 0.001 calls for three decimals. Pane 2 keeps its MACD to show them, while panes 1
  // and 3 are switched to the two indicators that stay at two.
  m_wnd->SetContract(Info(0.001), 0);
  m_wnd->SetBars(Bars(300));
  Sub(1)->SetIndicator(kSubVr);
  Sub(3)->SetIndicator(kSubWr);
  m_contract->NotifyKline(Push(Newest(), 4000, 4010));
  const std::wstring diff = Text(Pane(2), L"txt_kv_index1");
  EXPECT_EQ(diff.substr(0, 5), L"DIFF ");
  // Counts the digits after the point: "DIFF 1.234" has 10 characters with the point at index 6,
  // and 10 - 6 - 1 = 3.
  EXPECT_EQ(diff.size() - diff.find(L'.') - 1, 3u) << diff;
  const std::wstring vr = Text(Pane(1), L"txt_kv_index1");
  EXPECT_EQ(vr.size() - vr.find(L'.') - 1, 2u) << vr;
  const std::wstring wr = Text(Pane(3), L"txt_kv_index1");
  EXPECT_EQ(wr.substr(0, 3), L"WR ");
  EXPECT_EQ(wr.size() - wr.find(L'.') - 1, 2u) << wr;
}

TEST_F(KlBarsTest, AnAppendedBarGetsItsPointsFromTheRefreshAndItsLabelsFromThePush) {
  ShowScene();
  // One minute past the newest bar, so the push appends instead of replacing.
  m_contract->NotifyKline(Push(Newest() + CTimeSpan(0, 0, 1, 0), 4100, 4200));
  // The view moved to the new bar and rebuilt the panes for the bars in view.
  const std::vector<CAssistPoint> &points = Sub(2)->GetPoints();
  ASSERT_EQ(points.size(), static_cast<size_t>(m_view->GetVisibleCount()));
  EXPECT_EQ(points.back().time, Newest());
  MacdValue m;
  CalcMacd(Series(), 12, 26, 9, kPriceClose, static_cast<uint32_t>(Series().size() - 1), m);
  EXPECT_EQ(points.back().value1, m.dif);
  EXPECT_EQ(Text(Pane(2), L"txt_kv_index1"), FsFormat(L"DIFF %.2f", m.dif));
}

TEST_F(KlBarsTest, InCustomMinutePeriodsThePanesKeepTheirValuesAndTheLabelsShowTheNewestBar) {
  for (int period : {8, 9}) {
    SCOPED_TRACE(period);
    m_wnd->ClearKlineContract();
    m_wnd->SetCustomCount(period == 8 ? 120 : 5);
    ShowScene(period);
    // The push line behind each custom period: 5 for period 8 and 0 for period 9. A push on
    // another line would not reach the window.
    const int line = period == 8 ? 5 : 0;
    const CTime pushed = Newest() + CTimeSpan(0, 0, 1, 0);
    // The first push opens a bar (the refresh rebuilds the panes), the
    // second one updates it under a time no point carries.
    m_contract->NotifyKline(Push(pushed, 4100, 4200, line));
    const std::vector<CAssistPoint> before = Sub(2)->GetPoints();
    m_contract->NotifyKline(Push(pushed, 4100, 4150, line));
    // 300 loaded bars plus the one opened by the first push; the second was merged into it. That
    // bar has a time other than the pushed one, so the pane finds no point to update and its
    // values stay, while the label is computed from the series at index 300.
    ASSERT_EQ(Series().size(), 301u);
    EXPECT_NE(Newest(), pushed);
    ASSERT_EQ(Sub(2)->GetPoints().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(Sub(2)->GetPoints()[i].value1, before[i].value1) << i;
    MacdValue m;
    CalcMacd(Series(), 12, 26, 9, kPriceClose, 300, m);
    EXPECT_EQ(Text(Pane(2), L"txt_kv_index1"), FsFormat(L"DIFF %.2f", m.dif));
  }
}

TEST_F(KlBarsTest, WithTheCrosshairShownOnlyTheTickAndTheMarksMove) {
  ShowScene();
  SKDrawView *overlay = m_wnd->GetDrawView();
  // Marks set by hand so that the push crosses one of them: its high of 4251 passes 4200, while
  // its low of 4099 stays above 3800 and leaves the low mark where it is.
  overlay->SetHighLow(4200, 100, 3800, 100);
  overlay->ShowCrosshair();
  for (int pane = 1; pane <= 4; ++pane) Pane(pane)->FindChildByName(L"txt_kv_index1")->SetWindowText(L"held");
  m_wnd->FindChildByName(L"txt_kl_index1")->SetWindowText(L"held");
  m_contract->NotifyKline(Push(Newest(), 4100, 4250));
  for (int pane = 1; pane <= 4; ++pane) EXPECT_EQ(Text(Pane(pane), L"txt_kv_index1"), L"held") << pane;
  EXPECT_EQ(Text(m_wnd, L"txt_kl_index1"), L"held");
  EXPECT_EQ(overlay->GetLastPrice(), 4250);
  EXPECT_EQ(overlay->GetHighPrice(), 4251);
  EXPECT_EQ(overlay->GetLowPrice(), 3800);
}

TEST_F(KlBarsTest, WithTheNewestBarOutOfViewTheTickAndTheMarksStay) {
  ShowScene();
  SKDrawView *overlay = m_wnd->GetDrawView();
  m_view->ScrollToBar(0);
  overlay->SetHighLow(4200, 100, 3800, 100);
  // High 4301 and low 3699 lie beyond both marks, so marks that stay put show that the bar being
  // out of view held them back.
  m_contract->NotifyKline(Push(Newest(), 3700, 4300));
  EXPECT_EQ(overlay->GetLastPrice(), 0);
  EXPECT_EQ(overlay->GetHighPrice(), 4200);
  EXPECT_EQ(overlay->GetLowPrice(), 3800);
  // In view again (the marks stand at the bars in view), the next push
  // moves them.
  m_view->ScrollToBar(300);
  m_contract->NotifyKline(Push(Newest(), 3600, 4400));
  EXPECT_EQ(overlay->GetLastPrice(), 4400);
  EXPECT_EQ(overlay->GetHighPrice(), 4401);
  EXPECT_EQ(overlay->GetLowPrice(), 3599);
}

TEST_F(KlBarsTest, TheTickIsDrawnAtTheRightEdgeWhileItsPriceLiesInsideThePriceArea) {
  ShowScene();
  // The close is the tick's price. The line is level, 30 pixels long, and ends at the right edge
  // of the overlay.
  m_contract->NotifyKline(Push(Newest(), 4240, 4250));
  const std::vector<RecordedLine> ticks = Ticks();
  ASSERT_EQ(ticks.size(), 1u);
  const int right = m_wnd->GetDrawView()->GetClientRect().right;
  const int y = m_view->PriceToY(4250.0);
  ASSERT_EQ(ticks[0].points.size(), 2u);
  EXPECT_EQ(ticks[0].points[0].x, right - 30);
  EXPECT_EQ(ticks[0].points[1].x, right);
  EXPECT_EQ(ticks[0].points[0].y, y);
  EXPECT_EQ(ticks[0].points[1].y, y);
  // A price whose height lies on the edge of the price area draws none.
  m_wnd->GetDrawView()->SetLastPrice(m_view->YToPrice(m_view->GetClientRect().top));
  ASSERT_EQ(m_view->PriceToY(m_wnd->GetDrawView()->GetLastPrice()), m_view->GetClientRect().top);
  EXPECT_TRUE(Ticks().empty());
}

// ---- mends

TEST_F(KlBarsTest, ANewSeriesMayAskForOlderBarsAfterAFailedRequest) {
  m_wnd->GetEventSet()->subscribeEvent(EventHorScrollBegin::EventID, &KlBarsTest::OnScrollBegin, this);
  m_wnd->SetBars(Bars(300));
  DragToTheLeftEnd();
  ASSERT_EQ(m_view->GetScrollPos(FALSE), 0);
  ASSERT_EQ(m_requests, 1);  // and it fails: no older bars arrive
  // The first request took the permission away and no older bars came to restore it, so this drag
  // asks for nothing.
  DragToTheLeftEnd();
  ASSERT_EQ(m_requests, 1);

  CContractInfo next = Info();
  next.m_contractNo = L"2705";
  AddContract(next);
  // Changing contract and loading its page restores the permission, which lets the next drag make
  // the second request.
  m_wnd->SetContract(next, 0);
  m_wnd->SetBars(Bars(300));
  DragToTheLeftEnd();
  EXPECT_EQ(m_requests, 2);
}

TEST_F(KlBarsTest, ANewSeriesShowsNoTickUntilItsFirstPush) {
  ShowScene();
  m_contract->NotifyKline(Push(Newest(), 4000, 4001));
  ASSERT_EQ(m_wnd->GetDrawView()->GetLastPrice(), 4001);

  CContractInfo b = Info();
  b.m_contractNo = L"2705";
  CContract *other = AddContract(b);
  m_wnd->ClearKlineContract();
  m_wnd->SetContract(b, 0);
  m_wnd->SetBars(Bars(300));
  // 0 stands for no price yet, so the former contract's 4001 is not drawn over the new series.
  EXPECT_EQ(m_wnd->GetDrawView()->GetLastPrice(), 0);
  EXPECT_TRUE(Ticks().empty());

  KlinePush push = Push(Newest(), 4000, 4002);
  // Push() fills in 2701, and the window compares contract numbers, so without this the push would
  // be ignored although it arrives through the new contract.
  push.m_contractNo = L"2705";
  other->NotifyKline(push);
  EXPECT_EQ(m_wnd->GetDrawView()->GetLastPrice(), 4002);
}

}  // namespace
