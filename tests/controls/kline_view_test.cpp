// The K-line price area off screen inside a K-line window: items across
// from the label strip, scroll range, zoom, resize, data-set notifications,
// item reuse, hit tests, events, selection and keys, and what the kit asks
// of it (dialog code, cursor, tooltip, scale, language and colour).
#include "kline_view_fixture.h"
#include "soui/SScreen.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using SOUI::CPoint;
using SOUI::CRect;

// LastVisible and CentreOf read the view as it stands at the call, so a result kept across a
// scroll, zoom or rebuild no longer matches. LastVisible counts a bar that is cut by the right
// edge as visible, which several tests rely on for their numbers.
class KlineViewTest : public KlineViewFixture {
 protected:
  // The last visible bar.
  int LastVisible() const { return m_view->GetFirstVisibleIndex() + m_view->GetVisibleCount() - 1; }
  // A point in the middle of bar `index`'s item.
  CPoint CentreOf(int index) const { return m_view->GetItemRect(index).CenterPoint(); }
};

// Pins the layout formula the other tests build on: a bar's left edge is the client's left, plus
// the 75 pixel strip, plus index times pitch, minus the scroll position. At position 5600, bar 940
// would start at 75 + 5640 - 5600 = 115. Opens are 4000 plus the index, so each candle also proves
// which bar it was filled from.
TEST_F(KlineViewTest, BarsStandInARowRightOfTheLabelStrip) {
  BuildWindow();
  Load(MakeBars(1000));
  ASSERT_EQ(Pitch(), 6);  // 6dp without divider at scale 100
  const CRect c = Client();
  ASSERT_GT(m_view->GetVisibleCount(), 60);
  EXPECT_EQ(LastVisible(), 999);  // loading shows the newest bars
  for (int i : VisibleBars()) {
    const CRect rc = m_view->GetItemByIndex(i)->GetItemRect();
    EXPECT_EQ(rc, CRect(c.left + 75 + i * 6 - Pos(), c.top, c.left + 75 + i * 6 - Pos() + 6, c.bottom)) << i;
    EXPECT_EQ(CandleOf(i)->GetOpen(), 4000 + i);
    EXPECT_EQ(CandleOf(i)->GetLow(), 4000 + i - 5);
  }
  // The newest bar ends at the right edge of the view.
  EXPECT_LE(m_view->GetItemRect(999).right, c.right);
  // The end of the scroll range may leave up to 2 pixels free right of the newest bar. With 1000
  // bars of 6 pixels in a 400 pixel plot, this and the check before it allow positions 5600 to
  // 5602.
  EXPECT_GE(m_view->GetItemRect(999).right, c.right - 2);
}

// Each row sets the width in the view, in the item template, in both or in neither. The expected
// pitch is the bar width plus the divider, so the last row gives 8 + 2 = 10.
TEST_F(KlineViewTest, TheBarWidthIsItemWidthElseTheTemplatesDefWidth) {
  const struct {
    const wchar_t *view;
    const wchar_t *tpl;
    int pitch;
  } cases[] = {
      {L"", L"", 6},                                   // "defWidth" defaults to 6dp
      {L"", L"defWidth=\"4dp\"", 4},
      {L"ItemWidth=\"8\"", L"defWidth=\"4dp\"", 8},  // names match in any case
      {L"itemwidth=\"8\" DIVIDERSIZE=\"2\"", L"", 10},
  };
  for (const auto &c : cases) {
    BuildWindow(c.view, c.tpl);
    EXPECT_EQ(Pitch(), c.pitch) << c.view << " " << c.tpl;
    // BuildWindow runs again for the next row, so the reference to this row's adapter is given
    // back and the pointer cleared first. The pointer stays null after the last row.
    m_adapter->Release();
    m_adapter = nullptr;
  }
}

// The template fills each bar with green, so a pixel tells bar, divider and strip apart. Pixel
// values are in COLORREF order, with red in the low byte: 0x0000FF is red.
TEST_F(KlineViewTest, BarsPaintInThePlotAreaOnlyAndDividersStayEmpty) {
  BuildWindow(L"dividerSize=\"2\"", L"", L"<window pos=\"0,0,-0,-0\" colorBkgnd=\"#00FF00\"/>");
  Load(MakeBars(1000));
  m_view->ScrollToBar(500);
  // The pitch is 8 here, so bar 500 starts at 4000 and the position becomes 4003. Its 6 pixels
  // then run from 72 to 78 right of the client's left edge, across the strip's end at 75, as the
  // two assertions below require.
  m_view->ScrollBy(-3);  // bar 500 starts a pixel under the strip
  Paint();
  KitDriver driver(m_host.get());
  const int y = Client().top + 20;
  const CRect first = m_view->GetItemRect(m_view->GetFirstVisibleIndex());
  ASSERT_LT(first.left, Client().left + 75);
  ASSERT_GT(first.right, Client().left + 76);
  EXPECT_EQ(driver.Pixel(first.left, y), 0x000000u);  // cut at the strip
  EXPECT_EQ(driver.Pixel(Client().left + 76, y), 0x00FF00u);
  EXPECT_EQ(driver.Pixel(Client().left + 75, y), 0x0000FFu);  // the strip's red edge
  const CRect bar = m_view->GetItemRect(510);
  EXPECT_EQ(driver.Pixel(bar.left, y), 0x00FF00u);
  EXPECT_EQ(driver.Pixel(bar.right - 1, Client().bottom - 1), 0x00FF00u);
  EXPECT_EQ(driver.Pixel(bar.right, y), 0x000000u);  // the divider
  EXPECT_EQ(driver.Pixel(bar.right + 1, y), 0x000000u);
}

