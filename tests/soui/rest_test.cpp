// The resting pointer: the hover event and the tooltip come once the
// pointer has stayed still over a window for half a second of the timers'
// clock, and the tip goes when the pointer leaves or a button or key is
// pressed.
#include "soui/SMessageLoop.h"
#include "soui/SToolTipWnd.h"

#include "probe_window.h"
#include "support/kit_driver.h"
#include "support/timer_clock.h"
#include "support/ui_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace SOUI;

namespace {

class RestTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    m_app->RegisterFactory(TplSObjectFactory<SProbe>());
    m_host = std::make_unique<RecordingHost>(L"LAYOUT:XML_INPUT");
    ASSERT_NE(m_host->Create(nullptr, 100, 50, 0, 0), nullptr);
    m_host->ShowWindow(SW_SHOW);
    drive = KitDriver(m_host.get());
  }
  void TearDown() override {
    m_host.reset();
    UiFixture::TearDown();
  }
  void Wait(ULONGLONG ms) {
    clock.Advance(ms);
    SMessageLoop::PumpMessages();
  }
  bool TipShown() const { return m_host->GetToolTip() != nullptr && m_host->GetToolTip()->IsWindowVisible(); }
  int Hovers(const wchar_t *name) {
    const std::wstring entry = std::wstring(L"on_mouse_hover ") + name;
    return static_cast<int>(std::count(m_host->events.begin(), m_host->events.end(), entry));
  }

  FakeTimerClock clock;
  std::unique_ptr<RecordingHost> m_host;
  KitDriver drive{nullptr};
};

TEST_F(RestTest, TheTipShowsAfterTheRestUnderThePointerAndGoesOnLeave) {
  drive.MoveTo(120, 120);  // over "upper", whose tip the layout gives
  Wait(499);
  EXPECT_FALSE(TipShown());
  EXPECT_EQ(Hovers(L"upper"), 0);
  Wait(1);
  ASSERT_TRUE(TipShown());
  EXPECT_EQ(m_host->GetToolTip()->GetTipText(), L"上方的窗口");
  EXPECT_EQ(Hovers(L"upper"), 1);
  const CRect tip = m_host->GetToolTip()->GetWindowRect();
  EXPECT_EQ(tip.left, 100 + 120);  // at the pointer, below the cursor
  EXPECT_EQ(tip.top, 50 + 120 + 20);
  EXPECT_GT(tip.Width(), 20);
  // Drawn: grey frame, pale page, dark text somewhere on it.
  SToolTipWnd *tipWnd = m_host->GetToolTip();
  tipWnd->UpdateWindow();
  IRenderTarget *rt = tipWnd->GetRenderTarget();
  EXPECT_EQ(Rgb(rt->GetPixel(0, 0)), RGB(0x76, 0x76, 0x76));
  EXPECT_EQ(Rgb(rt->GetPixel(2, 2)), RGB(0xFF, 0xFF, 0xE1));
  bool dark = false;
  for (int x = 0; x < tip.Width() && !dark; ++x)
    for (int y = 2; y < tip.Height() - 2 && !dark; ++y) dark = (rt->GetPixel(x, y) & 0xFF) < 0x60;
  EXPECT_TRUE(dark);

  // Moving inside the same window keeps it; a new rest there raises the
  // hover event again.
  drive.MoveTo(125, 125);
  EXPECT_TRUE(TipShown());
  Wait(500);
  EXPECT_EQ(Hovers(L"upper"), 2);
  // Onto a window without a tip: gone, and no new one after the rest.
  drive.MoveTo(210, 105);
  EXPECT_FALSE(TipShown());
  Wait(500);
  EXPECT_FALSE(TipShown());
  EXPECT_EQ(Hovers(L"last"), 1);
  // A tip set in code; the pointer leaving the host takes it away.
  drive.Find(L"last")->SetToolTipText(L"set in code");
  drive.MoveTo(212, 106);
  Wait(500);
  ASSERT_TRUE(TipShown());
  EXPECT_EQ(m_host->GetToolTip()->GetTipText(), L"set in code");
  drive.Post(WM_MOUSELEAVE);
  EXPECT_FALSE(TipShown());
  Wait(1000);
  EXPECT_FALSE(TipShown());
}

TEST_F(RestTest, APressOrAKeyHidesTheTipAndMovesRestartTheWait) {
  drive.MoveTo(120, 120);
  Wait(300);
  drive.MoveTo(121, 120);  // the wait starts again
  Wait(300);
  EXPECT_FALSE(TipShown());
  Wait(200);
  ASSERT_TRUE(TipShown());
  drive.Post(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(121, 120));
  EXPECT_FALSE(TipShown());
  drive.Post(WM_LBUTTONUP, 0, MAKELPARAM(121, 120));
  Wait(1000);
  EXPECT_FALSE(TipShown());  // no move since the press: no new rest

  drive.MoveTo(130, 130);
  Wait(500);
  ASSERT_TRUE(TipShown());
  drive.Key(VK_DOWN);
  EXPECT_FALSE(TipShown());
}

TEST_F(RestTest, NearTheBottomOfTheWorkAreaTheTipOpensAboveThePointer) {
  m_host->MoveWindow(1700, 900, 300, 200);
  drive.MoveTo(150, 150);  // screen (1850, 1050)
  Wait(500);
  ASSERT_TRUE(TipShown());
  const CRect tip = m_host->GetToolTip()->GetWindowRect();
  EXPECT_EQ(tip.bottom, 1050);
  EXPECT_LE(tip.right, 1920);
}

TEST_F(RestTest, AHiddenOrDestroyedHostTakesItsTipWithIt) {
  drive.MoveTo(120, 120);
  Wait(500);
  ASSERT_TRUE(TipShown());
  m_host->ShowWindow(SW_HIDE);
  EXPECT_FALSE(m_host->GetToolTip()->IsWindowVisible());
  m_host->DestroyWindow();
  EXPECT_EQ(m_host->GetToolTip(), nullptr);
}

}  // namespace
