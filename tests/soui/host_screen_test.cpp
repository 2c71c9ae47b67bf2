// Host windows on the off-screen desktop: coordinates, the pointer, the
// active window, placement, the work area, and the message box before the
// application object exists.
#include "soui/SHostDialog.h"
#include "soui/SMessageBox.h"
#include "soui/SMessageLoop.h"
#include "soui/SScreen.h"

#include "support/ui_fixture.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

using namespace SOUI;

namespace {

class HostScreenTest : public UiFixture {};

std::unique_ptr<SHostWnd> NewHost(HWND owner, int x, int y) {
  auto host = std::make_unique<SHostWnd>();
  EXPECT_NE(host->Create(owner, x, y, 300, 200), nullptr);
  return host;
}

TEST_F(HostScreenTest, ClientAndScreenPointsFollowTheWindow) {
  auto host = NewHost(nullptr, 100, 50);
  POINT pt{10, 20};
  ASSERT_TRUE(ClientToScreen(host->GetHwnd(), &pt));
  EXPECT_EQ(pt.x, 110);
  EXPECT_EQ(pt.y, 70);
  host->MoveWindow(400, 300, 300, 200);
  ASSERT_TRUE(ScreenToClient(host->GetHwnd(), &pt));
  EXPECT_EQ(pt.x, -290);
  EXPECT_EQ(pt.y, -230);
  EXPECT_FALSE(ClientToScreen(nullptr, &pt));
}

TEST_F(HostScreenTest, ThePointerIsWhereItWasPutOrWhereInputLastCame) {
  ASSERT_TRUE(SetCursorPos(640, 480));
  POINT pt{};
  ASSERT_TRUE(GetCursorPos(&pt));
  EXPECT_EQ(pt.x, 640);
  EXPECT_EQ(pt.y, 480);
  SetCursorPos(5000, -3);  // kept on the desktop
  GetCursorPos(&pt);
  EXPECT_EQ(pt.x, 1919);
  EXPECT_EQ(pt.y, 0);

  auto host = NewHost(nullptr, 100, 50);
  PostMessageW(host->GetHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(7, 9));
  SMessageLoop::PumpUntil([] { return false; }, 0);
  GetCursorPos(&pt);
  EXPECT_EQ(pt.x, 107);
  EXPECT_EQ(pt.y, 59);
}

TEST_F(HostScreenTest, TheActiveWindowIsTheOneLastShownOrClickedThenItsOwner) {
  EXPECT_EQ(GetActiveWindow(), nullptr);
  auto main = NewHost(nullptr, 0, 0);
  EXPECT_EQ(GetActiveWindow(), nullptr);  // created hidden
  main->ShowWindow(SW_SHOW);
  EXPECT_EQ(GetActiveWindow(), main->GetHwnd());
  auto owned = NewHost(main->GetHwnd(), 10, 10);
  owned->ShowWindow(SW_SHOWNORMAL);
  EXPECT_EQ(GetActiveWindow(), owned->GetHwnd());
  auto tip = NewHost(main->GetHwnd(), 20, 20);
  tip->ShowWindow(SW_SHOWNOACTIVATE);
  EXPECT_EQ(GetActiveWindow(), owned->GetHwnd());
  SendMessageW(tip->GetHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
  EXPECT_EQ(GetActiveWindow(), tip->GetHwnd());
  tip->DestroyWindow();
  EXPECT_EQ(GetActiveWindow(), main->GetHwnd());
  owned->ShowWindow(SW_SHOW);
  owned->ShowWindow(SW_HIDE);
  EXPECT_EQ(GetActiveWindow(), main->GetHwnd());
  main->DestroyWindow();
  EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(HostScreenTest, SetWindowPosMovesSizesAndShows) {
  auto host = NewHost(nullptr, 10, 10);
  ASSERT_TRUE(SetWindowPos(host->GetHwnd(), HWND_TOPMOST, 30, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW));
  EXPECT_EQ(host->GetWindowRect(), CRect(30, 40, 330, 240));
  EXPECT_TRUE(host->IsWindowVisible());
  ASSERT_TRUE(SetWindowPos(host->GetHwnd(), nullptr, 0, 0, 100, 60, SWP_NOMOVE | SWP_NOZORDER));
  EXPECT_EQ(host->GetWindowRect(), CRect(30, 40, 130, 100));
  ASSERT_TRUE(SetWindowPos(host->GetHwnd(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW));
  EXPECT_FALSE(host->IsWindowVisible());
  EXPECT_FALSE(SetWindowPos(nullptr, nullptr, 0, 0, 1, 1, 0));
}

TEST_F(HostScreenTest, TheOffScreenDesktopIsAFixedFullHdScreen) {
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(CRect(work), CRect(0, 0, 1920, 1080));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
  EXPECT_FALSE(SystemParametersInfoW(0x2A, 0, &work, 0));
}

TEST_F(HostScreenTest, ATestCanGiveTheDesktopPanels) {
  RECT work{};
  SetOffscreenWorkArea(CRect(0, 0, 1920, 1040));
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(CRect(work), CRect(0, 0, 1920, 1040));
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);  // the screen itself stays
  SetOffscreenWorkArea(CRect());
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(CRect(work), CRect(0, 0, 1920, 1080));
}

// Start-up's first failure comes before the application object: without a
// display the box goes to standard error and answers its first button.
TEST_F(HostScreenTest, MessageBoxBeforeTheApplicationWritesToStandardError) {
  m_app.reset();
  testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBoxW(nullptr, L"配置文件加载失败，请检查程序是否完整", L"系统提示", MB_OK), IDOK);
  EXPECT_EQ(MessageBoxW(nullptr, L"again?", nullptr, MB_YESNO | MB_ICONQUESTION), IDYES);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("系统提示: 配置文件加载失败，请检查程序是否完整\n"), std::string::npos) << err;
  EXPECT_NE(err.find("Error: again?\n"), std::string::npos) << err;

  // A test's hook still answers first.
  SetMessageBoxHook([](HWND, const SStringW &, const SStringW &, UINT) { return IDCANCEL; });
  EXPECT_EQ(MessageBoxW(nullptr, L"text", L"caption", MB_OKCANCEL), IDCANCEL);
  SetMessageBoxHook(nullptr);
}

// A display that cannot be reached (a port on 127.0.0.1 where nothing
// listens, as an X server under load refuses new clients): no host falls
// back to drawing off screen, where a modal box would wait for ever; a box
// goes to standard error and answers its first button, as without a
// display, before and after the application object exists.
TEST_F(HostScreenTest, OnADisplayThatCannotBeReachedNoHostIsMadeAndBoxesGoToStandardError) {
  // Bound, never listening: connects are refused while the test runs.
  const int closed = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  ASSERT_EQ(bind(closed, reinterpret_cast<sockaddr *>(&address), length), 0);
  ASSERT_EQ(getsockname(closed, reinterpret_cast<sockaddr *>(&address), &length), 0);
  const int port = ntohs(address.sin_port);
  ASSERT_GT(port, 6000);
  const char *before = std::getenv("DISPLAY");
  const std::string kept = before != nullptr ? before : "";
  setenv("DISPLAY", ("127.0.0.1:" + std::to_string(port - 6000)).c_str(), 1);
  SHostWnd::SetDefaultBackend(kHostX11);
  int dialogsRun = 0;
  SHostDialog::SetModalHook([&](SHostDialog *dialog) {
    ++dialogsRun;
    dialog->EndDialog(IDCANCEL);
  });

  {
    SHostWnd host;
    EXPECT_EQ(host.Create(nullptr, 0, 0, 300, 200), nullptr);
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBoxW(nullptr, L"本地数据库 data.db 无法打开", L"系统提示", MB_OK), IDOK);
  m_app.reset();
  EXPECT_EQ(MessageBoxW(nullptr, L"配置文件加载失败", L"系统提示", MB_YESNO), IDYES);
  const std::string err = testing::internal::GetCapturedStderr();

  SHostDialog::SetModalHook(nullptr);
  SHostWnd::SetDefaultBackend(kHostOffscreen);
  close(closed);
  if (before != nullptr) {
    setenv("DISPLAY", kept.c_str(), 1);
  } else {
    unsetenv("DISPLAY");
  }
  EXPECT_EQ(dialogsRun, 0);
  EXPECT_NE(err.find("系统提示: 本地数据库 data.db 无法打开\n"), std::string::npos) << err;
  EXPECT_NE(err.find("系统提示: 配置文件加载失败\n"), std::string::npos) << err;
}

}  // namespace
