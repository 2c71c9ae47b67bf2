// The main window in a real X11 window on a private Xvfb: it opens with the
// layouts of the frame and shows its title bar on the server, and it knows
// where the window manager put it. Its picture is written to the build
// folder for review (not compared). Skipped when Xvfb is not installed.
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

  XvfbDisplay m_display;
};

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
  CMainDlg &window = OpenMainWindow();
  const ::Window native = window.GetNativeHandle();
  ASSERT_NE(native, 0u);
  window.ShowWindow(SW_SHOW);
  window.UpdateWindow();
  auto *board = Find(L"quote_view")->FindChildByName2<SOUI::SMCListView>(L"mclv_quotation");
  ASSERT_NE(board, nullptr);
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
  Display *peer = m_display.Peer();
  const SOUI::CPoint moved(230, 170);
  XMoveWindow(peer, native, moved.x, moved.y);
  XEvent ev{};
  ev.xbutton.display = peer;
  ev.xbutton.window = native;
  ev.xbutton.root = DefaultRootWindow(peer);
  ev.xbutton.x = row.x;
  ev.xbutton.y = row.y;
  ev.xbutton.x_root = moved.x + row.x;
  ev.xbutton.y_root = moved.y + row.y;
  ev.xbutton.button = Button3;
  ev.xbutton.same_screen = True;
  ev.xbutton.type = ButtonPress;
  XSendEvent(peer, native, False, ButtonPressMask, &ev);
  ev.xbutton.type = ButtonRelease;
  ev.xbutton.state = Button3Mask;
  XSendEvent(peer, native, False, ButtonReleaseMask, &ev);
  XFlush(peer);
  ASSERT_TRUE(WaitFor([&] { return !menu.IsRectEmpty(); })) << "no menu";
  EXPECT_EQ(menu.left, moved.x + row.x);
  EXPECT_EQ(menu.top, moved.y + row.y);
  EXPECT_EQ(window.GetWindowRect().TopLeft(), moved);
}

}  // namespace
