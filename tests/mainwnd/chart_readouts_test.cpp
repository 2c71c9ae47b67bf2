// What the charts write over themselves as a trader reads them: the K-line
// crosshair's detail box, and the labels of the position and stop lines on
// the time-sharing chart. Every figure is readable in full and nothing
// covers another readout.
#include "mainwnd/chart_page_fixture.h"
#include "mainwnd/trading_board.h"

#include "Utils/Encoding.h"
#include "controls/FloatLine.h"
#include "controls/KDrawView.h"

#include <soui/controls/SMenuEx.h>
#include <soui/controls/SSplitWnd.h>

#include <string>
#include <vector>

namespace {

// Five-minute bars enough to fill the price area, newest first as the
// reply lists them, whose counts need every digit of an int.
std::string BigBars() {
  constexpr int kBars = 300;
  std::string rows;
  for (int i = kBars - 1; i >= 0; --i) {
    const CTime t = CTime(2026, 12, 15, 9, 0, 0) + CTimeSpan(0, 0, 5 * i, 0);
    if (!rows.empty()) rows += ",";
    rows += R"({"date":")" + WideToUtf8(t.Format(L"%Y-%m-%d").c_str()) + R"(","time":")" +
            WideToUtf8(t.Format(L"%H:%M:%S").c_str()) +
            R"(","open":"70000","high":"70100","low":"69900","close":"70050","volume":"2147483647",)"
            R"("amount":"1370000000"})";
  }
  return R"({"code":0,"msg":"","data":[)" + rows + "]}";
}

std::string Position(char side, int qty, double price) {
  return std::string(R"({"PositionNo":"P1","ExchangeNo":"SHFE","CommodityType":70,"CommodityNo":"cu",)") +
         R"("ContractNo":"2501","MatchSide":)" + std::to_string(int{side}) +
         R"(,"CommodityTickSize":10.0,"ContractSize":5,"ContractName":"沪铜","ContractCode":"cu","PositionPrice":)" +
         std::to_string(price) + R"(,"PositionQty":)" + std::to_string(qty) +
         R"(,"PositionEffect":79,"PreClose":70000.0,"TradeCurrency":"CNY","MarginValue":100.0,"FeeValue":1.0,)"
         R"("PositionProfit":0.0,"TradeTime":"2026-12-16 9:00:00","CreateTime":"2026-12-16 9:00:00"})";
}

std::string StopRule(char side, int qty, double stopWin, double stopLoss) {
  return std::string(R"({"code":0,"msg":"","src":{"ExchangeNo":"SHFE","CommodityType":70,"CommodityNo":"cu",)") +
         R"("ContractNo":"2501","MatchSide":)" + std::to_string(int{side}) +
         R"(},"data":[{"Id":1,"CreateAt":"2026-12-16 9:00:00","RealQty":)" + std::to_string(qty) +
         R"(,"StopWin":)" + std::to_string(stopWin) + R"(,"StopLoss":)" + std::to_string(stopLoss) +
         R"(,"FloatLoss":0,"CloseType":1,"State":1}]})";
}

std::wstring Text(SOUI::SWindow *w) { return w != nullptr ? w->GetWindowText().c_str() : L""; }

bool Overlap(const SOUI::CRect &a, const SOUI::CRect &b) {
  SOUI::CRect both;
  return both.IntersectRect(&a, &b) != FALSE;
}

class ChartReadoutsTest : public ChartPageFixture {
 protected:
  // A click on the bare right end of the quote-board tabs' strip puts the
  // keyboard on the charts.
  void ClickCharts() {
    SOUI::SWindow *charts = SOUI::sobj_cast<SOUI::SSplitWnd>(Find(L"spr_main"))->GetPane(0);
    m_drive->ClickAt(charts->GetWindowRect().right - 5, charts->GetWindowRect().top + 5);
  }
  // The heights of the K-line window's panes, 0 for a hidden one.
  std::vector<int> PaneHeights() const {
    std::vector<int> heights;
    for (int i = 0; i < m_kl->GetPaneCount(); ++i)
      heights.push_back(m_kl->IsPaneVisible(i) ? m_kl->GetPane(i)->GetWindowRect().Height() : 0);
    return heights;
  }
  // Puts the crosshair on the newest bar with the keyboard and checks its
  // bar-time label stands whole inside the chart and above `strip`.
  void ExpectTheCrosshairTimeWholeAbove(const SOUI::CRect &strip) {
    ClickCharts();
    PressKey(*m_drive, VK_LEFT);
    SOUI::SKDrawView *overlay = m_kl->GetDrawView();
    ASSERT_TRUE(overlay->IsCrosshairOn());
    SOUI::SWindow *time = overlay->FindChildByName(L"txt_time");
    ASSERT_TRUE(time != nullptr && time->IsVisible(TRUE));
    const SOUI::CRect label = time->GetWindowRect();
    const SOUI::CRect over = overlay->GetWindowRect();
    SOUI::CRect inside;
    EXPECT_TRUE(inside.IntersectRect(&label, &over) && inside == label);
    EXPECT_LE(label.bottom, strip.top);
    EXPECT_GE(label.Height(), time->MeasureText(time->GetWindowText()).cy);
  }
};

