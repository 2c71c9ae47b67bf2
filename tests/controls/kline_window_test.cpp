// The K-line window built from its layout: the children it finds and wires,
// the indicator menus, the drag, the wheel, the crosshair, the context menu
// and the resize.
#include "kline_window_fixture.h"

#include <gtest/gtest.h>

#include "chart/Indicators.h"
#include "soui/SScreen.h"
#include "soui/controls/SMenuEx.h"

namespace {

using namespace SOUI;

// Adds to the window fixture a way to answer popup menus without a user, and handlers that count
// the events the window fires. A test sets the answer with AnswerMenus, clicks a button by name
// with ClickIn, and then reads m_menus and the counters.
class KlWindowTest : public KlWindowFixture {
 protected:
  // The hook is static and captures this test object, so it is taken off before the fixture goes;
  // otherwise a menu in a later test would call into a destroyed object.
  void TearDown() override {
    SMenuEx::SetTrackHook(nullptr);
    KlWindowFixture::TearDown();
  }
  // Every menu shown answers `id`; the menus shown are noted by their last
  // item: 104 in the main-indicator menu, 111 (two pages down) in the
  // sub-indicator one.
  void AnswerMenus(int id) {
    SMenuEx::SetTrackHook([this, id](SMenuEx *menu) {
      // Item 111 is looked up first, so a menu holding both items counts as the sub-indicator one.
      // A menu with neither is noted as 0.
      m_menus.push_back(menu->GetMenuItem(111) != nullptr ? 111 : menu->GetMenuItem(104) != nullptr ? 104 : 0);
      return id;
    });
  }
  // The click lands on the centre of the named window, wherever layout has put it. A failed
  // ASSERT_NE leaves only this helper, and the calling test runs on.
  void ClickIn(SWindow *root, const wchar_t *name) {
    SWindow *w = root->FindChildByName(name);
    ASSERT_NE(w, nullptr);
    m_drive->ClickAt(w->GetWindowRect().CenterPoint());
  }

 public:
  // The handlers are public because a TEST_F body belongs to a derived class, which may not form
  // `&KlWindowTest::OnRefresh` from a protected member.
  bool OnRefresh(EventArgs *) {
    ++m_refreshes;
    return true;
  }
  // An owner that asks for older bars only while it may, as the main
  // window does.
  bool OnScrollBegin(EventArgs *) {
    // Counts every event, while m_requests counts those that found the permission set. Clearing it
    // here is what keeps a long drag at one request until a test sets it again.
    ++m_begins;
    if (m_wnd->CanRequestMore()) {
      ++m_requests;
      m_wnd->SetCanRequestMore(false);
    }
    return true;
  }

