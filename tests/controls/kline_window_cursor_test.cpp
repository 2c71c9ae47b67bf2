// The K-line window's crosshair on the arrow keys: switching it on, the
// steps toward the newer and the older bars with the scrolling at the
// edges of the view, the ends of the series, where the crosshair and the
// mouse pointer go and what the detail box shows.
#include "kline_window_fixture.h"

#include <gtest/gtest.h>

#include <soui/SScreen.h>

namespace {

using namespace SOUI;

class KlCursorTest : public KlWindowFixture {
 protected:
  void SetUp() override {
    KlWindowFixture::SetUp();
    m_wnd->SetContract(Info(), 1);
    m_bars = Bars(300);
    Load(m_bars);
  }
  int Pitch() const { return m_view->GetItemLocator()->GetScrollLineSize(); }
  int First() const { return m_view->GetFirstVisibleIndex(); }
  int Rightmost() const { return First() + m_view->GetVisibleCount() - 1; }
  int Pos() const { return m_view->GetScrollPos(FALSE); }
  // Where the crosshair's rules start.
  CPoint Crosshair() const {
    SWindow *overlay = m_wnd->GetDrawView();
    return CPoint(overlay->FindChildByName(L"hr_vert")->GetWindowRect().left,
                  overlay->FindChildByName(L"hr_hori")->GetWindowRect().top);
  }
  // The centre of bar `index`'s column at the height of its close.
  CPoint Target(int index) {
    const int x = Pitch() * index - Pos() + m_view->GetWindowRect().left + Pitch() / 2 + SKlView::kLabelStrip;
    return CPoint(x, m_view->PriceToY(m_bars[static_cast<size_t>(index)].close));
  }
  CPoint Pointer() const {
    CPoint at;
    GetCursorPos(&at);
    ScreenToClient(m_host->GetHwnd(), &at);
    return at;
  }
  std::wstring DetailTime() const { return Text(m_wnd->GetDrawView(), L"txt_dtime"); }
  static std::wstring TimeOf(int index) {
    const CTime t = CTime(2026, 12, 16, 9, 0, 0) + CTimeSpan(0, 0, index, 0);
    return FsFormat(L"%02d:%02d:%02d", t.GetHour(), t.GetMinute(), t.GetSecond());
  }
  // The crosshair, the pointer and the detail stand on bar `index`.
  void ExpectOn(int index) {
    EXPECT_EQ(m_wnd->GetCursorIndex(), index);
    EXPECT_TRUE(m_wnd->GetDrawView()->IsCrosshairOn());
    EXPECT_EQ(Crosshair(), Target(index));
    EXPECT_EQ(Pointer(), Target(index));
    EXPECT_EQ(DetailTime(), TimeOf(index));
  }