TEST_F(ChartReadoutsTest, TheCrosshairBoxShowsEveryFigureInFullBelowTheTitles) {
  OpenFromBoard(L"code2501");
  Answer(KlineTime, kFullDay);
  m_drive->Click(L"btn_k_5");
  ASSERT_EQ(ActiveQuoteView->GetChartTab(), 1);
  Answer(KlineData, BigBars().c_str());
  m_window->UpdateWindow();

  ClickCharts();
  PressKey(*m_drive, VK_LEFT);
  SOUI::SKDrawView *overlay = m_kl->GetDrawView();
  ASSERT_TRUE(overlay->IsCrosshairOn());
  SOUI::SWindow *box = overlay->FindChildByName(L"wd_detail");
  ASSERT_TRUE(box->IsVisible(TRUE));
  EXPECT_EQ(Text(overlay->FindChildByName(L"txt_vol")), L"2147483647");
  EXPECT_EQ(Text(overlay->FindChildByName(L"txt_pos")), L"1370000000");

  // Each figure fits its row, and its row the box.
  const SOUI::CRect inside = box->GetClientRect();
  for (const wchar_t *name : {L"txt_ddate", L"txt_dtime", L"txt_open", L"txt_high", L"txt_low", L"txt_close",
                              L"txt_zhangdie", L"txt_zhangfu", L"txt_vol", L"txt_pos"}) {
    SCOPED_TRACE(std::string(name, name + std::wcslen(name)));
    SOUI::SWindow *row = box->FindChildByName(name);
    ASSERT_NE(row, nullptr);
    const SOUI::CRect rc = row->GetClientRect();
    // The layout insets each figure 5 pixels from the right.
    EXPECT_LE(row->MeasureText(row->GetWindowText()).cx + 5, rc.Width());
    EXPECT_GE(rc.left, inside.left);
    EXPECT_LE(rc.right, inside.right);
  }

  // The box leaves the price pane's title and its readouts free.
  for (const wchar_t *name : {L"btn_kl_index", L"txt_kl_name", L"txt_kl_index1", L"txt_kl_index2"}) {
    SOUI::SWindow *title = m_kl->FindChildByName(name);
    ASSERT_NE(title, nullptr);
    if (!title->IsVisible(TRUE)) continue;
    EXPECT_FALSE(Overlap(box->GetWindowRect(), title->GetWindowRect()))
        << std::string(name, name + std::wcslen(name)) << " is covered";
  }
}

TEST_F(ChartReadoutsTest, LineLabelsOfNearPricesOnTheTimeSharingChartDoNotOverlap) {
  OpenFromBoard(L"code2501");
  Answer(KlineTime, kFullDay);
  m_window->UpdateWindow();
  PostReply(UserPosition, (R"({"code":0,"msg":"","data":[)" + Position('B', 1, 70100) + "]}").c_str());
  PostReply(StopWinLossQuery, StopRule('B', 1, 70150, 70050).c_str());
  m_window->UpdateWindow();

  auto *position = m_fs->FindChildByName2<SOUI::SPositionLine>(L"pl_buy");
  auto *profit = m_fs->FindChildByName2<SOUI::SFloatLine>(L"fl_buy_profit");
  ASSERT_NE(position, nullptr);
  ASSERT_NE(profit, nullptr);
  ASSERT_TRUE(position->IsVisible(TRUE));
  ASSERT_TRUE(profit->IsVisible(TRUE));
  const SOUI::CRect positionLabel = position->FindChildByName(L"ly_text")->GetWindowRect();
  const SOUI::CRect profitLabel = profit->FindChildByName(L"txt_price")->GetWindowRect();
  EXPECT_FALSE(Overlap(positionLabel, profitLabel));
  // Both stay on the chart.
  const SOUI::CRect chart = m_fs->GetWindowRect();
  SOUI::CRect on;
  EXPECT_TRUE(on.IntersectRect(&positionLabel, &chart) && on == positionLabel);
  EXPECT_TRUE(on.IntersectRect(&profitLabel, &chart) && on == profitLabel);
}

