// A position line's floating profit as a trader compares it with the
// position list: on both charts the label reads the figure the list shows
// for the position's side, however the quotes move between the back-end's
// floating-profit pushes. And the K-line chart of a held contract takes the
// trader's clicks through the price lines laid over it.
#include "mainwnd/chart_page_fixture.h"

#include "Common/AppEvents.h"
#include "DrawBox/QXLine.h"
#include "Window/Adapter/HoldsMcAdapter.h"
#include "Window/DrawDlg.h"

#include <cwchar>
#include <string>

namespace {

// A long position of SHFE cu 2501, 5 tonnes a lot, with the back-end's
// floating profit at its calculate price.
std::string LongPosition(const char *positionNo, int qty, double price, double calculatePrice, double profit) {
  return std::string(R"({"PositionNo":")") + positionNo +
         R"(","ExchangeNo":"SHFE","CommodityType":70,"CommodityNo":"cu","ContractNo":"2501","MatchSide":66,)"
         R"("CommodityTickSize":10.0,"ContractSize":5,"ContractName":"沪铜","ContractCode":"cu","PositionPrice":)" +
         std::to_string(price) + R"(,"PositionQty":)" + std::to_string(qty) +
         R"(,"PositionEffect":79,"PreClose":69000.0,"CalculatePrice":)" + std::to_string(calculatePrice) +
         R"(,"TradeCurrency":"CNY","MarginValue":100.0,"FeeValue":1.0,"PositionProfit":)" + std::to_string(profit) +
         R"(,"TradeTime":"2026-12-16 9:00:00","CreateTime":"2026-12-16 9:00:00"})";
}

class ChartPositionProfitTest : public ChartPageFixture {
 protected:
  // The floating profit the position list shows in its row of the long side.
  double ListedProfit() {
    auto *list = SOUI::sobj_cast<SOUI::SMCListView>(Find(L"mclv_hold"));
    auto *holds = list != nullptr ? dynamic_cast<CHoldsMcAdapter *>(list->GetMcAdapter()) : nullptr;
    EXPECT_NE(holds, nullptr);
    if (holds == nullptr) return 0;
    for (int i = 0; i < holds->getCount(); ++i) {
      CPositionRecord row;
      holds->GetRow(i, row);
      if (row.Key.MatchSide == 'B') return row.PositionProfit;
    }
    ADD_FAILURE() << "no long row";
    return 0;
  }
  // The figure of a position line's floating label ("盈1000" or "亏-250").
  static double LabelProfit(SOUI::SWindow *chart) {
    SOUI::SWindow *line = chart->FindChildByName(L"pl_buy");
    EXPECT_TRUE(line != nullptr && line->IsVisible(FALSE));
    if (line == nullptr) return 0;
    const std::wstring text = line->FindChildByName(L"txt_float")->GetWindowText().c_str();
    EXPECT_TRUE(text.starts_with(L"盈") || text.starts_with(L"亏")) << text;
    return std::wcstod(text.c_str() + 1, nullptr);
  }
  void ExpectBothLabelsShowTheList(const char *step) {
    SCOPED_TRACE(step);
    const double listed = ListedProfit();
    EXPECT_EQ(LabelProfit(m_fs), listed) << "time-sharing chart";
    EXPECT_EQ(LabelProfit(m_kl), listed) << "K-line chart";
  }
  void PushFloat(const wchar_t *positionNo, double calculatePrice, double profit) {
    auto *push = new EventPositionFloat(nullptr);
    push->m_positionFloat.PositionNo = positionNo;
    push->m_positionFloat.CalculatePrice = calculatePrice;
    push->m_positionFloat.PositionProfit = profit;
    push->m_positionFloat.PreClose = 69000;
    FireEvent(push);
  }
};