 protected:
  // One entry per menu shown, over the whole test; a new AnswerMenus call doesn't clear it.
  std::vector<int> m_menus;
  int m_refreshes = 0;
  int m_begins = 0;
  int m_requests = 0;
};

TEST_F(KlWindowTest, ChildrenAreFoundAndTheAdapterIsTheViewsAlone) {
  ASSERT_NE(QxLine(), nullptr);
  EXPECT_EQ(m_wnd->GetDrawingOverlay(), QxLine());
  EXPECT_EQ(QxLine()->GetParent(), m_view);
  ASSERT_NE(Adapter(), nullptr);
  // Only the view holds the adapter (the view and its item locator, one
  // reference each): one more makes three.
  EXPECT_EQ(Adapter()->AddRef(), 3);
  // Gives back the reference that was taken just to read the count.
  Adapter()->Release();

  ASSERT_NE(m_wnd->GetDrawView(), nullptr);
  // As the last child the overlay is painted over the panes, and being transparent to messages it
  // lets the mouse reach the charts beneath.
  EXPECT_EQ(m_wnd->GetWindow(GSW_LASTCHILD), m_wnd->GetDrawView());
  EXPECT_STREQ(m_wnd->GetDrawView()->GetName(), L"kld_view");
  EXPECT_TRUE(m_wnd->GetDrawView()->IsMsgTransparent());

  ASSERT_EQ(m_wnd->GetPaneCount(), 6);
  const int indicators[] = {kSubVol, kSubMacd, kSubKdj, kSubRsi};
  for (int i = 1; i <= 4; ++i) {
    ASSERT_NE(Sub(i), nullptr) << i;
    EXPECT_EQ(Sub(i)->GetIndicator(), indicators[i - 1]) << i;
  }
  // Pane 5 is the strip at the bottom, 16 high and without a sub chart, so loops over the sub
  // panes stop at 4.
  EXPECT_EQ(Sub(5), nullptr);
  EXPECT_EQ(Pane(5)->GetWindowRect().Height(), 16);
  EXPECT_EQ(m_wnd->GetDrawView()->GetWindowRect(),
            CRect(m_wnd->GetWindowRect().left + 75, 0, kWidth, kHeight));
  EXPECT_EQ(Text(Pane(2), L"txt_kv_name"), L"MACD(26,12,9)");
}

// Events are fired straight at the price view and at the first and last sub panes, with no mouse
// involved. That checks the wiring alone: a missing subscription leaves a list empty, a double one
// gives two entries.
TEST_F(KlWindowTest, EveryEventOfEveryChartReachesItsHandlerOnce) {
  for (SWindow *chart : std::vector<SWindow *>{m_view, Sub(1), Sub(4)}) {
    // The host's lists are emptied for each chart, so that the sizes of 1 below count this chart's
    // events alone.
    m_host->presses.clear();
    m_host->menus.clear();
    EventLButtonDown press(chart);
    press.pt = CPoint(300, 40);
    chart->FireEvent(press);
    ASSERT_EQ(m_host->presses.size(), 1u);
    EXPECT_EQ(m_host->presses[0].x, 300);
    EXPECT_TRUE(m_wnd->IsDragging());
    EventLButtonUp release(chart);
    chart->FireEvent(release);
    EXPECT_FALSE(m_wnd->IsDragging());

    // A toggle: a second delivery would switch the crosshair off again.
    EventLButtonDBClick dbl(chart);
    dbl.m_x = 300;
    dbl.m_y = chart->GetWindowRect().CenterPoint().y;
    chart->FireEvent(dbl);
    EXPECT_TRUE(m_wnd->IsCrosshairOn());
    chart->FireEvent(dbl);
    EXPECT_FALSE(m_wnd->IsCrosshairOn());

    EventCtxMenu menu(chart);
    menu.pt = CPoint(310, 50);
    chart->FireEvent(menu);
    ASSERT_EQ(m_host->menus.size(), 1u);
    EXPECT_EQ(m_host->menus[0].y, 50);
  }
  // A scroll of the bar list puts the drawings back on their bars.
  Load(Bars(300));
  // The anchor is copied before the scroll because the recomputation changes the segment's own
  // anchors. A changed x shows that it moved, and DrawingsOnTheirBars that it moved to the right
  // place.
  CDrawLine *segment = AddSegment(250, 260);
  const CDrawAnchor before = segment->GetAnchors()[0];
  m_view->ScrollToBar(100);
  EventScroll scroll(m_view);
  m_view->FireEvent(scroll);
  EXPECT_NE(segment->GetAnchors()[0].m_x, before.m_x);
  EXPECT_TRUE(DrawingsOnTheirBars());
}

TEST_F(KlWindowTest, WithoutAnOverlayElementTheCrosshairHandlersDeclineTheEvent) {
  // A layout with neither the crosshair overlay nor a drawing overlay. The two sub panes give the
  // same `idx` once as hexadecimal and once as decimal, and both must come out as MACD.
  Build(L"<klviewwnd name=\"spr_klview\" pos=\"0,0,-0,-0\">"
        L"<pane idealSize=\"200\"><klview name=\"kl_view\" pos=\"0,0,-0,-0\"/></pane>"
        L"<pane idealSize=\"100\"><kassistview name=\"ka_1\" idx=\"0x2\" pos=\"0,0,-0,-0\"/></pane>"
        L"<pane idealSize=\"100\"><kassistview name=\"ka_1\" idx=\"2\" pos=\"0,0,-0,-0\"/></pane>"
        L"</klviewwnd>");
  EXPECT_EQ(m_wnd->GetDrawView(), nullptr);
  EXPECT_EQ(m_wnd->GetDrawingOverlay(), nullptr);
  EXPECT_EQ(Sub(1)->GetIndicator(), kSubMacd);
  EXPECT_EQ(Sub(2)->GetIndicator(), kSubMacd);
  EventLButtonDBClick dbl(m_view);
  m_view->FireEvent(dbl);
  // A count of 0 means that no handler claimed the event, so the crosshair handlers must step
  // aside when there is nothing to show.
  EXPECT_EQ(dbl.handled, 0u);
  EventSwndMouseMove move(Sub(1));
  Sub(1)->FireEvent(move);
  EXPECT_EQ(move.handled, 0u);
}

TEST_F(KlWindowTest, MainIndicatorMenuStoresTheChosenCodeAndADismissalNothing) {
  // The menu's item ids and the stored codes differ: item 101 is stored as code 2 and item 103 as
  // code 4.
  AnswerMenus(101);  // BOLL
  ClickIn(Pane(0), L"btn_kl_index");
  ASSERT_EQ(m_menus.size(), 1u);
  EXPECT_EQ(m_menus[0], 104);
  EXPECT_EQ(m_view->GetMainIndicator(), 2);
  // An answer of 0 stands for a menu closed without a choice, and the code 2 from before has to
  // survive it.
  AnswerMenus(0);
  ClickIn(Pane(0), L"btn_kl_index");
  EXPECT_EQ(m_view->GetMainIndicator(), 2);
  AnswerMenus(103);  // VEZ全形量化
  ClickIn(Pane(0), L"btn_kl_index");
  EXPECT_EQ(m_view->GetMainIndicator(), 4);
}

TEST_F(KlWindowTest, AChosenMainIndicatorIsDrawnAndReadOutForTheLastVisibleBar) {
  Load(Bars(200));
  AnswerMenus(101);  // BOLL
  ClickIn(Pane(0), L"btn_kl_index");
  EXPECT_EQ(Text(m_wnd, L"txt_kl_name"), L"BOLL(26,2,2)");
  EXPECT_FALSE(m_view->m_series[5].empty());
  // With no crosshair on, the title bar reads out the last bar in view, so the expected value is
  // worked out afresh for the index first + count - 1.
  const int last = m_view->GetFirstVisibleIndex() + m_view->GetVisibleCount() - 1;
  BollValue boll;
  CalcBoll(Adapter()->GetBars(), 26, 26, 2, kMaSimple, kPriceClose, static_cast<uint32_t>(last), boll);
  EXPECT_EQ(Text(m_wnd, L"txt_kl_index2"), L"TOP " + FsFormat(m_wnd->GetPriceFormat().c_str(), boll.top));
}

TEST_F(KlWindowTest, SubIndicatorMenuSetsOnlyThePaneOfItsButton) {
  Load(Bars(50));
  // The window's own event is counted to show that a choice refreshes the chart once and a
  // dismissal not at all.
  m_wnd->GetEventSet()->subscribeEvent(EventKLView::EventID, &KlWindowTest::OnRefresh, this);
  AnswerMenus(110);  // PSY, behind the second "下一页"
  ClickIn(Pane(3), L"btn_vl_index");
  ASSERT_EQ(m_menus.size(), 1u);
  EXPECT_EQ(m_menus[0], 111);
  EXPECT_EQ(Sub(3)->GetIndicator(), kSubPsy);
  EXPECT_EQ(Sub(1)->GetIndicator(), kSubVol);
  EXPECT_EQ(Sub(2)->GetIndicator(), kSubMacd);
  EXPECT_EQ(Sub(4)->GetIndicator(), kSubRsi);
  EXPECT_EQ(m_refreshes, 1);
  AnswerMenus(0);
  ClickIn(Pane(3), L"btn_vl_index");
  EXPECT_EQ(Sub(3)->GetIndicator(), kSubPsy);
  EXPECT_EQ(m_refreshes, 1);
}

TEST_F(KlWindowTest, SubIndicatorButtonOutsideATitleBarOfAPaneOpensNoMenu) {
  // The button has the usual name but sits in a window nested inside another window of the pane,
  // so the click must not be taken for one on the pane's title bar.
  Build(L"<klviewwnd name=\"spr_klview\" pos=\"0,0,-0,-0\">"
        L"<pane idealSize=\"200\"><klview name=\"kl_view\" pos=\"0,0,-0,-0\"/></pane>"
        L"<pane idealSize=\"100\"><window pos=\"0,0,-0,-0\"><window pos=\"0,0,-0,@20\">"
        L"<button name=\"btn_vl_index\" pos=\"0,0,@20,@20\"/></window></window>"
        L"<kassistview name=\"ka_1\" idx=\"3\" pos=\"0,20,-0,-0\"/></pane>"
        L"</klviewwnd>");
  // The hook is set although no menu is expected: if one did open, it would be noted in m_menus
  // and turn the pane from KDJ to PSY.
  AnswerMenus(110);
  ClickIn(Pane(1), L"btn_vl_index");
  EXPECT_TRUE(m_menus.empty());
  EXPECT_EQ(Sub(1)->GetIndicator(), kSubKdj);
}

// Runs the window on 300 bars with real mouse input, so that hit testing and message routing take
// part. Crosshair() needs a layout that has the overlay.
class KlWindowMouseTest : public KlWindowTest {
 protected:
  // Where the crosshair's rules start.
  CPoint Crosshair() const {
    SWindow *overlay = m_wnd->GetDrawView();
    return CPoint(overlay->FindChildByName(L"hr_vert")->GetWindowRect().left,
                  overlay->FindChildByName(L"hr_hori")->GetWindowRect().top);
  }
  void SetUp() override {
    KlWindowTest::SetUp();
    m_wnd->SetContract(Info(), 1);
    Load(Bars(300));
    // Set after Load, because loading runs the visible-range pass, which puts in a range of its
    // own.
    m_view->SetPriceRange(4400, 3900);
  }
};

TEST_F(KlWindowMouseTest, DragScrollsByTheMovedPixelsAndEndsOnRelease) {
  const CPoint p = InPriceArea();
  const int start = m_view->GetScrollPos(FALSE);
  // There must be room to the left, or the scroll position would stop at 0 and the differences
  // below would not be exact.
  ASSERT_GT(start, 100);
  m_drive->MoveTo(p.x, p.y);
  m_drive->Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  ASSERT_EQ(m_host->presses.size(), 1u);
  EXPECT_EQ(m_host->presses[0].x, p.x);
  EXPECT_TRUE(m_wnd->IsDragging());
  // Dragging right brings in older bars, so the position falls by the pixels moved. Moving back 10
  // leaves it at start - 20, the net distance from the press.
  m_drive->MoveTo(p.x + 30, p.y, MK_LBUTTON);
  EXPECT_EQ(m_view->GetScrollPos(FALSE), start - 30);
  m_drive->MoveTo(p.x + 20, p.y, MK_LBUTTON);
  EXPECT_EQ(m_view->GetScrollPos(FALSE), start - 20);
  m_drive->Post(WM_LBUTTONUP, 0, MAKELPARAM(p.x + 20, p.y));
  EXPECT_FALSE(m_wnd->IsDragging());
  // The button is up now, so 40 more pixels must change nothing.
  m_drive->MoveTo(p.x + 60, p.y);
  EXPECT_EQ(m_view->GetScrollPos(FALSE), start - 20);
}

TEST_F(KlWindowMouseTest, OlderBarsAreAskedForOnceHoweverLongTheDragAtTheLeftEnd) {
  m_wnd->GetEventSet()->subscribeEvent(EventHorScrollBegin::EventID, &KlWindowTest::OnScrollBegin, this);
  m_wnd->SetCanRequestMore(true);  // as when the first page came
  DragToTheLeftEnd();
  EXPECT_EQ(m_view->GetScrollPos(FALSE), 0);
  // The event came several times but just one request went out, since OnScrollBegin withdrew the
  // permission at the first.
  EXPECT_GT(m_begins, 1);
  EXPECT_EQ(m_requests, 1);
  m_wnd->SetCanRequestMore(true);  // the older bars arrived
  const CPoint p = InPriceArea(10);
  m_drive->MoveTo(p.x, p.y);
  m_drive->Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  // The chart already stands at its left end, and a further pull to the right asks again now that
  // the permission is back.
  m_drive->MoveTo(p.x + 40, p.y, MK_LBUTTON);
  EXPECT_EQ(m_requests, 2);
}

TEST_F(KlWindowMouseTest, WheelZoomsTheViewByTwentyEitherWay) {
  const int scale = m_view->GetItemLocator()->GetScale();
  BOOL handled = FALSE;
  const CPoint p = InPriceArea();
  // The WORD cast keeps the negative delta in the high word, as a real wheel message has it.
  // `handled` starts as FALSE, so TRUE must come from the window.
  EXPECT_EQ(m_wnd->SSendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(p.x, p.y), &handled),
            0);
  EXPECT_TRUE(handled);
  EXPECT_EQ(m_view->GetItemLocator()->GetScale(), scale - 20);
  // Two notches up from scale - 20 end at scale + 20, which shows that both directions use the
  // same step.
  m_wnd->SSendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(p.x, p.y));
  m_wnd->SSendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(p.x, p.y));
  EXPECT_EQ(m_view->GetItemLocator()->GetScale(), scale + 20);
}

