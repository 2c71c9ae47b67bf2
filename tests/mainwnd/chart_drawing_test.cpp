// Drawing on the quote view's K-line chart with the palette's tools, as a
// trader draws: the tool checked in the palette, the presses on the chart
// through the main window's message loop. Each press places what the
// pointer shows.
#include "DrawBox/DrawOrderLine.h"
#include "DrawBox/QXLine.h"
#include "Utils/DBManager.h"
#include "Utils/DrawOrderManager.h"
#include "Utils/HttpEntity.h"
#include "Utils/HttpRequestId.h"
#include "Utils/UserInfo.h"
#include "Window/DrawDlg.h"
#include "Window/DrawOrderDlg.h"
#include "chart/ActiveQuoteView.h"
#include "chart/QuoteView.h"
#include "controls/KlView.h"
#include "controls/KlViewWnd.h"

#include "mainwnd/key_presses.h"
#include "support/fixed_time_zone.h"
#include "support/main_window_fixture.h"

#include <soui/controls/SListView.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// 60 five-minute bars from 09:00 on 2026-12-16, closing 70000 and up.
std::string SixtyBars() {
  std::string body = R"({"code":0,"msg":"","data":[)";
  for (int i = 59; i >= 0; --i) {
    const int minutes = 9 * 60 + 5 * i;
    char bar[200];
    std::snprintf(bar, sizeof bar,
                  R"({"date":"2026-12-%02d","time":"%02d:%02d:00","open":"%d","high":"%d","low":"%d","close":"%d",)"
                  R"("volume":"5","amount":"7"})",
                  16 + minutes / (24 * 60), minutes / 60 % 24, minutes % 60, 70000 + 10 * i, 70040 + 10 * i,
                  69960 + 10 * i, 70000 + 10 * i);
    body += bar;
    if (i > 0) body += ",";
  }
  return body + "]}";
}

class ChartDrawingTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    OpenMainWindow();
    m_drive = std::make_unique<KitDriver>(m_window.get());
    ASSERT_NE(ActiveQuoteView, nullptr);
    m_kl = ActiveQuoteView->FindChildByName2<SOUI::SKlViewWnd>(L"spr_klview");
    ASSERT_NE(m_kl, nullptr);
    m_overlay = m_kl->FindChildByName2<CQXLine>(L"test_qxline");
    ASSERT_NE(m_overlay, nullptr);

    // The fixture's contract from the board, then its five-minute bars.
    auto *board = ActiveQuoteView->FindChildByName2<SOUI::SMCListView>(L"mclv_quotation");
    board->SetSel(0, TRUE);
    board->SetFocus();
    PressKey(*m_drive, VK_RETURN);
    m_drive->Click(L"btn_k_5");
    ASSERT_EQ(ActiveQuoteView->GetChartTab(), 1);
    AnswerBars(SixtyBars());
    ASSERT_EQ(m_kl->GetBarSeries().Bars().size(), 60u);
  }
  void TearDown() override {
    CDrawDlg::GetInstance()->ClearTool();
    CDrawOrderDlg::GetInstance()->ClearTool();
    DrawOrderManager::GetInstance()->Clear();
    CUserInfo::GetInstance()->Reset();
    m_drive.reset();
    MainWindowFixture::TearDown();
  }

  void AnswerBars(const std::string &body) {
    for (const PostedRequest &request : m_requests.Take()) {
      if (request.requestId != KlineData) continue;
      auto *reply = new HttpResult(body.c_str());
      reply->Value = dynamic_cast<const CTemplateHttpEntity &>(*request.entity).Tag;
      PostMessageW(m_window->GetHwnd(), UM_HTTP_RESPONSE, KlineData, reinterpret_cast<LPARAM>(reply));
      SOUI::SMessageLoop::PumpMessages();
      return;
    }
    ADD_FAILURE() << "no bars asked for";
  }
  // Checks the palette's tool button of drawing type `tool`, as the trader
  // clicks it.
  void ChooseTool(int tool) {
    CDrawDlg *palette = CDrawDlg::GetInstance();
    palette->ShowWindow(SW_SHOW);
    KitDriver drive(palette);
    drive.ClickAt(palette->FindChildByID(tool)->GetWindowRect().CenterPoint());
    ASSERT_EQ(palette->GetCurrentTool(), tool);
  }
  // Checks the draw-order palette's button `name` ("buy", "sell", "ping").
  static void ChooseOrderTool(const wchar_t *name) {
    CDrawOrderDlg *palette = CDrawOrderDlg::GetInstance();
    palette->ShowWindow(SW_SHOW);
    KitDriver drive(palette);
    drive.Click(name);
    ASSERT_NE(palette->GetOrderType(), 0);
  }
  // The overlay's draw-order lines.
  std::vector<const CDrawOrderLine *> OrderLines() const {
    std::vector<const CDrawOrderLine *> lines;
    for (const auto &drawing : m_overlay->GetDrawings())
      if (auto *line = dynamic_cast<const CDrawOrderLine *>(drawing.get())) lines.push_back(line);
    return lines;
  }
  // A height on the price area whose price lies between two ticks of the
  // fixture's contract (tick 10), from `from` downwards.
  int OffTickHeight(double from) const {
    SOUI::SKlView *view = m_kl->GetKlView();
    for (int y = OnChart(0, from).y; y < view->GetWindowRect().bottom; ++y) {
      const double price = view->YToPrice(y);
      const double whole = std::round(price);
      if (std::fmod(whole, 10) != 0 && std::fabs(price - std::round(price / 10) * 10) < 4) return y;
    }
    ADD_FAILURE() << "every height gives a whole tick";
    return 0;
  }
  // A point of the price area, in fractions of its width and height.
  SOUI::CPoint OnChart(double x, double y) const {
    const SOUI::CRect rc = m_kl->GetKlView()->GetWindowRect();
    return SOUI::CPoint(rc.left + static_cast<int>(rc.Width() * x), rc.top + static_cast<int>(rc.Height() * y));
  }

  FixedTimeZone m_zone{"CST-8"};
  std::unique_ptr<KitDriver> m_drive;
  SOUI::SKlViewWnd *m_kl = nullptr;
  CQXLine *m_overlay = nullptr;
};

TEST_F(ChartDrawingTest, EachPressPlacesOneAnchorSoAThreeAnchorToolTakesThreePresses) {
  ChooseTool(10008);  // 平行线, three anchors
  const SOUI::CPoint presses[] = {OnChart(0.15, 0.5), OnChart(0.3, 0.3), OnChart(0.22, 0.7)};
  for (size_t i = 0; i < 3; ++i) {
    m_drive->ClickAt(presses[i]);
    ASSERT_EQ(m_overlay->GetDrawings().size(), 1u);
    EXPECT_EQ(m_overlay->GetDrawings()[0]->GetAnchors().size(), i + 1) << "after press " << i + 1;
  }
  const CDrawLine *parallel = m_overlay->GetDrawings()[0].get();
  EXPECT_TRUE(parallel->IsComplete());
  EXPECT_FALSE(m_overlay->IsCreating());
  EXPECT_EQ(CDrawDlg::GetInstance()->GetCurrentTool(), 0);
  // The first anchor is where the first press was (snapped to its bar's
  // centre, at the press's height).
  EXPECT_NEAR(parallel->GetAnchors()[0].ScreenPoint().x, presses[0].x, 6);
  EXPECT_NEAR(parallel->GetAnchors()[0].ScreenPoint().y, presses[0].y, 1);

  // A two-anchor tool takes two.
  ChooseTool(10001);  // 线段
  m_drive->ClickAt(OnChart(0.1, 0.4));
  m_drive->ClickAt(OnChart(0.2, 0.6));
  ASSERT_EQ(m_overlay->GetDrawings().size(), 2u);
  EXPECT_TRUE(m_overlay->GetDrawings()[1]->IsComplete());
  EXPECT_EQ(CDrawDlg::GetInstance()->GetCurrentTool(), 0);
}

