// The multi-column list view over a large adapter: only rows in sight are
// built and painted; selection, scrolling, header sorting and row events.
#include "soui/controls/SListView.h"

#include "gallery_fixture.h"
#include "soui/controls/SItemPanelParked.h"
#include "soui/SScreen.h"
#include "soui/SToolTipWnd.h"
#include "support/timer_clock.h"

#include <functional>
#include <set>

using namespace SOUI;

namespace {

// Painted rows, by the row index of the panel a cell lies in.
std::multiset<int> g_paintedRows;

// A template cell that notes each paint.
class SPaintProbe : public SWindow {
  SOUI_CLASS_NAME(SPaintProbe, L"paintprobe")
 public:
  void OnPaint(IRenderTarget *pRT) override {
    if (auto *panel = sobj_cast<SItemPanel>(GetParent())) g_paintedRows.insert(static_cast<int>(panel->GetItemIndex()));
    SWindow::OnPaint(pRT);
  }
  void OnColorize(COLORREF cr) override {
    colorized = cr;
    SWindow::OnColorize(cr);
  }
  COLORREF colorized = CR_INVALID;
};

// A template cell that takes the focus on a press and keeps the characters
// typed into it; BackSpace takes the last one back, other keys it leaves.
class SKeyProbe : public SWindow {
  SOUI_CLASS_NAME(SKeyProbe, L"keyprobe")
 public:
  SKeyProbe() { m_bFocusable = TRUE; }
  void OnChar(UINT nChar, UINT, UINT) override { typed += static_cast<wchar_t>(nChar); }
  void OnKeyDown(UINT nChar, UINT, UINT) override {
    if (nChar == VK_BACK && !typed.empty()) typed.pop_back();
    else SetMsgHandled(FALSE);
  }
  std::wstring typed;
};

class RowsAdapter : public SMcAdapterBase {
 public:
  explicit RowsAdapter(int count) : m_count(count) {}
  int getCount() override { return m_count; }
  void getView(int position, SWindow *pItem, pugi::xml_node xmlTemplate) override {
    if (pItem->GetChildrenCount() == 0) {
      pItem->InitFromXml(xmlTemplate);
      ++built;
    }
    views.push_back(position);
    SStringW text;
    text.Format(L"row %d", position);
    pItem->FindChildByName(L"col0")->SetWindowText(text);
  }
  // Notes the clicked column's flag as given, then turns it up, down, up
  // ... and clears the others, as a sorting adapter does.
  BOOL OnSort(int iCol, SHDSORTFLAG *stFlags, int nCols) override {
    sorts.push_back(std::to_wstring(iCol) + L":" + std::to_wstring(stFlags[iCol]) + L"/" + std::to_wstring(nCols));
    const SHDSORTFLAG turned = stFlags[iCol] == ST_UP ? ST_DOWN : ST_UP;
    for (int i = 0; i < nCols; ++i) stFlags[i] = i == iCol ? turned : ST_NULL;
    return acceptSort;
  }
  void SetCount(int count) {
    m_count = count;
    notifyDataSetChanged();
  }

  std::vector<int> views;  // positions getView was asked for
  int built = 0;           // row windows built from the template
  std::vector<std::wstring> sorts;
  BOOL acceptSort = TRUE;

 private:
  int m_count;
};

// A row cell that is on its host's timeline while it is in a window, as a
// flashing quote text or a repeating spin is, and counts the frames that
// reach it after its destruction.
std::set<const void *> g_liveFrameCells;
int g_framesAfterDestruction = 0;

class SFrameCell : public SWindow, protected ITimelineHandler {
  SOUI_CLASS_NAME(SFrameCell, L"framecell")
 public:
  SFrameCell() { g_liveFrameCells.insert(this); }
  ~SFrameCell() override { g_liveFrameCells.erase(this); }