TEST_F(KlWindowMouseTest, DoubleClickSwitchesTheCrosshairWhichMovesWithoutScrolling) {
  SKDrawView *overlay = m_wnd->GetDrawView();
  const CPoint p = InPriceArea();
  m_drive->DoubleClickAt(p.x, p.y);
  ASSERT_TRUE(overlay->IsCrosshairOn());
  EXPECT_TRUE(m_wnd->IsCrosshairOn());
  // While the crosshair is on, the drawing overlay lets the mouse through; the state is turned
  // back when the crosshair goes off.
  EXPECT_TRUE(QxLine()->IsMsgTransparent());
  EXPECT_EQ(Crosshair(), p);
  CKlineBar bar;
  // The readouts are checked against the bar found under the cursor's x, not the last bar in view
  // that they show without a crosshair.
  const int index = m_view->ItemIndexAtX(p.x);
  ASSERT_TRUE(Adapter()->GetBar(index, bar));
  EXPECT_EQ(Text(overlay, L"txt_ddate"), bar.time.Format(L"%Y%m%d"));
  EXPECT_EQ(Text(m_wnd, L"txt_kl_name"), L"MA组合(5,10,20,40,60)");
  double ma5 = 0;  // drawn over the bar by the visible-range pass
  ASSERT_TRUE(CalcMa(Adapter()->GetBars(), 5, kMaSimple, kPriceClose, static_cast<uint32_t>(index), ma5));
  EXPECT_EQ(Text(m_wnd, L"txt_kl_index1"), L"MA5 " + FsFormat(m_wnd->GetPriceFormat().c_str(), ma5));

  // With the button held the crosshair moves and nothing scrolls; into a
  // sub pane it stays on.
  const int pos = m_view->GetScrollPos(FALSE);
  m_drive->Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  m_drive->MoveTo(p.x + 40, p.y + 5, MK_LBUTTON);
  EXPECT_EQ(m_view->GetScrollPos(FALSE), pos);
  EXPECT_EQ(Crosshair(), CPoint(p.x + 40, p.y + 5));
  m_drive->Post(WM_LBUTTONUP, 0, MAKELPARAM(p.x + 40, p.y + 5));
  const CPoint inSub = Sub(2)->GetWindowRect().CenterPoint();
  m_drive->MoveTo(inSub.x, inSub.y);
  EXPECT_TRUE(overlay->IsCrosshairOn());
  EXPECT_EQ(Crosshair(), inSub);

  // The second double click falls in a sub pane, so the switch has to work from any chart and not
  // just the one that turned it on. A cursor index of -1 means no bar.
  m_drive->DoubleClickAt(inSub.x, inSub.y);
  EXPECT_FALSE(overlay->IsCrosshairOn());
  EXPECT_FALSE(m_wnd->IsCrosshairOn());
  EXPECT_FALSE(QxLine()->IsMsgTransparent());
  EXPECT_EQ(m_wnd->GetCursorIndex(), -1);
}

