// The quote view's two charts as a trader switches contracts, with the quotes
// and bars pushed by a quote server peer through the main window's quote
// session: every pane, line and K-line subscription belongs to the contract
// on show, whatever the contract before it had, and a day that starts after
// its chart was opened goes live with its first minute.
#include "mainwnd/chart_page_fixture.h"

#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Prices of the full day's contract lie near 70000, those of the far month
// near 3500: a price tells whose it is.
bool IsFullDaysPrice(double price) { return price > 60000; }

class ChartContractsTest : public ChartPageFixture {
 protected:
  // Checks that nothing of the chart page on show belongs to a contract
  // other than `shown`: the window's contract and the title, the minutes or
  // bars in the window and its panes, the registrations at the other
  // contracts, the position lines, and the K-lines followed on the wire
  // (`period`, or none).
  void ExpectOnlyContract(const char *shown, int period) {
    SCOPED_TRACE(std::string("showing ") + shown);
    const std::wstring number(shown, shown + 4);
    const bool timeSharing = ActiveQuoteView->GetChartTab() == 0;
    SOUI::SWindow *chart = timeSharing ? static_cast<SOUI::SWindow *>(m_fs) : static_cast<SOUI::SWindow *>(m_kl);
    auto *observer = timeSharing ? static_cast<CQuoteNotify *>(m_fs) : static_cast<CQuoteNotify *>(m_kl);
    const CContractInfo info = timeSharing ? m_fs->GetContractInfo() : m_kl->GetContractInfo();
    EXPECT_EQ(std::wstring(info.m_contractNo.c_str()), number);
    EXPECT_NE(std::wstring(Find(L"txt_contractdesc")->GetWindowText().c_str()).find(number), std::wstring::npos);
    const bool fullDay = std::string(shown) == kFull;
    if (timeSharing) {
      for (double price : MinutePrices()) EXPECT_EQ(IsFullDaysPrice(price), fullDay) << price;
      for (double price : PanePrices()) EXPECT_EQ(IsFullDaysPrice(price), fullDay) << price;
    } else {
      for (double close : BarCloses()) EXPECT_EQ(IsFullDaysPrice(close), fullDay) << close;
    }

    CContract *own = Tree(shown);
    for (const char *contract : {kFull, kEmpty}) {
      CContract *other = Tree(contract);
      if (other == own) continue;
      for (const auto &[p, observers] : other->m_klineObservers)
        for (CQuoteNotify *o : observers)
          EXPECT_TRUE(o != m_fs && o != static_cast<CQuoteNotify *>(m_kl)) << contract << " still feeds a chart";
      for (CQuoteNotify *o : other->m_quoteObservers) EXPECT_NE(o, observer) << contract << "'s quotes";
    }
    for (const wchar_t *name : {L"pl_buy", L"pl_sell"}) {
      auto *line = chart->FindChildByName2<SOUI::SPositionLine>(name);
      ASSERT_NE(line, nullptr);
      // Only the full day's contract has a position.
      if (!fullDay) {
        EXPECT_FALSE(line->IsVisible(FALSE));
      }
    }

    std::set<std::string> expected;
    if (period >= 0) expected.insert(QuotePeerLink::KlineText(shown, period));
    EXPECT_EQ(m_link->FollowedKlines(expected), expected);
  }
};

constexpr int kNoneFollowed = -1;