// One window serves all rows, so the position carries over from row to row. The first three rows
// stay at 0 because SetBars with a notification does not scroll to the newest bars the way Load
// does.
TEST_F(KlineViewTest, TheScrollRangeCoversTheBarsOrOnlyTheView) {
  BuildWindow();
  const int view = Client().Width() - 75;
  ASSERT_EQ(view, 400);
  const struct {
    int bars;
    int scrollTo;  // bar to scroll to first, -1 for none
    int max, pos;
  } cases[] = {
      {10, -1, view - 1, 0},             // all bars fit: nothing to scroll
      {66, -1, view - 1, 0},             // 66 x 6 = 396
      {1000, -1, 6000 + 1, 0},           // total + 1
      {100, 1000, 600 + 1, 600 + 1 - view},  // the position is clamped to max - page
  };
  // The last row loads 1000 bars, which puts the position far beyond what 100 bars allow.
  // Shrinking to 100 gives a maximum of 601, and the position is pulled back to 601 - 400 = 201.
  for (const auto &c : cases) {
    if (c.scrollTo >= 0) Load(MakeBars(c.scrollTo));
    m_adapter->SetBars(MakeBars(c.bars));
    m_adapter->notifyDataSetChanged();
    const SOUI::SScrollInfo &si = m_view->GetScrollInfo(FALSE);
    EXPECT_EQ(si.nMin, 0) << c.bars;
    EXPECT_EQ(si.nMax, c.max) << c.bars;
    EXPECT_EQ(static_cast<int>(si.nPage), view) << c.bars;
    EXPECT_EQ(si.nPos, c.pos) << c.bars;
  }
}

// The view works from what it read at the last notification, and a paint alone does not make it
// read the adapter again. Raising every open by 1000 makes old and new content of the same bar
// distinguishable.
TEST_F(KlineViewTest, NewBarsShowOnlyOnceTheObserversAreTold) {
  BuildWindow();
  Load(MakeBars(100));
  std::vector<CKlineBar> moved = MakeBars(120);
  for (CKlineBar &bar : moved) bar.open += 1000;
  m_adapter->SetBars(moved);
  // Without this paint the test would not show that painting keeps the old bars: bar 99 still
  // opens at 4099 and the range is still that of 100 bars.
  Paint();
  EXPECT_EQ(CandleOf(99)->GetOpen(), 4099);
  EXPECT_EQ(m_view->GetScrollInfo(FALSE).nMax, 100 * 6 + 1);
  m_adapter->notifyDataSetChanged();
  // Bar 99 spans 594 to 600 in scroll units, so it is in view whether the position stays near 200
  // or moves to the new end near 320. CandleOf needs the bar to have an item.
  EXPECT_EQ(CandleOf(99)->GetOpen(), 5099);
  EXPECT_EQ(m_view->GetScrollInfo(FALSE).nMax, 120 * 6 + 1);
}

// Follows one item panel through reuse. The same column pointer and a child count of 1 show that
// the template is not built again, while the candle's values must be those of the bar now shown.
TEST_F(KlineViewTest, AReusedItemIsBuiltOnceAndGetsEachBarItShows) {
  BuildWindow();
  Load(MakeBars(1000));
  SOUI::SItemPanel *item = m_view->GetItemByIndex(LastVisible());
  SOUI::SWindow *column = item->FindChildByName(L"col1");
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(item->GetChildrenCount(), 1u);
  // Two pages older: every item leaves and comes back for other bars.
  for (int page = 1; page <= 2; ++page) {
    // 400 pixels is the full plot width, so the item that held the newest bar has to leave the
    // view and can come back only for an older bar.
    m_view->ScrollBy(400);
    bool found = false;
    for (int i : VisibleBars()) {
      // The search goes by panel address, since the index the panel stands for changes with each
      // page. For bar 932 the checks expect open 4932, close 4935, high 4937 and low 4927.
      if (m_view->GetItemByIndex(i) != item) continue;
      found = true;
      EXPECT_EQ(item->FindChildByName(L"col1"), column);
      EXPECT_EQ(item->GetChildrenCount(), 1u);
      const SOUI::SKlineCtl *candle = CandleOf(i);
      EXPECT_EQ(candle->GetOpen(), 4000 + i);
      EXPECT_EQ(candle->GetClose(), 4000 + i + (i % 2 == 0 ? 3 : -3));
      EXPECT_EQ(candle->GetHigh(), 4005 + i);
      EXPECT_EQ(candle->GetLow(), 3995 + i);
    }
    EXPECT_TRUE(found) << "page " << page;
  }
}

// The zoom is held between two limits. The 6dp bar is 42 pixels wide at scale 700, and at scale 20
// its 1.2 pixels become 1, so a bar keeps at least one pixel.
TEST_F(KlineViewTest, WheelNotchesZoomBetweenScale20And700) {
  BuildWindow();
  Load(MakeBars(1000));
  KitDriver driver(m_host.get());
  const CPoint at = CentreOf(990);
  for (int notch = 0; notch < 30; ++notch) driver.Wheel(at.x, at.y, 120);
  EXPECT_EQ(m_view->GetItemLocator()->GetScale(), 700);
  EXPECT_EQ(Pitch(), 42);
  // One notch beyond the limit must change neither the scale nor the pitch.
  driver.Wheel(at.x, at.y, 120);
  EXPECT_EQ(m_view->GetItemLocator()->GetScale(), 700);
  EXPECT_EQ(Pitch(), 42);
  for (int notch = 0; notch < 40; ++notch) driver.Wheel(at.x, at.y, -120);
  EXPECT_EQ(m_view->GetItemLocator()->GetScale(), 20);
  EXPECT_EQ(Pitch(), 1);
  BOOL handled = FALSE;
  // Sent straight to the view to read the handled flag: a notch counts as handled even at the
  // lowest scale, where it changes nothing.
  m_view->SSendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), MAKELPARAM(at.x, at.y), &handled);
  EXPECT_TRUE(handled);
}

// With the newest bar in view the right end is the anchor. The steps take the scale from 100 up to
// 140 and down to 80, so both directions and a scale below the start are covered.
TEST_F(KlineViewTest, ZoomWithTheNewestBarInViewStaysOnTheNewestBars) {
  BuildWindow();
  Load(MakeBars(1000));
  for (int step : {20, 20, -20, -20, -20}) {
    m_view->Zoom(step);
    EXPECT_EQ(LastVisible(), 999) << step;
    EXPECT_TRUE(m_view->IsLastBarVisible());
  }
}