TEST_F(KlWindowMouseTest, LeavingTheWindowSwitchesTheCrosshairOffAndEndsTheDrag) {
  const CPoint p = InPriceArea();
  m_drive->DoubleClickAt(p.x, p.y);
  // The press comes after the double click so that crosshair and drag are both on, and one leave
  // has to end both.
  m_drive->Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  ASSERT_TRUE(m_wnd->IsDragging());
  ASSERT_TRUE(QxLine()->IsMsgTransparent());
  // A leave while the cursor is still over the window changes nothing.
  m_wnd->SSendMessage(WM_MOUSELEAVE);
  EXPECT_TRUE(m_wnd->GetDrawView()->IsCrosshairOn());
  // Shrunk to the left half, the window no longer holds the cursor.
  m_wnd->Move(CRect(0, 0, p.x - 10, kHeight));
  m_wnd->SSendMessage(WM_MOUSELEAVE);
  EXPECT_FALSE(m_wnd->GetDrawView()->IsCrosshairOn());
  EXPECT_FALSE(m_wnd->IsCrosshairOn());
  EXPECT_FALSE(m_wnd->IsDragging());
  EXPECT_FALSE(QxLine()->IsMsgTransparent());
  EXPECT_EQ(m_wnd->GetCursorIndex(), -1);
  EXPECT_FALSE(m_wnd->GetDrawView()->FindChildByName(L"wd_detail")->IsVisible(FALSE));
}