TEST_F(ChartContractsTest, ThreeContractsOnBothChartPagesShowOnlyTheirOwnData) {
  PostReply(UserPosition,
            R"({"code":0,"msg":"","data":[{"PositionNo":"P1","ExchangeNo":"SHFE","CommodityType":70,)"
            R"("CommodityNo":"cu","ContractNo":"2501","MatchSide":66,"CommodityTickSize":10.0,"ContractSize":5,)"
            R"("ContractName":"沪铜","ContractCode":"cu","PositionPrice":70100.0,"PositionQty":2,"PositionEffect":79,)"
            R"("PreClose":70000.0,"TradeCurrency":"CNY","MarginValue":100.0,"FeeValue":1.0,"PositionProfit":0.0,)"
            R"("TradeTime":"2026-12-16 9:00:00","CreateTime":"2026-12-16 9:00:00"}]})");

  // The full day: its minutes, live.
  OpenFromBoard(L"code2501");
  Answer(KlineTime, kFullDay);
  m_link->Push(QuotePeerLink::Bar(kFull, 0, 70200, At(9, 4)));
  EXPECT_EQ(MinutePrices(), (std::vector<double>{70000, 70100, 70300, 70200}));
  EXPECT_TRUE(m_fs->FindChildByName(L"pl_buy")->IsVisible(FALSE));
  ExpectOnlyContract(kFull, 0);

  // The far month from the search: an empty day, and the full day's minutes
  // still traded go elsewhere; its own first minute shows.
  Choose(kEmpty);
  Answer(KlineTime, kNoData);
  m_link->Push(QuotePeerLink::Bar(kFull, 0, 70400, At(9, 5)));
  EXPECT_TRUE(MinutePrices().empty());
  ExpectOnlyContract(kEmpty, 0);
  m_link->Push(QuotePeerLink::Bar(kEmpty, 0, 3510, At(9, 5)));
  EXPECT_EQ(MinutePrices(), std::vector<double>{3510});

  // The contract the tree lacks: nothing live at all.
  OpenFromBoard(L"CU2503");
  EXPECT_EQ(RequestsFor(kMissing), 0);
  m_link->Push(QuotePeerLink::Bar(kFull, 0, 70500, At(9, 6)));
  m_link->Push(QuotePeerLink::Bar(kEmpty, 0, 3520, At(9, 6)));
  EXPECT_TRUE(MinutePrices().empty());
  ExpectOnlyContract(kMissing, kNoneFollowed);

  // The K-line page, five-minute bars (pushed as period 1).
  m_drive->Click(L"btn_k_5");
  ASSERT_EQ(ActiveQuoteView->GetChartTab(), 1);
  Answer(KlineData, kNoData);
  ExpectOnlyContract(kMissing, kNoneFollowed);
  Choose(kFull);
  Answer(KlineData, kTwoBars);
  m_link->Push(QuotePeerLink::Bar(kFull, 1, 70600, At(9, 10)));
  EXPECT_EQ(BarCloses().size(), 3u);
  ExpectOnlyContract(kFull, 1);

  // Switching to the far month forgets the full day's bars at once: a drag
  // before its first page is in asks for no older bars.
  Choose(kEmpty);
  EXPECT_TRUE(BarCloses().empty());
  DragTheBarsRight();
  EXPECT_FALSE(Asked(KlineDataMore));
  Answer(KlineData, kNoData);
  m_link->Push(QuotePeerLink::Bar(kFull, 1, 70700, At(9, 15)));
  EXPECT_TRUE(BarCloses().empty());
  ExpectOnlyContract(kEmpty, 1);

  // And the contract the tree lacks on the K-line page.
  OpenFromBoard(L"CU2503");
  m_drive->Click(L"btn_k_5");
  Answer(KlineData, kNoData);
  m_link->Push(QuotePeerLink::Bar(kEmpty, 1, 3530, At(9, 15)));
  EXPECT_TRUE(BarCloses().empty());
  ExpectOnlyContract(kMissing, kNoneFollowed);
}

TEST_F(ChartContractsTest, AReplyStillOnItsWayForTheContractBeforeNeverLandsOnTheNext) {
  // The full day's minutes are asked for, then the far month is chosen
  // before they arrive.
  OpenFromBoard(L"code2501");
  Choose(kEmpty);
  Answer(KlineTime, kFullDay);
  EXPECT_TRUE(MinutePrices().empty());
  EXPECT_TRUE(PanePrices().empty());
  Answer(KlineTime, kNoData);
  ExpectOnlyContract(kEmpty, 0);

  // The same on the K-line page, the far month's bars still on their way
  // when the full day is chosen: the full day's own bars show, alone.
  m_drive->Click(L"btn_k_5");
  ASSERT_EQ(ActiveQuoteView->GetChartTab(), 1);
  Choose(kFull);
  Answer(KlineData, R"({"code":0,"msg":"","data":[{"date":"2026-12-16","time":"09:00:00","open":"3500",)"
                    R"("high":"3510","low":"3490","close":"3500","volume":"5","amount":"7"}]})");
  EXPECT_TRUE(BarCloses().empty());
  Answer(KlineData, kTwoBars);
  EXPECT_EQ(BarCloses(), (std::vector<double>{70000, 70050}));
  ExpectOnlyContract(kFull, 1);
}

