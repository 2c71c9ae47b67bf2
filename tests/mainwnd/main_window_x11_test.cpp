// The main window in a real X11 window on a private Xvfb: it opens with the
// layouts of the frame and shows its title bar on the server. Its picture is
// written to the build folder for review (not compared). Skipped when Xvfb
// is not installed.
#include "support/main_window_fixture.h"
#include "support/xvfb_display.h"

#include <soui/SMessageLoop.h>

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
    ASSERT_TRUE(m_display.Start(kWaitMs, &error)) << error;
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

}  // namespace
