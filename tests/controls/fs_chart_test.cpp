// The time-sharing chart window built from its layout off screen: its panes
// and overlay, the data requests of a contract, the day's minutes and live
// one-minute pushes reaching the panes, the crosshair and the mouse.
#include "fs_chart_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace SOUI;

// Drives the chart window through its calls, the contract's notifications and simulated mouse
// input, then checks the events the host recorded and what the panes hold. The usual path is
// AddContract, SetContract, SetMinuteData: the contract gives the chart its day's minute index,
// the minute data is laid on that index and handed to both panes, and from then on one-minute
// pushes arrive through a subscription on the contract in the market tree. TakeEvents empties the
// event log, so it is called just before the step whose events are counted.
class FsChartTest : public FsChartFixture {};

TEST_F(FsChartTest, LayoutWiresPanesOverlayAndHiddenLines) {
  ASSERT_NE(PricePane(), nullptr);
  ASSERT_NE(VolPane(), nullptr);
  ASSERT_NE(m_chart->GetDrawView(), nullptr);
  EXPECT_STREQ(PricePane()->GetName(), L"spr_fsview_dip");
  EXPECT_STREQ(VolPane()->GetName(), L"spr_fsview_vol");
  // Siblings paint in order, so being the last child puts the overlay above both panes and makes
  // it the first to receive the mouse. A child added after it in the layout would break both.
  EXPECT_EQ(m_chart->GetWindow(GSW_LASTCHILD), m_chart->GetDrawView());
  EXPECT_EQ(m_chart->GetDrawView()->GetWindowRect(), m_chart->GetClientRect());
  EXPECT_EQ(m_chart->GetWindowRect(), CRect(0, 0, kWidth, kHeight));
  EXPECT_LT(PricePane()->GetWindowRect().bottom, VolPane()->GetWindowRect().top);
  EXPECT_GE(VolPane()->GetWindowRect().Height(), 100);
  // These children exist from the start but stay hidden until there is something to show, so the
  // layout must create them invisible.
  for (const wchar_t *name : {L"pl_buy", L"pl_sell", L"fl_buy_profit", L"fl_buy_loss", L"fl_sell_profit",
                              L"fl_sell_loss", L"fsdata_wnd_detal"}) {
    SWindow *w = m_chart->FindChildByName(name);
    // The failure message goes to a narrow stream, so the wide name is copied character by
    // character, which works because these names are plain ASCII.
    ASSERT_NE(w, nullptr) << std::string(name, name + wcslen(name));
    EXPECT_FALSE(w->IsVisible());
  }
  EXPECT_NE(m_chart->FindChildByName2<SFloatLine>(L"fl_sell_loss"), nullptr);
  EXPECT_NE(m_chart->FindChildByName2<SPositionLine>(L"pl_sell"), nullptr);
  EXPECT_EQ(m_chart->FindChildByName(L"fsdata_wnd_detal")->GetWindowRect().Size(), CSize(75, 220));
}

