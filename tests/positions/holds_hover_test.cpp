// The positions page built from its layout, off screen, driven by the
// pointer: resting on a grouped row's stop markers asks the pop-up for that
// row's position, leaving them hides it, and the row windows the list
// reuses after a regroup ask for their new rows. Both lists show their
// rows from the layout's templates, and the page looks like its reference
// picture (NORVIK_RENEW_PICTURES=1 renews it).
#include "Window/Adapter/HoldsMcAdapter.h"
#include "Window/Adapter/PositionDetailAdapter.h"
#include "dialog_fixture.h"
#include "soui/SMessageLoop.h"
#include "soui/controls/SButtonCtrls.h"
#include "soui/controls/SListView.h"
#include "soui/controls/STabCtrl.h"
#include "support/pl_tips_recorder.h"
#include "support/reply_document.h"
#include "support/timer_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace SOUI;

namespace {

// Builds the positions page from its layout in an off-screen host, moves a simulated pointer over
// the grouped rows and checks which calls reach the pop-up, which a recorder stands in for. Time
// is a fake clock: Wait advances it and pumps messages, so the 500 ms rest needs no real delay.
// Reading the recorded calls also clears them, so each check sees just what happened since the
// last one. Regroup has to follow an edit of PositionList before row positions are asked for.
// Copper gets tick 10 and other commodities 5, which lets the recorded calls tell rows apart.
CPositionRecord HoverPosition(const wchar_t *number, const wchar_t *commodity, int side, int quantity) {
  CPositionRecord p;
  p.PositionNo = number;
  p.Key.ExchangeNo = L"SHFE";
  p.Key.CommodityType = 'F';
  p.Key.CommodityNo = commodity;
  p.Key.ContractNo = L"2101";
  p.Key.MatchSide = side;
  p.Key.CommodityTickSize = commodity == std::wstring(L"cu") ? 10 : 5;
  p.Key.ContractCode = SStringW(commodity) + L"2101";
  p.Key.ContractName = (commodity == std::wstring(L"cu") ? L"沪铜" : L"沪铝") + p.Key.ContractNo;
  p.TradeCurrency = L"CNY";
  p.PositionPrice = 3500;
  p.CalculatePrice = 3510;
  p.MarginValue = 1250;
  p.PositionQty = quantity;
  return p;
}

class HoldsHoverTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    m_host = std::make_unique<RecordingHost>(nullptr);
    ASSERT_NE(m_host->Create(nullptr, 0, 0, 904, 128), nullptr);
    m_host->ShowWindow(SW_SHOW);
    ASSERT_TRUE(m_host->CreateChildren(L"<include src='LAYOUT:LAYOUT_OPERATION_HOLD'/>"));
    m_host->UpdateChildrenPosition();
    // The driver member starts without a host and can be bound only now that the window and its
    // children exist.
    drive = KitDriver(m_host.get());
    m_list = drive.Find<SMCListView>(L"mclv_hold");
    ASSERT_NE(m_list, nullptr);
    m_adapter = new CHoldsMcAdapter();
    m_list->SetAdapter(m_adapter);
    // Three different keys, so that each record is its own row and row i shows PositionList[i].
    PositionList = {HoverPosition(L"P1", L"cu", 'B', 2), HoverPosition(L"P2", L"al", 'S', 1),
                    HoverPosition(L"P3", L"cu", 'S', 1)};
    Regroup();
    // Throws away what was recorded while the page was being built, so a test starts with no calls
    // pending.
    TakePLTipsCalls();
  }
  void TearDown() override {
    // Gives back the test's own reference; the list that was handed the adapter goes with the host
    // just after.
    m_adapter->Release();
    m_host.reset();
    PositionList.clear();
    DialogTest::TearDown();
  }
  // The order matters: Rebuild groups the records, the notification tells the list its rows
  // changed, and UpdateWindow paints at once so that the row panels exist when On looks for them.
  void Regroup() {
    m_adapter->Rebuild();
    m_adapter->notifyDataSetChanged();
    m_host->UpdateWindow();
  }
  void Wait(ULONGLONG ms) {
    // Advancing the clock only makes timers due; their handlers run when the messages are pumped.
    clock.Advance(ms);
    SMessageLoop::PumpMessages();
  }
  // The middle of row i's control `name`, in host pixels.
  CPoint On(int i, const wchar_t *name) {
    SItemPanel *panel = m_list->GetItemPanel(i);
    // A fatal assertion cannot be used in a function that returns a value, so a missing row is
    // reported here and a point outside the host is returned.
    EXPECT_NE(panel, nullptr) << "row " << i << " not shown";
    if (panel == nullptr) return CPoint(-1, -1);
    const CRect row = m_list->GetItemRect(i);
    const CPoint inRow = panel->FindChildByName(name)->GetWindowRect().CenterPoint();
    // A control's rectangle is relative to its row panel, so the row's own offset in the list is
    // added to get host pixels.
    return CPoint(row.left + inRow.x, row.top + inRow.y);
  }
  // The "show" calls since the last look, as "commodity side tick".
  std::vector<std::wstring> Shown(int *hides = nullptr) {
    std::vector<std::wstring> shown;
    int hidden = 0;
    // Taking the calls empties the record, so a caller that needs both the shows and the hides
    // must get them from the same call.
    for (const PLTipsCall &call : TakePLTipsCalls()) {
      if (call.what == L"hide") {
        ++hidden;
        continue;
      }
      EXPECT_EQ(call.exchangeNo, L"SHFE");
      EXPECT_EQ(call.commodityType, 'F');
      EXPECT_EQ(call.contractNo, L"2101");
      shown.push_back(call.commodityNo + L" " + static_cast<wchar_t>(call.side) + L" " +
                      std::to_wstring(static_cast<int>(call.tickSize)));
    }
    if (hides != nullptr) *hides = hidden;
    return shown;
  }

  FakeTimerClock clock;
  std::unique_ptr<RecordingHost> m_host;
  KitDriver drive{nullptr};
  SMCListView *m_list = nullptr;
  CHoldsMcAdapter *m_adapter = nullptr;
};

