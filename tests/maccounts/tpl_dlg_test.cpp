// The follower windows' dialog base on a small layout of its own: the
// caption buttons and the error line that clears itself.
#include <gtest/gtest.h>

#include <string>

#include "Window/MAccounts/TplDlg.h"
#include "maccounts/follow_window_fixture.h"

namespace {

// btn_max and btn_restore lie on the same spot and btn_restore starts hidden, so only one of them
// should be visible at a time.
constexpr wchar_t kLayout[] = LR"(<SOUI title="tpl" size="320,200">
  <window pos="0,0,-0,-0" colorBkgnd="#1B1F27">
    <button name="btn_min" pos="10,10,@50,@24" text="min"/>
    <button name="btn_max" pos="70,10,@50,@24" text="max"/>
    <button name="btn_restore" pos="70,10,@50,@24" text="restore" visible="0"/>
    <button name="btn_close" pos="130,10,@50,@24" text="close"/>
    <text name="txt_error" pos="10,50,-10,@24" colorText="#FF3B30"/>
  </window>
</SOUI>)";

class SmallTplDlg : public CTplDlg {
 public:
  // The layout is set in the constructor because Create, called later by the fixture, builds the
  // window from it.
  SmallTplDlg() : CTplDlg(nullptr) { m_strLayoutXml = kLayout; }
};

class TplDlgTest : public FollowWindowTest {
 protected:
  void SetUp() override {
    FollowWindowTest::SetUp();
    // A failed assertion in SetUp keeps the test body from running without a window.
    ASSERT_NE(dlg.Create(owner.GetHwnd()), nullptr);
    dlg.ShowWindow(SW_SHOW);
    dlg.UpdateWindow();
  }
  // The window goes before the base tear-down, while its owner still exists.
  void TearDown() override {
    dlg.DestroyWindow();
    FollowWindowTest::TearDown();
  }

  std::wstring Error() { return drive.Find(L"txt_error")->GetWindowText().c_str(); }
  bool Shown(const wchar_t *name) { return drive.Find(name)->IsVisible() != FALSE; }

  SmallTplDlg dlg;
  // Declared after dlg, whose address it takes.
  KitDriver drive{&dlg};
};

TEST_F(TplDlgTest, CloseOnlyHidesTheWindow) {
  drive.Click(L"btn_close");
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_NE(dlg.GetHwnd(), nullptr);
}

TEST_F(TplDlgTest, MaximiseAndRestoreSwitchTheirButtonsOnceInitialised) {
  drive.Click(L"btn_max");
  EXPECT_TRUE(dlg.IsZoomed());
  EXPECT_TRUE(Shown(L"btn_max"));  // not initialised yet: the buttons stay
  EXPECT_FALSE(Shown(L"btn_restore"));
  // Undoes the first maximise, so the second half starts from a normal window.
  dlg.SendMessage(WM_SYSCOMMAND, SC_RESTORE);

  // Sent by hand; from here on the two buttons change places with the window's state.
  EXPECT_EQ(dlg.SendMessage(WM_INITDIALOG), 1);
  drive.Click(L"btn_max");
  EXPECT_TRUE(dlg.IsZoomed());
  EXPECT_FALSE(Shown(L"btn_max"));
  EXPECT_TRUE(Shown(L"btn_restore"));
  drive.Click(L"btn_restore");
  EXPECT_FALSE(dlg.IsZoomed());
  EXPECT_TRUE(Shown(L"btn_max"));
  EXPECT_FALSE(Shown(L"btn_restore"));
  drive.Click(L"btn_min");
  EXPECT_TRUE(dlg.IsIconic());
}

// The second error comes at 4 s. At 8 s it still shows, though the first one's time ran out at 5
// s, so the timer was restarted.
TEST_F(TplDlgTest, AnErrorShowsFiveSecondsAndALaterOneRestartsThem) {
  dlg.ShowError(L"添加的端口不能为空");
  Elapse(4000);
  EXPECT_EQ(Error(), L"添加的端口不能为空");
  dlg.ShowError(L"密码不能为空");
  Elapse(4000);
  EXPECT_EQ(Error(), L"密码不能为空");
  // Other timers are the host's: they leave the error alone.
  dlg.PostMessage(WM_TIMER, 9);
  SOUI::SMessageLoop::PumpMessages();
  EXPECT_EQ(Error(), L"密码不能为空");
  // 4000 + 1000 ms completes the second error's five seconds.
  Elapse(1000);
  EXPECT_EQ(Error(), L"");
  // Timer 4 is gone: a new error gets its own five seconds.
  dlg.ShowError(L"删除账号失败");
  // One millisecond short of the limit the text still stands; the next one clears it.
  Elapse(4999);
  EXPECT_EQ(Error(), L"删除账号失败");
  Elapse(1);
  EXPECT_EQ(Error(), L"");
}

}  // namespace