 protected:
  void OnContainerChanged(ISwndContainer *pOld, ISwndContainer *pNew) override {
    if (pOld != nullptr) pOld->UnregisterTimelineHandler(this);
    if (pNew != nullptr) pNew->RegisterTimelineHandler(this);
    SWindow::OnContainerChanged(pOld, pNew);
  }
  void OnNextFrame() override {
    if (g_liveFrameCells.count(this) == 0) ++g_framesAfterDestruction;
  }
};

// Rows with a frame cell beside the template's cells.
class FrameRowsAdapter : public RowsAdapter {
 public:
  using RowsAdapter::RowsAdapter;
  void getView(int position, SWindow *pItem, pugi::xml_node xmlTemplate) override {
    const bool built = pItem->GetChildrenCount() > 0;
    RowsAdapter::getView(position, pItem, xmlTemplate);
    if (!built) pItem->InsertChild(new SFrameCell);
  }
};

class ListViewTest : public ListGalleryTest {
 public:
  void RegisterTestWidgets() override {
    m_app->RegisterFactory(TplSObjectFactory<SPaintProbe>());
    m_app->RegisterFactory(TplSObjectFactory<SKeyProbe>());
  }
  void SetUp() override {
    ListGalleryTest::SetUp();
    list = drive.Find<SMCListView>(L"mclv_rows");
    ASSERT_NE(list, nullptr);
    adapter = new RowsAdapter(10000);
    list->SetAdapter(adapter);
    adapter->Release();  // the list holds it now
    watch.Watch(list, {EventLVSelChanging::EventID, EventLVSelChanged::EventID, EventScroll::EventID,
                       EventCtxMenu::EventID, EventOfPanel::EventID});
    m_host->UpdateWindow();
  }
  std::vector<int> TakeViews() {
    std::vector<int> out;
    out.swap(adapter->views);
    return out;
  }
  std::set<int> TakePainted() {
    std::set<int> rows(g_paintedRows.begin(), g_paintedRows.end());
    g_paintedRows.clear();
    return rows;
  }
  // Row i's vertical middle in host pixels (rows start under the 20 px header).
  int RowY(int visibleIndex) { return 440 + visibleIndex * 30 + 15; }