TEST_F(ChartContractsTest, AChartOpenedBeforeTheSessionGoesLiveWithItsFirstMinute) {
  // 08:55 on the market clock: the day's reply has no minute yet.
  m_link->Push(QuotePeerLink::Quote(kFull, 0, 69000, "2026-12-16 08:55:00"));
  OpenFromBoard(L"code2501");
  Answer(KlineTime, kNoData);
  EXPECT_TRUE(MinutePrices().empty());
  EXPECT_EQ(m_link->FollowedKlines({QuotePeerLink::KlineText(kFull, 0)}),
            std::set<std::string>{QuotePeerLink::KlineText(kFull, 0)});

  m_link->Push(QuotePeerLink::Quote(kFull, 70000, 69000, "2026-12-16 09:00:30"));
  m_link->Push(QuotePeerLink::Bar(kFull, 0, 70000, At(9, 1)));
  m_link->Push(QuotePeerLink::Bar(kFull, 0, 70050, At(9, 2)));
  EXPECT_EQ(MinutePrices(), (std::vector<double>{70000, 70050}));
  EXPECT_EQ(PanePrices(), (std::vector<double>{70000, 70050}));
}

// The day's minutes as the simulated broker serves them: each stamped with
// the minute's start, so that a session's opening minute (09:00, 10:30)
// has no place on the chart, whose minutes are their ends. From `from` up to
// and including `to`, inside the sessions, at prices 70000, 70010, ...
// with volumes 5, 6, ...
std::string BrokerMinutes(int from, int to, const std::vector<std::pair<int, int>> &sessions) {
  std::string rows;
  int n = 0;
  for (int m = from; m <= to; ++m) {
    bool trading = false;
    for (const auto &[start, end] : sessions) trading = trading || (m >= start && m < end);
    if (!trading) continue;
    char row[160];
    std::snprintf(row, sizeof row, R"(%s{"date":"2026-12-16","time":"%02d:%02d:00","close":"%d","volume":"%d"})",
                  rows.empty() ? "" : ",", m / 60, m % 60, 70000 + 10 * n, 5 + n);
    rows += row;
    ++n;
  }
  return R"({"code":0,"msg":"","data":[)" + rows + "]}";
}

constexpr int Minute(int hour, int minute) { return hour * 60 + minute; }

std::string HourMinute(CTime t) {
  const std::wstring text = t.Format(L"%H:%M");
  return std::string(text.begin(), text.end());
}

// Every minute the panes hold has its place on the time axis, so that the
// price and average lines are drawn through all of them.
void ExpectEveryPaneMinuteOnTheAxis(const SOUI::SFSViewWnd &chart) {
  const auto *pane = chart.FindChildByName2<SOUI::SFSView>(L"spr_fsview_dip");
  ASSERT_NE(pane, nullptr);
  for (const CFsPoint &p : pane->Series().Points())
    EXPECT_NE(chart.XOfMinute(p.time), -1) << HourMinute(p.time);
  EXPECT_EQ(pane->Series().AverageLine().size(), pane->Series().Points().size());
}

// Opened at 09:00:50: the day so far is the opening minute, stamped 09:00,
// and the pushes go on updating it before the next minutes come. The
// opening stamp has no place on the chart; it must not keep the minutes
// after it off the price pane.
TEST_F(ChartContractsTest, AChartOpenedAtTheOpenDrawsTheDayAsItComes) {
  m_link->Push(QuotePeerLink::Quote(kFull, 70000, 69000, "2026-12-16 09:00:50"));
  OpenFromBoard(L"code2501");
  Answer(KlineTime, BrokerMinutes(Minute(9, 0), Minute(9, 0), {{Minute(9, 0), Minute(10, 15)}}).c_str());
  m_link->Push(QuotePeerLink::Bar(kFull, 0, 70010, At(9, 0), 8));
  m_link->Push(QuotePeerLink::Bar(kFull, 0, 70020, At(9, 1), 4));
  m_link->Push(QuotePeerLink::Bar(kFull, 0, 68800, At(9, 2), 3));
  m_link->Push(QuotePeerLink::Bar(kFull, 0, 68700, At(9, 2), 5));
  m_window->UpdateWindow();
  EXPECT_EQ(PanePrices(), (std::vector<double>{70020, 68700}));
  ExpectEveryPaneMinuteOnTheAxis(*m_fs);
  // The scale holds the day's low.
  auto *pane = m_fs->FindChildByName2<SOUI::SFSView>(L"spr_fsview_dip");
  EXPECT_LT(pane->GetAxisBottom(), 68700);
  EXPECT_GT(pane->GetAxisTop(), 70020);
}