TEST_F(HoldsHoverTest, RestingOnARowsMarkersShowsItsPositionAndLeavingHides) {
  ASSERT_EQ(m_adapter->getCount(), 3);
  // Starting in the middle and then going up and down shows that the row under the pointer decides
  // the answer, not the order of visits.
  for (int i : {1, 0, 2}) {
    const CPoint markers = On(i, L"wd_pl");
    drive.MoveTo(markers.x, markers.y);
    // One millisecond short of the rest time nothing may be asked; the next Wait(1) completes the
    // 500 ms.
    Wait(499);
    EXPECT_TRUE(Shown().empty()) << "row " << i << " before the rest";
    Wait(1);
    const std::wstring expected[] = {L"cu B 10", L"al S 5", L"cu S 10"};
    EXPECT_EQ(Shown(), std::vector<std::wstring>{expected[i]}) << "row " << i;
    const CPoint code = On(i, L"txt_hydm");
    drive.MoveTo(code.x, code.y);
    int hides = 0;
    EXPECT_TRUE(Shown(&hides).empty());
    // Exactly one hide: a handler subscribed twice to the same markers would record two.
    EXPECT_EQ(hides, 1) << "row " << i;
  }
  // Over the markers without resting: nothing shows.
  const CPoint markers = On(0, L"wd_pl");
  drive.MoveTo(markers.x, markers.y);
  Wait(200);
  // Leaving after 200 ms has to cancel the pending rest. If its timer kept running, the 1000 ms
  // that follow would be enough to show the pop-up.
  drive.MoveTo(markers.x + 200, markers.y);
  Wait(1000);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(HoldsHoverTest, ReusedRowWindowsAskForTheirNewRowsOnceEach) {
  // Regrouped several times: the first row's window now shows another key,
  // and its handlers are still subscribed once.
  for (int round = 0; round < 3; ++round) {
    // Each round makes the list fill its row windows again. A fill that added its handlers each
    // time would later produce several calls for one rest.
    m_adapter->notifyDataSetInvalidated();
    m_host->UpdateWindow();
  }
  // Without P1 the rows move up: the window that showed copper at row 0 now stands for P2, and P4
  // takes row 2. A handler that remembered its first row would still ask for copper.
  PositionList.erase(PositionList.begin());
  PositionList.push_back(HoverPosition(L"P4", L"zn", 'B', 4));
  Regroup();
  ASSERT_EQ(m_adapter->getCount(), 3);
  const CPoint markers = On(0, L"wd_pl");
  drive.MoveTo(markers.x, markers.y);
  Wait(500);
  EXPECT_EQ(Shown(), std::vector<std::wstring>{L"al S 5"});
  // Forty pixels down is off the first row's markers. The pointer does not rest there, so only the
  // hide is expected.
  drive.MoveTo(markers.x, markers.y + 40);
  int hides = 0;
  Shown(&hides);
  EXPECT_EQ(hides, 1);
  const CPoint last = On(2, L"wd_pl");
  drive.MoveTo(last.x, last.y);
  Wait(500);
  EXPECT_EQ(Shown(), std::vector<std::wstring>{L"zn B 5"});
}

TEST_F(HoldsHoverTest, MovesAndDoubleClicksOnARowAreConsumed) {
  const CPoint code = On(1, L"txt_hydm");
  // Clears events left from setting up, so the count below covers the double click alone.
  drive.TakeEvents();
  drive.DoubleClickAt(code.x, code.y);
  const std::vector<std::wstring> events = drive.TakeEvents();
  // A double click handled by the row must not travel on and appear as an event at the host.
  EXPECT_EQ(std::count_if(events.begin(), events.end(),
                          [](const std::wstring &e) { return e.find(L"dbclick") != std::wstring::npos; }),
            0);

  SWindow *markers = m_list->GetItemPanel(1)->FindChildByName(L"wd_pl");
  // The event is fired straight at the markers window, and a non-zero handled flag proves that the
  // row's own handler took it.
  EventSwndMouseMove move(markers);
  markers->GetEventSet()->FireEvent(move);
  EXPECT_NE(move.handled, 0u);
}

TEST_F(HoldsHoverTest, TheLayoutsListsShowTheirRows) {
  SMCListView *detail = drive.Find<SMCListView>(L"mclv_hold_detail");
  ASSERT_NE(detail, nullptr);
  // The counts include columns of width 0. Those stay in the header so that the column indexes
  // still match the row template.
  EXPECT_EQ(m_list->GetHeaderCtrl()->GetItemCount(), 13);
  EXPECT_EQ(detail->GetHeaderCtrl()->GetItemCount(), 15);
  // 昨结算 and 盯市浮盈 are filled but not shown.
  for (int hidden : {4, 7}) EXPECT_EQ(m_list->GetHeaderCtrl()->GetItemWidth(hidden), 0) << hidden;
  for (int hidden : {6, 7}) EXPECT_EQ(detail->GetHeaderCtrl()->GetItemWidth(hidden), 0) << hidden;
  // Markers start with no rules: icons 1 and 3.
  SItemPanel *row = m_list->GetItemPanel(0);
  EXPECT_EQ(static_cast<SImageWnd *>(row->FindChildByName(L"img_profit"))->GetIcon(), 1);
  EXPECT_EQ(static_cast<SImageWnd *>(row->FindChildByName(L"img_loss"))->GetIcon(), 3);
  EXPECT_EQ(row->FindChildByName(L"txt_hydm")->GetWindowText(), L"cu2101");

  auto *details = new CPositionDetailAdapter();
  detail->SetAdapter(details);
  PositionPush push;
  push.PositionNo = L"P9";
  push.CommodityNo = L"cu";
  push.ContractNo = L"2101";
  push.PositionQty = 2;
  // The detail adapter is given its position by a push and told to refresh separately, as the push
  // alone is not relied on to update the list.
  details->OnPositionUpdate(push);
  details->notifyDataSetChanged();
  // The detail list sits on the second tab and has to be the visible one when the window is
  // painted, or there would be no row panel to read.
  drive.Find<STabCtrl>(L"tab_hold")->SetCurSel(1);
  m_host->UpdateWindow();
  ASSERT_NE(detail->GetItemPanel(0), nullptr);
  EXPECT_EQ(detail->GetItemPanel(0)->FindChildByName(L"txt_ccbh")->GetWindowText(), L"P9");
  details->Release();
}

TEST_F(HoldsHoverTest, ThePageLooksLikeItsReference) {
  // One profit and one loss, with the third row left at zero, put both profit colours into the
  // picture.
  PositionList[0].PositionProfit = 1520;
  PositionList[1].PositionProfit = -380.5;
  // The rule sets both prices for the copper buy position only, so the picture holds a row with
  // both markers set beside rows with none.
  m_adapter->ApplyStopProfitLoss(ReplyDocument({{"src",
                                                 {{"ExchangeNo", "SHFE"},
                                                  {"CommodityType", 'F'},
                                                  {"CommodityNo", "cu"},
                                                  {"ContractNo", "2101"},
                                                  {"MatchSide", 'B'}}},
                                                {"data",
                                                 {{{"Id", 1},
                                                   {"CreateAt", ""},
                                                   {"RealQty", 1},
                                                   {"StopWin", 3600},
                                                   {"StopLoss", 3400},
                                                   {"FloatLoss", 0},
                                                   {"CloseType", 'T'},
                                                   {"State", 1}}}}}));
  // The profits were written straight into the list and reach the rows through Rebuild; the
  // repaint also brings in the new markers before the picture is compared.
  Regroup();
  ExpectLooksLikeReference(*m_host, "positions_page");
}

}  // namespace