// Away from the newest bars the left edge is the anchor: the first bar stays first and the share
// of it hidden under the strip is kept, not the number of hidden pixels.
TEST_F(KlineViewTest, ZoomElsewhereKeepsTheFirstBarsHiddenFraction) {
  BuildWindow();
  Load(MakeBars(1000));
  m_view->ScrollToBar(400);
  m_view->ScrollBy(-3);  // half of bar 400 hides under the strip
  // Bar 400 starts at 400 x 6 = 2400, so 3 of its 6 pixels are hidden and the share to keep is one
  // half.
  ASSERT_EQ(Pos(), 2403);
  ASSERT_EQ(m_view->GetFirstVisibleIndex(), 400);
  const struct {
    int pitch;
  } steps[] = {{7}, {8}, {10}};  // scales 120, 140, 160
  // Widths round to whole pixels: 7.2 to 7, 8.4 to 8 and 9.6 to 10. The steps build on each other,
  // so an error in the kept share would add up.
  for (const auto &s : steps) {
    m_view->Zoom(20);
    ASSERT_EQ(Pitch(), s.pitch);
    EXPECT_EQ(m_view->GetFirstVisibleIndex(), 400) << s.pitch;
    // The hidden half is cut to whole pixels: 2803, 3204 and 4005. The middle value matters: 3 of
    // 7 pixels scaled to 8 would round to 3, not 4, so the share must not simply be taken again
    // from the cut pixel count.
    EXPECT_EQ(Pos(), 400 * s.pitch + s.pitch / 2) << s.pitch;
  }
}

TEST_F(KlineViewTest, ResizingShowsTheNewestBars) {
  BuildWindow();
  Load(MakeBars(1000));
  // Starting far from the end makes the check meaningful, since the newest bars can be in view
  // afterwards only because the resize moved there.
  m_view->ScrollToBar(100);
  ASSERT_EQ(m_view->GetFirstVisibleIndex(), 100);
  m_host->MoveWindow(0, 0, kWidth + 100, kHeight);
  m_host->UpdateChildrenPosition();
  Paint();
  EXPECT_EQ(Client().Width(), kWidth + 100);
  EXPECT_EQ(LastVisible(), 999);
  EXPECT_TRUE(m_view->IsLastBarVisible());
}

// An invalidation is deferred, unlike a change, which rebuilds at once. Several of them before a
// paint cost one rebuild.
TEST_F(KlineViewTest, InvalidationsRebuildOnceAtTheNextPaint) {
  BuildWindow();
  Load(MakeBars(1000));
  const int fills = m_adapter->fills;
  const int refreshes = m_refreshes;
  for (int i = 0; i < 3; ++i) m_adapter->notifyDataSetInvalidated();
  EXPECT_EQ(m_adapter->fills, fills);
  EXPECT_EQ(m_refreshes, refreshes);
  Paint();
  // A rebuild fills each visible item once, so the count grows by exactly the visible count,
  // although three invalidations came in. The second paint below adds nothing, because the pending
  // rebuild is done.
  EXPECT_EQ(m_adapter->fills, fills + m_view->GetVisibleCount());
  EXPECT_EQ(m_refreshes, refreshes + 1);
  Paint();
  EXPECT_EQ(m_adapter->fills, fills + m_view->GetVisibleCount());
}

// No paint is needed between the notification and the checks. A selection whose index still exists
// is kept by index.
TEST_F(KlineViewTest, AChangeRebuildsAtOnceAndDropsASelectionPastTheBars) {
  BuildWindow();
  Load(MakeBars(1000));
  m_view->SetSel(5, FALSE);
  int fills = m_adapter->fills;
  int refreshes = m_refreshes;
  m_adapter->SetBars(MakeBars(1001));
  m_adapter->notifyDataSetChanged();
  EXPECT_EQ(m_view->GetSel(), 5);
  EXPECT_EQ(m_adapter->fills, fills + m_view->GetVisibleCount());
  EXPECT_EQ(m_refreshes, refreshes + 1);
  // With 990 bars the last valid index is 989, so the selected index 990 is the first one out of
  // range and the selection falls back to -1.
  m_view->SetSel(990, FALSE);
  m_adapter->SetBars(MakeBars(990));
  m_adapter->notifyDataSetChanged();
  EXPECT_EQ(m_view->GetSel(), -1);
}

// Bounds the number of item panels by the largest number of bars in sight at one time. Collecting
// panel addresses over the whole run shows whether scrolling reuses panels or keeps making new
// ones.
TEST_F(KlineViewTest, ScrollingEndToEndMakesNoItemBeyondTheBarsInSight) {
  BuildWindow();
  Load(MakeBars(5000));
  std::set<SOUI::SItemPanel *> panels;
  int most = 0;
  // Has to run after every move, because both the largest visible count and the set of panels are
  // gathered from the current view. The bound can differ by one with the position, as bars may be
  // cut at both edges.
  auto note = [&] {
    most = std::max(most, m_view->GetVisibleCount());
    for (int i : VisibleBars()) panels.insert(m_view->GetItemByIndex(i));
  };
  note();
  // Each distance runs from the newest bar to the oldest. The loop ends because positive distances
  // go to older bars until bar 0 is the first visible one.
  for (int dx : {37, 400, 1000}) {  // part of a page, a page, several pages
    while (m_view->GetFirstVisibleIndex() > 0) {
      m_view->ScrollBy(dx);
      note();
    }
    // 5000 is one past the last index and brings the view back to its end, so the next distance
    // again crosses all bars.
    m_view->ScrollToBar(5000);
    note();
  }
  EXPECT_EQ(m_view->GetFirstVisibleIndex() + m_view->GetVisibleCount(), 5000);
  EXPECT_LE(static_cast<int>(panels.size()), most);
}