// Opened at 10:40, after the morning break: the minutes after the break are
// drawn as they traded, and nothing after 10:40.
TEST_F(ChartContractsTest, AChartOpenedMidSessionEndsAtTheCurrentMinute) {
  const std::vector<std::pair<int, int>> sessions = {
      {Minute(9, 0), Minute(10, 15)}, {Minute(10, 30), Minute(11, 30)}, {Minute(13, 30), Minute(15, 0)}};
  Tree(kFull)->m_info.m_commodity.m_tradeTime =
      LR"([{"Start":"09:00","End":"10:15"},{"Start":"10:30","End":"11:30"},{"Start":"13:30","End":"15:00"}])";
  m_link->Push(QuotePeerLink::Quote(kFull, 70000, 69000, "2026-12-16 10:40:10"));
  OpenFromBoard(L"CU2502");
  Answer(KlineTime, kNoData);
  Choose(kFull);
  Answer(KlineTime, BrokerMinutes(Minute(9, 0), Minute(10, 40), sessions).c_str());
  m_window->UpdateWindow();

  auto *pane = m_fs->FindChildByName2<SOUI::SFSView>(L"spr_fsview_dip");
  auto *volumes = m_fs->FindChildByName2<SOUI::SFSVolView>(L"spr_fsview_vol");
  ASSERT_FALSE(pane->Series().Points().empty());
  EXPECT_EQ(pane->Series().Points().rbegin()->time, CTime(At(10, 40)));
  ExpectEveryPaneMinuteOnTheAxis(*m_fs);
  // After the break every minute shows what it traded.
  for (const CFsPoint &p : volumes->Series().Points()) {
    if (p.time > CTime(At(10, 30))) {
      EXPECT_GT(p.volume, 0) << HourMinute(p.time);
    }
  }
  EXPECT_EQ(pane->Series().Points().size(), volumes->Series().Points().size());
}

// The day's request fails, refused or with nothing back: the chart is not
// left empty for the session. It follows its minutes at once, shows them as
// they come and asks for the day again once the next minute has begun.
TEST_F(ChartContractsTest, AChartWhoseDayFailedFollowsItsMinutesAndAsksAgain) {
  for (const char *failure : {R"({"code":500,"msg":"服务繁忙","data":null})", ""}) {
    SCOPED_TRACE(std::string("the day's reply: ") + failure);
    OpenFromBoard(L"CU2502");
    Answer(KlineTime, kNoData);
    OpenFromBoard(L"code2501");
    Answer(KlineTime, failure);
    m_boxes.Take();
    EXPECT_EQ(m_link->FollowedKlines({QuotePeerLink::KlineText(kFull, 0)}),
              std::set<std::string>{QuotePeerLink::KlineText(kFull, 0)});
    m_link->Push(QuotePeerLink::Bar(kFull, 0, 70400, At(9, 4)));
    m_link->Push(QuotePeerLink::Bar(kFull, 0, 70410, At(9, 4)));
    EXPECT_EQ(PanePrices(), (std::vector<double>{70410}));
    EXPECT_FALSE(Asked(KlineTime));
    m_link->Push(QuotePeerLink::Bar(kFull, 0, 70420, At(9, 5)));
    ASSERT_TRUE(Asked(KlineTime));
    Answer(KlineTime, kFullDay);
    EXPECT_EQ(PanePrices(), (std::vector<double>{70000, 70100, 70300}));
    // Asked once: the next minutes ask nothing.
    m_link->Push(QuotePeerLink::Bar(kFull, 0, 70430, At(9, 6)));
    m_link->Push(QuotePeerLink::Bar(kFull, 0, 70440, At(9, 7)));
    EXPECT_FALSE(Asked(KlineTime));
  }
}