  std::vector<CKlineBar> m_bars;
};

TEST_F(KlCursorTest, AStepWithTheCrosshairHiddenShowsItOnTheRightmostBarAtItsClose) {
  for (bool next : {true, false}) {
    SCOPED_TRACE(next);
    m_wnd->GetDrawView()->HideCrosshair();
    const int pos = Pos();
    m_wnd->MoveCursor(next);
    ExpectOn(299);
    EXPECT_TRUE(m_wnd->IsCrosshairOn());  // the keyboard turned it on
    EXPECT_EQ(Pos(), pos);
  }
}

// Each row starts with the crosshair on bar `start` (put there by the
// keyboard from the rightmost bar) and presses one arrow.
TEST_F(KlCursorTest, ArrowStepsFollowTheBarsAndScrollAtTheEdges) {
  struct Case {
    const char *name;
    int scrollBars;  // bars scrolled toward the older ones first
    bool next;
    int fromRightmost;  // the start bar, counted back from the rightmost
    int scrolledBars;   // bars the press scrolls toward the newer ones
    int moved;          // bars the cursor moves
  } cases[] = {
      {"next inside the view moves one bar", 50, true, 3, 0, 1},
      {"next on the rightmost bar scrolls and stays", 50, true, 0, 1, 0},
      {"next on the newest bar does nothing", 0, true, 0, 0, 0},
      {"back inside the view moves one bar", 50, false, 3, 0, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Load(m_bars);
    m_view->ScrollBy(c.scrollBars * Pitch());
    m_wnd->GetDrawView()->HideCrosshair();
    m_wnd->MoveCursor(false);
    for (int k = 0; k < c.fromRightmost; ++k) m_wnd->MoveCursor(false);
    const int start = m_wnd->GetCursorIndex();
    ASSERT_EQ(start, Rightmost() - c.fromRightmost);
    const int pos = Pos();
    m_wnd->MoveCursor(c.next);
    EXPECT_EQ(Pos(), pos + c.scrolledBars * Pitch());
    ExpectOn(start + c.moved);
  }
}

TEST_F(KlCursorTest, NextAfterTheScrollMovesOnToTheNewerBar) {
  m_view->ScrollBy(50 * Pitch());
  m_wnd->MoveCursor(true);
  const int start = m_wnd->GetCursorIndex();
  m_wnd->MoveCursor(true);
  ExpectOn(start);
  m_wnd->MoveCursor(true);
  ExpectOn(start + 1);
}

TEST_F(KlCursorTest, BackOnTheFirstVisibleBarScrollsAndMovesInOnePressAndStopsAtBarZero) {
  m_view->ScrollBy(50 * Pitch());
  m_wnd->MoveCursor(false);
  while (m_wnd->GetCursorIndex() > First()) m_wnd->MoveCursor(false);
  const int first = First();
  const int pos = Pos();
  m_wnd->MoveCursor(false);
  EXPECT_EQ(Pos(), pos - Pitch());
  EXPECT_EQ(First(), first - 1);
  ExpectOn(first - 1);

  m_view->ScrollBy(Pos());  // to the oldest bars
  ASSERT_EQ(First(), 0);
  m_wnd->GetDrawView()->HideCrosshair();
  m_wnd->MoveCursor(false);
  while (m_wnd->GetCursorIndex() > 0) m_wnd->MoveCursor(false);
  ExpectOn(0);
  m_wnd->MoveCursor(false);
  EXPECT_EQ(Pos(), 0);
  ExpectOn(0);
}

TEST_F(KlCursorTest, ACrosshairOnABarItDidNotPlaceStartsFromThatBar) {
  // Switched on by a double click, not by the keyboard: no cursor index yet.
  const CRect item = m_view->GetItemRect(290);
  m_drive->DoubleClickAt(item.left + 1, m_view->GetWindowRect().CenterPoint().y);
  ASSERT_TRUE(m_wnd->GetDrawView()->IsCrosshairOn());
  ASSERT_EQ(m_wnd->GetCursorIndex(), -1);
  m_wnd->MoveCursor(true);
  ExpectOn(291);
}

// Kept as the step is meant: a crosshair standing on no bar of the price
// area (here over a sub pane) goes to (0, 0), which switches it off.
TEST_F(KlCursorTest, WithNoBarUnderTheCrosshairTheTargetIsTheOriginAndSwitchesItOff) {
  SKDrawView *overlay = m_wnd->GetDrawView();
  overlay->ShowCrosshair();
  overlay->TrackPoint(CPoint(m_view->GetItemRect(290).CenterPoint().x, Sub(2)->GetWindowRect().CenterPoint().y));
  m_wnd->MoveCursor(true);
  EXPECT_FALSE(overlay->IsCrosshairOn());
  EXPECT_EQ(Pointer(), CPoint(0, 0));
}

TEST_F(KlCursorTest, WithoutBarsNothingHappens) {
  Load({});
  m_wnd->MoveCursor(true);
  EXPECT_FALSE(m_wnd->GetDrawView()->IsCrosshairOn());
  EXPECT_EQ(m_wnd->GetCursorIndex(), -1);
}

}  // namespace