TEST_F(ChartPositionProfitTest, BothChartsLabelsReadTheListsFigureAfterEveryPush) {
  // Two lots bought at 70000 and 70060; the back-end last valued them at
  // 70150 (its figure for the second one counts from the previous
  // settlement, as for a position held overnight).
  PostReply(UserPosition, (R"({"code":0,"msg":"","data":[)" + LongPosition("P1", 1, 70000, 70150, 750) + "," +
                           LongPosition("P2", 1, 70060, 70150, 5750) + "]}")
                              .c_str());
  OpenFromBoard(L"code2501");
  Answer(KlineTime, kFullDay);
  m_drive->Click(L"btn_k_5");
  ASSERT_EQ(ActiveQuoteView->GetChartTab(), 1);
  Answer(KlineData, kTwoBars);
  m_window->UpdateWindow();
  ExpectBothLabelsShowTheList("opened");

  // The board moves on; the back-end has not valued the positions again.
  m_link->Push(QuotePeerLink::Quote(kFull, 70020, 69000, "2026-12-16 09:05:10"));
  ExpectBothLabelsShowTheList("a quote");
  m_link->Push(QuotePeerLink::Quote(kFull, 70250, 69000, "2026-12-16 09:05:20"));
  ExpectBothLabelsShowTheList("another quote");

  // Its floating-profit pushes, one position at a time.
  PushFloat(L"P1", 70040, 200);
  ExpectBothLabelsShowTheList("the first position's push");
  PushFloat(L"P2", 70040, 5200);
  ExpectBothLabelsShowTheList("the second position's push");
  EXPECT_EQ(ListedProfit(), 5400);
  m_link->Push(QuotePeerLink::Quote(kFull, 70300, 69000, "2026-12-16 09:05:30"));
  ExpectBothLabelsShowTheList("a quote after the pushes");
}

// The price lines span the whole price pane above the chart; they only show,
// so the right-click menu and the palettes' tools still reach the chart.
TEST_F(ChartPositionProfitTest, TheKlineOfAHeldContractTakesClicksThroughItsPriceLines) {
  PostReply(UserPosition,
            (R"({"code":0,"msg":"","data":[)" + LongPosition("P1", 1, 70000, 70150, 750) + "]}").c_str());
  OpenFromBoard(L"code2501");
  Answer(KlineTime, kFullDay);
  m_drive->Click(L"btn_k_5");
  ASSERT_EQ(ActiveQuoteView->GetChartTab(), 1);
  Answer(KlineData, kTwoBars);
  m_kl->ShowBuyLossLine(69950, 1, 0);
  m_window->UpdateWindow();
  const SOUI::CRect area = m_kl->GetKlView()->GetWindowRect();
  const SOUI::CPoint at(area.left + area.Width() / 2, area.top + area.Height() / 3);
  for (const wchar_t *name : {L"pl_buy", L"fl_buy_loss"}) {
    SOUI::SWindow *line = m_kl->FindChildByName(name);
    ASSERT_TRUE(line != nullptr && line->IsVisible(TRUE));
    ASSERT_TRUE(line->GetWindowRect().PtInRect(at)) << "the line no longer lies over the chart";
  }

  int menus = 0;
  SOUI::SMenuEx::SetTrackHook([&menus](SOUI::SMenuEx *) {
    ++menus;
    return 0;
  });
  m_drive->RightClickAt(at.x, at.y);
  SOUI::SMenuEx::SetTrackHook(nullptr);
  EXPECT_EQ(menus, 1) << "the chart's menu did not open";

  // A segment drawn with the drawing palette's tool.
  CDrawDlg *palette = CDrawDlg::GetInstance();
  palette->ShowWindow(SW_SHOW);
  KitDriver(palette).ClickAt(palette->FindChildByID(10001)->GetWindowRect().CenterPoint());  // 线段
  ASSERT_EQ(palette->GetCurrentTool(), 10001);
  m_drive->ClickAt(at.x - 40, at.y);
  m_drive->ClickAt(at.x + 40, at.y + 30);
  auto *overlay = m_kl->FindChildByName2<CQXLine>(L"test_qxline");
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->GetDrawings().size(), 1u) << "the presses never reached the chart";
  palette->ClearTool();
}

}  // namespace