// HitTest takes an item's rectangle as half open, without its right and bottom edges, while the
// column lookups by x include the right edge. The bars are 6 pixels wide and 2 apart, so left + 6
// and left + 7 are the gap and left + 8 is the next bar.
TEST_F(KlineViewTest, HitTestsFindItemsAndGaps) {
  BuildWindow(L"dividerSize=\"2\"");
  Load(MakeBars(1000));
  ASSERT_EQ(Pitch(), 8);
  const CRect rc = m_view->GetItemRect(990);
  const struct {
    CPoint pt;
    int index;  // -1: no item
    CPoint relative;
  } cases[] = {
      {CPoint(rc.left, rc.top), 990, CPoint(0, 0)},
      {CPoint(rc.left + 5, rc.bottom - 1), 990, CPoint(5, rc.Height() - 1)},
      {CPoint(rc.right, rc.top + 10), -1, CPoint()},      // right edge: the divider
      {CPoint(rc.right + 1, rc.top + 10), -1, CPoint()},  // divider gap
      {CPoint(rc.left + 8, rc.top + 10), 991, CPoint(0, 10)},
      {CPoint(rc.left, rc.bottom), -1, CPoint()},  // below the items
      {CPoint(10, rc.top + 10), -1, CPoint()},     // in the strip
  };
  for (const auto &c : cases) {
    CPoint pt = c.pt;
    SOUI::SItemPanel *item = m_view->HitTest(pt);
    EXPECT_EQ(item, c.index < 0 ? nullptr : m_view->GetItemByIndex(c.index)) << c.pt.x << "," << c.pt.y;
    // The point is in and out: a hit rewrites it relative to the item, and a miss must leave it as
    // it was. The copy made above keeps the table's own point for the comparison.
    EXPECT_EQ(pt, c.index < 0 ? c.pt : c.relative) << c.pt.x << "," << c.pt.y;
  }
  // Columns count both edges.
  EXPECT_EQ(m_view->ItemIndexAtX(rc.left), 990);
  // The same x gives no item in HitTest above. Callers that switch between the two lookups get
  // different answers on this one column.
  EXPECT_EQ(m_view->ItemIndexAtX(rc.right), 990);
  EXPECT_EQ(m_view->ItemIndexAtX(rc.right + 1), -1);
  EXPECT_EQ(m_view->ItemAtX(rc.right), m_view->GetItemByIndex(990));
  EXPECT_EQ(m_view->ItemAtX(rc.right + 1), nullptr);
}

// At a pitch of 1 the right edge of one bar is the left edge of the next, so with both edges
// counted a column belongs to two bars, and the older one wins.
TEST_F(KlineViewTest, OnePixelItemsAreHitFromTheColumnRightOfThem) {
  BuildWindow();
  Load(MakeBars(1000));
  // Four steps of 20 take the scale from 100 to its lower limit of 20, where the pitch is 1.
  for (int i = 0; i < 4; ++i) m_view->Zoom(-20);
  ASSERT_EQ(Pitch(), 1);
  const CRect rc = m_view->GetItemRect(990);
  CPoint pt(rc.left + 1, rc.top + 50);
  EXPECT_EQ(m_view->HitTest(pt), m_view->GetItemByIndex(990));
  EXPECT_EQ(pt, CPoint(rc.left + 1, rc.top + 50));  // left as it was
  pt = CPoint(rc.left, rc.top + 50);
  // The column at bar 990's left is also the right edge of bar 989, so bar 989 is found.
  EXPECT_EQ(m_view->HitTest(pt), m_view->GetItemByIndex(989));
}

// The ids are written as numbers, so giving one of these events another id fails here, even if the
// code that uses the event class still compiles.
TEST_F(KlineViewTest, DeclaresItsSixEvents) {
  BuildWindow();
  for (DWORD id : {15100u, 15101u, 10004u, 9002u, 10000002u, 10000003u})
    EXPECT_TRUE(m_view->GetEventSet()->isEventPresent(id)) << id;
}

TEST_F(KlineViewTest, ADoubleClickFiresItsEventAndReachesNoItem) {
  BuildWindow();
  Load(MakeBars(1000));
  std::vector<CPoint> clicks;
  struct Recorder {
    std::vector<CPoint> *clicks;
    bool On(EventLButtonDBClick *e) {
      clicks->push_back(CPoint(e->m_x, e->m_y));
      return false;
    }
  } recorder{&clicks};
  m_view->GetEventSet()->subscribeEvent(EventLButtonDBClick::EventID, &Recorder::On, &recorder);
  KitDriver driver(m_host.get());
  const CPoint at = CentreOf(995);
  driver.MoveTo(at.x, at.y);
  // Empties the driver's list of what the move above produced, so the list read after the double
  // click holds nothing else.
  driver.TakeEvents();
  driver.Post(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], at);
  const std::vector<std::wstring> events = driver.TakeEvents();
  // Comparing the whole list, and not searching in it, is what shows that no bar item reported the
  // click as well.
  EXPECT_EQ(events, std::vector<std::wstring>{L"on_mouse_lbutton_dbclick kl_view"});
}

// Two moves must give exactly two entries, so a second report of the same move would fail. The
// points are expected unchanged, in the coordinates the driver was given.
TEST_F(KlineViewTest, AMouseMoveIsReportedOnceWithItsPoint) {
  BuildWindow();
  Load(MakeBars(1000));
  struct Recorder {
    std::vector<CPoint> moves;
    bool On(SOUI::EventSwndMouseMove *e) {
      moves.push_back(CPoint(e->pt));
      return false;
    }
  } recorder;
  m_view->GetEventSet()->subscribeEvent(SOUI::EventSwndMouseMove::EventID, &Recorder::On, &recorder);
  KitDriver driver(m_host.get());
  driver.MoveTo(200, 100);
  driver.MoveTo(210, 120);
  EXPECT_EQ(recorder.moves, (std::vector<CPoint>{CPoint(200, 100), CPoint(210, 120)}));
}

// Both handlers write to one log, which keeps the order of presses and releases relative to each
// other. Separate lists would lose it.
struct ButtonRecorder {
  std::vector<std::wstring> log;
  bool OnDown(SOUI::EventLButtonDown *e) {
    log.push_back(L"down " + std::to_wstring(e->pt.x));
    return false;
  }
  bool OnUp(SOUI::EventLButtonUp *e) {
    log.push_back(L"up " + std::to_wstring(e->pt.x));
    return false;
  }
};

