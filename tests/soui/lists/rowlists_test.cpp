// The list box and the list control of the gallery: lines with data,
// selection by mouse and keys, scrolling, and their event ids.
#include "soui/controls/SListBox.h"
#include "soui/controls/SListCtrl.h"

#include "gallery_fixture.h"

#include <functional>

using namespace SOUI;

namespace {

struct RowCase {
  const char *what;
  std::function<void(ListGalleryTest &)> act;
  int selAfter;
  std::vector<std::wstring> events;
};

// Line i's vertical middle in the list box (lines of 20 px from y 110).
int LineY(int i) { return 110 + i * 20 + 10; }

TEST_F(ListGalleryTest, ListBoxSelectsByMouseAndKeys) {
  auto *box = drive.Find<SListBox>(L"lstb_codes");
  ASSERT_NE(box, nullptr);
  EventWatch watch;
  watch.Watch(box, {EventLBSelChanging::EventID, EventLBSelChanged::EventID, EventLBDbClick::EventID,
                    EventScroll::EventID});
  ASSERT_EQ(box->GetCount(), 6);
  EXPECT_EQ(box->GetItemData(2), 13);
  EXPECT_TRUE(box->HasScrollBar(TRUE));  // 120 px of lines in 90
  const std::vector<RowCase> cases = {
      {"click line 1", [](ListGalleryTest &t) { t.drive.ClickAt(450, LineY(1)); }, 1, {L"on_listbox_sel_changing old=-1 new=1", L"on_listbox_sel_changed old=-1 new=1"}},
      {"key down", [](ListGalleryTest &t) { t.drive.Key(VK_DOWN); }, 2, {L"on_listbox_sel_changing old=1 new=2", L"on_listbox_sel_changed old=1 new=2"}},
      {"end scrolls the last line into sight", [](ListGalleryTest &t) { t.drive.Key(VK_END); }, 5,
       {L"on_listbox_sel_changing old=2 new=5", L"on_scroll vert code=4 pos=30", L"on_listbox_sel_changed old=2 new=5"}},
      {"wheel up scrolls, selection stays", [](ListGalleryTest &t) { t.drive.Wheel(450, LineY(1), 120); }, 5,
       {L"on_scroll vert code=0 pos=10", L"on_scroll vert code=0 pos=0"}},
      {"double click line 0", [](ListGalleryTest &t) { t.drive.DoubleClickAt(450, LineY(0)); }, 0,
       {L"on_listbox_sel_changing old=5 new=0", L"on_listbox_sel_changed old=5 new=0", L"on_listbox_dbclick sel=0"}},
      {"click on the bar's track pages down", [](ListGalleryTest &t) { t.drive.ClickAt(565, 195); }, 0,
       {L"on_scroll vert code=3 pos=30"}},
  };
  for (const RowCase &c : cases) {
    SCOPED_TRACE(c.what);
    c.act(*this);
    EXPECT_EQ(box->GetCurSel(), c.selAfter);
    EXPECT_EQ(watch.Take(), c.events);
  }
  // The host hears the selection by the list box's name.
  box->SetTopIndex(0);
  drive.TakeEvents();
  drive.ClickAt(450, LineY(3));
  const std::vector<std::wstring> host = drive.TakeEvents();
  EXPECT_NE(std::find(host.begin(), host.end(), L"on_listbox_sel_changed lstb_codes"), host.end());
  EXPECT_EQ(box->GetItemData(box->GetCurSel()), 14);
}

TEST_F(ListGalleryTest, ListBoxContentByCode) {
  auto *box = drive.Find<SListBox>(L"lstb_codes");
  ASSERT_NE(box, nullptr);
  EventWatch watch;
  watch.Watch(box, {EventLBSelChanged::EventID});
  box->SetCurSel(4);
  EXPECT_TRUE(box->SetCurSel(-1));
  EXPECT_FALSE(box->SetCurSel(6));
  EXPECT_TRUE(watch.Take().empty());
  box->DeleteAll();
  EXPECT_EQ(box->GetCount(), 0);
  EXPECT_FALSE(box->HasScrollBar(TRUE));
  EXPECT_EQ(box->AddString(L"IF2406", -1, 7), 0);
  EXPECT_EQ(box->AddString(L"IC2406", -1, 8), 1);
  EXPECT_EQ(box->InsertString(0, L"IH2406", -1, 9), 0);
  EXPECT_EQ(box->FindString(-1, L"IC2406"), 2);
  EXPECT_EQ(box->GetItemData(2), 8);
  box->SetCurSel(1);
  EXPECT_TRUE(box->DeleteString(0));
  EXPECT_EQ(box->GetCurSel(), 0);  // the selection follows its line
  EXPECT_EQ(box->GetText(0), SStringW(L"IF2406"));
  // Moved at run time, as the program does with "pos".
  box->SetAttribute(L"pos", L"43,41,@154,@60");
  m_host->UpdateWindow();
  EXPECT_EQ(box->GetWindowRect(), CRect(43, 41, 197, 101));
  // The selected line is painted in the selection colour.
  EXPECT_EQ(drive.Pixel(150, 41 + 10), 0xFF9933u);  // RGB(51,153,255) as 0x00BBGGRR
}

TEST_F(ListGalleryTest, ListControlRowsCellsAndDoubleClick) {
  auto *lc = drive.Find<SListCtrl>(L"lc_contracts");
  ASSERT_NE(lc, nullptr);
  EXPECT_EQ(lc->GetColumnCount(), 3);
  EXPECT_FALSE(lc->GetHeaderCtrl()->IsVisible(FALSE));  // headerHeight 0
  for (int i = 0; i < 3; ++i) {
    const int row = lc->InsertItem(lc->GetItemCount(), L"");
    SStringW code;
    code.Format(L"IF24%02d", i);
    EXPECT_TRUE(lc->SetSubItemText(row, 1, code));
    lc->SetItemData(row, 100 + i);
  }
  EXPECT_FALSE(lc->SetSubItemText(0, 3, L"no such column"));
  lc->InsertItem(0, L"*");  // a log puts the newest line first
  EXPECT_EQ(lc->GetItemCount(), 4);
  EXPECT_EQ(lc->GetSubItemText(1, 1), SStringW(L"IF2400"));
  EXPECT_EQ(lc->GetItemData(1), 100u);
  EXPECT_EQ(lc->GetSubItemText(0, 0), SStringW(L"*"));

  EventWatch watch;
  watch.Watch(lc, {EventLCSelChanging::EventID, EventLCSelChanged::EventID, EventLCDbClick::EventID});
  drive.TakeEvents();
  drive.DoubleClickAt(500, 210 + 2 * 20 + 10);
  EXPECT_EQ(lc->GetSelectedItem(), 2);
  EXPECT_EQ(lc->GetItemData(lc->GetSelectedItem()), 101u);
  EXPECT_EQ(watch.Take(), (std::vector<std::wstring>{L"on_listctrl_sel_changing old=-1 new=2", L"on_listctrl_sel_changed old=-1 new=2", L"on_listctrl_dbclick sel=2"}));
  const std::vector<std::wstring> host = drive.TakeEvents();
  EXPECT_NE(std::find(host.begin(), host.end(), L"on_listctrl_dbclick lc_contracts"), host.end());
  drive.Key(VK_UP);
  EXPECT_EQ(lc->GetSelectedItem(), 1);
  drive.DoubleClickAt(500, 290);  // below the rows: nothing
  EXPECT_EQ(watch.Take(), (std::vector<std::wstring>{L"on_listctrl_sel_changing old=2 new=1", L"on_listctrl_sel_changed old=2 new=1"}));
  lc->DeleteAllItems();
  EXPECT_EQ(lc->GetSelectedItem(), -1);
  EXPECT_EQ(lc->GetItemCount(), 0);
}

// A list's bars are drawn in the colours its layout or the UI definition
// gives them, so a dark list does not carry the kit's light strip.
TEST_F(ListGalleryTest, AListsBarIsDrawnInTheColoursItIsGiven) {
  auto *box = drive.Find<SListBox>(L"lstb_codes");
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->HasScrollBar(TRUE));
  box->SetAttribute(L"sbTrackColor", L"#102030");
  box->SetAttribute(L"sbThumbColor", L"#405060");
  m_host->UpdateWindow();
  const CRect bar = box->GetScrollBarRect(TRUE), thumb = box->GetScrollThumbRect(TRUE);
  ASSERT_GT(bar.bottom, thumb.bottom + 2);
  IRenderTarget *rt = m_host->GetRenderTarget();
  EXPECT_EQ(rt->GetPixel(bar.CenterPoint().x, bar.bottom - 2) & 0x00FFFFFF, RGB(0x10, 0x20, 0x30));
  EXPECT_EQ(rt->GetPixel(thumb.CenterPoint().x, thumb.CenterPoint().y) & 0x00FFFFFF, RGB(0x40, 0x50, 0x60));
}

}  // namespace
