// The price area as the drawings' coordinate provider, its price axis, and
// what it does outside a K-line window or without adapter and locator.
#include "kline_view_fixture.h"

#include <gtest/gtest.h>

#include <soui/STrace.h>

#include <cmath>
#include <limits>

namespace {

using SOUI::CPoint;
using SOUI::CRect;

// Loads 1000 one-minute bars into an off-screen K-line window and compares what the view returns
// through CDrawPointChange with positions and times computed here. SetUp builds the window before
// setting the contract and loading, because Load goes through the adapter and view that
// BuildWindow creates. Load scrolls to the newest bars, so tests start at the right end of the
// history. The last two tests use KlineViewFixture directly, since they need a view with no K-line
// window around it.
class KlinePointChangeTest : public KlineViewFixture {
 protected:
  void SetUp() override {
    KlineViewFixture::SetUp();
    BuildWindow();
    m_wnd->SetContract(Contract(0.2), 6);
    Load(MakeBars(1000));
  }
  CDrawPointChange &Provider() { return *m_view; }
  // MakeBars is deterministic, so the last of index + 1 generated bars has the same time as the
  // loaded bar.
  CTime TimeOf(int index) const { return MakeBars(index + 1)[static_cast<size_t>(index)].time; }
  // x of the centre of bar `index` at the view's pitch and position.
  int CentreX(int index) const {
    // The pitch stays a double until the final cast; rounding it first would add up to a large
    // error by bar 990.
    const double p = m_view->GetItemLocator()->GetScrollLineSize();
    return static_cast<int>(Client().left + p * index + 75 - Pos() + p * 0.5);
  }
  CRect Newest() const { return m_view->GetItemRect(999); }
};

TEST_F(KlinePointChangeTest, TimeToXFollowsZoomAndScrolling) {
  // -77 is a marker: a failed lookup must leave x as it was, which the loop below checks.
  int x = -77;
  ASSERT_TRUE(Provider().TimeToX(TimeOf(990), x));
  EXPECT_EQ(x, CentreX(990));
  EXPECT_EQ(Provider().GetItemWidth(), 6);
  m_view->Zoom(20);
  ASSERT_EQ(Provider().GetItemWidth(), 7);
  ASSERT_TRUE(Provider().TimeToX(TimeOf(990), x));
  EXPECT_EQ(x, CentreX(990));
  // Half of the 7 pixel item, truncated, is 3.
  EXPECT_EQ(x, m_view->GetItemRect(990).left + 3);
  // Times that are no bar's time give no x.
  const CTime unloaded[] = {TimeOf(0) - CTimeSpan(60), TimeOf(0) + CTimeSpan(30), TimeOf(999) + CTimeSpan(60)};
  for (const CTime &t : unloaded) {
    x = -77;
    EXPECT_FALSE(Provider().TimeToX(t, x));
    EXPECT_EQ(x, -77);
  }
  // A loaded bar out of sight still has its x, outside the plot area.
  ASSERT_TRUE(Provider().TimeToX(TimeOf(10), x));
  EXPECT_LT(x, Provider().GetLeft());
  m_view->ScrollToBar(0);
  ASSERT_TRUE(Provider().TimeToX(TimeOf(999), x));
  EXPECT_GT(x, Client().right);
}

TEST_F(KlinePointChangeTest, PointsResolveToBarsAsTheDrawingsNeedThem) {
  const CRect c = Client();
  const CRect bar = m_view->GetItemRect(995);
  const int first = m_view->GetFirstVisibleIndex();
  const int newestCentre = static_cast<int>(Newest().left + Newest().Width() * 0.5);
  const int rightOfNewest = Newest().right + 1;
  // The second case needs free space between the newest bar and the client edge.
  ASSERT_LT(rightOfNewest, c.right);
  const int y = c.top + 40;
  std::vector<std::wstring> traces;
  // The sink captures the local vector by reference, so the previous sink has to be restored
  // before this test returns. The loop uses EXPECT, which doesn't return early, so the restore is
  // reached.
  const SOUI::TraceSink previous = SOUI::SetTraceSink([&](const wchar_t *line) { traces.push_back(line); });
  // The lookups differ outside the bars. At c.left + 10, inside the 75 pixel strip, IndexAtPoint
  // gives 0, ClampPoint moves x to c.left + 80, and XToTime picks the first visible bar.
  const struct {
    int x;
    int indexAtPoint;
    CPoint clamped;
    bool inBars;
    int xToTimeIndex;
  } cases[] = {
      {bar.left + 2, 995, CPoint(bar.left + 2, y), true, 995},
      {rightOfNewest, 999, CPoint(newestCentre, y), false, 999},    // right of the newest bar
      {c.left + 10, 0, CPoint(c.left + 80, y), false, first},      // in the label strip
  };
  for (const auto &k : cases) {
    EXPECT_EQ(Provider().IndexAtPoint(POINT{k.x, y}), k.indexAtPoint) << k.x;
    const POINT clamped = Provider().ClampPoint(k.x, y);
    EXPECT_EQ(CPoint(clamped), k.clamped) << k.x;
    EXPECT_EQ(Provider().IsXInBars(k.x), k.inBars) << k.x;
    int index = -9;
    const CTime time = Provider().XToTime(k.x, index);
    EXPECT_EQ(index, k.xToTimeIndex) << k.x;
    EXPECT_EQ(time, TimeOf(k.xToTimeIndex)) << k.x;
  }
  SOUI::SetTraceSink(previous);
  // Each resolved time is traced with the point asked about.
  ASSERT_EQ(traces.size(), 3u);
  // XToTime receives no y, so the trace shows c.top + 1 and not the c.top + 40 used for the other
  // calls.
  EXPECT_EQ(traces[0], L"鼠标位置(" + std::to_wstring(bar.left + 2) + L"," + std::to_wstring(c.top + 1) + L")：[" +
                           TimeOf(995).Format(L"%Y-%m-%d %H:%M:%S") + L"] ");
  EXPECT_EQ(Provider().GetLeft(), c.left + 75);
}

TEST_F(KlinePointChangeTest, ADividerGapResolvesToTheBarLeftOfIt) {
  // BuildWindow overwrites m_adapter, so the reference from SetUp is dropped first. Clearing the
  // pointer keeps TearDown from releasing it again if the rebuild stops early.
  m_adapter->Release();
  m_adapter = nullptr;
  BuildWindow(L"dividerSize=\"2\"");
  Load(MakeBars(1000));
  const CRect bar = m_view->GetItemRect(995);
  // IndexAtPoint answers 0 for a miss, the same value as for bar 0, while XToTime below still
  // finds 995.
  EXPECT_EQ(Provider().IndexAtPoint(POINT{bar.right + 1, bar.top + 5}), 0);
  int index = -9;
  EXPECT_EQ(Provider().XToTime(bar.right + 1, index), TimeOf(995));
  EXPECT_EQ(index, 995);
  EXPECT_TRUE(Provider().IsXInBars(bar.right + 1));
}

TEST_F(KlinePointChangeTest, WithoutBarsPointsResolveToNothing) {
  m_adapter->ClearBars();
  m_adapter->notifyDataSetChanged();
  ASSERT_EQ(m_view->GetVisibleCount(), 0);
  // 12 must survive both calls: with no bars the index is neither clamped nor reset, and the time
  // falls back to 2000-01-01.
  int index = 12;
  EXPECT_EQ(Provider().XToTime(200, index), CTime(2000, 1, 1, 0, 0, 0));
  EXPECT_EQ(index, 12);
  EXPECT_EQ(Provider().GetBarTime(index), CTime(2000, 1, 1, 0, 0, 0));
  EXPECT_EQ(index, 12);
  EXPECT_EQ(Provider().IndexAtPoint(POINT{200, 50}), 0);
  // x = 10 lies in the label strip, yet without bars it is neither moved nor reported as outside.
  EXPECT_EQ(CPoint(Provider().ClampPoint(10, 50)), CPoint(10, 50));
  EXPECT_TRUE(Provider().IsXInBars(10));
  EXPECT_TRUE(m_view->IsLastBarVisible());
}

TEST_F(KlinePointChangeTest, GetBarTimeClampsTheIndexInPlace) {
  const struct {
    int index, expected;
  } cases[] = {{-3, 0}, {500, 500}, {1000, 999}};
  for (const auto &c : cases) {
    int index = c.index;
    EXPECT_EQ(Provider().GetBarTime(index), TimeOf(c.expected));
    EXPECT_EQ(index, c.expected);
  }
}

TEST_F(KlinePointChangeTest, KeysAndFormatComeFromTheKlineWindow) {
  // Exchange, commodity type, commodity and contract number joined by dots, then the period 6; the
  // contract key stops before the period.
  EXPECT_EQ(Provider().GetDrawKey(), SOUI::SStringW(L"E1.F.C1.2101.6"));
  EXPECT_EQ(Provider().GetContractKey(), SOUI::SStringW(L"E1.F.C1.2101"));
  // A tick of 0.2 needs one decimal.
  EXPECT_EQ(Provider().GetPriceFormat(), SOUI::SStringW(L"%.1f"));
  EXPECT_DOUBLE_EQ(Provider().GetTickSize(), 0.2);
  EXPECT_EQ(m_view->GetPeriod(), 6);
}

TEST_F(KlinePointChangeTest, PricesTravelInSinglePrecisionThroughTheProvider) {
  // With no tick the axis isn't widened and spans just 0.06. Floats near 100000 are 0.0078125
  // apart, so 100000.03 becomes 100000.03125; over about 300 pixels that shift of 0.00125 is
  // roughly six pixels.
  m_view->SetTickSize(0);
  m_view->SetPriceRange(100000.06, 100000.0);
  const double price = 100000.03;
  const int viaProvider = Provider().PriceToY(static_cast<float>(price));
  EXPECT_EQ(viaProvider, m_view->PriceToY(static_cast<double>(static_cast<float>(price))));
  EXPECT_NE(viaProvider, m_view->PriceToY(price));
}

TEST_F(KlinePointChangeTest, TheAxisSpansTheVisibleRangeWidenedByATick) {
  m_view->SetTickSize(1);
  m_view->SetPriceRange(4070, 3950);
  const CRect c = Client();
  // One tick is added at each end: 4070 + 1 and 3950 - 1.
  EXPECT_EQ(m_view->GetAxisTop(), 4071);
  EXPECT_EQ(m_view->GetAxisBottom(), 3949);
  EXPECT_EQ(m_view->PriceToY(4071.0), c.top);
  EXPECT_EQ(m_view->PriceToY(3949.0), c.bottom);
  EXPECT_DOUBLE_EQ(m_view->YToPrice(c.top), 4071);
  for (int y = c.top; y <= c.bottom; y += 7) EXPECT_NEAR(m_view->PriceToY(m_view->YToPrice(y)), y, 1) << y;
  // 122 is the axis span, 4071 - 3949, so the tolerance is the price of one pixel.
  for (double p = 3949; p <= 4071; p += 3.3)
    EXPECT_NEAR(m_view->YToPrice(m_view->PriceToY(p)), p, 122.0 / c.Height() + 1e-9) << p;
}

TEST_F(KlinePointChangeTest, AnAxisWithoutRangeOrWildPricesGiveSanePixels) {
  const CRect c = Client();
  m_view->SetTickSize(0);
  // Top and bottom coincide, so there is no span to divide by; each price lands in the middle and
  // each y reads as 0.
  m_view->SetPriceRange(0, 0);  // an empty chart
  for (double p : {0.0, 4000.0, -1.0})
    EXPECT_EQ(m_view->PriceToY(p), c.top + c.Height() / 2) << p;
  EXPECT_EQ(m_view->YToPrice(c.top + 3), 0);
  m_view->SetTickSize(1);
  m_view->SetPriceRange(4070, 3950);
  const double wild[] = {1e300, -1e300, std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()};
  for (double p : wild) {
    const int y = m_view->PriceToY(p);
    // Widened before abs, since negating the smallest int would overflow.
    EXPECT_LT(std::abs(static_cast<long long>(y)), 1LL << 29) << p;
  }
  EXPECT_EQ(m_view->PriceToY(std::numeric_limits<double>::quiet_NaN()), c.top + c.Height() / 2);
  EXPECT_TRUE(std::isfinite(m_view->YToPrice(1 << 30)));
}

TEST_F(KlineViewFixture, OutsideAKlineWindowKeysAndFormatAreEmptyAndNothingIsHandedOver) {
  BuildBareView();
  Load(MakeBars(50));
  CDrawPointChange &provider = *m_view;
  EXPECT_TRUE(provider.GetDrawKey().IsEmpty());
  EXPECT_TRUE(provider.GetContractKey().IsEmpty());
  EXPECT_TRUE(provider.GetPriceFormat().IsEmpty());
  // 50 bars of 6 pixels take 300 of the 400 pixel plot, so all fit.
  EXPECT_EQ(m_view->GetVisibleCount(), 50);
  // Nothing painted: the host's background shows through the bars.
  const SOUI::CPoint at = m_view->GetItemRect(25).CenterPoint();
  EXPECT_EQ(Rgb(m_host->GetRenderTarget()->GetPixel(at.x, at.y)), 0u);
}

TEST_F(KlineViewFixture, WithoutAdapterOrLocatorTheViewDoesNothing) {
  // No template: no locator, so no adapter can be attached.
  m_host = std::make_unique<RecordingHost>(nullptr);
  ASSERT_NE(m_host->Create(nullptr, 0, 0, kWidth, kHeight), nullptr);
  ASSERT_TRUE(m_host->CreateChildren(L"<klview name=\"kl_view\" pos=\"0,0,-0,-0\"/>"));
  m_host->UpdateChildrenPosition();
  auto *bare = m_host->FindChildByName2<SOUI::SKlView>(L"kl_view");
  ASSERT_NE(bare, nullptr);
  // Attach takes over the reference from new without adding one.
  SOUI::SAutoRefPtr<CKlMcAdapter> adapter;
  adapter.Attach(new CKlMcAdapter());
  EXPECT_FALSE(bare->SetAdapter(adapter));
  EXPECT_EQ(bare->GetAdapter(), nullptr);
  EXPECT_EQ(bare->GetScrollInfo(FALSE).nMax, 0);
  // With a locator but no adapter nothing moves and nothing is handled.
  BuildBareView();
  // Detaching succeeds, and m_adapter keeps its own reference for TearDown. The rebuild above
  // destroyed the first host, so bare must not be used from here on.
  ASSERT_TRUE(m_view->SetAdapter(nullptr));
  m_view->Zoom(20);
  m_view->ScrollBy(100);
  m_view->SetSel(0, TRUE);
  EXPECT_EQ(m_view->GetItemLocator()->GetScale(), 100);
  EXPECT_EQ(m_view->GetSel(), -1);
  EXPECT_EQ(m_view->GetVisibleCount(), 0);
  // Starts TRUE so that the key message has to clear it.
  BOOL handled = TRUE;
  m_view->SSendMessage(WM_KEYDOWN, VK_DOWN, 0, &handled);
  EXPECT_FALSE(handled);
  m_view->SSendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(200, 50), &handled);
  EXPECT_FALSE(handled);
}

}  // namespace