// Hover follows presses here and not moves: a press makes the bar under it the hover item and
// takes the state from the one before, and leaving the view clears it.
TEST_F(KlineViewTest, PressesReachTheViewThenTheBarUnderThem) {
  BuildWindow();
  Load(MakeBars(1000));
  ButtonRecorder recorder;
  m_view->GetEventSet()->subscribeEvent(SOUI::EventLButtonDown::EventID, &ButtonRecorder::OnDown, &recorder);
  m_view->GetEventSet()->subscribeEvent(SOUI::EventLButtonUp::EventID, &ButtonRecorder::OnUp, &recorder);
  KitDriver driver(m_host.get());
  // Looks the item up by index at each call, because the panel that stands for a bar can change
  // when the view rebuilds.
  auto hovered = [&](int index) { return (m_view->GetItemByIndex(index)->GetState() & SOUI::WndState_Hover) != 0; };
  const CPoint a = CentreOf(995), b = CentreOf(990);
  driver.MoveTo(a.x, a.y);
  EXPECT_FALSE(hovered(995));  // moves are not passed to the bars
  driver.ClickAt(a);
  EXPECT_TRUE(hovered(995));
  driver.ClickAt(b);
  EXPECT_FALSE(hovered(995));
  EXPECT_TRUE(hovered(990));
  // The candle took the mouse on the press; the release still ends the
  // view's own press, so the K-line window's drag ends too.
  EXPECT_EQ(recorder.log, (std::vector<std::wstring>{L"down " + std::to_wstring(a.x), L"up " + std::to_wstring(a.x),
                                                      L"down " + std::to_wstring(b.x), L"up " + std::to_wstring(b.x)}));
  // A press takes the capture, so after two full clicks nothing may still hold it; otherwise later
  // mouse input would keep going to that window.
  EXPECT_EQ(m_host->GetCapture(), nullptr);
  const CPoint c = CentreOf(985);
  driver.Post(WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(c.x, c.y));  // the middle button too
  driver.Post(WM_MBUTTONUP, 0, MAKELPARAM(c.x, c.y));
  EXPECT_TRUE(hovered(985));
  EXPECT_FALSE(hovered(990));
  m_view->SSendMessage(WM_MOUSELEAVE);
  EXPECT_FALSE(hovered(985));
}

// The checks inside the handler apply to every report the view makes, including those from
// ScrollToBar: horizontal, with the thumb-track code.
struct ScrollRecorder {
  std::vector<int> positions;
  bool On(SOUI::EventScroll *e) {
    positions.push_back(e->nPos);
    EXPECT_FALSE(e->bVertical);
    EXPECT_EQ(e->nSbCode, SB_THUMBTRACK);
    return false;
  }
};

// OnScroll returns whether the position moved, and it rebuilds only in that case. The event is
// fired either way.
TEST_F(KlineViewTest, AScrollRebuildsThenReportsEvenWhenItDoesNotMove) {
  BuildWindow();
  Load(MakeBars(1000));
  ScrollRecorder recorder;
  m_view->GetEventSet()->subscribeEvent(SOUI::EventScroll::EventID, &ScrollRecorder::On, &recorder);
  const int pos = Pos();
  const int first = m_view->GetFirstVisibleIndex();
  const int refreshes = m_refreshes;
  // 60 pixels are ten bars at a pitch of 6, so the first visible bar goes back by exactly ten.
  EXPECT_TRUE(m_view->OnScroll(FALSE, SB_THUMBTRACK, pos - 60));
  EXPECT_EQ(Pos(), pos - 60);
  EXPECT_EQ(m_view->GetFirstVisibleIndex(), first - 10);
  EXPECT_EQ(m_refreshes, refreshes + 1);
  EXPECT_FALSE(m_view->OnScroll(FALSE, SB_THUMBTRACK, pos - 60));
  EXPECT_EQ(m_refreshes, refreshes + 1);  // nothing rebuilt
  m_view->ScrollToBar(0);
  // The position stays at 0 and the call returns false, yet the event carries the -50 that was
  // asked for. A listener that needs the real position has to ask the view.
  EXPECT_FALSE(m_view->OnScroll(FALSE, SB_THUMBTRACK, -50));  // already at the oldest bar
  // Each reports the position as it was asked for.
  EXPECT_EQ(recorder.positions, (std::vector<int>{pos - 60, pos - 60, 0, -50}));
}

// Distances are in pixels and bars are 6 wide, so 12 goes back two bars and -6 comes forward one.
// ScrollToBar puts its bar flush with the strip, unless the range ends first, as it does for index
// 1000.
TEST_F(KlineViewTest, ScrollByAndScrollToBarMoveToTheBarsAsked) {
  BuildWindow();
  Load(MakeBars(1000));
  const int first = m_view->GetFirstVisibleIndex();
  m_view->ScrollBy(12);  // positive: older bars
  EXPECT_EQ(m_view->GetFirstVisibleIndex(), first - 2);
  m_view->ScrollBy(-6);
  EXPECT_EQ(m_view->GetFirstVisibleIndex(), first - 1);
  m_view->ScrollToBar(300);
  EXPECT_EQ(m_view->GetFirstVisibleIndex(), 300);
  EXPECT_EQ(m_view->GetItemRect(300).left, Client().left + 75);
  m_view->ScrollToBar(1000);
  EXPECT_EQ(LastVisible(), 999);
}