  SMCListView *list = nullptr;
  RowsAdapter *adapter = nullptr;
  EventWatch watch;
};

TEST_F(ListViewTest, OnlyVisibleRowsAreBuiltAndPainted) {
  // 150 px of rows, 30 px each: rows 0..4.
  EXPECT_EQ(TakeViews(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(TakePainted(), (std::set<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(adapter->built, 5);
  EXPECT_EQ(list->GetScrollInfo(TRUE).nMax, 10000 * 30 - 1);

  // One wheel notch: three rows of 30 px. Rows 3 and 4 stay as they are;
  // 5..7 come into sight and reuse the panels of rows 0..2.
  drive.Wheel(200, RowY(1), -120);
  EXPECT_EQ(list->GetScrollPos(TRUE), 90);
  EXPECT_EQ(TakeViews(), (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(TakePainted(), (std::set<int>{3, 4, 5, 6, 7}));
  EXPECT_EQ(adapter->built, 5);
  EXPECT_EQ(watch.Take(), (std::vector<std::wstring>{L"on_scroll vert code=1 pos=30", L"on_scroll vert code=1 pos=60",
                                                     L"on_scroll vert code=1 pos=90"}));

  // To the end by code: only the last rows.
  list->OnScroll(TRUE, SB_BOTTOM, 0);
  m_host->UpdateWindow();
  EXPECT_EQ(TakeViews(), (std::vector<int>{9995, 9996, 9997, 9998, 9999}));
  EXPECT_EQ(TakePainted(), (std::set<int>{9995, 9996, 9997, 9998, 9999}));

  // A change of one row's look repaints that row only.
  list->GetItemPanel(9997)->Invalidate();
  m_host->UpdateWindow();
  EXPECT_EQ(TakePainted(), (std::set<int>{9997}));

  // Data changed: the rows in sight are filled again; a shorter list
  // brings the view back within range.
  adapter->SetCount(3);
  m_host->UpdateWindow();
  EXPECT_EQ(list->GetScrollPos(TRUE), 0);
  EXPECT_EQ(TakeViews(), (std::vector<int>{0, 1, 2}));
  EXPECT_FALSE(list->HasScrollBar(TRUE));
}

TEST_F(ListViewTest, ColumnsFollowTheHeader) {
  SItemPanel *row = list->GetItemPanel(0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->FindChildByName(L"col0")->GetWindowRect(), CRect(0, 0, 100, 30));
  EXPECT_EQ(row->FindChildByName(L"col1")->GetWindowRect(), CRect(100, 0, 220, 30));
  EXPECT_EQ(row->FindChildByName(L"col2")->GetWindowRect(), CRect(220, 0, 280, 30));
  EXPECT_EQ(row->FindChildByName(L"col0")->GetWindowText(), SStringW(L"row 0"));
  EXPECT_EQ(adapter->GetColumnName(2), SStringW(L"col2"));
  EXPECT_EQ(list->GetItemRect(2), CRect(0, 500, 390, 530));
  // Row 1 selected is painted in the template's selection colour.
  list->SetSel(1);
  m_host->UpdateWindow();
  EXPECT_EQ(drive.Pixel(380, RowY(1)), 0xFF0000u);  // #0000FF as 0x00BBGGRR
  EXPECT_EQ(drive.Pixel(380, RowY(2)), 0xFFFFFFu);
  // The row under the pointer takes the hover colour, and loses it.
  m_host->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(380, RowY(3)));
  m_host->UpdateWindow();
  EXPECT_EQ(drive.Pixel(380, RowY(3)), 0xEEEEEEu);
  m_host->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(380, RowY(4)));
  m_host->UpdateWindow();
  EXPECT_EQ(drive.Pixel(380, RowY(3)), 0xFFFFFFu);
  EXPECT_EQ(drive.Pixel(380, RowY(4)), 0xEEEEEEu);
}

struct InputCase {
  const char *what;
  std::function<void(ListViewTest &)> act;
  int selAfter;
  std::vector<std::wstring> events;  // on the list's event set
};

TEST_F(ListViewTest, InputDrivesSelectionAndRaisesEvents) {
  const std::vector<InputCase> cases = {
      {"click row 2", [](ListViewTest &t) { t.drive.ClickAt(50, t.RowY(2)); }, 2,
       {L"on_listview_select_changing old=-1 new=2", L"on_listview_select_changed old=-1 new=2"}},
      {"click it again", [](ListViewTest &t) { t.drive.ClickAt(50, t.RowY(2)); }, 2, {}},
      {"key down", [](ListViewTest &t) { t.drive.Key(VK_DOWN); }, 3, {L"on_listview_select_changing old=2 new=3", L"on_listview_select_changed old=2 new=3"}},
      {"key up at the top stays", [](ListViewTest &t) { t.drive.Key(VK_HOME); t.watch.Take(); t.drive.Key(VK_UP); }, 0, {}},
      {"page down scrolls the row into sight", [](ListViewTest &t) { t.drive.Key(VK_NEXT); }, 5,
       {L"on_listview_select_changing old=0 new=5", L"on_listview_select_changed old=0 new=5", L"on_scroll vert code=4 pos=30"}},
      {"right click selects and asks for a menu", [](ListViewTest &t) { t.drive.RightClickAt(70, 440 + 15); }, 1,
       {L"on_listview_select_changing old=5 new=1", L"on_listview_select_changed old=5 new=1", L"on_context_menu at=70,455"}},
      {"click the header past its items", [](ListViewTest &t) { t.drive.ClickAt(350, 430); }, 1, {}},
      {"code without notice", [](ListViewTest &t) { t.list->SetSel(4); }, 4, {}},
      {"code with notice", [](ListViewTest &t) { t.list->SetSel(-1, TRUE); }, -1,
       {L"on_listview_select_changing old=4 new=-1", L"on_listview_select_changed old=4 new=-1"}},
  };
  for (const InputCase &c : cases) {
    SCOPED_TRACE(c.what);
    c.act(*this);
    EXPECT_EQ(list->GetSel(), c.selAfter);
    // The named cells' own events come wrapped as on_event_of_panel; they are the
    // next test's.
    std::vector<std::wstring> events;
    for (const std::wstring &e : watch.Take())
      if (e.rfind(L"on_event_of_panel", 0) != 0) events.push_back(e);
    EXPECT_EQ(events, c.events);
  }
}

TEST_F(ListViewTest, RowWindowsEventsReachTheHostThroughTheList) {
  drive.TakeEvents();
  // The button inside row 1's last cell.
  drive.ClickAt(250, RowY(1));
  EXPECT_EQ(list->GetSel(), 1);
  const std::vector<std::wstring> events = watch.Take();
  ASSERT_FALSE(events.empty());
  EXPECT_NE(std::find(events.begin(), events.end(), L"on_event_of_panel row=1 inner=on_command btn_row"), events.end());
  const std::vector<std::wstring> host = drive.TakeEvents();
  EXPECT_NE(std::find(host.begin(), host.end(), L"on_event_of_panel mclv_rows"), host.end());
  EXPECT_NE(std::find(host.begin(), host.end(), L"on_itemparem_click "), host.end());  // the row's own click
  // Hit test: the row and its panel with the point made relative to it.
  CPoint pt(250, RowY(1));
  SItemPanel *panel = list->HitTest(pt);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetItemIndex(), 1);
  EXPECT_EQ(pt, CPoint(250, 15));
  CPoint header(50, 430);
  EXPECT_EQ(list->HitTest(header), nullptr);
  EXPECT_EQ(list->HitTestItem(POINT{50, RowY(4)}), 4);
}

// Keys reach the focused window of the selected row (the edit the user
// clicked into); what it leaves, the list takes. Another row selected, or
// the focus leaving the list, ends the edit's focus.
TEST_F(ListViewTest, KeysReachTheFocusedWindowOfTheSelectedRow) {
  auto edit = [&](int row) { return list->GetItemPanel(row)->FindChildByName2<SKeyProbe>(L"edt_row"); };
  auto text = [&](int row) { return edit(row)->typed; };
  drive.ClickAt(200, RowY(2));
  EXPECT_EQ(list->GetSel(), 2);
  EXPECT_TRUE(edit(2)->IsFocused());
  drive.Char(L'4');
  drive.Char(L'2');
  drive.Key(VK_BACK);
  drive.Char(L'7');
  EXPECT_EQ(text(2), L"47");

  drive.ClickAt(200, RowY(1));
  EXPECT_FALSE(edit(2)->IsFocused());
  EXPECT_TRUE(edit(1)->IsFocused());
  drive.Char(L'9');
  EXPECT_EQ(text(1), L"9");
  EXPECT_EQ(text(2), L"47");

  // An arrow the row's window leaves moves the selection; the row left
  // takes no more keys.
  drive.Key(VK_DOWN);
  EXPECT_EQ(list->GetSel(), 2);
  EXPECT_FALSE(edit(1)->IsFocused());
  drive.Char(L'5');
  EXPECT_EQ(text(1), L"9");
  EXPECT_EQ(text(2), L"47");

  drive.ClickAt(200, RowY(2));
  EXPECT_TRUE(edit(2)->IsFocused());
  drive.Find(L"lstb_codes")->SetFocus();
  EXPECT_FALSE(edit(2)->IsFocused());
}

// Rows that leave the view raise EventItemPanelParked on their panels, so
// that an adapter can let go of what their windows follow; rows still in
// sight raise nothing.
TEST_F(ListViewTest, PanelsWhoseRowsLeaveTheViewSayTheyAreParked) {
  struct Parked {
    std::vector<LPARAM> rows;
    bool On(EventArgs *e) {
      rows.push_back(sobj_cast<SItemPanel>(e->sender)->GetItemIndex());
      return false;
    }
  } parked;
  for (int i = 0; i < 5; ++i)
    ASSERT_TRUE(list->GetItemPanel(i)->GetEventSet()->subscribeEvent(EventItemPanelParked::EventID,
                                                                     Subscriber(&Parked::On, &parked)));
  adapter->SetCount(2);
  m_host->UpdateWindow();
  std::sort(parked.rows.begin(), parked.rows.end());
  EXPECT_EQ(parked.rows, (std::vector<LPARAM>{2, 3, 4}));
}

// A press anywhere on the list is the list's own press too, after the row
// under it is selected: owners follow presses on the list as a whole.
TEST_F(ListViewTest, APressOnARowRaisesTheListsPressAfterSelecting) {
  struct SelectionAtPress {
    SMCListView *list;
    std::vector<int> seen;
    bool On(EventArgs *) {
      seen.push_back(list->GetSel());
      return false;
    }
  } press{list, {}};
  list->GetEventSet()->subscribeEvent(EventLButtonDown::EventID, &SelectionAtPress::On, &press);
  drive.ClickAt(50, RowY(3));
  EXPECT_EQ(press.seen, (std::vector<int>{3}));
}

// A change of the look reaches the windows of every row built, those in
// sight and those kept for reuse.
TEST_F(ListViewTest, ColorizeReachesEveryRowBuilt) {
  list->OnScroll(TRUE, SB_THUMBPOSITION, 300);  // rows 10.. in sight, 0..9 kept for reuse
  m_host->UpdateWindow();
  list->OnScroll(TRUE, SB_THUMBPOSITION, 0);
  m_host->UpdateWindow();
  m_host->DoColorize(RGB(1, 2, 3));
  for (int i = 0; i < 5; ++i) {
    SItemPanel *row = list->GetItemPanel(i);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->FindChildByName2<SPaintProbe>(L"col0")->colorized, RGB(1, 2, 3)) << "row " << i;
  }
  list->OnScroll(TRUE, SB_THUMBPOSITION, 300);  // the kept rows come back into use
  m_host->UpdateWindow();
  SItemPanel *reused = list->GetItemPanel(10);
  ASSERT_NE(reused, nullptr);
  EXPECT_EQ(reused->FindChildByName2<SPaintProbe>(L"col0")->colorized, RGB(1, 2, 3));
}

// A rest over a row reaches the row's window under the pointer: its hover
// event and its tip.
TEST_F(ListViewTest, ARestOverARowReachesTheRowsWindow) {
  FakeTimerClock clock;
  list->GetItemPanel(1)->FindChildByName(L"btn_row")->SetToolTipText(L"row button");
  watch.Take();
  drive.MoveTo(250, RowY(1));
  clock.Advance(500);
  SMessageLoop::PumpMessages();
  const std::vector<std::wstring> events = watch.Take();
  EXPECT_NE(std::find(events.begin(), events.end(), L"on_event_of_panel row=1 inner=on_mouse_hover btn_row"),
            events.end());
  ASSERT_NE(m_host->GetToolTip(), nullptr);
  EXPECT_TRUE(m_host->GetToolTip()->IsWindowVisible());
  EXPECT_EQ(m_host->GetToolTip()->GetTipText(), L"row button");
  // Row 2's button has no tip.
  drive.MoveTo(250, RowY(2));
  clock.Advance(500);
  SMessageLoop::PumpMessages();
  EXPECT_FALSE(m_host->GetToolTip()->IsWindowVisible());
}

// A row asked for the cursor asks its window under the pointer and that
// window's parents inside the row.
TEST_F(ListViewTest, ARowAskedForTheCursorAsksItsWindowUnderThePointer) {
  SItemPanel *row = list->GetItemPanel(1);
  ASSERT_NE(row, nullptr);
  const LPARAM at = MAKELPARAM(250, RowY(1));  // over the row's button, inside "col2"
  drive.MoveTo(250, RowY(1));
  EXPECT_EQ(row->SSendMessage(WM_SETCURSOR, 0, at), 0);  // nobody names one
  row->FindChildByName(L"col2")->SetAttribute(L"cursor", L"hand");
  EXPECT_NE(row->SSendMessage(WM_SETCURSOR, 0, at), 0);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
  row->FindChildByName(L"btn_row")->SetAttribute(L"cursor", L"sizewe");
  EXPECT_NE(row->SSendMessage(WM_SETCURSOR, 0, at), 0);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_SIZEWE));
  // Over the first column, which names none, the row's own cursor answers.
  drive.MoveTo(20, RowY(1));
  const LPARAM first = MAKELPARAM(20, RowY(1));
  EXPECT_EQ(row->SSendMessage(WM_SETCURSOR, 0, first), 0);
  row->SetAttribute(L"cursor", L"sizens");
  EXPECT_NE(row->SSendMessage(WM_SETCURSOR, 0, first), 0);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_SIZENS));
}

