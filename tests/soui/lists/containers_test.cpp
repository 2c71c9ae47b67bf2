// Tab control, split windows and the scroll view of the gallery: input
// drives them to the right state and raises the kit's event ids.
#include "soui/controls/SPanel.h"
#include "soui/controls/SSplitWnd.h"
#include "soui/controls/STabCtrl.h"

#include "gallery_fixture.h"

#include <cstdio>

using namespace SOUI;

namespace {

struct TabCase {
  const char *what;
  int x, y;                          // where to click
  int selAfter;                      // the page shown afterwards
  std::vector<std::wstring> events;  // reaching the host
  std::vector<std::wstring> payload; // on the tab's own event set
};

TEST_F(ListGalleryTest, TabHeaderClicksSelectPagesAndRaiseCommand) {
  auto *tab = drive.Find<STabCtrl>(L"tab_main");
  ASSERT_NE(tab, nullptr);
  EventWatch watch;
  watch.Watch(tab, {EventTabSelChanged::EventID});
  const std::vector<TabCase> cases = {
      {"second header", 90, 12, 1, {L"on_tab_sel_changed tab_main", L"on_command tab_main"}, {L"on_tab_sel_changed old=0 new=1"}},
      {"same header again", 90, 12, 1, {L"on_command tab_main"}, {}},
      {"third header", 150, 12, 2, {L"on_tab_sel_changed tab_main", L"on_command tab_main"}, {L"on_tab_sel_changed old=1 new=2"}},
      {"strip past the headers", 250, 12, 2, {}, {}},
      {"page body", 30, 100, 2, {}, {}},
      {"first header", 5, 5, 0, {L"on_tab_sel_changed tab_main", L"on_command tab_main"}, {L"on_tab_sel_changed old=2 new=0"}},
  };
  drive.TakeEvents();
  for (const TabCase &c : cases) {
    SCOPED_TRACE(c.what);
    drive.ClickAt(c.x, c.y);
    EXPECT_EQ(tab->GetCurSel(), c.selAfter);
    for (int i = 0; i < tab->GetItemCount(); ++i) EXPECT_EQ(!!tab->GetPage(i)->IsVisible(FALSE), i == c.selAfter);
    std::vector<std::wstring> events;
    for (const std::wstring &e : drive.TakeEvents())
      if (e == L"on_tab_sel_changed tab_main" || e == L"on_command tab_main") events.push_back(e);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(watch.Take(), c.payload);
  }
}

TEST_F(ListGalleryTest, TabSelectionByCodeAndTitleAndHiddenStrip) {
  auto *tab = drive.Find<STabCtrl>(L"tab_main");
  auto *hidden = drive.Find<STabCtrl>(L"tab_hidden");
  ASSERT_TRUE(tab && hidden);
  EXPECT_FALSE(tab->SetCurSel(3));
  EXPECT_FALSE(tab->SetCurSel(-1));
  EXPECT_TRUE(tab->SetCurSel(L"three"));
  EXPECT_EQ(tab->GetCurSel(), 2);
  EXPECT_EQ(tab->GetPage(L"two")->GetName(), SStringW(L"page_two"));
  // The page fills the tab less the header strip; without a strip, all of it.
  EXPECT_EQ(tab->GetPage(0)->GetWindowRect(), CRect(0, 24, 300, 200));
  EXPECT_EQ(hidden->GetCurSel(), 1);
  EXPECT_TRUE(hidden->GetItemRect(0).IsRectEmpty());
  EXPECT_EQ(hidden->GetPage(1)->GetWindowRect(), CRect(310, 0, 410, 100));
  EXPECT_FALSE(hidden->GetPage(0)->IsVisible(FALSE));
  // The header strip is painted and the shown page's content over it.
  tab->SetCurSel(0);
  m_host->UpdateWindow();
  EXPECT_EQ(drive.Pixel(150, 100), 0xFFu);  // red content of page one (COLORREF: 0x00BBGGRR)
}

// Without a skin the headers are filled: light grey, the selected one
// white, unless "colorTab" and "colorTabSel" say otherwise.
TEST_F(ListGalleryTest, TabHeadersTakeTheirColoursFromTheLayout) {
  ASSERT_TRUE(m_host->CreateChildren(
      L"<tabctrl name=\"tab_coloured\" pos=\"0,320,@120,@60\" tabHeight=\"20\" tabWidth=\"60\" "
      L"colorTab=\"#00FF00\" colorTabSel=\"#0000FF\"><page title=\"a\"/><page title=\"b\"/></tabctrl>"));
  m_host->UpdateWindow();
  auto *plain = drive.Find<STabCtrl>(L"tab_main");
  ASSERT_NE(plain, nullptr);
  plain->SetCurSel(0);
  m_host->UpdateWindow();
  EXPECT_EQ(drive.Pixel(2, 2), RGB(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(drive.Pixel(62, 2), RGB(0xE1, 0xE1, 0xE1));
  EXPECT_EQ(drive.Pixel(2, 322), RGB(0, 0, 0xFF));
  EXPECT_EQ(drive.Pixel(62, 322), RGB(0, 0xFF, 0));
}

struct SplitCase {
  const char *what;
  int width;
  int hidden;  // pane index hidden first, or -1
  std::vector<int> widths;
};

TEST_F(ListGalleryTest, SplitPanesFollowMinimumIdealAndPriority) {
  auto *split = drive.Find<SSplitWnd_Col>(L"split_col");
  ASSERT_NE(split, nullptr);
  ASSERT_EQ(split->GetPaneCount(), 3);
  const std::vector<SplitCase> cases = {
      // 290 shared: b 40 % = 116, c 70, a takes the rest.
      {"ideal sizes fit", 300, -1, {104, 116, 70}},
      // 190 shared: b 76, c 70, a its minimum 50 -> 6 too many, taken
      // from c, the lowest priority.
      {"lowest priority shrinks first", 200, -1, {50, 76, 64}},
      // 120 shared: every pane at its minimum is still 20 too wide: the
      // lowest priority gives up more.
      {"below the minimums", 130, -1, {50, 60, 10}},
      {"wider: the flexible pane grows", 500, -1, {224, 196, 70}},
      {"hidden pane's space goes to the others", 300, 1, {225, 0, 70}},
  };
  for (const SplitCase &c : cases) {
    SCOPED_TRACE(c.what);
    for (int i = 0; i < 3; ++i) split->ShowPane(i);
    if (c.hidden >= 0) split->HidePane(c.hidden);
    CRect rc(0, 210, c.width, 310);
    split->Move(&rc);
    m_host->UpdateWindow();
    int x = 0;
    for (int i = 0; i < 3; ++i) {
      if (!split->IsPaneVisible(i)) {
        EXPECT_EQ(i, c.hidden);
        continue;
      }
      const CRect pane = split->GetPane(i)->GetWindowRect();
      EXPECT_EQ(pane.Width(), c.widths[i]) << "pane " << i;
      EXPECT_EQ(pane.left, x) << "pane " << i;
      EXPECT_EQ(pane.top, 210);
      EXPECT_EQ(pane.bottom, 310);
      x = pane.right + 5;
    }
  }
}

// Every window declares the standard events, so an owner's subscription to
// any of them on a plain window or a container takes.
TEST_F(ListGalleryTest, StandardEventsCanBeSubscribedOnEveryWindow) {
  const DWORD ids[] = {EventSetFocus::EventID,    EventKillFocus::EventID,      EventSwndStateChanged::EventID,
                       EventLButtonDown::EventID, EventLButtonUp::EventID,      EventSwndMouseMove::EventID,
                       EventSwndMouseHover::EventID, EventSwndMouseLeave::EventID, EventCmd::EventID,
                       EventCtxMenu::EventID};
  for (const wchar_t *name : {L"inner_one", L"tab_main", L"scr_view", L"split_col", L"cbv_price"}) {
    SWindow *w = drive.Find(name);
    ASSERT_NE(w, nullptr);
    for (DWORD id : ids) {
      SCOPED_TRACE(std::wstring(name) + L" " + std::to_wstring(id));
      EXPECT_TRUE(w->GetEventSet()->subscribeEvent(id, Subscriber(+[](EventArgs *) { return false; })));
    }
  }
}

// The tab control declares its selection change: a page chosen by code
// reaches a subscriber that did not declare the event itself.
TEST_F(ListGalleryTest, TheTabSelectionChangeCanBeSubscribedOnTheTabControl) {
  auto *tab = drive.Find<STabCtrl>(L"tab_main");
  ASSERT_NE(tab, nullptr);
  static int changes;
  changes = 0;
  ASSERT_TRUE(tab->GetEventSet()->subscribeEvent(EventTabSelChanged::EventID, Subscriber(+[](EventTabSelChanged *) {
    ++changes;
    return false;
  })));
  tab->SetCurSel(tab->GetCurSel() == 1 ? 2 : 1);
  EXPECT_EQ(changes, 1);
}

// A move reaches the window's own subscribers with the point, and stays off
// the host's event map.
TEST_F(ListGalleryTest, MouseMoveReachesTheWindowsSubscribers) {
  SWindow *item = drive.Find(L"sv_item0");
  ASSERT_NE(item, nullptr);
  static std::vector<POINT> moves;
  moves.clear();
  ASSERT_TRUE(item->GetEventSet()->subscribeEvent(EventSwndMouseMove::EventID, Subscriber(+[](EventSwndMouseMove *e) {
                                                    moves.push_back(e->pt);
                                                    return true;
                                                  })));
  const CPoint c = item->GetWindowRect().CenterPoint();
  drive.TakeEvents();
  drive.MoveTo(c.x, c.y);
  drive.MoveTo(c.x + 1, c.y);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[1].x, c.x + 1);
  EXPECT_EQ(moves[1].y, c.y);
  for (const std::wstring &e : drive.TakeEvents()) EXPECT_EQ(e.find(L"on_mouse_move"), std::wstring::npos) << e;
}

// A pane destroyed at run time is no pane any more: showing, hiding and
// laying out touch only the panes still there (under AddressSanitizer a
// kept pointer to the destroyed one is a use after free).
TEST_F(ListGalleryTest, APaneDestroyedAtRunTimeIsNotTouched) {
  auto *split = drive.Find<SSplitWnd_Col>(L"split_col");
  ASSERT_NE(split, nullptr);
  ASSERT_TRUE(split->DestroyChild(drive.Find(L"pane_b")));
  EXPECT_EQ(split->GetPaneCount(), 2);
  EXPECT_EQ(split->GetPane(1), drive.Find(L"pane_c"));
  EXPECT_FALSE(split->ShowPane(2));
  EXPECT_TRUE(split->HidePane(1));
  EXPECT_TRUE(split->ShowPane(1));
  CRect rc(0, 210, 300, 310);
  split->Move(&rc);
  m_host->UpdateWindow();
  // 295 shared: c its ideal 70, a the rest.
  EXPECT_EQ(split->GetPane(0)->GetWindowRect().Width(), 225);
  EXPECT_EQ(split->GetPane(1)->GetWindowRect().Width(), 70);

  // A pane added at run time takes part at once.
  ASSERT_TRUE(split->CreateChildren(L"<pane name=\"pane_d\" idealSize=\"40\"/>"));
  EXPECT_EQ(split->GetPaneCount(), 3);
  m_host->UpdateWindow();
  EXPECT_EQ(split->GetPane(2)->GetWindowRect().Width(), 40);
}

TEST_F(ListGalleryTest, SplitSeparatorDragKeepsMinimums) {
  auto *rows = drive.Find<SSplitWnd_Row>(L"split_row");
  ASSERT_NE(rows, nullptr);
  // 196 shared: top 50, bottom the rest; separator at y 260..264.
  EXPECT_EQ(rows->GetPane(0)->GetWindowRect(), CRect(310, 210, 410, 260));
  EXPECT_EQ(rows->GetSeparatorRect(0), CRect(310, 260, 410, 264));
  drive.Drag(350, 262, 350, 300);
  EXPECT_EQ(rows->GetPane(0)->GetWindowRect().Height(), 88);
  EXPECT_EQ(rows->GetPane(1)->GetWindowRect().Height(), 108);
  drive.Drag(350, 300, 350, 1000);  // past the end: the bottom keeps its minimum
  EXPECT_EQ(rows->GetPane(1)->GetWindowRect().Height(), 20);
  EXPECT_EQ(rows->GetPane(0)->GetWindowRect().Height(), 176);
  rows->HidePane(0);
  m_host->UpdateWindow();
  EXPECT_EQ(rows->GetPane(1)->GetWindowRect(), CRect(310, 210, 410, 410));
  EXPECT_TRUE(rows->GetSeparatorRect(0).IsRectEmpty());
}

TEST_F(ListGalleryTest, ScrollViewScrollsByWheelBarAndCode) {
  auto *view = drive.Find<SScrollView>(L"scr_view");
  ASSERT_NE(view, nullptr);
  EventWatch watch;
  watch.Watch(view, {EventScroll::EventID});
  // Five 40 px rows in a 100 px view: the view grows to 200, a bar shows.
  EXPECT_EQ(view->GetViewSize(), CSize(140, 200));
  EXPECT_TRUE(view->HasScrollBar(TRUE));
  EXPECT_FALSE(view->HasScrollBar(FALSE));
  EXPECT_EQ(view->GetScrollBarRect(TRUE), CRect(560, 0, 570, 100));
  EXPECT_EQ(view->GetMaxScrollPos(TRUE), 100);

  drive.TakeEvents();
  drive.Wheel(450, 50, -120);  // three lines of 20 px
  EXPECT_EQ(view->GetScrollPos(TRUE), 60);
  EXPECT_EQ(view->FindChildByName(L"sv_item0")->GetWindowRect().top, -60);
  EXPECT_EQ(watch.Take(), (std::vector<std::wstring>{L"on_scroll vert code=1 pos=20", L"on_scroll vert code=1 pos=40",
                                                     L"on_scroll vert code=1 pos=60"}));
  EXPECT_EQ(drive.TakeEvents().size(), 3u);
  drive.Wheel(450, 50, -240);  // clamps at the end
  EXPECT_EQ(view->GetScrollPos(TRUE), 100);
  watch.Take();
  // A click on the track above the thumb scrolls a page up.
  drive.ClickAt(565, 2);
  EXPECT_EQ(view->GetScrollPos(TRUE), 0);
  EXPECT_EQ(watch.Take(), (std::vector<std::wstring>{L"on_scroll vert code=2 pos=0"}));
  // Dragging the thumb (50 px of a 100 px track) by 25 px moves half way.
  const CRect thumb = view->GetScrollThumbRect(TRUE);
  EXPECT_EQ(thumb.Height(), 50);
  drive.Drag(565, thumb.top + 5, 565, thumb.top + 30);
  EXPECT_EQ(view->GetScrollPos(TRUE), 50);
  // Code moves the origin without an event; children follow.
  view->SetViewOrigin(CPoint(0, 10));
  EXPECT_EQ(view->FindChildByName(L"sv_item1")->GetWindowRect().top, 30);
  // A wheel over a view that has nothing to scroll is left to its parents.
  view->SetViewSize(CSize(100, 50));
  EXPECT_FALSE(view->HasScrollBar(TRUE));
  watch.Take();
  drive.Wheel(450, 20, -120);
  EXPECT_TRUE(watch.Take().empty());
}

}  // namespace

namespace {

struct PixelCase {
  const char *what;
  int x, y;
  COLORREF rgb;  // 0x00BBGGRR
};

TEST_F(ListGalleryTest, GalleryRendersOffScreen) {
  const std::string png = ::testing::TempDir() + "soui_lists_gallery.png";
  const std::wstring wpng(png.begin(), png.end());
  ASSERT_TRUE(m_host->SaveAsPng(wpng.c_str()));
  FILE *f = std::fopen(png.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char magic[4] = {0, 0, 0, 0};
  EXPECT_EQ(std::fread(magic, 1, 4, f), 4u);
  std::fclose(f);
  std::remove(png.c_str());
  EXPECT_EQ(magic[1], 'P');
  const std::vector<PixelCase> cases = {
      {"selected tab header", 2, 2, 0xFFFFFF},
      {"other tab header", 62, 2, 0xE1E1E1},
      {"page content", 150, 100, 0x0000FF},
      {"split separator", 106, 250, 0xC8C8C8},
      {"scroll view content", 430, 10, 0x00FF00},
      {"scroll view thumb", 565, 10, 0xC0C0C0},
      {"scroll view track", 565, 90, 0xF0F0F0},
      {"list box bar track", 565, 195, 0xF0F0F0},
      {"host background", 790, 590, 0xFFFFFF},
  };
  for (const PixelCase &c : cases) EXPECT_EQ(drive.Pixel(c.x, c.y), c.rgb) << c.what;
}

}  // namespace