TEST_F(FsChartTest, EachContractRequestsItsDataOnce) {
  // Both snapshots are stamped the 15th while the wall clock stands at the 16th. The last minute
  // therefore tells which of the two gave the chart its day: 15:00 on the 15th for a stamped
  // snapshot, 15:00 on the 16th for an empty one.
  CContract *first = AddContract(Info(L"2701"), Quote(3510, 3500, "2026-12-15 10:00:00"));
  CContract *second = AddContract(Info(L"2705"), Quote(3600, 3590, "2026-12-15 10:00:00"));
  CContract *empty = AddContract(Info(L"2709"));
  struct Case {
    const char *what;
    CContractInfo info;
    int dataRequests;
    CTime lastMinute;
  } cases[] = {
      {"first contract", Info(L"2701"), 1, At(15, 15, 0)},
      {"second contract", Info(L"2705"), 1, At(15, 15, 0)},
      {"empty snapshot: the wall clock's day", Info(L"2709"), 1, At(16, 15, 0)},
      {"the same contract again, its snapshot still empty", Info(L"2709"), 1, At(16, 15, 0)},
      {"missing from the market tree", Info(L"2712"), 0, CTradingTime::NullTime()},
      {"first contract again", Info(L"2701"), 1, At(15, 15, 0)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // Both logs are emptied before each contract, so the counts below belong to this one
    // SetContract call and not to the case before it.
    m_drive->TakeEvents();
    m_host->contracts.clear();
    m_chart->SetContract(c.info);
    const std::vector<std::wstring> events = m_drive->TakeEvents();
    EXPECT_EQ(Count(events, L"on_view_select_change"), 1);
    ASSERT_EQ(m_host->contracts.size(), 1u);
    EXPECT_EQ(m_host->contracts[0].m_contractNo, c.info.m_contractNo);
    // A contract missing from the tree still announces the selection but asks for no data and has
    // no last minute. Setting the same contract twice asks again, so the request is counted per
    // call, not per contract.
    EXPECT_EQ(Count(events, L"on_fs_getdata"), c.dataRequests);
    EXPECT_EQ(m_chart->GetContractInfo().m_contractNo, c.info.m_contractNo);
    EXPECT_EQ(m_chart->LastMinute(), c.lastMinute);
    EXPECT_EQ(m_chart->GetPriceFormat(), L"%.0f");
  }
  // Switching contracts must take the chart off the old one's observer list. After the loop the
  // first contract alone has an observer, and just one, although it was set twice.
  EXPECT_TRUE(second->m_quoteObservers.empty());
  EXPECT_TRUE(empty->m_quoteObservers.empty());
  ASSERT_EQ(first->m_quoteObservers.size(), 1u);
  // The base price is the previous settlement, 3500, and not the last price of 3510.
  EXPECT_EQ(PricePane()->GetBasePrice(), 3500);

  // After the request: a quote without a price shows nothing, one with a
  // price asks for the contract's lines.
  m_drive->TakeEvents();
  m_host->shows.clear();
  // A last price of 0 stands for no price and raises no show event. The next quote, at 3520,
  // raises exactly one and must not repeat the data request.
  first->NotifyQuote(Quote(0, 3500, "2026-12-15 10:01:00"));
  EXPECT_EQ(Count(m_drive->TakeEvents(), L"on_show_fs"), 0);
  first->NotifyQuote(Quote(3520, 3500, "2026-12-15 10:01:00"));
  EXPECT_EQ(Count(m_drive->TakeEvents(), L"on_fs_getdata"), 0);
  ASSERT_EQ(m_host->shows.size(), 1u);
  EXPECT_EQ(m_host->shows[0], (std::vector<std::wstring>{L"SHFE", L"rb", L"F", L"2701"}));
}

TEST_F(FsChartTest, MinuteDataReachesThePanesWithGapsFilled) {
  CContract *contract = AddContract(Info(L"2701"), Quote(10, 10, "2026-12-16 09:30:00"));
  m_chart->SetContract(Info(L"2701"));
  m_drive->TakeEvents();
  // A session that starts at 09:00 has 09:01 as its first minute, so the 09:00 point stays in the
  // chart's own set but never reaches the panes. 09:02 and 09:03 are filled in with the price
  // before them, 10, and volume 0, which keeps the volume total unchanged.
  m_chart->SetMinuteData({Point(16, 9, 0, 9), Point(16, 9, 1, 10, 4), Point(16, 9, 4, 11, 2)});
  m_chart->InvalidateViews();
  EXPECT_EQ(Count(m_drive->TakeEvents(), L"on_show_fs"), 1);
  EXPECT_EQ(m_chart->GetPoints().size(), 3u);  // as received
  EXPECT_EQ(m_chart->FirstPointTime(), At(16, 9, 0));
  for (const CFsPointSet *shown : {&PricePane()->Series().Points(), &VolPane()->Series().Points()}) {
    ASSERT_EQ(shown->size(), 4u);
    std::vector<CTime> times;
    std::vector<double> prices, volumes;
    for (const CFsPoint &p : *shown) {
      times.push_back(p.time);
      prices.push_back(p.price);
      volumes.push_back(p.volume);
    }
    EXPECT_EQ(times, (std::vector<CTime>{At(16, 9, 1), At(16, 9, 2), At(16, 9, 3), At(16, 9, 4)}));
    EXPECT_EQ(prices, (std::vector<double>{10, 10, 10, 11}));
    EXPECT_EQ(volumes, (std::vector<double>{4, 0, 0, 2}));
  }
  // The one-minute K-lines (period 0) now feed the chart.
  ASSERT_EQ(contract->m_klineObservers[0].size(), 1u);
  EXPECT_EQ(contract->m_klineObservers[0][0], static_cast<CQuoteNotify *>(m_chart));
}

TEST_F(FsChartTest, IndexFollowsTheWindowWidth) {
  AddContract(Info(L"2701"), Quote(10, 10, "2026-12-16 09:30:00"));
  m_chart->SetContract(Info(L"2701"));
  // The first minute sits on the left axis at 75 and the last on the right axis, 60 short of the
  // window's edge: 740 for a width of 800, and 940 after the resize.
  EXPECT_EQ(m_chart->XOfMinute(At(16, 9, 1)), 75);
  EXPECT_EQ(m_chart->XOfMinute(At(16, 15, 0)), kWidth - 60);
  m_host->MoveWindow(0, 0, 1000, kHeight);
  // Painting before reading lets the test hold whether the index is laid out again on the move or
  // on the next paint.
  Paint();
  EXPECT_EQ(m_chart->XOfMinute(At(16, 15, 0)), 1000 - 60);
  EXPECT_EQ(m_chart->GetDrawView()->GetWindowRect().right, 1000);
}

TEST_F(FsChartTest, PriceFormatAndBasePriceFromText) {
  m_chart->SetPriceFormatFromText(L"3520.50");
  // The trailing zero does not count as a decimal: 3520.50 gives one place, not two.
  EXPECT_EQ(m_chart->GetPriceFormat(), L"%.1f");
  m_chart->SetBasePriceFromText(L"3500.5");
  EXPECT_EQ(PricePane()->GetBasePrice(), 3500.5);
  // Text that is no number resets the base price to 0 instead of keeping the 3500.5 set before.
  m_chart->SetBasePriceFromText(L"none");
  EXPECT_EQ(PricePane()->GetBasePrice(), 0);
  EXPECT_EQ(m_chart->FirstPointTime(), CTradingTime::NullTime());
}

TEST_F(FsChartTest, PushesUpdateTheDayUntilOneComesAfterItsLastMinute) {
  CContract *contract = AddContract(Info(L"2701", kNightSessions), Quote(10, 10, "2026-12-16 10:00:00"));
  m_chart->SetContract(Info(L"2701", kNightSessions));
  // With a night session the trading day of the 16th begins at 21:01 on the 15th. Its index has
  // 120 night minutes and 360 day minutes, and setting the data also subscribes the chart to the
  // pushes used below.
  m_chart->SetMinuteData({Point(15, 21, 1, 10), Point(16, 14, 59, 11)});
  ASSERT_EQ(m_chart->LastMinute(), At(16, 15, 0));

  KlinePush push = PushOf(Info(L"2701"));
  push.m_close = 12;
  push.m_volume = 5;
  // 15:00 is the last minute itself and still belongs to the day. A new day starts only with a
  // push later than that.
  push.m_time = At(16, 15, 0).GetTime();
  contract->NotifyKline(push);
  EXPECT_EQ(PricePane()->Series().Points().rbegin()->time, At(16, 15, 0));
  EXPECT_EQ(PricePane()->Series().Points().rbegin()->price, 12);
  // Two points and one push were given, so more than 100 can only come from the filled gaps
  // between them.
  EXPECT_GT(PricePane()->Series().Points().size(), 100u);  // the day stays
  EXPECT_EQ(m_chart->LastMinute(), At(16, 15, 0));

  push.m_time = At(16, 21, 1).GetTime();  // the evening session of the next trading day
  push.m_close = 13;
  contract->NotifyKline(push);
  // The old day's points are dropped, not merged: the index now runs from 21:01 on the 16th to
  // 15:00 on the 17th, and the push at 13 is the single point.
  EXPECT_EQ(m_chart->GetPoints().size(), 1u);
  EXPECT_EQ(m_chart->MinuteIndex().Slots().begin()->first, At(16, 21, 1));
  EXPECT_EQ(m_chart->LastMinute(), At(17, 15, 0));
  for (const CFsPointSet *shown : {&PricePane()->Series().Points(), &VolPane()->Series().Points()}) {
    ASSERT_EQ(shown->size(), 1u);
    EXPECT_EQ(shown->begin()->time, At(16, 21, 1));
    EXPECT_EQ(shown->begin()->price, 13);
  }
}

TEST_F(FsChartTest, WithoutADayEveryPushStartsOne) {
  CContract *contract = AddContract(Info(L"2701", L"[]"));  // no sessions: no index
  m_chart->SetContract(Info(L"2701", L"[]"));
  ASSERT_TRUE(m_chart->MinuteIndex().Empty());
  // No minute data is set here, so the test subscribes the chart itself; otherwise the pushes
  // would not reach it. It takes the subscription back at the end.
  contract->AddKlineSubscriber(m_chart, 0);
  KlinePush push = PushOf(Info(L"2701"));
  push.m_close = 10;
  push.m_volume = 1;
  // The two minutes are neighbours and would make two points in an indexed day. Without an index
  // the second push replaces the first.
  for (int minute : {31, 32}) {
    push.m_time = At(16, 9, minute).GetTime();
    contract->NotifyKline(push);
    ASSERT_EQ(PricePane()->Series().Points().size(), 1u);
    EXPECT_EQ(PricePane()->Series().Points().begin()->time, At(16, 9, minute));
    EXPECT_EQ(m_chart->GetPoints().size(), 1u);
  }
  contract->RemoveKlineSubscriber(m_chart, 0);
}

TEST_F(FsChartTest, DoubleClickTogglesTheCrosshairAndTheDataWindow) {
  AddContract(Info(L"2701"), Quote(10, 10, "2026-12-16 09:30:00"));
  m_chart->SetContract(Info(L"2701"));
  m_chart->SetMinuteData({Point(16, 9, 1, 10, 3), Point(16, 9, 2, 10.4, 12.7)});
  SWindow *data = m_chart->FindChildByName(L"fsdata_wnd_detal");
  const CRect pane = m_chart->GetPricePaneRect();
  const int x = m_chart->XOfMinute(At(16, 9, 2));
  m_drive->DoubleClickAt(x, pane.top + 100);
  EXPECT_TRUE(m_chart->GetDrawView()->IsCrosshairOn());
  EXPECT_TRUE(data->IsVisible());
  // Mouse in the left half: the data window at the right.
  EXPECT_EQ(data->GetWindowRect().left, pane.right - 62 - 75);
  EXPECT_EQ(data->GetWindowRect().top, pane.top + 21);
  EXPECT_EQ(m_chart->FindChildByName(L"fsd_v0")->GetWindowText(), L"09:02:00");
  // Volumes are cut, not rounded: 12.7 shows as 12. The 9 is the rise over the 3 of 09:01, where
  // 12.7 - 3 = 9.7 is cut the same way.
  EXPECT_EQ(m_chart->FindChildByName(L"fsd_v5")->GetWindowText(), L"12");
  EXPECT_EQ(m_chart->FindChildByName(L"fsd_v6")->GetWindowText(), L"9");
  SWindow *volume = m_chart->FindChildByName(L"fsv_vol_count");
  m_drive->MoveTo(x, pane.top + 100);
  EXPECT_TRUE(volume->IsVisible());
  EXPECT_EQ(volume->GetWindowText(), L"成交量 12手");
  // Crossing into the right half moves the data window to the left side, away from the mouse.
  m_drive->MoveTo(pane.right - 100, pane.top + 100);
  EXPECT_EQ(data->GetWindowRect().left, 113);
  EXPECT_FALSE(volume->IsVisible());  // no point under the mouse

  m_drive->DoubleClickAt(x, pane.top + 100);
  EXPECT_FALSE(m_chart->GetDrawView()->IsCrosshairOn());
  EXPECT_FALSE(data->IsVisible());
}

TEST_F(FsChartTest, ValueLabelIsEmptyOnThePaneBorder) {
  AddContract(Info(L"2701"), Quote(10, 10, "2026-12-16 09:30:00"));
  m_chart->SetContract(Info(L"2701"));
  m_chart->SetMinuteData({Point(16, 9, 1, 10, 20), Point(16, 9, 2, 11, 40)});
  SFSDrawView *overlay = m_chart->GetDrawView();
  const CRect price = m_chart->GetPricePaneRect();
  const CRect volume = m_chart->GetVolPaneRect();
  EXPECT_EQ(overlay->ValueLabelAt(price.bottom), L"");
  EXPECT_EQ(overlay->ValueLabelAt(price.top), L"");
  EXPECT_EQ(overlay->ValueLabelAt(volume.top), L"");
  // Going from price to row and back must return the same label. The axis runs from 8.9 to 11.1
  // around the base price of 10, so 11 lies inside the pane and off its border.
  EXPECT_EQ(overlay->ValueLabelAt(PricePane()->PriceToY(11)), L"11");
  EXPECT_EQ(overlay->ValueLabelAt(VolPane()->VolumeToY(20)), L"20");
}

TEST_F(FsChartTest, PressesBecomeTheChartsOwnEvents) {
  m_drive->TakeEvents();
  m_drive->ClickAt(300, 200);
  std::vector<std::wstring> events = m_drive->TakeEvents();
  EXPECT_EQ(Count(events, L"on_mouse_lbutton_down"), 1);
  // The overlay covers the client and is hit first, so its own press arrives before the one the
  // chart raises. Index 1 below is the chart's.
  ASSERT_EQ(m_host->presses.size(), 2u);  // the overlay's own, then the chart's
  EXPECT_EQ(m_host->presses[1].x, 300);
  EXPECT_EQ(m_host->presses[1].y, 200);
  m_drive->Post(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(310, 220));
  events = m_drive->TakeEvents();
  EXPECT_EQ(Count(events, L"on_context_menu"), 1);
  ASSERT_FALSE(m_host->menus.empty());
  EXPECT_EQ(m_host->menus[0].x, 310);
  EXPECT_EQ(m_host->menus[0].y, 220);
}

}  // namespace