TEST_F(ListViewTest, APanelReleasedRaisesItsCommandWithItsOtherEventsMuted) {
  drive.TakeEvents();
  // Right of the cells: the row's panel itself is under the pointer.
  drive.ClickAt(330, RowY(2));
  EXPECT_EQ(list->GetSel(), 2);
  const std::vector<std::wstring> host = drive.TakeEvents();
  auto has = [&](const wchar_t *e) { return std::find(host.begin(), host.end(), e) != host.end(); };
  EXPECT_TRUE(has(L"on_itemparem_click "));   // the row's click
  EXPECT_TRUE(has(L"on_command "));           // its command on release
  EXPECT_FALSE(has(L"on_mouse_lbutton_up "));  // no release event of its own
  // Muting is the event set's: a muted window raises nothing, even upwards.
  SItemPanel *panel = list->GetItemPanel(2);
  ASSERT_NE(panel, nullptr);
  panel->GetEventSet()->setMutedState(true);
  EXPECT_FALSE(panel->FireCommand());
  panel->GetEventSet()->setMutedState(false);
  EXPECT_TRUE(drive.TakeEvents().empty());
}

// The adapter gets the flags as the header shows them and sets the new
// ones; the header shows them and the rows in sight are filled again only
// when the adapter takes the click.
TEST_F(ListViewTest, HeaderClicksAskTheAdapterToSort) {
  TakeViews();
  drive.ClickAt(150, 430);  // "price"
  EXPECT_EQ(list->GetHeaderCtrl()->GetItem(1).sort, ST_UP);
  EXPECT_EQ(TakeViews(), (std::vector<int>{0, 1, 2, 3, 4}));
  drive.ClickAt(150, 430);
  EXPECT_EQ(adapter->sorts, (std::vector<std::wstring>{L"1:0/3", L"1:1/3"}));
  EXPECT_EQ(list->GetHeaderCtrl()->GetItem(1).sort, ST_DOWN);
  TakeViews();
  adapter->acceptSort = FALSE;
  drive.ClickAt(50, 430);  // refused: the flags stay, the rows too
  EXPECT_EQ(adapter->sorts.back(), L"0:0/3");
  EXPECT_EQ(list->GetHeaderCtrl()->GetItem(0).sort, ST_NULL);
  EXPECT_EQ(list->GetHeaderCtrl()->GetItem(1).sort, ST_DOWN);
  EXPECT_TRUE(TakeViews().empty());
}