// Bars put in front shift every index by their number, so old index 0 becomes 200. The caller
// brings the old bar back to the left edge itself by scrolling to the number of bars it added.
TEST_F(KlineViewTest, PrependedBarsKeepTheOldFirstBarAtTheLeftEdge) {
  BuildWindow();
  Load(MakeBars(1000, 200));
  m_view->ScrollToBar(0);
  // The second argument of MakeBars offsets the series, so this is the time of the bar that was
  // first before the change. Comparing times proves it is the same bar and not just the same
  // index.
  const CTime oldFirst = MakeBars(1, 200)[0].time;
  m_adapter->SetBars(MakeBars(1200));  // 200 older bars in front
  m_adapter->notifyDataSetChanged();
  m_view->ScrollToBar(200);
  EXPECT_EQ(m_view->GetFirstVisibleIndex(), 200);
  EXPECT_EQ(m_view->GetItemRect(200).left, Client().left + 75);
  int index = 200;
  EXPECT_EQ(m_view->GetBarTime(index), oldFirst);
}

// Stands for a listener that may veto: `cancel` is copied into each changing event, and the log
// shows whether a changed event followed. An old index of -1 means there was no selection.
struct SelectionRecorder {
  std::vector<std::wstring> log;
  bool cancel = false;
  bool OnChanging(SOUI::EventLVSelChanging *e) {
    log.push_back(L"changing " + std::to_wstring(e->iOldSel) + L">" + std::to_wstring(e->iNewSel));
    e->bCancel = cancel;
    return false;
  }
  bool OnChanged(SOUI::EventLVSelChanged *e) {
    log.push_back(L"changed " + std::to_wstring(e->iOldSel) + L">" + std::to_wstring(e->iNewSel));
    return false;
  }
};

TEST_F(KlineViewTest, SelectingNotifiesBeforeAndAfterAndCanBeCancelled) {
  BuildWindow();
  Load(MakeBars(1000));
  SelectionRecorder recorder;
  m_view->GetEventSet()->subscribeEvent(SOUI::EventLVSelChanging::EventID, &SelectionRecorder::OnChanging, &recorder);
  m_view->GetEventSet()->subscribeEvent(SOUI::EventLVSelChanged::EventID, &SelectionRecorder::OnChanged, &recorder);
  m_view->SetSel(990, TRUE);
  EXPECT_EQ(m_view->GetSel(), 990);
  EXPECT_TRUE(m_view->GetItemByIndex(990)->GetState() & SOUI::WndState_Check);
  recorder.cancel = true;
  // The veto comes between the two events, so the log gets the changing entry for 991 but no
  // changed entry, and bar 990 stays selected.
  m_view->SetSel(991, TRUE);
  EXPECT_EQ(m_view->GetSel(), 990);
  recorder.cancel = false;
  m_view->SetSel(1000, TRUE);  // past the bars: ignored
  // No entry is logged, but the selection and the check state of both items must still move.
  // Without notification there is no chance to cancel either.
  m_view->SetSel(992, FALSE);  // without notification
  EXPECT_EQ(recorder.log, (std::vector<std::wstring>{L"changing -1>990", L"changed -1>990", L"changing 990>991"}));
  EXPECT_FALSE(m_view->GetItemByIndex(990)->GetState() & SOUI::WndState_Check);
  EXPECT_TRUE(m_view->GetItemByIndex(992)->GetState() & SOUI::WndState_Check);
  // A click on another bar selects it with notification.
  recorder.log.clear();
  KitDriver driver(m_host.get());
  driver.ClickAt(CentreOf(995));
  EXPECT_EQ(m_view->GetSel(), 995);
  EXPECT_EQ(recorder.log, (std::vector<std::wstring>{L"changing 992>995", L"changed 992>995"}));
}

// Setting the selection does not scroll, while the arrow keys scroll just far enough to show the
// newly selected bar in full.
TEST_F(KlineViewTest, UpAndDownMoveTheSelectionAndKeepItInView) {
  BuildWindow();
  Load(MakeBars(1000));
  KitDriver driver(m_host.get());
  m_view->SetFocus();
  m_view->ScrollToBar(500);
  // From position 3000 the 400 pixel plot ends at 3400, so the last visible bar is 566, cut after
  // 4 of its 6 pixels.
  const int last = LastVisible();
  m_view->SetSel(last, FALSE);
  driver.Key(VK_DOWN);
  EXPECT_EQ(m_view->GetSel(), last + 1);
  // Bar 567 ends at 568 x 6 = 3408, so the view moves to 3408 - 400 = 3008. That leaves bar 501 as
  // the first visible one, which the assertion below depends on.
  EXPECT_EQ(LastVisible(), last + 1);  // scrolled one bar
  EXPECT_LE(m_view->GetItemRect(last + 1).right, Client().right);
  m_view->SetSel(500, FALSE);
  ASSERT_EQ(m_view->GetFirstVisibleIndex(), 501);
  driver.Key(VK_UP);  // bar 500 lies left of the view
  EXPECT_EQ(m_view->GetSel(), 499);
  driver.Key(VK_UP);
  EXPECT_EQ(m_view->GetSel(), 498);
  EXPECT_EQ(m_view->GetFirstVisibleIndex(), 498);
  m_view->SetSel(999, FALSE);
  driver.Key(VK_DOWN);  // no newer bar
  EXPECT_EQ(m_view->GetSel(), 999);
}

// The keys run in table order on one window, and each starts where the one before stopped: a page
// back from the end, to the start, a page on, then to the end.
TEST_F(KlineViewTest, PageAndEndKeysScrollThenSelectTheEdgeBar) {
  BuildWindow();
  Load(MakeBars(1000));
  KitDriver driver(m_host.get());
  m_view->SetFocus();
  const struct {
    UINT key;
    bool leftmost;
  } keys[] = {{VK_PRIOR, true}, {VK_HOME, true}, {VK_NEXT, false}, {VK_END, false}};
  int pos = Pos();
  for (const auto &k : keys) {
    driver.Key(k.key);
    // Read after the key, since the scroll comes first and the bar to select is taken from the new
    // view.
    const int edge = k.leftmost ? m_view->GetFirstVisibleIndex() : LastVisible();
    EXPECT_EQ(m_view->GetSel(), edge) << k.key;
    if (k.key == VK_PRIOR) {
      EXPECT_EQ(Pos(), pos - 400);
    }
    if (k.key == VK_HOME) {
      EXPECT_EQ(Pos(), 0);
    }
    if (k.key == VK_NEXT) {
      // A page on, then the rightmost bar, partly in sight, is brought in.
      EXPECT_EQ(Pos(), (m_view->GetSel() + 1) * 6 - 400);
    }
    EXPECT_LE(m_view->GetItemRect(m_view->GetSel()).right, Client().right);
    EXPECT_GE(m_view->GetItemRect(m_view->GetSel()).left, Client().left + 75);
    if (k.key == VK_END) {
      EXPECT_EQ(m_view->GetSel(), 999);
    }
    pos = Pos();
  }
}

