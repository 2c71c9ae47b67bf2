// The K-line window in a real X11 window on a private Xvfb: it opens, shows
// the red edge of its price axis on the server and takes a double click from
// the server as the crosshair's toggle. Skipped when Xvfb is not installed.
#include "chart/IdxConfig.h"
#include "controls/KDrawView.h"
#include "controls/KlView.h"
#include "controls/KlViewWnd.h"
#include "kline_window_scene.h"
#include "res/norvik_ui_fixture.h"
#include "soui/SMessageLoop.h"
#include "soui/SObjectFactory.h"
#include "support/xvfb_display.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace SOUI;

constexpr int kWaitMs = 10000;

bool WaitFor(const std::function<bool()> &done) {
  for (int waited = 0; waited < kWaitMs; waited += 50)
    if (SMessageLoop::PumpUntil(done, 50)) return true;
  return done();
}

class KlWindowX11Test : public NorvikUiFixture {
 protected:
  void SetUp() override {
    if (XvfbDisplay::FindXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed";
    std::string error;
    ASSERT_TRUE(m_display.Start(kWaitMs, &error)) << error;
    NorvikUiFixture::SetUp();
    m_config = std::make_unique<CIdxConfig>();
    SHostWnd::SetDefaultBackend(kHostX11);
  }
  void TearDown() override {
    SHostWnd::SetDefaultBackend(kHostOffscreen);
    m_config.reset();
    NorvikUiFixture::TearDown();
  }

  XvfbDisplay m_display;
  std::unique_ptr<CIdxConfig> m_config;
};

TEST_F(KlWindowX11Test, OpensPaintsAndTogglesTheCrosshair) {
  SHostWnd host;
  ASSERT_NE(host.Create(nullptr, 0, 0, 640, 640), nullptr);
  const ::Window w = host.GetNativeHandle();
  ASSERT_NE(w, 0u) << "the host did not open an X window";
  ASSERT_TRUE(host.CreateChildren(L"<include src=\"LAYOUT:CHART_KL_VIEW\"/>"));
  host.ShowWindow(SW_SHOW);
  auto *wnd = host.FindChildByName2<SKlViewWnd>(L"spr_klview");
  ASSERT_NE(wnd, nullptr);
  CContractInfo info;
  info.m_commodity.m_tickSize = 1;
  wnd->SetContract(info, 1);
  SKlView *view = wnd->GetKlView();
  auto *adapter = dynamic_cast<CKlMcAdapter *>(view->GetAdapter());
  adapter->SetBars(WaveBars(200));
  adapter->notifyDataSetChanged();
  view->ScrollToBar(200);
  host.UpdateWindow();
  FillVisibleScene(*wnd);

  // The red edge of the price axis shows on the server, below the title bar.
  const int edgeY = view->GetWindowRect().CenterPoint().y;
  EXPECT_TRUE(WaitFor([&] { return m_display.ScreenPixel(w, 75, edgeY) == 0xFF0000; }));

  // A double click on the server switches the crosshair on.
  const int x = 300, y = edgeY;
  XEvent ev{};
  ev.xbutton.display = m_display.Peer();
  ev.xbutton.window = w;
  ev.xbutton.root = DefaultRootWindow(m_display.Peer());
  ev.xbutton.x = x;
  ev.xbutton.y = y;
  ev.xbutton.button = Button1;
  ev.xbutton.same_screen = True;
  for (Time t : {1000, 1100}) {  // two presses 100 ms apart
    ev.xbutton.time = t;
    ev.xbutton.type = ButtonPress;
    ev.xbutton.state = 0;
    XSendEvent(m_display.Peer(), w, False, ButtonPressMask, &ev);
    ev.xbutton.type = ButtonRelease;
    ev.xbutton.state = Button1Mask;
    XSendEvent(m_display.Peer(), w, False, ButtonReleaseMask, &ev);
  }
  XFlush(m_display.Peer());
  EXPECT_TRUE(WaitFor([&] { return wnd->GetDrawView()->IsCrosshairOn(); }));
  EXPECT_TRUE(WaitFor([&] { return wnd->GetDrawingOverlay()->IsMsgTransparent() != FALSE; }));
  host.DestroyWindow();
}

}  // namespace