// Columns wider together than the list scroll sideways, as a desktop list
// does: a horizontal bar takes its height from the rows, and at its end
// the last column's right edge meets the list's, header and rows moved as
// one; clicks there reach the column they show. A list wide enough again
// drops the bar and shows its first column.
TEST_F(ListViewTest, ColumnsWiderThanTheListScrollSideways) {
  EXPECT_FALSE(list->HasScrollBar(FALSE));
  list->InsertColumn(-1, L"note", 200);  // 480 px of columns in 390
  m_host->UpdateWindow();
  ASSERT_TRUE(list->HasScrollBar(FALSE));
  EXPECT_EQ(list->GetScrollInfo(FALSE).nMax, 479);
  EXPECT_EQ(list->GetScrollInfo(FALSE).nPage, 390u);
  EXPECT_EQ(list->GetScrollInfo(TRUE).nPage, 140u);  // 170 less the header and the bar
  EXPECT_EQ(list->GetItemRect(0), CRect(0, 440, 480, 470));
  SHeaderCtrl *header = list->GetHeaderCtrl();
  EXPECT_GT(header->GetItemRect(3).right, list->GetClientRect().right);

  watch.Take();
  list->OnScroll(FALSE, SB_BOTTOM, 0);
  m_host->UpdateWindow();
  EXPECT_EQ(watch.Take(), (std::vector<std::wstring>{L"on_scroll horz code=7 pos=90"}));
  EXPECT_EQ(header->GetItemRect(3).right, list->GetClientRect().right);
  EXPECT_EQ(list->GetItemRect(1), CRect(-90, 470, 390, 500));
  // Row 1's button (col2, 220..280 in the row, less 5 each side) now
  // lies at 135..185.
  drive.TakeEvents();
  drive.ClickAt(160, RowY(1));
  const std::vector<std::wstring> events = watch.Take();
  EXPECT_NE(std::find(events.begin(), events.end(), L"on_event_of_panel row=1 inner=on_command btn_row"), events.end());
  drive.ClickAt(300, 430);  // "note", 190..390 now
  EXPECT_EQ(adapter->sorts, (std::vector<std::wstring>{L"3:0/4"}));
  // The bar's track left of its thumb pages back.
  const CRect bar = list->GetScrollBarRect(FALSE);
  ASSERT_FALSE(bar.IsRectEmpty());
  drive.ClickAt(bar.left + 2, bar.CenterPoint().y);
  EXPECT_EQ(list->GetScrollPos(FALSE), 0);
  EXPECT_EQ(header->GetItemRect(0).left, list->GetClientRect().left);

  list->OnScroll(FALSE, SB_BOTTOM, 0);
  const CRect rc = list->GetWindowRect();
  list->Move(CRect(rc.left, rc.top, rc.left + 500, rc.bottom));
  m_host->UpdateWindow();
  EXPECT_FALSE(list->HasScrollBar(FALSE));
  EXPECT_EQ(list->GetScrollPos(FALSE), 0);
  EXPECT_EQ(header->GetItemRect(0).left, rc.left);
  EXPECT_EQ(list->GetItemRect(0).Width(), list->GetClientRect().Width());
}