// One box per failure, not one per retry: while the day keeps failing, the
// request made again each minute says nothing; once a day came, the next
// failure (another contract's) has its box again.
TEST_F(ChartContractsTest, AChartWhoseDayKeepsFailingShowsOneBox) {
  const std::wstring timeout = L"获取分时图超时，请检查网络是否正常";
  for (const char *failure : {R"({"code":500,"msg":"服务繁忙","data":null})", ""}) {
    SCOPED_TRACE(std::string("the day's reply: ") + failure);
    const std::wstring shown = *failure == '\0' ? timeout : L"服务繁忙";
    OpenFromBoard(L"CU2502");
    Answer(KlineTime, kNoData);
    m_boxes.Take();
    OpenFromBoard(L"code2501");
    Answer(KlineTime, failure);
    EXPECT_EQ(m_boxes.TakeTexts(), std::vector<std::wstring>{shown});
    int retries = 0;
    for (int minute = 4; minute < 10; ++minute) {
      m_link->Push(QuotePeerLink::Bar(kFull, 0, 70400, At(9, minute)));
      if (!Asked(KlineTime)) continue;
      ++retries;
      Answer(KlineTime, failure);
    }
    EXPECT_EQ(retries, 3);
    EXPECT_TRUE(m_boxes.TakeTexts().empty());
    m_link->Push(QuotePeerLink::Bar(kFull, 0, 70400, At(9, 10)));
    m_link->Push(QuotePeerLink::Bar(kFull, 0, 70400, At(9, 11)));
    ASSERT_TRUE(Asked(KlineTime));
    Answer(KlineTime, kFullDay);
    OpenFromBoard(L"CU2502");
    Answer(KlineTime, failure);
    EXPECT_EQ(m_boxes.TakeTexts(), std::vector<std::wstring>{shown});
  }
}

// A K-line switched to a contract whose first page is empty keeps nothing
// of the contract before: a drag asks for no bars older than that
// contract's oldest, and the first 7-minute bar pushed takes the volume of
// its own minutes only.
TEST_F(ChartContractsTest, AKlineSwitchedToAnEmptyContractKeepsNoPagingOrPushOfTheOneBefore) {
  OpenFromBoard(L"code2501");
  Answer(KlineTime, kFullDay);
  SOUI::SHostDialog::SetModalHook([](SOUI::SHostDialog *dialog) {
    SOUI::SWindow *number = dialog->FindChildByName(L"edt_number");
    ASSERT_NE(number, nullptr);
    number->SetWindowText(L"7");
    number->SetFocus();
    dialog->PostMessage(WM_KEYDOWN, VK_RETURN, 1);
    dialog->PostMessage(WM_CLOSE);
  });
  m_drive->Click(L"btn_k_anymin");
  SOUI::SHostDialog::SetModalHook(nullptr);
  ASSERT_EQ(ActiveQuoteView->GetChartTab(), 1);
  ASSERT_EQ(m_kl->GetCustomCount(), 7);
  Answer(KlineCustom, R"({"code":0,"msg":"","data":[{"date":"2026-12-16","time":"09:14:00","open":"70000",)"
                      R"("high":"70100","low":"69900","close":"70050","volume":"50","amount":"7"},)"
                      R"({"date":"2026-12-16","time":"09:07:00","open":"70000","high":"70100","low":"69900",)"
                      R"("close":"70000","volume":"50","amount":"7"}]})");
  // The full day's minute 09:11, 40 lots so far.
  m_link->Push(QuotePeerLink::Bar(kFull, 0, 70060, At(9, 11), 40));
  ASSERT_EQ(m_kl->GetBarSeries().Bars().back().volume, 50 + 40);

  Choose(kEmpty);
  Answer(KlineCustom, kNoData);
  DragTheBarsRight();
  EXPECT_FALSE(Asked(KlineCustomMore));
  // The far month's minute 09:11: 3 lots, then 5.
  m_link->Push(QuotePeerLink::Bar(kEmpty, 0, 3510, At(9, 11), 3));
  m_link->Push(QuotePeerLink::Bar(kEmpty, 0, 3511, At(9, 11), 5));
  ASSERT_EQ(m_kl->GetBarSeries().Bars().size(), 1u);
  EXPECT_EQ(m_kl->GetBarSeries().Bars().back().volume, 5);
}

TEST_F(ChartContractsTest, TheSidePanelNamesTheContractByNameAndCode) {
  OpenFromBoard(L"CU2502");
  EXPECT_EQ(std::wstring(ActiveQuoteView->FindChildByName(L"chart_view_info")
                             ->FindChildByName(L"txt_contract")
                             ->GetWindowText()
                             .c_str()),
            L"沪铜2502(CU2502)");
}

TEST_F(ChartContractsTest, AMinutesVolumeBeyondAnIntIsHeldAtItsLimit) {
  OpenFromBoard(L"code2501");
  Answer(KlineTime, kFullDay);
  m_link->Push(QuotePeerLink::Bar(kFull, 0, 70200, At(9, 4), 3e9));
  auto *volumes = m_fs->FindChildByName2<SOUI::SFSVolView>(L"spr_fsview_vol");
  ASSERT_NE(volumes, nullptr);
  EXPECT_EQ(volumes->Series().GetMaxVolume(), std::numeric_limits<int32_t>::max());
}

}  // namespace