TEST_F(KlWindowMouseTest, RightClickIsPassedOnOnlyWhileTheCrosshairIsOff) {
  const CPoint p = InPriceArea();
  m_drive->RightClickAt(p.x, p.y);
  ASSERT_EQ(m_host->menus.size(), 1u);
  EXPECT_EQ(CPoint(m_host->menus[0]), p);
  // From here the crosshair is on, and right clicks on the price view and on a sub pane must both
  // leave the count at 1.
  m_drive->DoubleClickAt(p.x, p.y);
  m_drive->RightClickAt(p.x, p.y);
  const CPoint inSub = Sub(1)->GetWindowRect().CenterPoint();
  m_drive->RightClickAt(inSub.x, inSub.y);
  EXPECT_EQ(m_host->menus.size(), 1u);
}

TEST_F(KlWindowMouseTest, ResizePutsTheOverlayRightOfTheAxisAndRecomputesTheDrawings) {
  AddSegment(280, 299);
  // The overlay keeps its left edge at 75 and takes the new right and bottom edges. The drawings
  // hold pixel positions, so they need recomputing for the new size.
  m_wnd->Move(CRect(0, 0, 600, 500));
  EXPECT_EQ(m_wnd->GetDrawView()->GetWindowRect(), CRect(75, 0, 600, 500));
  EXPECT_TRUE(DrawingsOnTheirBars());
}

TEST_F(KlWindowMouseTest, AfterZoomAndScrollEveryDrawingSitsOnItsBarsAgain) {
  AddSegment(250, 290);
  AddSegment(285, 299);
  const CPoint p = InPriceArea();
  const int32_t x = QxLine()->GetDrawings()[0]->GetAnchors()[0].m_x;
  // Two notches up and one down leave a net step, so the bars end up wider than at the start and
  // the anchor's x has to differ.
  for (int delta : {120, 120, -120}) {
    m_drive->Wheel(p.x, p.y, delta);
    EXPECT_TRUE(DrawingsOnTheirBars()) << delta;
  }
  EXPECT_NE(QxLine()->GetDrawings()[0]->GetAnchors()[0].m_x, x);
  m_drive->Drag(p.x, p.y, p.x + 200, p.y);
  EXPECT_TRUE(DrawingsOnTheirBars());
}

}  // namespace