// A position set without a redraw paints nothing then; the next paint shows
// the rows at that position.
TEST_F(ListViewTest, APositionSetWithoutRedrawShowsAtTheNextPaint) {
  TakeViews();
  TakePainted();
  ASSERT_TRUE(list->SetScrollPos(TRUE, 3000, FALSE));
  m_host->UpdateWindow();
  EXPECT_TRUE(TakePainted().empty());
  EXPECT_TRUE(TakeViews().empty());
  list->Invalidate();
  m_host->UpdateWindow();
  EXPECT_EQ(TakeViews(), (std::vector<int>{100, 101, 102, 103, 104}));
  EXPECT_EQ(TakePainted(), (std::set<int>{100, 101, 102, 103, 104}));
  EXPECT_EQ(list->GetItemPanel(0), nullptr);
}

// Content replaced in place: the rows in sight are filled again at the next
// paint, with neither the count nor the position re-read.
TEST_F(ListViewTest, AnInvalidatedDataSetRefillsTheRowsInSightAtTheNextPaint) {
  TakeViews();
  adapter->notifyDataSetInvalidated();
  EXPECT_TRUE(TakeViews().empty());
  m_host->UpdateWindow();
  EXPECT_EQ(TakeViews(), (std::vector<int>{0, 1, 2, 3, 4}));
  m_host->UpdateWindow();
  EXPECT_TRUE(TakeViews().empty());
}