TEST_F(ChartDrawingTest, ADrawingNotDrawnIsNotGrabbedWhereItsGripsWere) {
  ChooseTool(10001);  // 线段
  m_drive->ClickAt(OnChart(0.1, 0.4));
  m_drive->ClickAt(OnChart(0.2, 0.6));
  ASSERT_EQ(m_overlay->GetDrawings().size(), 1u);
  const CDrawLine *segment = m_overlay->GetDrawings()[0].get();
  const SOUI::CPoint grip = segment->GetAnchors()[0].ScreenPoint();
  const CDrawLinePointRecord stored = segment->GetAnchors()[0].m_point;
  m_drive->MoveTo(grip.x, grip.y);
  m_drive->Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grip.x, grip.y));
  ASSERT_EQ(m_overlay->GetCurrent(), segment) << "drawn, it is grabbed at its grip";
  m_drive->Post(WM_LBUTTONUP, 0, MAKELPARAM(grip.x, grip.y));

  // Another period: until its bars come the chart has none, and the
  // segment is not painted.
  m_drive->Click(L"btn_k_15");
  ASSERT_TRUE(m_kl->GetBarSeries().Bars().empty());
  ASSERT_FALSE(segment->IsDrawn());
  m_drive->MoveTo(grip.x, grip.y);
  m_drive->Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grip.x, grip.y));
  EXPECT_EQ(m_overlay->GetCurrent(), nullptr);
  m_drive->MoveTo(grip.x + 40, grip.y + 20, MK_LBUTTON);
  m_drive->Post(WM_LBUTTONUP, 0, MAKELPARAM(grip.x + 40, grip.y + 20));
  // Nothing was moved or stored.
  std::vector<CDrawLinePointRecord> points;
  DBSelectDrawLinePoints(segment->GetAttributes().m_id, points);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].m_time, stored.m_time);
  EXPECT_DOUBLE_EQ(points[0].m_price, stored.m_price);
}

// The space right of the newest bar is where a trader extends a line to:
// a press there anchors on the newest bar, never on the chart's first bar.
TEST_F(ChartDrawingTest, APressRightOfTheNewestBarAnchorsOnTheNewestBar) {
  SOUI::SKlView *view = m_kl->GetKlView();
  const int newest = view->GetFirstVisibleIndex() + view->GetVisibleCount() - 1;
  ASSERT_EQ(newest, 59) << "every bar in sight";
  const SOUI::CRect last = view->GetItemRect(newest);
  const SOUI::CPoint beyond(last.right + 30, OnChart(0, 0.5).y);
  ASSERT_LT(beyond.x, view->GetWindowRect().right);
  const int64_t newestTime = m_kl->GetBarSeries().Bars().back().time.GetTime();

  ChooseTool(10001);  // 线段
  m_drive->ClickAt(OnChart(0.1, 0.4));
  m_drive->ClickAt(beyond);
  ASSERT_EQ(m_overlay->GetDrawings().size(), 1u);
  const CDrawLine *segment = m_overlay->GetDrawings()[0].get();
  ASSERT_TRUE(segment->IsComplete());
  EXPECT_EQ(segment->GetAnchors()[1].m_point.m_time, newestTime);
  EXPECT_NEAR(segment->GetAnchors()[1].ScreenPoint().x, last.CenterPoint().x, last.Width());

  // Its first grip dragged out there lands on the newest bar too.
  const SOUI::CPoint grip = segment->GetAnchors()[0].ScreenPoint();
  m_drive->MoveTo(grip.x, grip.y);
  m_drive->Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grip.x, grip.y));
  ASSERT_EQ(m_overlay->GetCurrent(), segment);
  m_drive->MoveTo(beyond.x, beyond.y - 20, MK_LBUTTON);
  m_drive->Post(WM_LBUTTONUP, 0, MAKELPARAM(beyond.x, beyond.y - 20));
  std::vector<CDrawLinePointRecord> points;
  DBSelectDrawLinePoints(segment->GetAttributes().m_id, points);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].m_time, newestTime);
  EXPECT_EQ(points[1].m_time, newestTime);
}