// At the window's own 1366x768 the time-sharing chart's time labels and the
// K-line chart's crosshair time stand whole between their chart and the
// exchange tabs under it.
TEST_F(ChartReadoutsTest, TheTimeAxesShowWholeAboveTheExchangeTabs) {
  ASSERT_EQ(m_window->GetWindowRect().Size(), SOUI::CSize(1366, 768));
  OpenFromBoard(L"code2501");
  Answer(KlineTime, kFullDay);
  m_window->UpdateWindow();
  const SOUI::CRect strip = ActiveQuoteView->FindChildByName(L"scr_exchange")->GetWindowRect();

  // The labels' text (white, anti-aliased) lies in the band under the plot
  // and ends above the chart's last row: a label cut by the edge reaches it.
  const SOUI::CRect fs = m_fs->GetWindowRect();
  EXPECT_LE(fs.bottom, strip.top);
  const SOUI::CRect plot(FsPlotRect(fs, true));
  auto textRow = [&](int y) {
    for (int x = fs.left; x < fs.right; ++x) {
      const COLORREF c = m_drive->Pixel(x, y);
      if (GetRValue(c) >= 0xA0 && GetGValue(c) >= 0xA0 && GetBValue(c) >= 0xA0) return true;
    }
    return false;
  };
  int first = -1, last = -1;
  for (int y = plot.bottom + 1; y < fs.bottom; ++y) {
    if (!textRow(y)) continue;
    if (first < 0) first = y;
    last = y;
  }
  ASSERT_GE(first, 0) << "no time label under the plot";
  EXPECT_LT(last, fs.bottom - 1) << "the labels run into the chart's bottom edge";
  EXPECT_GE(last - first + 1, 8) << "the labels are cut";

  // The K-line chart's time of the bar under the crosshair.
  m_drive->Click(L"btn_k_5");
  Answer(KlineData, BigBars().c_str());
  m_window->UpdateWindow();
  EXPECT_LE(m_kl->GetWindowRect().bottom, strip.top);
  ExpectTheCrosshairTimeWholeAbove(strip);
}

TEST_F(ChartReadoutsTest, ThePriceChartHasTheHeightAndSubChartsComeAndGoCleanly) {
  OpenFromBoard(L"code2501");
  Answer(KlineTime, kFullDay);
  m_drive->Click(L"btn_k_5");
  Answer(KlineData, BigBars().c_str());
  m_window->UpdateWindow();

  // The price chart is the tallest pane: the sub-charts keep their shares
  // and leave it the rest.
  const std::vector<int> start = PaneHeights();
  const int window = m_kl->GetClientRect().Height();
  for (size_t i = 1; i < start.size(); ++i) EXPECT_GT(start[0], start[i]) << "pane " << i;
  EXPECT_GE(start[0], window * 2 / 5);

  // A sub-chart added, then 删除副图 on the price chart: nothing happens.
  const SOUI::CPoint onPrices = m_kl->GetKlView()->GetWindowRect().CenterPoint();
  ChooseInChartMenu(onPrices, kAddSubChart);
  const std::vector<int> added = PaneHeights();
  ASSERT_NE(added, start);
  ChooseInChartMenu(onPrices, kRemoveSubChart);
  EXPECT_EQ(PaneHeights(), added);
  // Removed where it is: every pane as it was.
  int third = 0;
  for (int i = 1; i < m_kl->GetPaneCount() - 1; ++i)
    if (start[static_cast<size_t>(i)] == 0 && added[static_cast<size_t>(i)] != 0) third = i;
  ASSERT_NE(third, 0);
  ChooseInChartMenu(m_kl->GetPane(third)->GetWindowRect().CenterPoint(), kRemoveSubChart);
  EXPECT_EQ(PaneHeights(), start);
}

// With the trade pane open the chart area is short: the sub-charts give up
// height before the price chart does, and the crosshair's bar time still
// stands whole above the exchange tabs.
TEST_F(ChartReadoutsTest, WithTheTradePaneOpenThePriceChartKeepsTheMostHeight) {
  ASSERT_EQ(m_window->GetWindowRect().Size(), SOUI::CSize(1366, 768));
  ShowTradingBoard(*m_window, 0);
  OpenFromBoard(L"code2501");
  Answer(KlineTime, kFullDay);
  m_drive->Click(L"btn_k_5");
  Answer(KlineData, BigBars().c_str());
  m_window->UpdateWindow();
  ASSERT_TRUE(m_window->FindChildByName2<SOUI::SSplitWnd>(L"spr_main")->IsPaneVisible(1));

  const std::vector<int> heights = PaneHeights();
  const int window = m_kl->GetClientRect().Height();
  for (size_t i = 1; i < heights.size(); ++i) EXPECT_GT(heights[0], heights[i]) << "pane " << i;
  EXPECT_GE(heights[0], window * 2 / 5) << "of " << window;

  const SOUI::CRect strip = ActiveQuoteView->FindChildByName(L"scr_exchange")->GetWindowRect();
  EXPECT_LE(m_kl->GetWindowRect().bottom, strip.top);
  ExpectTheCrosshairTimeWholeAbove(strip);
}

}  // namespace
