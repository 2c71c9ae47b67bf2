// The time-sharing chart in a real X11 window on a private Xvfb: it opens,
// paints its frame and curve on the server and takes a double click from the
// server as the crosshair's toggle. Skipped when Xvfb is not installed.
#include "Common/AppEvents.h"
#include "Common/MarketModel.h"
#include "Common/QuoteTCPApi.h"
#include "controls/FSDrawView.h"
#include "controls/FSViewWnd.h"
#include "res/norvik_ui_fixture.h"
#include "soui/SMessageLoop.h"
#include "support/xvfb_display.h"
#include "win32/systemtime.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace SOUI;

// Runs the chart against a real X server to cover what the off-screen tests cannot: a native
// window, pixels on the server and input that arrives as X events. The fixture starts the display
// first, then the resources, then switches the default host backend to X11, which the host needs
// before it is created. The test sends its events over the display's own connection and waits with
// WaitFor, which keeps the host's message loop turning until the result shows.
constexpr int kWaitMs = 10000;

// Pumps messages in slices of 50 ms, at most 200 of them for the 10000 ms limit. Waiting has to
// pump, because the window paints and takes its input on this same thread; a plain sleep would
// never see a change.
bool WaitFor(const std::function<bool()> &done) {
  for (int waited = 0; waited < kWaitMs; waited += 50)
    if (SMessageLoop::PumpUntil(done, 50)) return true;
  return done();
}

class FsChartX11Test : public NorvikUiFixture {
 protected:
  void SetUp() override {
    // The skip returns from SetUp before anything else is set up, but googletest still calls
    // TearDown afterwards.
    if (XvfbDisplay::FindXvfb().empty()) GTEST_SKIP() << "Xvfb is not installed";
    std::string error;
    ASSERT_TRUE(m_display.Start(kWaitMs, &error)) << error;
    NorvikUiFixture::SetUp();
    SHostWnd::SetDefaultBackend(kHostX11);
  }
  void TearDown() override {
    // The default backend is shared by the whole process, so it is put back for the tests that run
    // after this one.
    SHostWnd::SetDefaultBackend(kHostOffscreen);
    MarketTree.clear();
    NorvikUiFixture::TearDown();
  }

  XvfbDisplay m_display;
  CQuoteTCPApi m_session;
};

TEST_F(FsChartX11Test, OpensPaintsAndTogglesTheCrosshair) {
  CContractInfo info;
  info.m_contractNo = L"2701";
  info.m_commodity.m_commodityNo = L"rb";
  info.m_commodity.m_exchange.m_exchangeNo = L"SHFE";
  info.m_commodity.m_tickSize = 1;
  info.m_commodity.m_tradeTime = LR"([{"Start":"09:00","End":"11:30"},{"Start":"13:30","End":"15:00"}])";
  quote::StkDataRq snapshot;
  snapshot.set_qlastprice(3500);
  snapshot.set_qpresettleprice(3500);
  // The stamp fixes the chart's day, so the result does not depend on the machine's clock.
  snapshot.set_datetimestamp("2026-12-16 15:00:00");
  CExchangeNode &exchange = MarketTree.try_emplace(L"SHFE", info.m_commodity.m_exchange).first->second;
  CCommodityNode &commodity = exchange.m_commodities.try_emplace(L"rb", info.m_commodity).first->second;
  commodity.m_contracts.try_emplace(L"2701", info).first->second.m_snapshot = snapshot;

  SHostWnd host;
  ASSERT_NE(host.Create(nullptr, 0, 0, 640, 400), nullptr);
  const ::Window w = host.GetNativeHandle();
  ASSERT_NE(w, 0u) << "the host did not open an X window";
  ASSERT_TRUE(host.CreateChildren(L"<include src=\"LAYOUT:CHART_FS_VIEW\"/>"));
  host.ShowWindow(SW_SHOW);
  auto *chart = host.FindChildByName2<SFSViewWnd>(L"spr_fsview");
  ASSERT_NE(chart, nullptr);
  chart->SetContract(info);
  CFsPointSet day;
  // One point for each of the day's 240 minutes, so no gap needs filling. The price climbs from
  // 3500 to 3539 and drops back every 40 minutes, which gives a curve that is not flat.
  for (const auto &[minute, slot] : chart->MinuteIndex().Slots())
    day.insert({3500.0 + static_cast<double>(day.size() % 40), 10, minute});
  chart->SetMinuteData(day);
  chart->InvalidateViews();

  // The red left axis of the frame shows on the server.
  EXPECT_TRUE(WaitFor([&] { return m_display.ScreenPixel(w, 75, 10) == 0xFF0000; }));

  // A double click on the server turns the crosshair on; it follows the
  // pointer from there.
  const int x = chart->XOfMinute(day.begin()->time) + 100, y = 100;
  XEvent motion{};
  motion.xmotion.type = MotionNotify;
  motion.xmotion.display = m_display.Peer();
  motion.xmotion.window = w;
  motion.xmotion.root = DefaultRootWindow(m_display.Peer());
  motion.xmotion.x = x;
  motion.xmotion.y = y;
  motion.xmotion.same_screen = True;
  XEvent ev{};
  ev.xbutton.display = m_display.Peer();
  ev.xbutton.window = w;
  ev.xbutton.root = DefaultRootWindow(m_display.Peer());
  ev.xbutton.x = x;
  ev.xbutton.y = y;
  ev.xbutton.button = Button1;
  ev.xbutton.same_screen = True;
  // The double click is recognised from the times written into the events, so a slow machine does
  // not stretch it. The state field holds the buttons down just before the event: none for a
  // press, the first button for its release.
  for (Time t : {1000, 1100}) {  // two presses 100 ms apart
    ev.xbutton.time = t;
    ev.xbutton.type = ButtonPress;
    ev.xbutton.state = 0;
    XSendEvent(m_display.Peer(), w, False, ButtonPressMask, &ev);
    ev.xbutton.type = ButtonRelease;
    ev.xbutton.state = Button1Mask;
    XSendEvent(m_display.Peer(), w, False, ButtonReleaseMask, &ev);
  }
  XSendEvent(m_display.Peer(), w, False, PointerMotionMask, &motion);
  // Xlib buffers requests, so without the flush the events could stay in this connection while
  // WaitFor runs out.
  XFlush(m_display.Peer());
  EXPECT_TRUE(WaitFor([&] { return chart->GetDrawView()->IsCrosshairOn(); }));
  // Row 30 is well away from the pointer at row 100, so the grey found there is the vertical line
  // and not the horizontal one.
  EXPECT_TRUE(WaitFor([&] { return m_display.ScreenPixel(w, x, 30) == 0xC0C0C0; }));
  host.DestroyWindow();
}

}  // namespace
