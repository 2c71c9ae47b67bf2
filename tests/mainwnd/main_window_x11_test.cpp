// The main window in a real X11 window on a private Xvfb: it opens with the
// layouts of the frame and shows its title bar on the server, and it knows
// where the window manager put it. Its picture is written to the build
// folder for review (not compared). Skipped when Xvfb is not installed.
#include "res/look_check.h"
#include "support/main_window_fixture.h"
#include "support/xvfb_display.h"

#include <soui/SMessageLoop.h>
#include <soui/controls/SListView.h>

#include <X11/Xlib.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

constexpr int kWaitMs = 10000;

bool WaitFor(const std::function<bool()> &done) {
  for (int waited = 0; waited < kWaitMs; waited += 50)
    if (SOUI::SMessageLoop::PumpUntil(done, 50)) return true;
  return done();
}

class MainWindowX11Test : public MainWindowFixture {
 protected:
  void SetUp() override {
    if (XvfbDisplay::FindXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed";
    std::string error;
    ASSERT_TRUE(m_display.Start(kWaitMs, &error, "1920x1080x24")) << error;
    MainWindowFixture::SetUp();
    SOUI::SHostWnd::SetDefaultBackend(SOUI::kHostX11);
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    SOUI::SHostWnd::SetDefaultBackend(SOUI::kHostOffscreen);
  }

  // The main window opened and shown on the server; its quote board.
  SOUI::SMCListView *ShowMainWindow() {
    CMainDlg &window = OpenMainWindow();
    window.ShowWindow(SW_SHOW);
    window.UpdateWindow();
    return Find(L"quote_view")->FindChildByName2<SOUI::SMCListView>(L"mclv_quotation");
  }

  // A press and release of `button` at `pt` in window `native`, whose
  // top-left corner stands at `origin` on the screen, as the server sends
  // them.
  void Click(::Window native, SOUI::CPoint origin, SOUI::CPoint pt, unsigned button) {
    Display *peer = m_display.Peer();
    XEvent ev{};
    ev.xbutton.display = peer;
    ev.xbutton.window = native;
    ev.xbutton.root = DefaultRootWindow(peer);
    ev.xbutton.x = pt.x;
    ev.xbutton.y = pt.y;
    ev.xbutton.x_root = origin.x + pt.x;
    ev.xbutton.y_root = origin.y + pt.y;
    ev.xbutton.button = button;
    ev.xbutton.same_screen = True;
    ev.xbutton.type = ButtonPress;
    XSendEvent(peer, native, False, ButtonPressMask, &ev);
    ev.xbutton.type = ButtonRelease;
    ev.xbutton.state = button == Button1 ? Button1Mask : Button3Mask;
    XSendEvent(peer, native, False, ButtonReleaseMask, &ev);
    XFlush(peer);
  }

  XvfbDisplay m_display;
};

// The server's 0xRRGGBB as the kit's colour.
COLORREF FromScreen(long rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

TEST_F(MainWindowX11Test, OpensShowsItsTitleBarAndSavesItsPicture) {
  CMainDlg &window = OpenMainWindow();
  const ::Window native = window.GetNativeHandle();
  ASSERT_NE(native, 0u) << "the main window did not open an X window";
  window.ShowWindow(SW_SHOW);
  window.UpdateWindow();
  // The title bar's colour, inside the window's margin.
  const SOUI::CRect title = Find(L"txt_title")->GetWindowRect();
  EXPECT_TRUE(WaitFor([&] { return m_display.ScreenPixel(native, title.right + 40, title.top + 2) == 0x1E2B54; }));

  const std::filesystem::path picture = std::filesystem::path(NORVIK_ARTIFACTS) / "main_window.png";
  std::filesystem::create_directories(picture.parent_path());
  EXPECT_TRUE(window.SaveAsPng(SOUI::SStringW(picture.wstring().c_str())));
  EXPECT_GT(std::filesystem::file_size(picture), 0u);
}

// The window manager moves the window (here the test's own connection moves
// it, as on a desktop without one): a right click on the quote board then
// opens the board's menu at the pointer, where the window stands now.
TEST_F(MainWindowX11Test, AMenuOpensAtThePointerAfterTheWindowManagerMovedTheWindow) {
  SOUI::SMCListView *board = ShowMainWindow();
  ASSERT_NE(board, nullptr);
  CMainDlg &window = *m_window;
  const ::Window native = window.GetNativeHandle();
  ASSERT_NE(native, 0u);
  const SOUI::CRect rows = board->GetWindowRect();
  SOUI::CPoint row(-1, -1);
  for (int y = rows.top; y < rows.bottom && row.y < 0; ++y)
    if (board->HitTestItem(SOUI::CPoint(rows.CenterPoint().x, y)) == 0) row = SOUI::CPoint(rows.CenterPoint().x, y + 4);
  ASSERT_GE(row.y, 0) << "no row on the board";

  SOUI::CRect menu;
  m_boxes.AnswerDialogs([&](SOUI::SHostDialog *dialog) {
    menu = dialog->GetWindowRect();
    return IDCANCEL;
  });
  const SOUI::CPoint moved(230, 170);
  XMoveWindow(m_display.Peer(), native, moved.x, moved.y);
  Click(native, moved, row, Button3);
  ASSERT_TRUE(WaitFor([&] { return !menu.IsRectEmpty(); })) << "no menu";
  EXPECT_EQ(menu.left, moved.x + row.x);
  EXPECT_EQ(menu.top, moved.y + row.y);
  EXPECT_EQ(window.GetWindowRect().TopLeft(), moved);
}

// A click on 加入自选 in the board's menu, over a lower row: the menu's
// pop-up takes the click, the right-clicked row stays the chosen one, and
// the row left under the pointer shows the hover, which must read as a
// hover: nearer the plain rows than the chosen row.
TEST_F(MainWindowX11Test, AMenuItemClickedOverAnotherRowLeavesThatRowLookingUnchosen) {
  ASSERT_TRUE(DBInsertContract(ContractRow(102, 10, L"2502", L"沪铜2502")));
  ASSERT_TRUE(DBInsertContract(ContractRow(103, 10, L"2503", L"沪铜2503")));
  SOUI::SMCListView *board = ShowMainWindow();
  ASSERT_NE(board, nullptr);
  CMainDlg &window = *m_window;
  const ::Window native = window.GetNativeHandle();
  ASSERT_NE(native, 0u);
  ASSERT_GE(board->GetMcAdapter()->getCount(), 3);
  const SOUI::CRect rows = board->GetWindowRect();
  const int x = rows.left + 2;  // left of the first column's text
  // The middle of row `item`, down the board's left edge.
  const auto middleOf = [&](int item) {
    int first = -1, last = -1;
    for (int y = rows.top; y < rows.bottom; ++y) {
      if (board->HitTestItem(SOUI::CPoint(x, y)) != item) continue;
      if (first < 0) first = y;
      last = y;
    }
    return first < 0 ? -1 : (first + last) / 2;
  };
  const SOUI::CPoint origin = window.GetWindowRect().TopLeft();

  bool clicked = false;
  SOUI::CPoint pointer;  // where the click left the pointer, in the main window
  m_boxes.AnswerDialogs([&](SOUI::SHostDialog *menu) {
    SOUI::SWindow *item = menu->FindChildByID(200);  // 加入自选
    if (item == nullptr) {
      ADD_FAILURE() << "not the board's menu";
      return 0;
    }
    // Low in the item, where it lies over a row below the chosen one.
    const SOUI::CRect rc = item->GetWindowRect();
    const SOUI::CPoint at(rc.CenterPoint().x, rc.bottom - 2);
    const SOUI::CPoint menuAt = menu->GetWindowRect().TopLeft();
    pointer = SOUI::CPoint(menuAt.x + at.x - origin.x, menuAt.y + at.y - origin.y);
    Click(menu->GetNativeHandle(), menuAt, at, Button1);
    clicked = WaitFor([&] { return !menu->IsWindowVisible(); });
    return 200;  // the item the click chose, which the menu ended with
  });
  Click(native, origin, SOUI::CPoint(x, middleOf(0) - 10), Button3);
  ASSERT_TRUE(WaitFor([&] { return clicked; })) << "the menu did not open or its item took no click";
  EXPECT_EQ(m_boxes.TakeTexts(), std::vector<std::wstring>{L"添加自选成功"});
  EXPECT_EQ(board->GetSel(), 0);

  const int under = board->HitTestItem(SOUI::CPoint(x, pointer.y));
  ASSERT_GT(under, 0) << "the item lay over no other row";
  const int plain = under == 1 ? 2 : 1;
  const long ground = m_display.ScreenPixel(native, x, middleOf(plain));
  ASSERT_TRUE(WaitFor([&] { return m_display.ScreenPixel(native, x, middleOf(under)) != ground; }))
      << "the row under the item shows no hover";
  const COLORREF chosen = FromScreen(m_display.ScreenPixel(native, x, middleOf(0)));
  const COLORREF hovered = FromScreen(m_display.ScreenPixel(native, x, middleOf(under)));
  EXPECT_LT(ContrastRatio(hovered, FromScreen(ground)), ContrastRatio(hovered, chosen))
      << std::hex << "hover " << hovered << ", chosen " << chosen << ", plain " << FromScreen(ground);
}

}  // namespace