// Records the keys it is given, and handles them.
class KeyProbe : public SOUI::SWindow {
  // The name the item templates below use as a tag. The two must match, or the template cannot
  // create the window.
  SOUI_CLASS_NAME(KeyProbe, L"keyprobe")

 public:
  std::vector<UINT> keys;

 protected:
  // The base handler is not called, so a recorded key ends here. The tests rely on this to see
  // whether the view acted on the key as well.
  void OnKeyDown(UINT nChar, UINT, UINT) override { keys.push_back(nChar); }
};

TEST_F(KlineViewTest, EscapeAndEnterGoToTheOwner) {
  BuildWindow();
  Load(MakeBars(1000));
  SOUI::SAutoRefPtr<KeyProbe> owner;
  // Attach takes over the reference the new object starts with, without adding one, so the
  // pointer's destructor gives back the last one.
  owner.Attach(new KeyProbe());
  m_view->SetOwner(owner);
  m_view->SetFocus();
  KitDriver driver(m_host.get());
  driver.Key(VK_ESCAPE);
  driver.Key(VK_RETURN);
  // A key the view uses itself: it must be missing from the owner's list, which shows that not
  // every key is passed on.
  driver.Key(VK_DOWN);
  // Detached before the local pointer releases the owner at the end of the test.
  m_view->SetOwner(nullptr);
  EXPECT_EQ(owner->keys, (std::vector<UINT>{VK_ESCAPE, VK_RETURN}));
}

// The same keys are sent with the attribute on and off. With it on, the probe in the selected item
// gets them and the selection stays; with it off, the view keeps them and Down moves from 995 to
// 996.
TEST_F(KlineViewTest, WithWantTabKeysGoToTheSelectedItemFirst) {
  // Has to come before BuildWindow: the item template names the class, and items are created from
  // it while the bars load.
  m_app->RegisterFactory(SOUI::TplSObjectFactory<KeyProbe>());
  for (bool wantTab : {true, false}) {
    BuildWindow(wantTab ? L"wantTab=\"0x1\"" : L"", L"", L"<keyprobe name=\"probe\" pos=\"0,0,-0,-0\"/>");
    Load(MakeBars(1000));
    m_view->SetSel(995, FALSE);
    auto *probe = m_view->GetItemByIndex(995)->FindChildByName2<KeyProbe>(L"probe");
    ASSERT_NE(probe, nullptr);
    probe->SetFocus();  // the item's focused window; the view takes the host's focus
    ASSERT_TRUE(m_view->IsFocused());
    KitDriver driver(m_host.get());
    driver.Key(VK_DOWN);
    driver.Key('A');
    if (wantTab) {
      EXPECT_EQ(m_view->GetSel(), 995);
      EXPECT_EQ(probe->keys, (std::vector<UINT>{VK_DOWN, 'A'}));
    } else {
      EXPECT_EQ(m_view->GetSel(), 996);
      EXPECT_TRUE(probe->keys.empty());  // the selection moved on
    }
    m_adapter->Release();
    m_adapter = nullptr;
  }
}

// The view remembers which window inside the selected item had the focus and gives it back when it
// regains the focus itself. That memory belongs to the selection and is dropped with it.
TEST_F(KlineViewTest, LosingFocusTakesItFromTheSelectedItemUntilItComesBack) {
  m_app->RegisterFactory(SOUI::TplSObjectFactory<KeyProbe>());
  BuildWindow(L"", L"", L"<keyprobe name=\"probe\" pos=\"0,0,-0,-0\"/>");
  Load(MakeBars(1000));
  m_view->SetSel(995, FALSE);
  auto *probe = m_view->GetItemByIndex(995)->FindChildByName2<KeyProbe>(L"probe");
  ASSERT_NE(probe, nullptr);
  probe->SetFocus();
  ASSERT_TRUE(probe->IsFocused());
  m_view->KillFocus();
  EXPECT_FALSE(m_view->IsFocused());
  EXPECT_FALSE(probe->IsFocused());
  m_view->SetFocus();
  EXPECT_TRUE(probe->IsFocused());
  // A new selection forgets the window kept for the old one.
  m_view->KillFocus();
  // The selection changes while the view has no focus, the moment when the remembered window has
  // to be forgotten. Otherwise the next SetFocus would hand the focus to an item that is no longer
  // selected.
  m_view->SetSel(996, FALSE);
  m_view->SetFocus();
  EXPECT_FALSE(probe->IsFocused());
}

// ---- what the kit asks of the view: dialog code, cursor, tooltip, and the
// program's scale, language and colour.

TEST_F(KlineViewTest, TheDialogCodeFollowsWantTab) {
  const struct {
    const wchar_t *attributes;
    UINT code;
  } cases[] = {
      {L"", SOUI::SC_WANTARROWS | SOUI::SC_WANTSYSKEY},
      {L"wantTab=\"1\"", SOUI::SC_WANTALLKEYS},
  };
  for (const auto &c : cases) {
    BuildWindow(c.attributes);
    EXPECT_EQ(static_cast<UINT>(m_view->SSendMessage(WM_GETDLGCODE)), c.code) << c.attributes;
    m_adapter->Release();
    m_adapter = nullptr;
  }
}