TEST_F(ListViewTest, ThumbDragScrollsTheRows) {
  const CRect thumb = list->GetScrollThumbRect(TRUE);
  ASSERT_FALSE(thumb.IsRectEmpty());
  const int free = list->GetScrollBarRect(TRUE).Height() - thumb.Height();
  drive.Drag(395, thumb.top + 2, 395, thumb.top + 2 + 70);
  EXPECT_EQ(list->GetScrollPos(TRUE), 70LL * list->GetMaxScrollPos(TRUE) / free);
  const int first = list->GetScrollPos(TRUE) / 30;
  EXPECT_NE(list->GetItemPanel(first), nullptr);
  EXPECT_EQ(list->GetItemPanel(0), nullptr);
}

}  // namespace

namespace {

// Items laid side by side, each `w` wide with `d` between: the kind of
// locator a chart's bar list brings.
class SideBySideLocator : public TObjRefImpl<IListViewItemLocator> {
 public:
  SideBySideLocator(int w, int d) : m_w(w), m_d(d) {}
  void SetAdapter(ILvAdapter *pAdapter) override { m_adapter = pAdapter; }
  void OnDataSetChanged() override {}
  BOOL IsFixHeight() const override { return TRUE; }
  int GetItemHeight(int) const override { return m_w; }
  void SetItemHeight(int, int) override {}
  int GetTotalHeight() override { return Count() > 0 ? Count() * m_w - m_d : 0; }
  int Item2Position(int iItem) override { return iItem * (m_w + m_d); }
  int Position2Item(int position) override { return position / (m_w + m_d); }
  int GetScrollLineSize() const override { return m_w + m_d; }
  int GetDividerSize() const override { return m_d; }
  void SetScale(int) override {}
  BOOL IsFixWidth() const override { return TRUE; }
  int GetItemWidth(int) const override { return m_w; }
  void SetItemWidth(int, int) override {}
  int GetTotalWidth() override { return Count() > 0 ? Count() * (m_w + m_d) - m_d : 0; }