// The back end takes an order only on a whole tick, and the mouse rarely
// lands on one: a draw-order line placed or dragged on the chart arms at the
// nearest whole tick, and the question, the stored order and the line's
// label all show that price.
TEST_F(ChartDrawingTest, ADrawOrderLinePlacedOrDraggedArmsAtTheNearestWholeTick) {
  CUserInfo::GetInstance()->SetUserId(77);
  CUserInfo::GetInstance()->SetAccount(L"sim001");
  CUserInfo::GetInstance()->SetLoginState(2);
  DrawOrderManager::GetInstance()->Clear();
  const double tick = m_kl->GetKlView()->GetTickSize();
  ASSERT_EQ(tick, 10);
  auto onTick = [tick](double price) { return std::fabs(price / tick - std::round(price / tick)) < 1e-6; };

  // Placed.
  ChooseOrderTool(L"buy");
  const int y = OffTickHeight(0.4);
  const double pointed = m_kl->GetKlView()->YToPrice(y);
  m_boxes.AnswerNext({1});
  m_drive->ClickAt(OnChart(0.5, 0).x, y);
  const double armed = std::round(pointed / tick) * tick;
  wchar_t question[64];
  std::swprintf(question, 64, L"当 最新价>=%.0f 时以 市价 买开1手", armed);
  EXPECT_EQ(m_boxes.TakeTexts(), std::vector<std::wstring>{question});
  ASSERT_EQ(DrawOrderManager::GetInstance()->GetOrders().size(), 1u);
  const CDrawOrderRecord placed = DrawOrderManager::GetInstance()->GetOrders().front();
  EXPECT_TRUE(onTick(placed.m_price)) << placed.m_price << " pointed at " << pointed;
  EXPECT_DOUBLE_EQ(placed.m_price, armed);
  std::vector<const CDrawOrderLine *> lines = OrderLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(lines[0]->GetAnchors()[0].m_point.m_price, armed);
  ASSERT_EQ(lines[0]->GetLabels().size(), 1u);
  wchar_t label[64];
  std::swprintf(label, 64, L"买开1手 %.0f", armed);
  EXPECT_EQ(std::wstring(lines[0]->GetLabels()[0].m_text.c_str()), label);

  // Dragged a few pixels down, to another height between ticks.
  const SOUI::CPoint grip = lines[0]->GetAnchors()[0].ScreenPoint();
  const int to = OffTickHeight(static_cast<double>(grip.y + 7 - m_kl->GetKlView()->GetWindowRect().top) /
                               m_kl->GetKlView()->GetWindowRect().Height());
  const double dragged = std::round(m_kl->GetKlView()->YToPrice(to) / tick) * tick;
  m_drive->MoveTo(grip.x, grip.y);
  m_drive->Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grip.x, grip.y));
  m_drive->MoveTo(grip.x, to, MK_LBUTTON);
  m_boxes.AnswerNext({1});
  m_drive->Post(WM_LBUTTONUP, 0, MAKELPARAM(grip.x, to));
  EXPECT_EQ(m_boxes.TakeTexts().size(), 1u);
  CDrawOrderRecord stored;
  stored.m_id = placed.m_id;
  ASSERT_TRUE(DBSelectDrawOrder(stored));
  EXPECT_TRUE(onTick(stored.m_price)) << stored.m_price;
  EXPECT_DOUBLE_EQ(stored.m_price, dragged);
  EXPECT_DOUBLE_EQ(DrawOrderManager::GetInstance()->GetOrders().front().m_price, dragged);
  lines = OrderLines();
  ASSERT_EQ(lines.size(), 1u);
  std::swprintf(label, 64, L"买开1手 %.0f", dragged);
  ASSERT_EQ(lines[0]->GetLabels().size(), 1u);
  EXPECT_EQ(std::wstring(lines[0]->GetLabels()[0].m_text.c_str()), label);
}

}  // namespace