// View, bar template and capturing window each get a cursor and tip of their own, so every answer
// shows who gave it.
TEST_F(KlineViewTest, CursorAndTipComeFromTheCaptureItemElseTheHoverItemElseTheView) {
  BuildWindow(L"cursor=\"sizewe\" tip=\"view tip\"", L"",
              L"<window name=\"hot\" pos=\"0,0,-0,-0\" cursor=\"hand\" tip=\"bar tip\"/>");
  Load(MakeBars(100));
  SOUI::SWindow *view = m_view;  // the kit's side of it
  const CPoint pt = CentreOf(90);
  const LPARAM at = MAKELPARAM(pt.x, pt.y);
  // Returns a fixed text when the view reports no tip, so that a missing tip and an empty one look
  // different in a failure.
  const auto tip = [&] {
    SOUI::SStringW text;
    return view->OnUpdateToolTip(pt, text) ? std::wstring(text.c_str()) : std::wstring(L"(none)");
  };
  // Moves reach no item: the view answers for itself.
  KitDriver drive(m_host.get());
  drive.MoveTo(pt.x, pt.y);
  EXPECT_EQ(m_host->GetCurrentCursor(), L"sizewe");
  EXPECT_EQ(tip(), L"view tip");

  // A press makes bar 90 the hover item; the next move asks it.
  drive.Post(WM_LBUTTONDOWN, MK_LBUTTON, at);
  drive.Post(WM_LBUTTONUP, 0, at);
  drive.MoveTo(pt.x + 1, pt.y);
  EXPECT_EQ(m_host->GetCurrentCursor(), L"hand");
  EXPECT_EQ(tip(), L"bar tip");

  // Bar 91 holding the capture answers wherever the pointer is: the cursor
  // of its window holding it, and (that window not being under the
  // pointer) the item's own tip.
  SOUI::SWindow *captor = m_view->GetItemByIndex(91)->FindChildByName(L"hot");
  captor->SetAttribute(L"cursor", L"sizens");
  m_view->GetItemByIndex(91)->SetToolTipText(L"captured tip");
  captor->SetCapture();
  // The point still lies on bar 90, the hover item, while bar 91 holds the capture, so this shows
  // that the capture comes before hover. A nonzero result means the message was answered.
  EXPECT_NE(view->SSendMessage(WM_SETCURSOR, 0, at), 0);

  // LoadCursorW returns the shared handle of a system cursor, so comparing handles is enough to
  // tell which cursor is set.
  EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_SIZENS));
  EXPECT_EQ(tip(), L"captured tip");
  captor->ReleaseCapture();
  // Releasing the capture does not clear the hover item: bar 90 answers again without another
  // press or move.
  EXPECT_NE(view->SSendMessage(WM_SETCURSOR, 0, at), 0);
  EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_HAND));

  // Leaving forgets the hover item.
  view->SSendMessage(WM_MOUSELEAVE);
  EXPECT_EQ(tip(), L"view tip");
}

// A window of the item template that notes what the kit tells it; every
// one alive is known.
class LookProbe : public SOUI::SWindow {
  SOUI_CLASS_NAME(LookProbe, L"lookprobe")

 public:
  // Registering in the constructor and leaving in the destructor keeps the set equal to the probes
  // alive, including those in items that are not on screen and cannot be reached by bar index.
  LookProbe() { All().insert(this); }
  ~LookProbe() override { All().erase(this); }
  static std::set<LookProbe *> &All() {
    // Being local to the function, the set exists before the first probe registers, whatever the
    // order of static objects.
    static std::set<LookProbe *> all;
    return all;
  }
  void OnScaleChanged(int nScale) override {
    scale = nScale;
    SOUI::SWindow::OnScaleChanged(nScale);
  }
  HRESULT OnLanguageChanged() override {
    ++languageChanges;
    return SOUI::SWindow::OnLanguageChanged();
  }
  void OnColorize(COLORREF cr) override { colour = cr; }

  int scale = 0;
  int languageChanges = 0;
  COLORREF colour = 0;
};

// Zooming in first leaves more items alive than are in sight, so the changes are tested on parked
// items too. Zooming out afterwards forces new items, which did not exist when the colour was set
// and must get it from the view.
TEST_F(KlineViewTest, LookChangesReachEveryItemAndNewItemsTakeTheViewsColour) {
  m_app->RegisterFactory(SOUI::TplSObjectFactory<LookProbe>(), FALSE);
  BuildWindow(L"", L"", L"<lookprobe pos=\"0,0,-0,-0\"/>");
  Load(MakeBars(1000));
  for (int i = 0; i < 5; ++i) m_view->Zoom(SOUI::SKlView::kZoomStep);  // fewer bars in sight: items parked
  const size_t built = LookProbe::All().size();
  // Guards the test itself: without parked items, the loops below would cover visible ones only.
  ASSERT_GT(built, static_cast<size_t>(m_view->GetVisibleCount()));

  const COLORREF tone = RGBA(10, 20, 30, 255);
  m_host->DoColorize(tone);
  m_host->OnLanguageChanged();
  for (LookProbe *probe : LookProbe::All()) {
    EXPECT_EQ(probe->colour, tone);
    // Exactly one call each: an item that was told both as a visible and as a parked one would
    // count 2.
    EXPECT_EQ(probe->languageChanges, 1);
  }
  for (int i = 0; i < 10; ++i) m_view->Zoom(-SOUI::SKlView::kZoomStep);  // more bars in sight: new items
  // Without probes created after the colour change, the next loop would say nothing about new
  // items.
  ASSERT_GT(LookProbe::All().size(), built);
  for (LookProbe *probe : LookProbe::All()) EXPECT_EQ(probe->colour, tone);

  // A new scale reaches every item and replaces the zoom.
  m_host->OnScaleChanged(150);
  for (LookProbe *probe : LookProbe::All()) EXPECT_EQ(probe->scale, 150);
  // The scale had been zoomed far down before this. It becomes 150 itself, not 150 applied on top
  // of the zoom, so bars are 6 x 1.5 = 9 pixels wide.
  EXPECT_EQ(m_view->GetItemLocator()->GetScale(), 150);
  EXPECT_EQ(Pitch(), 9);  // 6dp at 150 %
  EXPECT_EQ(m_view->GetItemRect(m_view->GetFirstVisibleIndex()).Width(), 9);
  EXPECT_EQ(LastVisible(), 999);
}

}  // namespace