 private:
  int Count() const { return m_adapter ? m_adapter->getCount() : 0; }
  ILvAdapter *m_adapter = nullptr;
  int m_w, m_d;
};

TEST(ItemLocatorTest, WidthsThroughTheLocatorInterface) {
  RowsAdapter *adapter = new RowsAdapter(10);
  SAutoRefPtr<IListViewItemLocator> across;
  across.Attach(new SideBySideLocator(6, 1));
  across->SetAdapter(adapter);
  EXPECT_TRUE(across->IsFixWidth());
  EXPECT_EQ(across->GetItemWidth(3), 6);
  EXPECT_EQ(across->GetTotalWidth(), 69);

  // The kit's rows of one height are one item wide: the width it is given.
  SAutoRefPtr<IListViewItemLocator> rows;
  rows.Attach(new SListViewItemLocatorFix(20, 1));
  rows->SetAdapter(adapter);
  EXPECT_TRUE(rows->IsFixWidth());
  EXPECT_EQ(rows->GetTotalWidth(), 0);
  rows->SetItemWidth(0, 300);
  EXPECT_EQ(rows->GetItemWidth(7), 300);
  EXPECT_EQ(rows->GetTotalWidth(), 300);
  EXPECT_EQ(rows->GetTotalHeight(), 10 * 21 - 1);
  adapter->Release();
}

}  // namespace

namespace {

// Rows whose windows are on the host's timeline go with their list, even
// though the list has left the host by the time its rows go: the host
// ticks none of them after.
TEST_F(ListViewTest, RowWindowsOnTheTimelineLeaveItWithTheirList) {
  FakeTimerClock clock;
  auto *rows = new FrameRowsAdapter(50);
  list->SetAdapter(rows);
  rows->Release();
  m_host->UpdateWindow();
  ASSERT_FALSE(g_liveFrameCells.empty());
  list->GetParent()->DestroyChild(list);
  list = nullptr;
  EXPECT_TRUE(g_liveFrameCells.empty());
  for (int frame = 0; frame < 20; ++frame) {
    clock.Advance(10);
    SMessageLoop::PumpMessages();
  }
  EXPECT_EQ(g_framesAfterDestruction, 0);
}

}  // namespace
